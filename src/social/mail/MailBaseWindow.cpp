/*
 * Runs the detail view of a single mail, from filling it to carrying out its buttons. A host calls
 * `ShowData`, which stores the mail, its report and the read-only flag in the members; the plain
 * mail's view then fills its body from them. Button handlers are attached while that view is
 * enabled, and they read `mailData` at the moment of the press, not a copy taken when the view was
 * filled. Requests go out through `MailUtils` or the managers of `GameDocument`, and their outcome
 * comes back as tips, button states or the deletion event.
 */
#include "social/mail/MailBaseWindow.h"

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/io/Device.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "social/chat/ChatManager.h"
#include "social/chat/EmojiText.h"
#include "social/chat/ReceivedText.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailShareSelectWindow.h"
#include "social/mail/MailUtils.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Fitters.h"

namespace game {

COMPONENT(MailBaseWindow, Component,
          OPTIONAL(closeBtn, shareBtn, deleteBtn, recieveBtn, analysisBtn, replayBtn, replyBtn, collectBtn, getBtnLbl,
                   saveLbl, saveObj, unSaveObj));
// Parts under FIELDS, such as `scroll` or `bgRect`, are dereferenced below without a check, while
// those under OPTIONAL are tested before use. Moving a name from one group to the other means
// changing its uses too.
COMPONENT(NormalMailWindow, MailBaseWindow,
          FIELDS(contentLbl, senderLbl, titleLbl, timeLbl, scroll, gridCount, bgRect, scrollRect),
          OPTIONAL(rewardFitter, contentFitter, itemBgRect, OpenUrlBtn), ACTIONS(OnUrlBtnClick));

namespace {

constexpr TextId kSaved{11136};
constexpr TextId kSave{10567};
constexpr TextId kReceive{11135};
constexpr TextId kReceivedAlready{10902};
constexpr TextId kUnsavePrefix{10574};
constexpr TextId kSaveDone{11140};
constexpr TextId kSaveFailed{11141};
constexpr TextId kSharedLink{11137};
constexpr TextId kSharedWorld{12806};
constexpr TextId kSharedGuild{11138};
constexpr TextId kSharedNoGuild{11139};
constexpr std::string_view kTimePattern = "MM-dd HH:mm:ss";
constexpr std::string_view kLinkStart = "http://";
// An item's card is drawn for a shelf; the attachments take a strip.
constexpr Vec3 kAttachmentScale{0.7f, 0.7f, 1.f};

// Both overloads accept an empty reference, which is what lets callers treat optional layout parts
// like the others.
void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

template <class T>
void Show(const Ref<T>& part, bool shown) {
  if (part) part->node->SetActive(shown);
}

}  // namespace

// ---- The shared buttons

void MailBaseWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  // These members come first because the later steps depend on them: `SetRecieveBtnState` returns
  // early on `showBtn`, and a subclass reads `mailData` once this returns.
  mailData = std::move(mailInfo);
  specialMail = std::move(special);
  showBtn = show;
  InitBtn(show);
  SetSaveState(mailData && mailData->Save == 1);
}

// Replay and analysis do nothing at this level. Replay is virtual, so a subclass can give its
// button a meaning.
void MailBaseWindow::Replay() {}

void MailBaseWindow::Reply() {}

Task<> MailBaseWindow::Collect() {
  if (!mailData) co_return;
  // Read before the wait, because a successful `SaveMails` writes the new `Save` value into the
  // stored mail, which may be this very object. A saved mail (1) sends option 0 and puts the
  // unsave word into the tip; an unsaved one sends 1 with an empty prefix.
  const bool wasSaved = mailData->Save == 1;
  const std::string prefix = wasSaved ? ToLanguage(kUnsavePrefix) : std::string();
  const bool done = co_await GameDocument::Instance()->MailManager->SaveMails(mailData->Eid, wasSaved ? 0 : 1);
  UIUtils::SimpleTips(Format(ToLanguage(done ? kSaveDone : kSaveFailed), prefix));
}

// Must be paired with `RemoveListener`, or a second enabling would attach the handlers twice.
// `closeBtn` is not wired here.
void MailBaseWindow::AddListener() {
  if (deleteBtn) deleteBtn->onClick.Add(this, &MailBaseWindow::Delete);
  if (recieveBtn) recieveBtn->onClick.Add(this, [this] { Recieve(); });
  if (analysisBtn) analysisBtn->onClick.Add(this, &MailBaseWindow::Analysis);
  if (shareBtn) shareBtn->onClick.Add(this, &MailBaseWindow::Share);
  if (replayBtn) replayBtn->onClick.Add(this, [this] { Replay(); });
  if (replyBtn) replyBtn->onClick.Add(this, [this] { Reply(); });
  if (collectBtn) collectBtn->onClick.Add(this, [this] { Collect(); });
}

// Removal goes by owner, so the lambdas above need no handles. A button added to `AddListener` has
// to be added to this list as well.
void MailBaseWindow::RemoveListener() {
  for (const Ref<Button>& button : {deleteBtn, recieveBtn, analysisBtn, shareBtn, replayBtn, replyBtn, collectBtn}) {
    if (button) button->onClick.RemoveAll(this);
  }
}

// Only hides, for a read-only mail. `replyBtn` is left out of the list on purpose of the flow
// below: `NormalMailWindow::InitData` decides on it from the mail's type, read-only or not.
void MailBaseWindow::InitBtn(bool show) {
  if (show) return;
  for (const Ref<Button>& button : {deleteBtn, recieveBtn, analysisBtn, shareBtn, replayBtn, collectBtn}) {
    Show(button, false);
  }
}

void MailBaseWindow::SetSaveState(bool save) {
  Show(saveObj, save);
  Show(unSaveObj, !save);
  if (saveLbl) saveLbl->SetText(ToLanguage(save ? kSaved : kSave));
}

// Whether the button is visible depends on the mail, through `MailUtils`; `enable` decides only
// whether it can be pressed and how it looks. Disabled, its graphics lose all saturation and the
// label says the items were already received. In a read-only view it returns before it could show
// the button again.
void MailBaseWindow::SetRecieveBtnState(bool enable) {
  if (!showBtn || !recieveBtn) return;
  Show(recieveBtn, MailUtils::IsMailHasRecieveBtn(mailData));
  recieveBtn->SetInteractable(enable);
  if (const auto effect = recieveBtn->node->Get<ButtonEffect>()) effect->SetStatus(!enable, !enable);
  const float saturation = enable ? 1.f : 0.f;
  for (const Ref<Graphic>& graphic : recieveBtn->node->GetAllInChildren<Graphic>()) {
    UISpecialEffectExtension::SetSaturation(graphic, saturation);
  }
  if (getBtnLbl) getBtnLbl->SetText(ToLanguage(enable ? kReceive : kReceivedAlready));
}

void MailBaseWindow::Delete() {
  // Told with the mail that was deleted: by the time the answer comes, the view may already show the next one.
  MailUtils::DeleteMail(mailData, {this, [this, mail = mailData](bool deleted) {
                                     if (deleted) OnMailDelete.Raise(mail);
                                   }});
}

// A failed request leaves the button as it was, so the player can try again. The tips are built
// from the mail's own item list, since the answer here is only a yes or no.
Task<> MailBaseWindow::Recieve() {
  if (!co_await MailUtils::RecieveMail(mailData)) co_return;
  ShowItemTipsRes();
  SetRecieveBtnState(false);
}

void MailBaseWindow::ShowItemTipsRes() {
  if (!mailData) return;
  for (const IntPair& pair : MailManager::ParseItems(mailData->Items)) {
    UIUtils::SimpleItemTipsRes(pair.x, pair.y, UIUtils::ItemTipsInterval, UIUtils::ItemTipsFadeTime);
  }
}

void MailBaseWindow::Share() {
  const Ref<MailShareSelectWindow> picker = UIManager::Instance().OpenWindowReturnWin<MailShareSelectWindow>(kPopUp);
  if (!picker) return;
  // The picker opens slightly to the left of the share button; a layout without that button gives
  // the origin as the base instead.
  const Vec3 at = shareBtn ? shareBtn->node->Position() : Vec3{0};
  picker->ShowData({this, [this](ChatChanel chanel) { ShareMail(chanel); }}, Vec2{at.x - 0.5f, at.y});
}

Task<> MailBaseWindow::ShareMail(ChatChanel type) {
  if (!mailData) co_return;
  const std::string content = MailUtils::EncompressMailInfo(*mailData);
  // Gives "i11137__": the link text carries the number of a text, not the words themselves.
  const std::string linkText = Format("i{0}__", kSharedLink.value);
  if (!co_await GameDocument::Instance()->ChatManager->SendShareHref(HrefEnum::report, content, linkText, type)) {
    co_return;
  }
  // Only the world and guild channels get a tip; a share to another channel succeeds silently.
  if (type == ChatChanel::WorldChanel) {
    UIUtils::SimpleTips(ToLanguage(kSharedWorld));
  } else if (type == ChatChanel::GangChanel) {
    const auto player = GameDocument::Instance()->PlayerManager;
    // The player manager and its data may both be absent, which counts as having no guild, as does
    // a `GangId` of 0.
    const bool inGuild = player && player->mPlayerData && player->mPlayerData->GangId != 0;
    UIUtils::SimpleTips(ToLanguage(inGuild ? kSharedGuild : kSharedNoGuild));
  }
}

void MailBaseWindow::Analysis() {}

void MailBaseWindow::FinishWindow() { node->SetActive(false); }

// ---- A plain mail

void NormalMailWindow::OnEnable() { AddListener(); }

void NormalMailWindow::OnDisable() { RemoveListener(); }

void NormalMailWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  // The arguments are moved away here, so `InitData` has to work from the members, and only after
  // the base has set them.
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  InitData();
}

void NormalMailWindow::Reply() {
  MailBaseWindow::Reply();
  if (mailData) UIUtils::ShowSendMail(mailData->From);
}

void NormalMailWindow::AddListener() { MailBaseWindow::AddListener(); }

void NormalMailWindow::RemoveListener() { MailBaseWindow::RemoveListener(); }

void NormalMailWindow::OnUrlBtnClick() {
  // Handed over as an address: the device opens web addresses only.
  if (url) Device::OpenUrl(*url);
}

void NormalMailWindow::InitData() {
  // Hidden before the null check, so that a view refilled without a mail does not keep offering
  // the previous mail's address. `CheckUrl` shows it again at the end.
  Show(OpenUrlBtn, false);
  if (!mailData) return;
  // The words never change size or weight, whether stored or opened from a shared link that carries the sender's
  // record as it was; their colours and links may stay. The title reads as written.
  UIUtils::SetPlayerText(titleLbl, mailData->Title);
  contentLbl->SetText(WithoutStyleTags(mailData->Content));
  UIUtils::SetPlayerText(senderLbl, mailData->From);
  timeLbl->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(mailData->Time, kTimePattern));
  const bool noItems = mailData->Items.empty();
  // A player's message with items still to receive shows no reply button: with items and `Receive`
  // 0 this is true and reply is hidden, with `Receive` 1 it is false and reply appears.
  const bool collectable = !noItems && mailData->Receive != 1;
  Show(replyBtn, mailData->MailType == MailType::Message && !collectable);
  // A mail shown read-only offers no receiving at all.
  Show(recieveBtn, showBtn && !noItems);
  SetRecieveBtnState(collectable);
  InitItems();
  scroll->SetNormalizedPosition({1, 1});
  if (rewardFitter) rewardFitter->SetHeight();
  if (contentFitter) contentFitter->SetHeight();
  CheckUrl(mailData->Content);
}

void NormalMailWindow::InitItems() {
  const List<IntPair> pairs = mailData ? MailManager::ParseItems(mailData->Items) : List<IntPair>();
  SetScrollRect(!pairs.empty());
  gridCount->SetCount(pairs.Count());
  // Bounded by both counts, since the grid may hold a different number of cells than there are
  // pairs.
  for (int i = 0; i < gridCount->ItemUsed.Count() && i < pairs.Count(); ++i) {
    const Ref<Node> cell = gridCount->ItemUsed[i];
    const Ref<ItemShowView> view = cell->Get<ItemShowView>();
    if (!view) {
      cell->SetActive(false);
      continue;
    }
    view->SetConfigId(pairs[i].x, pairs[i].y, true);
    cell->SetLocalScale(kAttachmentScale);
    // Amounts below 1 are red. White is set explicitly too, so a cell that is filled again does
    // not keep an earlier red.
    if (view->vNum) view->vNum->SetColor(pairs[i].y < 1 ? ColorUtils::RED : ColorUtils::WHITE);
  }
}

std::optional<std::string> NormalMailWindow::FindUrl(std::string_view mailContent) {
  const size_t start = mailContent.find(kLinkStart);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t end = mailContent.find(' ', start);
  const std::string_view link = mailContent.substr(start, end == std::string_view::npos ? end : end - start);
  if (std::ranges::all_of(link, [](char c) { return c == ' '; })) return std::nullopt;
  return std::string(link);
}

void NormalMailWindow::CheckUrl(std::string_view mailContent) {
  if (!OpenUrlBtn) return;
  // Assigned for every mail, so a mail without an address clears the one before it.
  url = FindUrl(mailContent);
  OpenUrlBtn->SetActive(url.has_value());
}

void NormalMailWindow::OnUpdate() {
  // The exact comparison is enough, because `paperHeight_` holds the same value as last read. A
  // change repeats the layout with the remembered `hasBottom_`.
  if (bgRect->Size().y != paperHeight_) SetScrollRect(hasBottom_);
}

void NormalMailWindow::SetScrollRect(bool hasBottom) {
  hasBottom_ = hasBottom;
  paperHeight_ = bgRect->Size().y;
  Show(itemBgRect, hasBottom);
  // A paper 600 high leaves 600 - 85 - 112 = 403 for the words with attachments, or 515 without. A
  // height of 150 with attachments would give -47, hence the clamp to 0 below.
  const float height = bgRect->Size().y - static_cast<float>(top) - (hasBottom ? static_cast<float>(bottom) : 0.f);
  scrollRect->SetHeight(std::max(height, 0.f));
}

}  // namespace game
