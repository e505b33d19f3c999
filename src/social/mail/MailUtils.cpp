/*
 * Turns a mail into what the player sees and does with it: asking before deletion, receiving,
 * picking a view, and packing a mail into text for chat. The bytes in Special decide the view:
 * GetMailWindowName reads their kind, and ShowMailIn makes or reuses that view in the caller's map
 * and hands it the parsed report. A shared link goes through OpenSharedMail, which decodes and
 * checks the mail before the pop-up opens. Requests go to MailManager; no state is kept here, as
 * the view maps belong to the callers.
 */
#include "social/mail/MailUtils.h"

#include <nlohmann/json.hpp>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/OrderedJson.h"
#include "engine/io/Crypto.h"
#include "network/GameDocument.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "social/mail/MailBaseWindow.h"
#include "social/mail/MailManager.h"
#include "social/mail/PopMailWindow.h"
#include "social/reports/BattleReportWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game::MailUtils {
namespace {

constexpr TextId kDeleteAsk{11142};
constexpr TextId kDeleted{10505};
constexpr TextId kDeleteFailed{11143};
constexpr TextId kReceived{11144};
constexpr TextId kReceiveFailed{11145};

MailManager& Mails() { return *GameDocument::Instance()->MailManager; }

// Empty text counts as blank, since all_of holds for an empty range. The lambda takes unsigned
// char because isspace is undefined for negative values, which bytes of non-English text can be.
bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string TextOf(int32_t code, std::initializer_list<std::pair<int32_t, int>> table) {
  for (const auto& [key, id] : table) {
    if (key == code) return ToLanguage(id);
  }
  return {};
}

// Both parameters are taken by value: the coroutine goes on after its caller has returned, so
// references could dangle while the server is awaited.
Task<> DeleteAndTell(Ptr<MailInfo> mailData, Callback<void(bool)> result) {
  const bool deleted = co_await Mails().DeleteMailAsync(mailData->Eid);
  UIUtils::SimpleTips(ToLanguage(deleted ? kDeleted : kDeleteFailed));
  if (result) result(deleted);
}

}  // namespace

bool IsMailHasRecieveBtn(const Ptr<MailInfo>& mail) {
  // One '-' anywhere in Items withdraws the button for the whole mail, even if its other
  // attachments are fine.
  return mail && !IsBlank(mail->Items) && mail->Items.find('-') == std::string::npos;
}

bool CanMailRecieve(const Ptr<MailInfo>& mail) { return IsMailHasRecieveBtn(mail) && mail->Receive == 0; }

void DeleteMail(Ptr<MailInfo> mailData, Callback<void(bool)> result) {
  if (!mailData) return;
  // The title is player text, so it goes through PlayerTextInRich before it is placed in the
  // question. Both answers report to `result`: confirming through DoDeleteMail, declining with
  // false at once.
  UIUtils::MsgWindowAsk(Format(ToLanguage(kDeleteAsk), UIUtils::PlayerTextInRich(mailData->Title)),
                        {kNoOwner, [mailData, result] { DoDeleteMail(mailData, result); }}, {kNoOwner, [result] {
                                                                                               if (result)
                                                                                                 result(false);
                                                                                             }});
}

void DoDeleteMail(Ptr<MailInfo> mailData, Callback<void(bool)> result) {
  if (mailData) DeleteAndTell(std::move(mailData), std::move(result));
}

Task<bool> RecieveMail(Ptr<MailInfo> mailData) {
  if (!mailData) co_return false;
  const bool received = co_await Mails().RecieveMail(mailData->Eid);
  UIUtils::SimpleTips(ToLanguage(received ? kReceived : kReceiveFailed));
  co_return received;
}

Ptr<SpecialMail> ParseSpecial(const MailInfo& mail) {
  if (mail.Special.IsEmpty()) return nullptr;
  // The view keeps its own envelope, read afresh at each opening.
  const auto special = New<SpecialMail>();
  // Parsing throws on malformed bytes. The catch turns that into none, so callers only have to
  // test for null.
  try {
    special->MergeFrom(mail.Special);
    return special;
  } catch (const std::exception& error) {
    Log::Error("Mail {0} carries no readable report: {1}", mail.Eid, error.what());
    return nullptr;
  }
}

// The record must match the kind, because a report can name a kind without carrying its record.
// Every kind not listed counts as a battle, the same default as in GetMailWindowName, so a new
// kind needs a case in both.
bool IsReportShowable(const SpecialMail& special) {
  switch (static_cast<SpecialMailType>(special.Type)) {
    case SpecialMailType::Zhencha: return special.Zhencha != nullptr;
    case SpecialMailType::BeiZhencha: return special.Bezhencha != nullptr;
    case SpecialMailType::Gather: return special.Caiji != nullptr;
    case SpecialMailType::Zhenchacity: return special.ZhenchaCity != nullptr;
    case SpecialMailType::Escort: return special.Escort != nullptr;
    case SpecialMailType::Mass: return special.FightMass != nullptr;
    default: {
      const Ptr<FightMailInfo> battle = BattleReportWindow::BattleOf(special);
      // The count is tested before the two entries are read: a battle with one side stops there
      // and is not showable.
      return battle && battle->Infos.Count() >= 2 && battle->Infos[0] && battle->Infos[1];
    }
  }
}

std::string GetMailWindowName(const MailInfo& mail) {
  if (mail.Special.IsEmpty()) return "NormalMailWindow";
  const Ptr<SpecialMail> special = ParseSpecial(mail);
  // A report that cannot be read still leaves a mail with a title and text, so it opens as a plain
  // one.
  if (!special) return "NormalMailWindow";
  switch (static_cast<SpecialMailType>(special->Type)) {
    case SpecialMailType::Zhencha: return "SearchWindow";
    case SpecialMailType::BeiZhencha: return "BeSearchedWindow";
    case SpecialMailType::Gather: return "CollectWindow";
    case SpecialMailType::Zhenchacity: return "SearchOtherWindow";
    case SpecialMailType::Escort: return "EscortReportWindow";
    case SpecialMailType::Mass: return "MassReportWindow";
    default: return "BattleReportWindow";
  }
}

std::string EncompressMailInfo(const MailInfo& data) { return engine::Crypto::ToBase64(data.ToByteArray()); }

Ptr<MailInfo> DecompressMailInfo(std::string_view data) {
  if (data.empty()) return New<MailInfo>();  // a mail with every field unset encodes as the empty text
  try {
    return MailInfo::Parser.ParseFrom(engine::Crypto::FromBase64(data));
  } catch (const std::exception& error) {
    Log::Warning("A shared mail cannot be read: {0}", error.what());
    return nullptr;
  }
}

proto::IMessage Decompress(std::string_view data, const proto::IMessage& mail) {
  const auto document = ReadOrderedJson(data);
  const auto* member = document.is_object() && document.contains("data") ? &document.at("data") : nullptr;
  // The type is checked before get, which throws when the member is a number or another non-text
  // value.
  if (!member || !member->is_string()) {
    Log::Warning("A payload is no JSON object with a text \"data\"");
    return {};
  }
  const SpecialData special{.data = member->get<std::string>()};
  try {
    // `mail` is const only as a handle: the merge fills the message behind it, and that same
    // message is returned.
    mail.MergeFrom(engine::Crypto::FromBase64(special.data));
  } catch (const std::exception& error) {
    Log::Warning("A payload cannot be read: {0}", error.what());
    return {};
  }
  return mail;
}

void Report(Ptr<MailInfo> data, bool ShowBtn) {
  if (!data) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<PopMailWindow>(kPopUp)) {
    window->Report(data, ShowBtn);
  }
}

void OpenSharedMail(std::string_view content) {
  // Blank text must stop here, because DecompressMailInfo would turn empty text into a mail
  // without content and the pop-up would show it.
  if (IsBlank(content)) {
    Log::Warning("A shared mail link carries no mail");
    return;
  }
  const Ptr<MailInfo> mail = DecompressMailInfo(content);
  if (!mail) return;
  if (!mail->Special.IsEmpty()) {
    const Ptr<SpecialMail> special = ParseSpecial(*mail);
    if (!special) return;  // a report that is not one: logged, nothing shown
    if (!IsReportShowable(*special)) {
      Log::Warning("A shared report of kind {0} lacks what its view shows", special->Type);
      return;
    }
  }
  Report(mail, false);
}

std::string GetScenceTypeName(int32_t scType) {
  // The thousands give the kind of place: 11003 / 1000 is 11, so GetCityName looks up 11003 and
  // gives text 4884. A code such as 11999 also reaches the city table but matches no entry and
  // gives "". Kinds 10, 17 and 18 have one text for their whole range.
  switch (scType / 1000) {
    case 10: return ToLanguage(11146);
    case 11: return GetCityName(scType);
    case 12: return GetMonsterName(scType);
    case 13: return GetResName(scType);
    case 14: return GetNpcName(scType);
    case 17: return ToLanguage(11147);
    case 18: return ToLanguage(11148);
    default: return {};
  }
}

std::string GetCityName(int32_t type) {
  return TextOf(type, {{11001, 4882}, {11002, 4883}, {11003, 4884}, {11004, 4885}});
}

std::string GetMonsterName(int32_t type) {
  return TextOf(type, {{12001, 4879},
                       {12002, 4880},
                       {12003, 4881},
                       {12004, 4016},
                       {12050, 11151},
                       {12051, 11152},
                       {12100, 11153},
                       {12101, 11154}});
}

std::string GetResName(int32_t type) {
  return TextOf(type, {{13001, 1626}, {13002, 1627}, {13003, 6502}, {13004, 6503}, {13005, 6504}});
}

std::string GetNpcName(int32_t type) { return TextOf(type, {{14001, 11149}, {14003, 11150}}); }

Ref<MailBaseWindow> GetMailView(MailViews& views, const std::string& item, const Ref<Node>& parent) {
  // An entry whose view no longer exists is treated as not found, and a new view takes its place.
  if (const auto found = views.find(item); found != views.end() && found->second) return found->second;
  const Ref<Node> copy = AC_UI::GetAssetFromUI<Node>(item, parent);
  const Ref<MailBaseWindow> view = copy ? copy->Get<MailBaseWindow>() : nullptr;
  // A failure is not stored in the map, so the next mail of this kind tries again.
  if (!view) {
    Log::Error("The mail view {0} is missing", item);
    return {};
  }
  views[item] = view;
  return view;
}

void ShowOnlyMailView(const MailViews& views, const std::string& item) {
  for (const auto& [name, view] : views) {
    if (view) view->node->SetActive(name == item);
  }
}

void ShowMailIn(MailViews& views, const Ref<Node>& parent, const Ptr<MailInfo>& data, bool ShowBtn) {
  if (!data) return;
  const std::string item = GetMailWindowName(*data);
  // The view has to be in the map before ShowOnlyMailView runs, or a newly made one would not be
  // switched on. If it could not be made, no name matches and the pane is left with every view
  // hidden.
  const Ref<MailBaseWindow> view = GetMailView(views, item, parent);
  ShowOnlyMailView(views, item);
  if (view) view->ShowData(data, ParseSpecial(*data), ShowBtn);
}

}  // namespace game::MailUtils
