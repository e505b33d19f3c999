/*
 * Shows the guild's pending applications on one tab and its join settings on the other, and sends
 * the decisions made on either. The window's toggle picks the tab: the list is built from the
 * manager's applyList, while the settings are first queried from the server. A row's buttons call
 * back into the list view, which removes the applicant once the server agrees. Server calls are
 * coroutines, so node is tested after each wait before widgets are touched. Events and callbacks
 * attached on enable or create are detached on disable or destroy.
 */
#include "guild/members/GangApplyView.h"

#include <algorithm>
#include <charconv>
#include <regex>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/text/Utf8.h"
#include "config/guild/Guild.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/join/GangJoinWindow.h"
#include "network/GameDocument.h"
#include "player/profile/ChangeNameWindow.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(GangApplyListItem, BaseListViewItem, FIELDS(name, power, buildLv), ACTIONS(AgreeBtn, RefuseBtn));
COMPONENT(GangApplyListView, GuildListView);
COMPONENT(GangApplySettingView, Component, FIELDS(toggleGroup, level, power, content, levelSelect, powerSelect),
          ACTIONS(ApplySetting));
COMPONENT(GangApplyView, GangBaseWindow,
          FIELDS(oneKeyBtn, toggleGroup, view, settingView, ListView, SettingView, noWarning), ACTIONS(Hide));

namespace {

constexpr TextId kCityLevel{10460};
constexpr TextId kNoticePlaceholder{11423};
constexpr TextId kNoticeEmpty{11424};
constexpr TextId kNoticeRefused{11425};
constexpr TextId kPowerNotNumber{11426};
constexpr TextId kLevelNotNumber{11428};
constexpr TextId kPowerNegative{11430};
constexpr TextId kLevelNegative{11434};
constexpr TextId kNoticeMissing{11437};
constexpr TextId kNoticeTooLong{11439};
constexpr TextId kSaveFailed{11443};
constexpr TextId kQueryFailed{11445};
constexpr int kValid = 1, kInvalid = 2;

// A decimal 32-bit integer, with an optional sign and white space around it.
std::optional<int32_t> ParseLimit(std::string_view text) {
  // The view below points into this copy, so the copy must outlive the parsing.
  const std::string trimmed = Trim(text);
  std::string_view digits = trimmed;
  // std::from_chars accepts a minus sign but no plus, so a plus is removed first: " +12 " gives
  // 12.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end must be reached, so "12a" is refused although 12 was read. "3000000000" fails as out
  // of range for 32 bits.
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

// ---- An application

void GangApplyListItem::ShowData(Ptr<GangApplyList> data, int index) {
  // SetItemData passes null for an index outside the list, and such a row is hidden.
  if (!data) return node->SetActive(false);
  gangData = std::move(data);
  node->SetName(Format("applicant{0}", index));
  InitData();
}

void GangApplyListItem::InitData() {
  UIUtils::SetPlayerText(name, gangData->Name);
  power->SetText(Format("{0}", gangData->Power));
  buildLv->SetText(Format(ToLanguage(kCityLevel), gangData->Level));
}

void GangApplyListItem::AgreeBtn() {
  // Does nothing until the row has both a callback and an application.
  if (ApplyOper && gangData) ApplyOper(gangData->PlayerId, kAgree);
}

void GangApplyListItem::RefuseBtn() {
  if (ApplyOper && gangData) ApplyOper(gangData->PlayerId, kRefuse);
}

// ---- The applications

void GangApplyListView::ShowData(List<Ptr<GangApplyList>> applications) {
  // The parameter is a copy, so ApplyOper can pass datas itself. It must be stored before the rows
  // are bound, because the row callback reads datas by index.
  datas = std::move(applications);
  list->BindRows(datas.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> item) { SetItemData(item, index); }});
  list->RefreshAllItems();
}

void GangApplyListView::SetItemData(Ref<BaseListViewItem> item, int index) {
  const auto row = item.As<GangApplyListItem>();
  if (!row) return;
  // Routes the row's agree and refuse buttons to this view, which owns the list and can remove the
  // row.
  row->ApplyOper = {this, [this](int64_t id, int32_t oper) { ApplyOper(id, oper); }};
  row->ShowData(index >= 0 && index < datas.Count() ? datas[index] : nullptr, index);
}

Task<> GangApplyListView::ApplyOper(int64_t id, int32_t oper) {
  // The operand order matters: node is read only after the reply, when the view may have closed. A
  // failed request leaves the row in place.
  if (!co_await Guild().ApplyOper(id, oper) || !node) co_return;
  // Searched by player after the wait, since an index from before it could be stale if the list
  // was replaced. Agreeing to 8 in 7, 8, 9 leaves 7, 9; if the player is already gone, the list is
  // just redrawn.
  const auto at =
      std::ranges::find_if(datas, [id](const Ptr<GangApplyList>& entry) { return entry && entry->PlayerId == id; });
  if (at != datas.end()) datas.erase(at);
  ShowData(datas);
}

// ---- The settings

void GangApplySettingView::OnCreate() {
  toggleGroup->OnSelect = {this, [this](std::string value) { OnSelect(std::move(value)); }};
  level->onValueChanged.Add(this, &GangApplySettingView::LevelChanged);
  power->onValueChanged.Add(this, &GangApplySettingView::PowerChanged);
  content->onValueChanged.Add(this, &GangApplySettingView::ContentChanged);
}

void GangApplySettingView::OnDestroy() {
  if (toggleGroup) toggleGroup->OnSelect = {};
  // The inputs are checked one by one because a widget may already be gone when this view is
  // destroyed.
  for (const Ref<engine::InputField>& input : {level, power, content}) {
    if (input) input->onValueChanged.RemoveAll(this);
  }
}

void GangApplySettingView::ShowData(const Ptr<SC_GangJoinLimit>& gangData) {
  if (!gangData) return;
  // Holds only the join mode, which OnSelect changes; the limits and the notice stay in their
  // input fields until ApplySetting reads them. It is created before the toggle is selected
  // because OnSelect ignores a choice while there is no newData.
  newData = New<SC_GangJoinLimit>(SC_GangJoinLimit{.AutoJion = gangData->AutoJion});
  power->SetText(Format("{0}", gangData->Power));
  level->SetText(Format("{0}", gangData->Level));
  content->SetText(gangData->NoticeSide);
  toggleGroup->Select(gangData->AutoJion == 1 ? 0 : 1);
  // Cleared after the texts are set, so a mark raised by filling the fields doesn't stay.
  levelSelect->Show(0);
  powerSelect->Show(0);
  content->SetPlaceholder(Format(ToLanguage(kNoticePlaceholder), kNoticeLength));
}

void GangApplySettingView::Mark(const Ref<engine::InputField>& input, const Ref<UISelectGroup>& mark,
                                const std::string& value) {
  // By the default pattern one to nine digits pass: "250" is valid, "-1" is not. The mark is only
  // a hint; Refusal decides what may be sent.
  mark->Show(ChangeNameWindow::Matches(patten, value) ? kValid : kInvalid);
  // An emptied field falls back to "0", so it always holds a number again.
  if (value.empty()) input->SetText("0");
}

void GangApplySettingView::LevelChanged(std::string value) { Mark(level, levelSelect, value); }
void GangApplySettingView::PowerChanged(std::string value) { Mark(power, powerSelect, value); }

std::optional<TextId> GangApplySettingView::NoticeTyped(std::string_view value) {
  if (value.empty()) return kNoticeEmpty;
  // Decoded first because U+2028 and U+2029 take several bytes in UTF-8 and can't be found by
  // comparing single bytes.
  const auto decoded = Utf8::Decode(value);
  const bool breaks = std::ranges::any_of(
      decoded, [](char32_t c) { return c == U'\n' || c == U'\r' || c == U'\u2028' || c == U'\u2029'; });
  // Exactly twenty units still pass. A character outside the basic plane counts as two, so ten
  // such emoji fit and eleven, at 22 units, are refused.
  if (breaks || CreateGangView::Utf16Length(value) > kNoticeLength) return kNoticeRefused;
  return std::nullopt;
}

void GangApplySettingView::ContentChanged(std::string value) {
  // Only tells the user; the typed text stays as it is.
  if (const std::optional<TextId> said = NoticeTyped(value)) UIUtils::SimpleTips(ToLanguage(*said));
}

void GangApplySettingView::OnSelect(std::string value) {
  if (newData) newData->AutoJion = TryParseInt(value).value_or(1);
}

// The order of the checks decides which message appears. Both texts must parse before either sign
// is checked, so power "-5" with level "abc" reports the level as no number, not the power as
// negative.
std::optional<TextId> GangApplySettingView::Refusal(std::string_view powerText, std::string_view levelText,
                                                    std::string_view notice) {
  const std::optional<int32_t> powerLimit = ParseLimit(powerText);
  if (!powerLimit) return kPowerNotNumber;
  const std::optional<int32_t> levelLimit = ParseLimit(levelText);
  if (!levelLimit) return kLevelNotNumber;
  if (*powerLimit < 0) return kPowerNegative;
  if (*levelLimit < 0) return kLevelNegative;
  if (notice.empty()) return kNoticeMissing;
  if (CreateGangView::Utf16Length(notice) > kNoticeLength) return kNoticeTooLong;
  return std::nullopt;
}

void GangApplySettingView::ApplySetting() {
  if (const std::optional<TextId> refused = Refusal(power->Text(), level->Text(), content->Text())) {
    return UIUtils::SimpleTips(Format(ToLanguage(*refused), kNoticeLength));
  }
  // Both values can be dereferenced because Refusal has just parsed the same texts, with no wait
  // in between.
  ApplySetting(*ParseLimit(power->Text()), *ParseLimit(level->Text()));
}

Task<> GangApplySettingView::ApplySetting(int32_t powerLimit, int32_t levelLimit) {
  const int32_t autoJoin = newData ? newData->AutoJion : 0;
  // The level goes before the power here, the reverse of this method's own parameters; both are
  // int32_t, so the compiler wouldn't notice a swap.
  const bool saved = co_await Guild().GetJoinLimit(levelLimit, powerLimit, autoJoin, content->Text());
  if (!node) co_return;  // closed meanwhile
  if (!saved) {
    UIUtils::SimpleTips(ToLanguage(kSaveFailed));
    co_return;
  }
  // Refills the fields from the manager's joinLimit, which also clears the marks.
  ShowData(Guild().joinLimit);
}

// ---- The window

void GangApplyView::DoOnEnable() {
  Guild().OnApplyListChange.Add(this, &GangApplyView::UpdateList);
  Guild().OnGangActiveInfoChange.Add(this, &GangApplyView::OnDutyChange);
  toggleGroup->OnSelect = {this, [this](std::string value) { OnSelect(std::move(value)); }};
  oneKeyBtn->onClick.Add(this, [this] { OneKeyRefuse(); });
}

void GangApplyView::DoOnDisable() {
  // The document or its manager may already be gone when the window is disabled, so both are
  // checked before unsubscribing.
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) {
    document->GangManager->OnApplyListChange.Remove(this, &GangApplyView::UpdateList);
    document->GangManager->OnGangActiveInfoChange.Remove(this, &GangApplyView::OnDutyChange);
  }
  toggleGroup->OnSelect = {};
  oneKeyBtn->onClick.RemoveAll(this);
}

void GangApplyView::ShowData() { toggleGroup->Select(0); }

void GangApplyView::OnSelect(std::string value) {
  // A value that can't be read counts as 1, the applications tab.
  currentSelect = TryParseInt(value).value_or(1);
  if (currentSelect == 1) {
    ShowApplyLists();
  } else {
    // Not awaited: the next line runs as soon as the query suspends.
    ShowSettingView();
    noWarning->SetActive(false);
  }
}

void GangApplyView::ShowApplyLists() {
  EnableListView(true);
  List<Ptr<GangApplyList>> applications;
  for (const auto& [id, application] : Guild().applyList) applications.push_back(application);
  // An empty list shows noWarning and hides the refuse-all button, which would have nothing to act
  // on.
  noWarning->SetActive(applications.empty());
  oneKeyBtn->node->SetActive(!applications.empty());
  SetLists(std::move(applications));
}

void GangApplyView::EnableListView(bool enable) {
  ListView->SetActive(enable);
  SettingView->SetActive(!enable);
}

Task<> GangApplyView::ShowSettingView() {
  // The call that saves the settings also reads them, here with level -1. Refusal turns negative
  // levels away, so ApplySetting never sends that value.
  const bool read = co_await Guild().GetJoinLimit(-1, 0, 0, "");
  if (!node) co_return;  // closed meanwhile
  if (!read) {
    UIUtils::SimpleTips(ToLanguage(kQueryFailed));
    co_return;
  }
  // The tabs are swapped only after a successful query, so the settings don't appear before their
  // data.
  EnableListView(false);
  settingView->ShowData(Guild().joinLimit);
}

void GangApplyView::SetLists(List<Ptr<GangApplyList>> datas) { view->ShowData(std::move(datas)); }

Task<> GangApplyView::OneKeyRefuse() {
  // Rebuilds the list from the manager rather than clearing the rows here, so it shows whatever
  // applications are held there.
  if (co_await Guild().OneKetRefuse() && node) ShowApplyLists();
}

void GangApplyView::Hide() { FinishWindow(); }

void GangApplyView::UpdateList() {
  // ShowApplyLists brings the list tab to the front, so an update while the settings are selected
  // must not call it. The list is rebuilt when its tab is chosen again.
  if (currentSelect == 1) ShowApplyLists();
}

void GangApplyView::OnDutyChange() {
  const Ptr<SC_GangActiveInfo> active = Guild().activeInfo;
  if (!active) return FinishWindow();
  const Maybe<const GangDutyDefine> row = ToGangDutyDefine(active->Duty);
  // Closes when the player's duty has Join 0. A duty without a row in the table leaves the window
  // open, while missing active info closes it above.
  if (row && row->Join == 0) FinishWindow();
}

}  // namespace game
