/*
 * Sorts the held cities of one server reply into two tabs and lets awards be claimed for one city
 * or for a whole tab. ShowOwnCity opens the window with a first reply; later ones come from the
 * manager's OnCityChange event or from a claim, and CityOwnWindow::ShowData rebuilds both lists
 * from whichever came last. currentIndex, 0 for the personal tab and otherwise the guild's,
 * outlives such a rebuild, so the player stays on the same tab. It picks the list that is drawn,
 * the awards that are gathered and the tab that a bulk claim is for.
 */
#include "worldmap/contest/CityOwnWindow.h"

#include "city/hud/BuffManager.h"
#include "common/text/Parse.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/player/Privileges.h"
#include "protocol/worldmap/CityContest.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ToggleGroups.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/contest/CityBetManager.h"
#include "worldmap/contest/CityInfoWindow.h"

namespace game {

RECORD(CityOwnListItem::TransformData, FIELDS(cityName, funcs, icon, cord, time, btnNames));
COMPONENT(CityOwnListItem, BaseListViewItem, FIELDS(data), ACTIONS(ShowInfo, GetAward, GoCord));
COMPONENT(CityOwnListView, ClippedListView);
RECORD(CityOwnWindow::TransformData, FIELDS(toggleGroup, listView, noObj, recieveBtn, topObj, followObj, cityNum));
COMPONENT(CityOwnWindow, WindowBase, FIELDS(data), ACTIONS(OneKeyGot, OnClick_Close));

namespace {

// Cities of this type go to the personal tab, those of another type to the guild's.
constexpr int kSmallCity = 11004;
// Sent along with a city's id to claim that one award. OneKeyGot sends city 0 and the tab index in
// the same place, so this value must differ from both tab indexes.
constexpr int kClaimOne = 2;
constexpr int kCityLimitBuff = 125;
// States of btnNames, not values of CanGet: a city whose CanGet is 0 shows state 2.
constexpr int kClaimable = 1, kNotClaimable = 2;
constexpr TextId kCityCount{15825}, kAwardTitle{10639};
// The reward pop-up reads this word as its claim label.
constexpr std::string_view kClaimWord = "领取";

Ref<CityBetManager> Cities() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->CityBetManager : Ref<CityBetManager>();
}

// Reads each entry without a null check, which relies on CityOwnWindow::ShowData keeping null
// cities out of both lists.
bool AnyClaimable(const List<Ptr<ViewCityInfo>>& cities) {
  return cities.Find([](const Ptr<ViewCityInfo>& city) { return city->CanGet == 1; }) != nullptr;
}

}  // namespace

// ---- A city

void CityOwnListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  // listView is moved away here, so the rest of the method must not use it.
  BaseListViewItem::SetData(entry, std::move(listView));
  const Ptr<ViewCityInfo>* city = DataAs<Ptr<ViewCityInfo>>(entry);
  // An entry of another type leaves cityData null, and the row's buttons then do nothing.
  cityData = city ? *city : nullptr;
  if (!cityData) return;
  const Maybe<const MapCityDefine> define = ToMapCityDefine(cityData->CityId);
  if (data.icon) data.icon->SetSprite(define ? UIUtils::GetIconByString(define->Icon) : nullptr);
  if (data.cityName) data.cityName->SetText(CityNameAndType(cityData->CityId));
  if (data.cord) data.cord->SetText(fmt::format("({0},{1})", cityData->X, cityData->Y));
  // Runs over the text slots rather than the effects. With three slots and two effects the third
  // slot is set to empty text, since a reused row would otherwise still show the effect of its
  // previous city. Effects beyond the last slot are not shown.
  for (int i = 0; i < data.funcs.Count(); ++i) {
    if (!data.funcs[i]) continue;
    const Maybe<const AdditiveDefine> row =
        i < cityData->Effects.Count() ? ToAdditiveDefine(cityData->Effects[i]) : Maybe<const AdditiveDefine>();
    data.funcs[i]->SetText(row ? UIUtils::GetAdditiveDes(*row) : std::string());
  }
  if (data.time) UIUtils::SetCountDownTimeWithEnd(data.time, cityData->RefTime);
  if (data.btnNames) data.btnNames->Show(cityData->CanGet == 1 ? kClaimable : kNotClaimable);
}

void CityOwnListItem::ShowInfo() {
  if (cityData) UIUtils::ShowCityInfo(cityData->CityId);
}

void CityOwnListItem::GetAward() {
  if (!cityData) return;
  RewardView::Items items;
  for (const IntPair& item : UIUtils::ToFixedDropItemsList(cityData->AwardId)) items.emplace_back(item.x, item.y);
  const auto popup = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp);
  if (!popup) return;
  // CanGet is passed on instead of being tested first, so the award can be looked at before it is
  // ready.
  popup->SetItems(items, {this, [this](const RewardView::Items& claimed) { AwardQuest(claimed); }},
                  cityData->CanGet == 1, false, ToLanguage(kAwardTitle), kClaimWord);
}

// Takes the items by value because they are used again after the wait, when the caller's list may
// be gone.
Task<> CityOwnListItem::AwardQuest(List<std::pair<int, int>> items) {
  const Ref<CityBetManager> manager = Cities();
  if (!cityData || !manager) co_return;
  const Ptr<SC_ViewCity> reply = co_await manager->GetCityAward(cityData->CityId, kClaimOne);
  if (!reply) co_return;
  // The window is looked up after the wait, as it may have closed in the meantime; the gains are
  // shown either way. ShowData can hand this row a different city, so nothing from here on reads
  // cityData.
  if (const Ref<CityOwnWindow> window = UIManager::Instance().FindWindow<CityOwnWindow>()) window->ShowData(reply);
  List<IntPair> gains;
  for (const auto& [id, count] : items) gains.push_back({id, count});
  UIUtils::SimpleItemTipsResList(gains);
}

void CityOwnListItem::GoCord() {
  if (cityData) WorldMapControl::Instance().EnterWorldMap(cityData->X, cityData->Y, true);
}

void CityOwnListView::ShowData(const List<Ptr<ViewCityInfo>>& cities, bool isPersonal) {
  datas = cities;
  personal = isPersonal;
  if (!list) return;
  list->UpdateList(datas);
  // Puts the list back to its starting position, so that a tab does not open at the scroll
  // position of the one before.
  list->SetRootPosY(list->MinRootPosY);
  list->RefreshAllItems();
}

// ---- The window

void CityOwnWindow::DoEnable() {
  WindowBase::DoEnable();
  if (data.toggleGroup) data.toggleGroup->OnSelect = {this, [this](std::string value) { OnSelect(std::move(value)); }};
  // DoDisable removes this same pair of object and method, so opening the window again does not
  // subscribe it twice.
  if (const Ref<CityBetManager> manager = Cities()) manager->OnCityChange.Add(this, &CityOwnWindow::ShowData);
}

void CityOwnWindow::DoDisable() {
  WindowBase::DoDisable();
  if (data.toggleGroup) data.toggleGroup->OnSelect = {};
  if (const Ref<CityBetManager> manager = Cities()) manager->OnCityChange.Remove(this, &CityOwnWindow::ShowData);
}

void CityOwnWindow::ShowData(const Ptr<SC_ViewCity>& reply) {
  if (!reply) return;
  personals.clear();
  gangs.clear();
  for (const Ptr<ViewCityInfo>& city : reply->Citys) {
    // A null entry gets no row either, so the one test below drops it together with cities the
    // table does not describe. Dropped cities are neither listed nor counted.
    const Maybe<const MapCityDefine> define = city ? ToMapCityDefine(city->CityId) : nullptr;
    if (!define) continue;
    (define->Type == kSmallCity ? personals : gangs).push_back(city);
  }
  // Marks the tab without running OnSelect, as the list is drawn by the next call in any case.
  if (data.toggleGroup) data.toggleGroup->SelectWithoutCallback(currentIndex == 0 ? 0 : 1);
  ShowListView(currentIndex);
  ShowCount();
}

void CityOwnWindow::OnSelect(std::string str) {
  // The toggle passes its tab as text: "1" picks the guild's cities, and text that is not a number
  // falls back to 0, the personal ones.
  currentIndex = TryParseInt(str).value_or(0);
  ShowListView(currentIndex);
}

Task<> CityOwnWindow::OneKeyGot() {
  const Ref<CityBetManager> manager = Cities();
  if (!manager) co_return;
  // Gathered before the request. The reply describes the cities after the claim, and the player
  // may change tabs during the wait, so GetAwards could no longer tell what was gained.
  const List<std::pair<int, int>> awards = GetAwards();
  const Ref<CityOwnWindow> self = this;
  const Ptr<SC_ViewCity> reply = co_await manager->GetCityAward(0, currentIndex);
  // The window may have gone during the wait, and ShowData must not touch its members then.
  if (!reply || !self) co_return;
  List<IntPair> gains;
  for (const auto& [id, count] : awards) gains.push_back({id, count});
  UIUtils::SimpleItemTipsResList(gains);
  ShowData(reply);
}

List<std::pair<int, int>> CityOwnWindow::GetAwards() const {
  List<std::pair<int, int>> awards;
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->DropManager) return awards;
  for (const Ptr<ViewCityInfo>& city : currentIndex == 0 ? personals : gangs) {
    if (city->CanGet != 1) continue;
    // Equal items are not added up: two ready cities that each give 10 of item 5 yield the pair
    // (5, 10) twice.
    for (const IntPair& item : document->DropManager->GetFixedtems(city->AwardId)) awards.emplace_back(item.x, item.y);
  }
  return awards;
}

void CityOwnWindow::OnClick_Close() { FinishWindow(); }

void CityOwnWindow::ShowListView(int32_t index) {
  const List<Ptr<ViewCityInfo>>& cities = index == 0 ? personals : gangs;
  const bool claimable = AnyClaimable(cities);
  // Follows only the tab being drawn; a ready award on the other tab does not count.
  if (data.recieveBtn) data.recieveBtn->SetStatus(!claimable, !claimable);
  if (data.listView) data.listView->ShowData(cities, index == 0);
  if (data.noObj) data.noObj->SetActive(cities.empty());
  if (data.topObj) data.topObj->SetActive(!cities.empty());
  if (data.followObj) data.followObj->SetActive(!cities.empty());
}

void CityOwnWindow::ShowCount() {
  if (!data.cityNum) return;
  const Ref<GameDocument> document = GameDocument::Instance();
  // Without the buff the limit is the setting alone.
  const Ptr<Additive> buff =
      document && document->BuffManager ? document->BuffManager->GetBuffByType(kCityLimitBuff) : nullptr;
  // Both tabs count against this one limit. With a setting of 5, a buff of 2, three personal
  // cities and one of the guild's, the label is followed by "4/7".
  const int limit = TableLoader::GlobalConfig().CityZLnum + (buff ? buff->Value : 0);
  data.cityNum->SetText(fmt::format("{0}{1}/{2}", ToLanguage(kCityCount), personals.Count() + gangs.Count(), limit));
}

}  // namespace game

namespace game::UIUtils {

Task<> ShowOwnCity() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->CityBetManager) co_return;
  const Ptr<SC_ViewCity> reply = co_await document->CityBetManager->ViewCity();
  if (!reply) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<CityOwnWindow>({.hideTop = true})) {
    window->ShowData(reply);
  }
}

}  // namespace game::UIUtils
