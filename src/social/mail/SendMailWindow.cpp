/*
 * Runs the page where a mail is written, from picking receivers to reporting how the sending went.
 * Three input fields hold the whole draft, and the helper panels only write into them through
 * callbacks. Each edit passes through Clean, which also remembers the field edited last so that an
 * emoji lands in the right place. SendBtn reads the fields, checks them and hands them to
 * MailManager, and clears them only when everyone was reached. Listeners live from OnEnable to
 * OnDisable, and each enabling starts with an empty draft.
 */
#include "social/mail/SendMailWindow.h"

#include "social/mail/MailEmojView.h"

#include "common/text/Format.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Unicode.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/social/Mail.h"
#include "social/chat/EmojiPanel.h"
#include "social/chat/EmojiText.h"
#include "social/mail/MailManager.h"
#include "social/mail/RecieverView.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(SendMailWindow, Component,
          FIELDS(sendBtn, recieverBtn, emojBtn, heroBtn, itemBtn, emojPanel, emojView, recieverView, nameInput,
                 titleInput, contentInput),
          ACTIONS(OnNameChanged, OnTitleChanged, OnContentChanged));

namespace {

constexpr std::string_view kSeparator = ";";
// Three bytes in UTF-8, which is why separators are compared as strings and skipped by their size,
// not as single characters.
constexpr std::string_view kWideSeparator = "\xEF\xBC\x9B";  // U+FF1B
constexpr TextId kNoReceiver{11163};
constexpr TextId kNoTitle{11164};
constexpr TextId kNoContent{11165};
constexpr TextId kContentTooLong{11166};
constexpr TextId kSendFailed{11167};
constexpr TextId kSent{11168};
constexpr TextId kSentToSelf{11169};
constexpr TextId kNotReached{11170};
constexpr TextId kNoContacts{11171};
constexpr TextId kAlreadyListed{11172};
constexpr TextId kReceiverAdded{11173};

// Empty text counts as blank too, as all_of holds for an empty range. The unsigned char parameter
// matters: std::isspace is undefined for the negative values that bytes of non-ASCII text can have
// as plain char.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

// Gives an empty string while there is no document, player manager or player data.
std::string OwnName() {
  const auto document = GameDocument::Instance();
  const auto player = document ? document->PlayerManager : Ref<PlayerManager>();
  return player && player->mPlayerData ? player->mPlayerData->Name : std::string();
}

}  // namespace

void SendMailWindow::OnEnable() {
  sendBtn->onClick.Add(this, [this] { SendBtn(); });
  recieverBtn->onClick.Add(this, [this] { RecieverBtn(); });
  emojBtn->onClick.Add(this, &SendMailWindow::EmojBtn);
  heroBtn->onClick.Add(this, &SendMailWindow::HeroBtn);
  itemBtn->onClick.Add(this, &SendMailWindow::ItemBtn);
  emojPanel->OnChoose.Add(this, &SendMailWindow::AddContentFromText);
  nameInput->onValueChanged.Add(this, &SendMailWindow::OnNameChanged);
  titleInput->onValueChanged.Add(this, &SendMailWindow::OnTitleChanged);
  contentInput->onValueChanged.Add(this, &SendMailWindow::OnContentChanged);
  // Wipes the receiver as well, so SetName has to come after enabling. A name set earlier would be
  // lost, and first would already be false and block a second try.
  ResetInput();
}

void SendMailWindow::OnDisable() {
  sendBtn->onClick.RemoveAll(this);
  recieverBtn->onClick.RemoveAll(this);
  emojBtn->onClick.RemoveAll(this);
  heroBtn->onClick.RemoveAll(this);
  itemBtn->onClick.RemoveAll(this);
  emojPanel->OnChoose.RemoveAll(this);
  nameInput->onValueChanged.RemoveAll(this);
  titleInput->onValueChanged.RemoveAll(this);
  contentInput->onValueChanged.RemoveAll(this);
  // Lets SetName fill in a receiver again the next time the page is opened.
  first = true;
}

void SendMailWindow::SetMailType(MailType mailType) { type = mailType; }

void SendMailWindow::SetName(std::string name) {
  // Only the first name after a disable is taken, so later calls don't overwrite what the player
  // has typed since.
  if (!first) return;
  nameInput->SetText(name);
  first = false;
}

// Goes through the field byte by byte, which can't split a character: the wide separator starts
// with a UTF-8 lead byte, so it never matches in the middle of another character. For example
// "Ann;;Bob;" gives "Ann" and "Bob". Spaces are kept, so "Ann; Bob" gives "Ann" and " Bob".
List<std::string> SendMailWindow::SplitReceivers(std::string_view field) {
  List<std::string> names;
  std::string piece;
  for (size_t i = 0; i < field.size();) {
    const bool narrow = field.substr(i).starts_with(kSeparator);
    const bool wide = field.substr(i).starts_with(kWideSeparator);
    if (!narrow && !wide) {
      piece += field[i++];
      continue;
    }
    // The exchange hands over the finished name and leaves the piece empty for the next one. Two
    // separators in a row find it empty and add nothing.
    if (!piece.empty()) names.push_back(std::exchange(piece, {}));
    i += narrow ? kSeparator.size() : kWideSeparator.size();
  }
  // The last name has no separator after it, so the loop has not stored it yet.
  if (!piece.empty()) names.push_back(piece);
  return names;
}

int SendMailWindow::CountedLength(std::string_view text) {
  int length = 0;
  // Code points from U+10000 up take a surrogate pair in UTF-16. The letter "a" followed by
  // U+1F600 therefore counts 1 + 2 = 3, though it is five bytes long here.
  for (const char32_t c : engine::unicode::Decode(text)) length += c >= 0x10000 ? 2 : 1;
  return length;
}

Task<> SendMailWindow::SendBtn() {
  // The fields are copied before the wait, so what is checked is exactly what is sent, even if the
  // player goes on typing.
  const std::string names = nameInput->Text();
  const std::string title = titleInput->Text();
  const std::string content = contentInput->Text();
  // Separators alone, or with nothing between them, name nobody.
  const List<std::string> receivers = SplitReceivers(names);
  // Only the first failed check is reported, in the order of the fields. Exactly kMaxContentLength
  // units still pass; 101 are refused.
  std::optional<TextId> refused;
  if (receivers.empty()) {
    refused = kNoReceiver;
  } else if (IsBlank(title)) {
    refused = kNoTitle;
  } else if (IsBlank(content)) {
    refused = kNoContent;
  } else if (CountedLength(content) > kMaxContentLength) {
    refused = kContentTooLong;
  }
  if (refused) {
    UIUtils::SimpleTips(ToLanguage(*refused));
    co_return;
  }

  // The result has three cases: no value means the sending failed, an empty list means everyone
  // was reached, and otherwise it holds the names that were missed. Only the second case clears
  // the draft, so the player can correct the others and send again.
  const auto missed = co_await GameDocument::Instance()->MailManager->SendMailsAsync(
      title, content, static_cast<int32_t>(type), receivers);
  if (!missed) {
    UIUtils::SimpleTips(ToLanguage(kSendFailed));
    co_return;
  }
  if (missed->empty()) {
    UIUtils::SimpleTips(ToLanguage(kSent));
    ResetInput();
    co_return;
  }
  const std::string self = OwnName();
  std::string listed;
  for (const std::string& name : *missed) {
    // The player's own name among the missed ones has its own message, which replaces the red
    // list.
    if (name == self) {
      UIUtils::SimpleTips(ToLanguage(kSentToSelf));
      co_return;
    }
    listed += Concat("<color=red>", UIUtils::PlayerTextInRich(name), "</color> ");
  }
  UIUtils::SimpleTips(Format(ToLanguage(kNotReached), listed));
}

Task<> SendMailWindow::RecieverBtn() {
  const Ref<MailManager> mails = GameDocument::Instance()->MailManager;
  const bool recent = co_await mails->GetLinkManList();
  if (!mails) co_return;  // the session it belonged to has ended
  const bool blocked = co_await mails->GetPreventList();
  const auto player = GameDocument::Instance()->PlayerManager;
  // Guild members are fetched only for a player who is in a guild. The result is not looked at, so
  // a failure there doesn't keep the chooser closed.
  if (player && player->mPlayerData && player->mPlayerData->GangId > 0) {
    co_await GameDocument::Instance()->GangManager->GetMemberList();
  }
  // One of the two lists is enough to open the chooser; it stays closed only when both calls
  // returned false.
  if (!recent && !blocked) {
    UIUtils::SimpleTips(ToLanguage(kNoContacts));
    co_return;
  }
  recieverView->node->SetActive(true);
  UIUtils::OutBounce(recieverView->node);
  // Comes after the loading above because the chooser copies its entries from the managers at this
  // call.
  recieverView->UpdateList({this, [this](std::string name) { AddRecieverName(std::move(name)); }});
}

void SendMailWindow::CloseRecieverView() { recieverView->node->SetActive(false); }

void SendMailWindow::AddRecieverName(std::string name) {
  std::string current = nameInput->Text();
  if (!current.empty()) {
    // A name is listed when it is one of the names, not a part of a longer one.
    if (SplitReceivers(current).Contains(name)) {
      UIUtils::SimpleTips(Format(ToLanguage(kAlreadyListed), UIUtils::PlayerTextInRich(name)));
      return;
    }
    // Keeps the field well formed: "Ann" becomes "Ann;Bob", "Ann;" also becomes "Ann;Bob", and a
    // lone separator is dropped so that the result is just "Bob".
    if (current == kSeparator || current == kWideSeparator) {
      current.clear();
    } else if (!current.ends_with(kSeparator) && !current.ends_with(kWideSeparator)) {
      current += kSeparator;
    }
  }
  nameInput->SetText(current + name);
  UIUtils::SimpleTips(ToLanguage(kReceiverAdded));
}

void SendMailWindow::AddContent(std::string content) {
  contentInput->SetText(Concat(contentInput->Text(), kSeparator, content));
}

void SendMailWindow::EmojBtn() { emojPanel->ToggleActive(); }

void SendMailWindow::HeroBtn() {
  emojView->Show(MailSendEmojList::MailEmojType::Hero, {this, &SendMailWindow::AddContent});
  UIUtils::OutBounce(emojView->node);
}

void SendMailWindow::ItemBtn() {
  emojView->Show(MailSendEmojList::MailEmojType::Item, {this, &SendMailWindow::AddContent});
  UIUtils::OutBounce(emojView->node);
}

void SendMailWindow::CloseEmojView() { emojView->node->SetActive(false); }

void SendMailWindow::AddContentFromText(const Ref<EmojiText>& content) {
  if (!content) return;
  // The receiver field never gets an emoji: when it was edited last, the emoji goes to the
  // content.
  const Ref<InputField> field = inputType == InputType::TitleInput ? titleInput : contentInput;
  field->SetText(field->Text() + content->Value());
}

void SendMailWindow::Clean(const Ref<InputField>& field, InputType kind, const std::string& text) {
  inputType = kind;
  const std::string cleaned = UIUtils::AnalysisRichText(text);
  // Writes back only when something was stripped. If setting the text raises the change event
  // again, this comparison ends the round as soon as the text is clean, and unchanged text is left
  // alone while typing.
  if (cleaned != text) field->SetText(cleaned);
}

void SendMailWindow::OnNameChanged(std::string text) { Clean(nameInput, InputType::NameInput, text); }

void SendMailWindow::OnTitleChanged(std::string text) { Clean(titleInput, InputType::TitleInput, text); }

void SendMailWindow::OnContentChanged(std::string text) { Clean(contentInput, InputType::ContentInput, text); }

void SendMailWindow::ResetInput() {
  nameInput->SetText("");
  titleInput->SetText("");
  contentInput->SetText("");
}

}  // namespace game
