/*
 * Shows what the guild's treasury holds, the player's salary and the cities the guild owns with
 * their rewards. The window keeps the last house data and switches between two pages: the treasury
 * page is asked for anew each time, while the city page is drawn from the data already held.
 * Replies reach the treasury page through the manager's OnGangHouseChange event, which it hears
 * only while enabled. Claiming a city's reward fetches the house again and has the window redraw.
 * An expired salary count-down makes the same request.
 */
#include "guild/treasury/GangPackageWindow.h"

#include "city/hud/MainCityWindow.h"
#include "common/containers/Sort.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "config/guild/Guild.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityBetManager.h"
#include "worldmap/contest/CityInfoWindow.h"

namespace game {

COMPONENT(GangCityListItem, BaseListViewItem, FIELDS(nameLbl, cordLbl, timeLbl, effectLbls, icon, btnNames),
          ACTIONS(ShowInfo, GoWorld, GetAward));
COMPONENT(GangCityListView, Component, FIELDS(list));
COMPONENT(GangCityView, Component, FIELDS(listView, infoLbl, noneObj));
COMPONENT(GangPackageView, Component, FIELDS(curGrid, gridCount, select, TimeObj, timeTxt, gangLv, gangDuty),
          ACTIONS(GotSalary));
COMPONENT(GangPackageWindow, WindowBase, FIELDS(toggleGroup, packView, cityView), ACTIONS(CloseBtn));

namespace {

constexpr TextId kGuildLevel{10460}, kCityScore{11474}, kSalaryClaimed{11476}, kSalaryFailed{11478}, kRewards{10639};
// The duty row that stands in when the server reports duty 0.
constexpr int kMemberDuty = 8;
constexpr int kTreasuryPage = 1, kCitiesPage = 2;
constexpr std::string_view kClaim = "领取";

int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// Drops null entries, which FillResources relies on, as it dereferences each one. The sort is
// stable, so entries with the same item id keep the order they came in.
List<Ptr<GangRes>> ByItem(const ::proto::RepeatedField<Ptr<GangRes>>& entries) {
  List<Ptr<GangRes>> sorted;
  for (const auto& entry : entries) {
    if (entry) sorted.push_back(entry);
  }
  StableSort(sorted, [](const Ptr<GangRes>& a, const Ptr<GangRes>& b) { return a->ItemId < b->ItemId; });
  return sorted;
}

// The callback holds the entries by reference, and callers may pass a temporary, so it must run
// only inside SetCount. A cell without a UIResourceItem is left as it is.
void FillResources(UIGridCount& grid, const List<Ptr<GangRes>>& entries) {
  grid.SetCount(entries.Count(), {kNoOwner, [&entries](Ref<UIGridItemBase> item, int index) {
                                    if (const auto resource = item->node->Get<UIResourceItem>()) {
                                      resource->SetData(entries[index]->ItemId, entries[index]->ItemNum);
                                    }
                                  }});
}

}  // namespace

// ---- A city

void GangCityListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto* city = DataAs<Ptr<GangHouseCity>>(data);
  // Data of another type is treated like a null city: the item is hidden and its actions do
  // nothing.
  cityData = city ? *city : nullptr;
  if (!cityData) return node->SetActive(false);
  // Without a config row the icon and name are blanked, while the coordinates still come from the
  // server's record.
  const Maybe<const MapCityDefine> row = ToMapCityDefine(cityData->Cityid);
  icon->SetSprite(row ? UIUtils::GetIconByString(row->Icon) : Ref<Sprite>());
  nameLbl->SetText(row ? Concat(ToLanguage(row->NameId), "(", UIUtils::GetCityTypeByInt(row->Type), ")")
                       : std::string());
  cordLbl->SetText(Format("({0},{1})", cityData->X, cityData->Y));
  // Runs over the labels and not the effects, so labels left over from an earlier city are
  // cleared. With three labels and two effects the third becomes empty; effects beyond the labels
  // are not shown.
  for (int i = 0; i < effectLbls.Count(); ++i) {
    if (!effectLbls[i]) continue;
    const Maybe<const AdditiveDefine> effect =
        i < static_cast<int>(cityData->Effects.size()) ? ToAdditiveDefine(cityData->Effects[i]) : nullptr;
    effectLbls[i]->SetText(effect ? UIUtils::GetAdditiveDes(*effect) : std::string());
  }
  SetReward();
}

void GangCityListItem::SetReward() {
  UIUtils::SetCountDownTimeWithEnd(timeLbl, cityData->RefTime);
  // Only a CanGet of exactly 1 counts as claimable; every other value shows state 2.
  btnNames->Show(cityData->CanGet == 1 ? 1 : 2);
}

void GangCityListItem::ShowInfo() {
  if (cityData) UIUtils::ShowCityInfo(cityData->Cityid);
}

void GangCityListItem::GoWorld() {
  if (cityData) WorldMapControl::Instance().EnterWorldMap(cityData->X, cityData->Y, true);
}

// Opens the reward list even when nothing can be claimed; canGet tells the popup which case it is.
// The popup's claim leads on to AwardQuest.
void GangCityListItem::GetAward() {
  if (!cityData) return;
  const bool canGet = cityData->CanGet == 1;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RewardView>(UIUtils::kMaskKeepTop)) {
    List<std::pair<int, int>> items;
    for (const IntPair& item : UIUtils::ToFixedDropItemsList(cityData->AwardId)) items.emplace_back(item.x, item.y);
    window->SetItems(std::move(items), {this, [this](const List<std::pair<int, int>>& got) { AwardQuest(got); }},
                     canGet, false, ToLanguage(kRewards), kClaim);
  }
}

// Claims the reward, shows what was gained, then reloads the house so that the city's claim state
// is current. The items are passed by value because they must outlive the popup's callback while
// the coroutine waits.
Task<> GangCityListItem::AwardQuest(List<std::pair<int, int>> items) {
  const auto document = GameDocument::Instance();
  if (!cityData || !document || !document->CityBetManager) co_return;
  // The reference and the city id are taken before the first wait, since the list may be redrawn
  // or the item destroyed during it.
  const Ref<GangCityListItem> self = this;
  const int32_t city = cityData->Cityid;
  if (!co_await document->CityBetManager->GetCityAward(city, 2)) co_return;
  List<IntPair> gained;
  for (const auto& [id, count] : items) gained.push_back(IntPair{id, count});
  UIUtils::SimpleItemTipsResList(gained);
  // The tips above use only local data, so they appear even if the item is gone; the reload is
  // then skipped.
  if (!self || !co_await Guild().GetGangHouse()) co_return;
  // The window may have been closed meanwhile, so it is looked up again instead of being
  // remembered.
  if (const auto treasury = UIManager::Instance().FindWindow<GangPackageWindow>()) treasury->UpdateData();
}

void GangCityListView::ShowData(const List<Ptr<GangHouseCity>>& citys) {
  datas = citys;
  // The scroll position is read before the list is replaced and put back afterwards, so a refresh
  // does not move the player's place.
  const float at = list->RootPosY();
  list->UpdateList(New<List<Ptr<GangHouseCity>>>(datas));
  list->SetRootPosY(at);
}

// Null entries are left out before the emptiness test, so the "none" node also shows when the
// reply holds nothing usable. With no data at all the list is empty and the score reads 0.
void GangCityView::ShowData(const Ptr<SC_GangHouse>& data) {
  List<Ptr<GangHouseCity>> citys;
  if (data) {
    for (const auto& city : data->Citys) {
      if (city) citys.push_back(city);
    }
  }
  noneObj->SetActive(citys.empty());
  listView->ShowData(citys);
  infoLbl->SetText(Format(ToLanguage(kCityScore), data ? data->CiityScore : 0));
}

// ---- The treasury page

void GangPackageView::OnEnable() { Guild().OnGangHouseChange.Add(this, &GangPackageView::OnHouseChange); }
void GangPackageView::OnDisable() { Guild().OnGangHouseChange.Remove(this, &GangPackageView::OnHouseChange); }

// Passes on the data's own Salary, so the page state and the amounts come from the same reply.
void GangPackageView::OnHouseChange() {
  const Ptr<SC_GangHouse> data = Guild().gangHouseData;
  if (data) ShowData(data, data->Salary);
}

void GangPackageView::ShowData(const Ptr<SC_GangHouse>& data, int salary) {
  houseData = data;
  // Without data the page keeps whatever it was showing.
  if (!houseData) return;
  FillResources(*curGrid, ByItem(houseData->Stone));
  SetSelf(ByItem(houseData->DutyRes), houseData->DutyOld);
  // The states are the select group's children in order; the mask keeps one of them, clamped to the 31 it can hold.
  select->Show(salary >= 1 && salary <= 31 ? 1 << (salary - 1) : 0);
  // State 1 has no count-down. For the others the node is switched on first, and SetTime hides it
  // again if the time has already passed.
  TimeObj->SetActive(salary != 1);
  if (salary != 1) SetTime(*houseData, salary);
  const auto& main = Guild().mainData;
  // The level comes from the guild's main data, not from the house reply, and reads 0 while that
  // is missing.
  gangLv->SetText(Format(ToLanguage(kGuildLevel), main && main->Gang ? main->Gang->Level : 0));
}

void GangPackageView::SetSelf(const List<Ptr<GangRes>>& entries, int duty) {
  FillResources(*gridCount, entries);
  // Duty 0 has its name looked up under row 8; any other duty is its own key.
  const Maybe<const GangDutyDefine> row = ToGangDutyDefine(duty == 0 ? kMemberDuty : duty);
  gangDuty->SetText(row ? ToLanguage(row->NameId) : std::string());
}

void GangPackageView::SetTime(const SC_GangHouse& data, int salary) {
  if (data.CanTime - Now() < 1 || salary == 1) {
    TimeObj->SetActive(false);
    return;
  }
  // The label's node must carry a UITextTime component, as the result is used without a test.
  timeTxt->node->Get<UITextTime>()->SetTimeWithTarMilliTimestamp(
      data.CanTime, {this, [this](int64_t t) {
                       // t is the time left in milliseconds. Below 1 the count-down hides itself
                       // and asks for the house again; the reply's event then redraws the page
                       // with the new salary state.
                       if (t < 1) {
                         TimeObj->SetActive(false);
                         QuestGangHouseData();
                       }
                       // Whole seconds, rounded down: 61500 ms is shown as 61 seconds.
                       timeTxt->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(t / 1000), false));
                     }});
}

Task<> GangPackageView::GotSalary() {
  // Kept from before the wait, because the house data may be replaced while the claim is under way
  // and the tips should list the salary that was on show.
  const Ptr<SC_GangHouse> shown = houseData;
  if (!co_await Guild().GetSalary()) {
    UIUtils::SimpleTips(ToLanguage(kSalaryFailed));
    co_return;
  }
  UIUtils::SimpleTips(ToLanguage(kSalaryClaimed));
  if (!shown) co_return;
  for (const auto& entry : shown->DutyRes) {
    if (entry) UIUtils::SimpleItemTipsRes(entry->ItemId, entry->ItemNum, 0.2f, 2);
  }
}

// The Task is dropped on purpose here: the result arrives through OnGangHouseChange.
void GangPackageView::QuestGangHouseData() { Guild().GetGangHouse(); }

// ---- The window

void GangPackageWindow::DoEnable() {
  WindowBase::DoEnable();
  Guild().OnBeKick.Add(this, &GangPackageWindow::OnBeKicked);
  toggleGroup->OnSelect = {this, [this](std::string value) { ToggleGroup(value); }};
}

void GangPackageWindow::DoDisable() {
  WindowBase::DoDisable();
  Guild().OnBeKick.Remove(this, &GangPackageWindow::OnBeKicked);
  toggleGroup->OnSelect = {};
}

void GangPackageWindow::DoReactive() {
  WindowBase::DoReactive();
  // Coming back to the treasury page therefore sends a new request, while the city page is only
  // redrawn.
  SetView(currentType);
}

void GangPackageWindow::ShowData() {
  currentType = kTreasuryPage;
  toggleGroup->Select(0);
  UpdateData();
}

void GangPackageWindow::UpdateData() {
  // Taken before SetView, since the city page draws from this field.
  gangData = Guild().gangHouseData;
  SetView(currentType);
}

Task<> GangPackageWindow::SetView(int type) {
  // The page is switched on before the request, because GangPackageView subscribes in OnEnable and
  // would otherwise miss the event that brings the reply. That event goes to the page and not back
  // to SetView, so it does not set off another request.
  EnablePackView(type == kTreasuryPage);
  if (type == kCitiesPage) {
    cityView->ShowData(gangData);
    co_return;
  }
  // The reply redraws the active page through the manager's event.
  co_await Guild().GetGangHouse();
  // Kept for the city page, which sends no request of its own when the player turns to it.
  gangData = Guild().gangHouseData;
}

void GangPackageWindow::EnablePackView(bool enable) {
  packView->node->SetActive(enable);
  cityView->node->SetActive(!enable);
}

void GangPackageWindow::ToggleGroup(const std::string& index) {
  // The toggle's text is the page number: "1" is the treasury and "2" the cities. Unreadable text
  // gives 0, which shows the city view without refilling it.
  currentType = TryParseInt(index).value_or(0);
  SetView(currentType);
}

void GangPackageWindow::CloseBtn() { FinishWindow(); }

void GangPackageWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

}  // namespace game
