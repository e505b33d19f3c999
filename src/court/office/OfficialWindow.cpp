/*
 * Runs the rank window: it fetches the offices' panel from the server, lets the player leaf
 * through the ladder of ranks and offers salary and promotion on their own rank. Show takes a
 * panel, rebuilds the ladder and calls ShowOfficial, which draws one rank and leaves its
 * conditions, bonuses and promotion button to SetConditionOrUp. Panel and `officialData` describe
 * the player, while `define` is the rank on display, so the two may differ. Manager events, a
 * one-second timer and the re-reads after actions all feed the same state, which is why values
 * needed after an await are copied before it.
 */
#include "court/office/OfficialWindow.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/time/Timer.h"
#include "config/city/Buildings.h"
#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/OfficialListWindow.h"
#include "court/office/OfficialManager.h"
#include "court/office/OfficialRows.h"
#include "court/office/OfficialWinObj.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "protocol/court/Offices.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/SmallDialogs.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/lists/EasyGrid.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

RECORD(OfficialWindow::Data,
       FIELDS(iconImage, iconImageLeft, iconImageRight, nameTxt, conName, progress, timeTxt, officialListBtn, leftBtn,
              rightBtn, salaryBtn, officialBtn, dynamicHelpBtn, buffGrid, conditionGrid, salaryGrid, newFuncGrid,
              gotFuncGrid, btnSelect, upBtnSelect, topPanelSelect, rightToggle, conditionObj, funcObj, newFuncNoObj,
              gotFuncNoObj));
// The Korean effect may be absent; getOfficialWinObj then falls back to the common one.
COMPONENT(OfficialWindow, WindowBase, FIELDS(data, officialWinObj), OPTIONAL(officialWinObjKorean),
          ACTIONS(LeftClick, RightClick, GetSalary, GetOfficial, GetOfficialList, OnDynamicHelpCLicked, OnClose));

namespace {

constexpr TextId kNoPanel{67000}, kAskPromotion{11008}, kPromotionTo{11007}, kNextChange{15792}, kGuildCities{15793},
    kOwnCities{15794}, kWeekKills{15795}, kDynamicHelp{15788}, kDynamicHelpTitle{15789};
// States of `btnSelect`, the salary button.
constexpr int kToCollect = 1, kCollected = 2;
// States of `upBtnSelect`, the promotion button; 0 is used when the next rank is dynamic.
constexpr int kReady = 1, kNotReady = 2;
// States of `topPanelSelect`, chosen in SetConditionOrUp.
constexpr int kOrdinaryRank = 1, kTopRank = 2, kNoPromotion = 4;
// A value of the rank's Type, not a rank id.
constexpr int32_t kDynamicRank = 4;
constexpr std::string_view kRankUnlock = "4:";
constexpr std::string_view kConditionsTab = "1";
constexpr float kSalaryScale = 0.8f;

// None while there is no document, so callers test the result before use.
Ref<OfficialManager> Manager() {
  const auto document = GameDocument::Instance();
  return document ? document->OfficialManager : Ref<OfficialManager>();
}

// Gives -1, 0 or 1. ShowConditions relies on this range when it weighs several comparisons into
// one number.
int Compare(auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); }

std::string ColouredName(const GuanZhiDefine& row) { return ColorUtils::withColor(ToLanguage(row.NameId), row.Grade); }

// "id:count|id:count"; blank parts and negative item ids are skipped.
List<IntPair> ParseCost(std::string_view cell) {
  // Unlike ParseIntPairs, this drops a pair with an unreadable number instead of reading it as 0:
  // "5:10||-1:3|7" leaves only {5, 10}.
  List<IntPair> cost;
  for (const auto& part : Split(cell, '|', EmptyPieces::Drop)) {
    const auto pieces = Split(part, ':');
    if (pieces.Count() < 2) continue;
    const auto item = TryParseInt(pieces[0]);
    const auto count = TryParseInt(pieces[1]);
    if (!item || !count || *item < 0) continue;
    cost.push_back({*item, *count});
  }
  return cost;
}

// "a:b,c:d" as pairs of texts; pieces without a ':' are skipped.
List<StringPair> ParsePairs(std::string_view cell) {
  List<StringPair> pairs;
  for (const auto& part : Split(cell, ',', EmptyPieces::Drop)) {
    // Only the first two pieces count: "a:b:c" gives the pair a and b.
    const auto pieces = Split(part, ':');
    if (pieces.Count() >= 2) pairs.push_back({pieces[0], pieces[1]});
  }
  return pairs;
}

// The pair is kept even when a number can't be read: "3:x" becomes {3, 0}.
List<IntPair> ParseIntPairs(std::string_view cell) {
  List<IntPair> pairs;
  for (const auto& [first, second] : ParsePairs(cell)) {
    pairs.push_back({TryParseInt(first).value_or(0), TryParseInt(second).value_or(0)});
  }
  return pairs;
}

Ptr<GuanZhiTargetInfo> FindTarget(const auto& targets, int32_t id) {
  for (const auto& target : targets) {
    if (target && target->Id == id) return target;
  }
  return nullptr;
}

// The fixed items of a drop group; an empty list when the group or its manager is missing.
List<IntPair> SalaryItems(int32_t group) {
  const auto document = GameDocument::Instance();
  const auto drops = document && document->DropManager ? document->DropManager->GetGroupDataById(group) : nullptr;
  return drops ? drops->fixItems : List<IntPair>{};
}

int64_t ServerMilliseconds() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// The offices' panel; none, after a tip, when the server gave none.
Task<Ptr<SC_GuanZhiPanel>> FetchPanel() {
  const auto manager = Manager();
  if (!manager) co_return nullptr;
  const auto panel = co_await manager->GetOfficalPanel();
  // A panel without Info is refused too, since Show reads the player's rank from it.
  if (!panel || !panel->Info) {
    UIUtils::SimpleTips(ToLanguage(kNoPanel), 0.6f, 1.2f);
    co_return nullptr;
  }
  co_return panel;
}

}  // namespace

// ---- Opening

Task<> UIUtils::OpenOfficalWindow(int32_t defaultOpenLv) {
  // The panel is fetched before the window opens, so a failed request leaves just the tip and no
  // empty window.
  const auto panel = co_await FetchPanel();
  if (!panel) co_return;
  UIManager::Instance().OpenWindow<OfficialWindow>(
      [panel, defaultOpenLv](const Ref<OfficialWindow>& window) { window->Show(panel, defaultOpenLv); }, kFullScreen);
}

// The request is started but not awaited, so this returns before the panel is drawn.
void OfficialWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  RefreshOnPanel();
}

// Opened by name, as a link opens it: without the panel it keeps what it showed, and one that has shown no panel yet
// stays shut, as from the city, rather than stand half drawn.
Task<> OfficialWindow::RefreshOnPanel() {
  if (const auto panel = co_await FetchPanel()) {
    Show(panel, -1);
  } else if (!officialPanel) {
    FinishWindow();
  }
}

// ---- Hooks

void OfficialWindow::DoEnable() {
  WindowBase::DoEnable();
  data.rightToggle->OnSelect = {this, &OfficialWindow::OnRightMenuSelect};
  if (const auto manager = Manager()) {
    manager->OnOfficalConChange.Add(this, &OfficialWindow::SetConditionOrUp);
    manager->OnOfficalPanelChange.Add(this, &OfficialWindow::Refresh);
  }
  // The guard keeps a second enable from starting another timer beside the first.
  if (!dynamicTimer) {
    dynamicTimer = Timer::EndlessRepeat(1.0f, {this, [this](Timer&) { RefreshCountDown(); }})->BindHost(this);
  }
}

void OfficialWindow::DoDisable() {
  WindowBase::DoDisable();
  if (data.rightToggle) data.rightToggle->OnSelect = {};
  if (const auto manager = Manager()) {
    manager->OnOfficalConChange.Remove(this, &OfficialWindow::SetConditionOrUp);
    manager->OnOfficalPanelChange.Remove(this, &OfficialWindow::Refresh);
  }
  if (dynamicTimer) dynamicTimer->Kill();
  // Cleared so that the next DoEnable starts a new timer.
  dynamicTimer = nullptr;
}

// Goes back to the player's own rank, because GetServerData shows that one.
void OfficialWindow::DoReactive() {
  WindowBase::DoReactive();
  GetServerData();
}

// ---- Showing

// Read again it asks for the panel as its openers do, and stays at the rank the player turned to.
Task<> OfficialWindow::AskAgainAtTheShownRank() {
  // Taken before the await, as `define` may change while the request runs; -1 stands for the
  // player's own rank.
  const int32_t shown = define ? define->Id : -1;
  const auto panel = co_await FetchPanel();
  // The window may have closed during the request, so its status is tested before drawing.
  if (panel && winStatus == WindowStatus::Active) Show(panel, shown);
}

// A `defaultOpenLv` of -1 opens at the player's own rank, any other value at the rank with that
// id. The ladder in `ids` must be complete before ShowOfficial, which looks up the neighbours in
// it.
void OfficialWindow::Show(Ptr<SC_GuanZhiPanel> panel, int32_t defaultOpenLv) {
  AsksOnOpening({this, &OfficialWindow::AskAgainAtTheShownRank});
  data.dynamicHelpBtn->SetActive(false);
  data.timeTxt->SetActive(false);
  officialPanel = panel;
  officialData = panel->Info;
  define = ToGuanZhiDefine(officialData->Id);
  ids.clear();
  maxId = 0;
  bool topFound = false;
  for (const auto& row : UIUtils::FilterOfficial(TableLoader::Config().GuanZhi())) {
    ids.push_back(row->Id);
    // The first row in table order with Max 1 is the top rank. Without such a row the highest id
    // takes its place, which is known only after the sort.
    if (row->Max == 1 && !topFound) {
      maxId = row->Id;
      topFound = true;
    }
  }
  std::ranges::sort(ids);
  minId = ids.empty() ? 0 : ids.front();
  if (!topFound && !ids.empty()) maxId = ids.back();
  ShowOfficial(defaultOpenLv == -1 ? officialData->Id : defaultOpenLv);
  data.rightToggle->Select(0);
}

// Handles a changed panel by starting over, so the view returns to the player's own rank.
void OfficialWindow::Refresh(Ptr<SC_GuanZhiPanel> panel) { Show(std::move(panel), -1); }

// Wraps round at both ends: on a ladder of 5 ranks, position -1 gives the last one and position 5
// the first. None only for an empty ladder or an id without a row.
Maybe<const GuanZhiDefine> OfficialWindow::Neighbour(int position) const {
  if (ids.empty()) return {};
  if (position < 0) position = ids.Count() - 1;
  if (position >= ids.Count()) position = 0;
  return ToGuanZhiDefine(ids[position]);
}

// Draws one rank without a new request. `isCurrent` is -1, 0 or 1 for a rank below, equal to or
// above the player's own, and must be set before SetConditionOrUp, which reads it together with
// `define` and `isNextDynamic`.
void OfficialWindow::ShowOfficial(int32_t official) {
  isCurrent = Compare(official, officialData->Id);
  define = ToGuanZhiDefine(official);
  const auto at = std::ranges::find(ids, define->Id);
  const int position = at == ids.end() ? -1 : static_cast<int>(at - ids.begin());
  // A rank off the ladder has the last rank on its left and the first on its right.
  defineLeft = Neighbour(position < 0 ? ids.Count() - 1 : position - 1);
  defineRight = Neighbour(position < 0 ? 0 : position + 1);
  isNextDynamic = defineRight && defineRight->Type == kDynamicRank;
  data.dynamicHelpBtn->SetActive(isNextDynamic);
  data.timeTxt->SetActive(isNextDynamic);
  // Needed here as well, since SetConditionOrUp returns early for some ranks without reaching its
  // own handling of the dynamic rank.
  if (isNextDynamic) data.upBtnSelect->Show(0);

  data.leftBtn->SetActive(static_cast<bool>(defineLeft));
  data.iconImageLeft->SetActive(static_cast<bool>(defineLeft));
  if (defineLeft) data.iconImageLeft->SetSprite(AC_UI::GetAssetFromUI<Sprite>(defineLeft->Icon));
  data.rightBtn->SetActive(static_cast<bool>(defineRight));
  data.iconImageRight->SetActive(static_cast<bool>(defineRight));
  if (defineRight) data.iconImageRight->SetSprite(AC_UI::GetAssetFromUI<Sprite>(defineRight->Icon));
  data.iconImage->SetSprite(AC_UI::GetAssetFromUI<Sprite>(define->Icon));
  data.nameTxt->SetText(ColouredName(*define));

  List<Ptr<GuanZhiTargetInfo>> targets;
  for (const auto& target : officialData->TargetInfo) targets.push_back(target);
  SetConditionOrUp(targets);

  const List<IntPair> salary = SalaryItems(define->Salary);
  data.salaryGrid->UpdateList(salary);
  // The grid may hold more or fewer cells than there are items, so both counts limit the loop.
  for (int i = 0; i < std::min(salary.Count(), data.salaryGrid->ui.list.Count()); ++i) {
    if (const auto cell = data.salaryGrid->ui.list[i]) cell->node->SetLocalScale(kSalaryScale);
  }

  // The salary and the promotion share one row, which only the player's own rank shows.
  data.btnSelect->SetActive(isCurrent == 0);
  // Placed after SetConditionOrUp, whose early returns leave the promotion button as it was.
  if (isCurrent != 0) data.upBtnSelect->SetActive(false);
  data.btnSelect->Show(officialData->Reward == 1 ? kCollected : kToCollect);

  // Filled only while empty, since BuildNewFuncDic appends and a second run over a filled map
  // would list its rows twice.
  if (NewFuncDic.empty()) BuildNewFuncDic();
  const List<StringPair> unlocks = ParsePairs(define->UnlockFunc);
  data.newFuncGrid->UpdateList(unlocks);
  data.newFuncNoObj->SetActive(unlocks.empty());
  // Pairs of Additive id and icon.
  const List<StringPair> further = ParsePairs(define->OtherBuff);
  data.gotFuncGrid->UpdateList(further);
  data.gotFuncNoObj->SetActive(further.empty());
}

// Groups the city button rows by the rank that unlocks them: a Con of "4:12" goes under 12. Rows
// without a readable number are left out.
void OfficialWindow::BuildNewFuncDic() {
  for (const auto row : TableLoader::Config().CityBtnUnlock()) {
    if (row->Con.find(kRankUnlock) == std::string::npos) continue;
    const auto colon = row->Con.find(':');
    const auto rank = TryParseInt(std::string_view(row->Con).substr(colon + 1));
    if (rank) NewFuncDic[*rank].push_back(row);
  }
}

// Draws the bonuses first, as they show for every rank, then picks the panel. The top rank, and
// the player's own rank when its Max is 2, end there without conditions. It also runs by itself
// when the manager reports changed targets, and then works on the rank already shown.
void OfficialWindow::SetConditionOrUp(List<Ptr<GuanZhiTargetInfo>> targets) {
  ShowBuffs();
  if (define->Id == maxId) {
    data.topPanelSelect->Show(kTopRank);
    return;
  }
  if (define->Max == 2 && isCurrent == 0) {
    data.topPanelSelect->Show(kNoPromotion);
    return;
  }
  data.topPanelSelect->Show(kOrdinaryRank);
  costList = ParseCost(define->Cost);
  // Ready means the player's own rank, no target with State 0 and enough of each cost item. Null
  // targets are passed over, and an empty cost list counts as paid.
  canUp = isCurrent == 0 && std::ranges::none_of(targets, [](const auto& t) { return t && t->State == 0; }) &&
          std::ranges::all_of(costList, [](const IntPair& c) { return UIUtils::GetItemNumByConfigId(c.x) >= c.y; });
  // A dynamic next rank has conditions of its own, and its promotion button stays in state 0
  // whatever `canUp` says.
  if (isNextDynamic) {
    ShowDynamicConditions();
    data.upBtnSelect->Show(0);
    return;
  }
  ShowConditions(targets);
  // Like the salary, the promotion is offered on the player's own rank only.
  data.upBtnSelect->SetActive(isCurrent == 0 && define->Max != 2);
  data.upBtnSelect->Show(canUp ? kReady : kNotReady);
}

// The extra rank's bonuses merge into those of the same kind, whichever rank is shown.
void OfficialWindow::ShowBuffs() {
  List<Maybe<const AdditiveDefine>> normal, extra;
  for (const int32_t id : define->Buff) {
    if (const auto row = ToAdditiveDefine(id)) normal.push_back(row);
  }
  if (officialData->ExtraId > 0) {
    if (const auto rank = ToGuanZhiDefine(officialData->ExtraId)) {
      for (const int32_t id : rank->Buff) {
        if (const auto row = ToAdditiveDefine(id)) extra.push_back(row);
      }
    }
  }
  List<IntPair> entries;
  // Walking backwards keeps the remaining indexes valid after an erase. With normal bonuses A 100
  // and B 50 and extra ones B 20 and C 5, where the letters are types, C finds no partner, B
  // becomes 70, and the list reads B 70, A 100, C 5.
  for (int e = extra.Count() - 1; e >= 0; --e) {
    const auto same = std::ranges::find_if(normal, [&](const auto& n) { return n->Type == extra[e]->Type; });
    if (same == normal.end()) continue;
    entries.push_back({(*same)->Id, (*same)->Value + extra[e]->Value});
    // Taken out of both lists, so that neither half is listed again by the loops below.
    normal.erase(same);
    extra.erase(extra.begin() + e);
  }
  for (const auto& row : normal) entries.push_back({row->Id, row->Value});
  for (const auto& row : extra) entries.push_back({row->Id, row->Value});
  data.buffGrid->UpdateList(entries);
}

// Lists the targets first and the costs after them, and counts the finished ones for the title.
// `costList` must already belong to the shown rank, so SetConditionOrUp parses it before calling
// this.
void OfficialWindow::ShowConditions(const List<Ptr<GuanZhiTargetInfo>>& targets) {
  List<int32_t> targetIds;
  for (const auto& part : Split(define->Targets, ',', EmptyPieces::Drop)) {
    if (const auto id = TryParseInt(Trim(part))) targetIds.push_back(*id);
  }
  // Targets without a record come first, then those with a lower State, then lower ids. The
  // weights keep a later rule from outdoing an earlier one: State 1 with id 3 against State 0 with
  // id 9 gives 10 - 1 = 9, so id 9 goes first. Two targets without a record compare as equal and
  // keep their table order.
  std::ranges::stable_sort(targetIds, [&](int32_t x, int32_t y) {
    const auto rx = FindTarget(targets, x), ry = FindTarget(targets, y);
    int order = 100 * Compare(static_cast<bool>(rx), static_cast<bool>(ry));
    if (rx && ry) order += 10 * Compare(rx->State, ry->State) + Compare(x, y);
    return order < 0;
  });
  // An ExtraId above 0 replaces the player's own rank here, while `isCurrent` always compares with
  // the own rank. With Id 5 and ExtraId 7, rank 6 is above the player for `isCurrent` but already
  // passed for these rows.
  const int effective = officialData->ExtraId > 0 ? officialData->ExtraId : officialData->Id;
  const int current = Compare(define->Id, effective);
  List<OfficialCondition> rows;
  for (const int32_t id : targetIds) {
    auto record = FindTarget(targets, id);
    // The player's own targets are searched first; the panel's King list is only the fallback.
    if (!record && officialPanel) record = FindTarget(officialPanel->King, id);
    rows.push_back({.isItem = false, .id = id, .record = record, .current = current});
  }
  for (const auto& [item, count] : costList) {
    rows.push_back({.isItem = true, .id = item, .count = count, .current = current});
  }
  data.conditionGrid->UpdateList(rows);
  int done = 0;
  // Done is set while the grid fills its rows, so it can be read only after UpdateList. The total
  // below still counts every row, even one without a cell.
  for (int i = 0; i < std::min(rows.Count(), data.conditionGrid->ui.list.Count()); ++i) {
    if (const auto row = data.conditionGrid->ui.list[i]->node->Get<OfficialConditionItem>(); row && row->Done()) ++done;
  }
  SetTitle(done, rows.Count());
}

// Shows what the dynamic rank on the right asks for: cities held by the guild, cities held by the
// player and kills in the week. The needs come from `defineRight`, the progress from the panel's
// Dongtai.
void OfficialWindow::ShowDynamicConditions() {
  RefreshCountDown();
  const List<IntPair> guild = ParseIntPairs(defineRight->DtGct);
  const List<IntPair> own = ParseIntPairs(defineRight->DtPct);
  // One row for each pair and one more for the kills: 2 guild pairs and 1 own pair make 4 rows.
  const int count = guild.Count() + own.Count() + 1;
  // Rows filled here, not by the grid: these are no targets of the table.
  data.conditionGrid->UpdateList(List<int>(count));
  List<Ref<OfficialConditionItem>> rows;
  for (int i = 0; i < std::min(count, data.conditionGrid->ui.list.Count()); ++i) {
    const auto row = data.conditionGrid->ui.list[i]->node->Get<OfficialConditionItem>();
    row->SetActive(true);
    // Resets text, mark and button, so a row used before for an ordinary condition carries nothing
    // over.
    row->SetContent("--");
    row->data.stateSelect->Show(0);
    row->data.goBtn->SetActive(false);
    rows.push_back(row);
  }
  const auto& dongtai = officialPanel->Dongtai;
  int done = 0, at = 0;
  // Fills the next free row and moves `at` on; with no row left it does nothing. In `need`, x is
  // the city type and y the number wanted. Only the first record of that type is read, and without
  // one the player stands at 0.
  const auto requirement = [&](TextId text, const IntPair& need, const auto& held) {
    if (at >= rows.Count()) return;
    const auto& row = rows[at++];
    row->SetContent(FormatText(text, need.y, UIUtils::GetCityTypeByInt(need.x)));
    int owned = 0;
    for (const auto& record : held) {
      if (record && record->CityType == need.x) {
        owned = record->Num;
        break;
      }
    }
    const bool reached = owned >= need.y;
    row->SetNum(reached, owned, need.y);
    if (reached) {
      row->data.stateSelect->Show(2);
      ++done;
    }
  };
  // Stands in for both city lists when the panel has no Dongtai, so the rows still show their
  // needs with 0 held.
  const List<Ptr<DongTaiGuanData>> none;
  for (const auto& need : guild) requirement(kGuildCities, need, dongtai ? dongtai->GangCity : none);
  for (const auto& need : own) requirement(kOwnCities, need, dongtai ? dongtai->PlayerCity : none);
  // The kills take the row after the last city need, provided the grid made one.
  if (at < rows.Count()) {
    const auto& row = rows[at];
    const int kills = dongtai ? dongtai->WeekKillNum : 0;
    row->SetContent(FormatText(kWeekKills, defineRight->DtKillnum));
    const bool reached = kills >= defineRight->DtKillnum;
    row->SetNum(reached, kills, defineRight->DtKillnum);
    if (reached) {
      row->data.stateSelect->Show(2);
      ++done;
    }
  }
  SetTitle(done, count);
}

// With Max 2 the title names the shown rank itself, with Max below 1 the next one on the ladder.
// In other cases the name stays as it was, and only the progress is rewritten.
void OfficialWindow::SetTitle(int done, int rows) {
  if (define->Max == 2) {
    data.conName->SetText(FormatText(kPromotionTo, ColouredName(*define)));
  } else if (define->Max < 1) {
    const auto at = std::ranges::find(ids, define->Id);
    if (at != ids.end() && at + 1 != ids.end()) {
      if (const auto next = ToGuanZhiDefine(*(at + 1)))
        data.conName->SetText(FormatText(kPromotionTo, ColouredName(*next)));
    }
  }
  data.progress->SetText(Format("{0}/{1}", done, rows));
}

// Called each second by the timer, which may start before a panel has arrived; the text is then
// blank.
void OfficialWindow::RefreshCountDown() {
  if (!data.timeTxt) return;
  if (!officialPanel) {
    data.timeTxt->SetText(std::string());
    return;
  }
  // Both times are in milliseconds and part seconds are cut off: 90500 left gives 90. Only the
  // quotient is narrowed to int, after the division.
  const int seconds = static_cast<int>((officialPanel->NextChangeTime - ServerMilliseconds()) / 1000);
  data.timeTxt->SetText(FormatText(kNextChange, UIUtils::ToTimespanFormatStr(seconds, true)));
}

// ---- Actions

void OfficialWindow::LeftClick() {
  // On a ladder of one rank the neighbour is the rank itself, and a redraw would change nothing.
  if (defineLeft && define && defineLeft->Id != define->Id) ShowOfficial(defineLeft->Id);
}

void OfficialWindow::RightClick() {
  if (defineRight && define && defineRight->Id != define->Id) ShowOfficial(defineRight->Id);
}

// The value "1" shows the conditions, any other value the functions.
void OfficialWindow::OnRightMenuSelect(std::string value) {
  data.conditionObj->SetActive(value == kConditionsTab);
  data.funcObj->SetActive(value != kConditionsTab);
}

Task<> OfficialWindow::GetSalary() {
  const auto manager = Manager();
  if (!manager || !define) co_return;
  // Copied before the request, as the player may turn to another rank while it runs, and the tip
  // must list the salary that was asked for.
  const int32_t group = define->Salary;
  if (!co_await manager->GetOfficialSalary()) co_return;
  UIUtils::SimpleItemTipsResList(SalaryItems(group));
  // Marks the salary as collected at once, without waiting for the panel that is read next.
  data.btnSelect->Show(kCollected);
  co_await GetServerData();
}

// The server decides whether the player may rise; readiness only colours the button.
Task<> OfficialWindow::GetOfficial() {
  std::string cost;
  for (const auto& [item, count] : costList) {
    const auto row = ToItemDefine(item);
    if (!row) continue;
    cost +=
        ColorUtils::withColor(ToLanguage(row->NameId), row->Grade) + "x" + UIUtils::ResourceFormatByInt(count) + " ";
  }
  if (Trim(cost).empty()) {
    co_await UpOfficial();
    co_return;
  }
  const auto next = ToGuanZhiDefine(define->Id + 1);
  UIUtils::MsgWindowAsk(FormatText(kAskPromotion, next ? ColouredName(*next) : std::string(), cost),
                        Action(this, [this] { UpOfficial(); }), {});
}

// The new rank is read from a fresh panel rather than worked out here, and the effect plays for
// that rank. A refused promotion or a missing panel ends it without the effect.
Task<> OfficialWindow::UpOfficial() {
  const auto manager = Manager();
  if (!manager || !co_await manager->UpOfficial()) co_return;
  const auto panel = co_await manager->GetOfficalPanel();
  if (!panel || !panel->Info) co_return;
  if (const auto rank = ToGuanZhiDefine(panel->Info->Id)) getOfficialWinObj()->Show(*rank);
}

// A lighter re-read than Show: it keeps the ladder and the chosen tab, gives no tip on failure,
// and goes back to the player's own rank.
Task<> OfficialWindow::GetServerData() {
  const auto manager = Manager();
  if (!manager) co_return;
  const auto panel = co_await manager->GetOfficalPanel();
  if (!panel || !panel->Info) co_return;
  officialPanel = panel;
  officialData = panel->Info;
  ShowOfficial(officialData->Id);
}

void OfficialWindow::GetOfficialList() {
  if (!define) return;
  // The opener gets its own copy of the reference, so it doesn't depend on `define` staying the
  // same until the list window is ready.
  const auto shown = define;
  UIManager::Instance().OpenWindow<OfficialListWindow>(
      [shown](const Ref<OfficialListWindow>& window) { window->Show(*shown); }, kFullScreen);
}

void OfficialWindow::OnDynamicHelpCLicked() {
  UIManager::Instance().OpenWindow<TipPanelColorWindow>(
      [](const Ref<TipPanelColorWindow>& window) {
        window->Show(ToLanguage(kDynamicHelp), ToLanguage(kDynamicHelpTitle));
      },
      kPopUp);
}

// Plays the effect for the shown rank without asking the server for anything.
void OfficialWindow::Test() {
  if (define) getOfficialWinObj()->Show(*define);
}

void OfficialWindow::OnClose() { FinishWindow(); }

bool OfficialWindow::IsDynamyc(int32_t guanzhiId) { return OfficialManager::IsDynamicOfficial(guanzhiId); }

Ref<OfficialWinObj> OfficialWindow::getOfficialWinObj() const {
  const bool korean = GameSettingManager::GetInstance().Languange() == LanguageType::Ko;
  return korean && officialWinObjKorean ? officialWinObjKorean : officialWinObj;
}

}  // namespace game
