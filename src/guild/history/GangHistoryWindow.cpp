/*
 * Shows the guild's log as lines of time and text, split by a toggle into two categories. The
 * window copies the manager's history list and selects the first toggle; each selection filters
 * that copy and hands the result to the list view, which binds its rows by index. A row turns its
 * entry into text through the tip row of the entry's id. The window sends no request, so the
 * manager's list must be filled before ShowData.
 */
#include "guild/history/GangHistoryWindow.h"

#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Notices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Records.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ToggleGroups.h"

namespace game {

COMPONENT(GangHistoryListItem, BaseListViewItem, FIELDS(time, content));
COMPONENT(GangHistoryListView, GuildListView);
COMPONENT(GangHistoryWindow, WindowBase, FIELDS(closeBtn, toggleGroup, view));

constexpr std::string_view kTimePattern = "yy/MM/dd HH:mm";

// ---- A line

std::string GangHistoryListItem::Describe(const GangHistory& entry) {
  // An id without a tip row gives an empty text, which still goes through the formatting below.
  const Maybe<const TipMsgDefine> row = ToTipDefine(entry.Id);
  const std::string text = row ? ToLanguage(row->ContentId) : std::string();
  // The arguments are names and words that players chose: none of their brackets may act as markup.
  List<std::string> arguments;
  for (const std::string& argument : entry.Parm) arguments.push_back(UIUtils::PlayerTextInRich(argument));
  // These arguments are views into the strings above, so that list must be complete before the
  // first view is taken: a string added later could move the others.
  List<FormatArg> args;
  for (const std::string& argument : arguments) args.emplace_back(std::string_view(argument));
  // A failed format must not leave the row as an exception. The text and the number of arguments
  // are logged, and the unformatted text is shown.
  try {
    return FormatWith(text, args);
  } catch (const std::exception& error) {
    Log::Error("{0}   {1}", text, entry.Parm.size());
    Log::Error("{}", error.what());
    return text;
  }
}

void GangHistoryListItem::ShowData(Ptr<GangHistory> entry, int index) {
  // The entry is replaced even by null, so a hidden row holds none, and InitData, which
  // dereferences it, is reached only with one.
  gangData = std::move(entry);
  if (!gangData) return node->SetActive(false);
  node->SetName(Format("line{0}", index));
  InitData();
}

void GangHistoryListItem::InitData() {
  content->SetText("");
  time->SetText("[" + DateTimeUtils::ToMilliDateTimeStrFormat(gangData->Time, kTimePattern) + "]");
  content->SetText(Describe(*gangData));
}

// ---- The list

void GangHistoryListView::ShowData(List<Ptr<GangHistory>> entries) {
  // The entries are replaced before binding, because the row callback reads datas by index.
  datas = std::move(entries);
  list->BindRows(datas.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> row) { SetItemData(row, index); }});
  // A newly picked category starts from the list's minimum position instead of the scroll left by
  // the one before.
  list->SetRootPosY(list->MinRootPosY);
  list->RefreshAllItems();
}

void GangHistoryListView::SetItemData(Ref<BaseListViewItem> row, int index) {
  const auto item = row.As<GangHistoryListItem>();
  if (item) item->ShowData(index >= 0 && index < datas.Count() ? datas[index] : nullptr, index);
}

// ---- The window

void GangHistoryWindow::DoEnable() {
  WindowBase::DoEnable();
  closeBtn->onClick.Add(this, &GangHistoryWindow::CloseBtn);
  toggleGroup->OnSelect = {this, [this](std::string value) { ToggleGroup(std::move(value)); }};
  Guild().OnBeKick.Add(this, &GangHistoryWindow::OnBeKicked);
}

void GangHistoryWindow::DoDisable() {
  WindowBase::DoDisable();
  closeBtn->onClick.RemoveAll(this);
  toggleGroup->OnSelect = {};
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->GangManager) document->GangManager->OnBeKick.Remove(this, &GangHistoryWindow::OnBeKicked);
}

void GangHistoryWindow::ShowData() {
  // Later toggles filter this copy, so they show what the manager held at this moment.
  gangDatas = Guild().historyList;
  toggleGroup->Select(0);
}

List<Ptr<GangHistory>> GangHistoryWindow::OfCategory(const List<Ptr<GangHistory>>& entries, std::string_view value) {
  const int32_t type = TryParseInt(value).value_or(0);
  // "0" gives category 5, while "1" or another nonzero number gives 6.
  const int32_t pos = type == 0 ? kFirstCategory : kSecondCategory;
  List<Ptr<GangHistory>> shown;
  for (const auto& entry : entries) {
    if (!entry) continue;
    const Maybe<const TipMsgDefine> row = ToTipDefine(entry->Id);
    // An entry whose tip row is missing, or has some other Pos, appears under neither toggle.
    if (row && row->Pos == pos) shown.push_back(entry);
  }
  return shown;
}

void GangHistoryWindow::ToggleGroup(std::string index) { view->ShowData(OfCategory(gangDatas, index)); }

void GangHistoryWindow::CloseBtn() { FinishWindow(); }

void GangHistoryWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

}  // namespace game
