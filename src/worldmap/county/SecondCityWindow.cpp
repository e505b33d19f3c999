/*
 * Shows the training camps and resources of a second city from the record SoldierManager holds for
 * it. Show asks for that record; when the manager announces a city, OnMes compares ids and Refresh
 * hands the record to the camps. Between messages OnUpdate works from server time: each camp's
 * remaining seconds and the wait before the resources can be collected. A collection is measured
 * by counting items before the request and after the reply, and ResMes shows the difference.
 */
#include "worldmap/county/SecondCityWindow.h"

#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "common/pool/MaterialPool.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/worldmap/SystemArmies.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/TextEffects.h"

namespace game {

COMPONENT(SecondCitySoldierCamp, Component, FIELDS(type, campName), OPTIONAL(win), ACTIONS(OnClick));
COMPONENT(SecondCityRes, Component, FIELDS(resId, resImg), OPTIONAL(nameText));
COMPONENT(SecondCityWindow, WindowBase, FIELDS(CityName, camps, resButtons),
          OPTIONAL(headIcon, powerTxt, vip, level, playerName, expSlider),
          ACTIONS(OnResGot, AskSecondCampData, OnClick_Close));

namespace {

constexpr std::array<int32_t, 5> kResources{12, 13, 14, 15, 16};
constexpr float kAskInterval = 3;

int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

Ref<SoldierManager> Soldiers() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->SoldierManager : Ref<SoldierManager>();
}

}  // namespace

// ---- A camp

void SecondCitySoldierCamp::Show() {
  const Maybe<const BuildingConfigDefine> building = ToBuildingConfigDefine(UIUtils::GetBuildTypeByArmType(type));
  campNameStr = building ? ToLanguage(building->NameId) : std::string();
  pos = UIUtils::GetLandIdBySoldierType(type);
  // win must be set by then, as Refresh does, or the camp reads idle.
  mesData = GetCampData(pos, win ? win->mes : nullptr);
  // Each refresh runs Show again; creating the property only once keeps a single listener on it.
  if (!trainTime) {
    trainTime = New<BindableProperty<int32_t>>();
    trainTime->OnValueChanged.Add(this, [this](int32_t, int32_t n) {
      // With 900 ms left the whole seconds are already 0, so the name returns just before the
      // training ends; -1 for an idle camp takes the same branch.
      if (campName) campName->SetText(n < 1 ? campNameStr : UIUtils::ToTimespanFormatStrInShort(n, true));
    });
  }
  Step();
  // Repaints even where Step left the number unchanged, since campNameStr may be new.
  trainTime->invokeThisValue();
}

// The result is never null: OnClick can pass it on, and Step tells an idle camp by SoldId 0.
Ptr<CitySimulateCamp> SecondCitySoldierCamp::GetCampData(int32_t pos, const Ptr<SC_CitySimulate>& data) {
  if (data) {
    for (const Ptr<CitySimulateCamp>& camp : data->Camps) {
      if (camp && camp->Pos == pos && camp->SoldId != 0) return camp;
    }
  }
  return New<CitySimulateCamp>(CitySimulateCamp{.Pos = pos});
}

void SecondCitySoldierCamp::OnUpdate() { Step(); }

void SecondCitySoldierCamp::Step() {
  if (!trainTime) return;
  if (!mesData || mesData->SoldId == 0) {
    trainTime->SetValue(-1);
    return;
  }
  trainTime->SetValue(static_cast<int32_t>((mesData->EndTime - ServerNow()) / 1000));
}

void SecondCitySoldierCamp::OnClick() {
  if (!win) return;
  const Maybe<const MapCityDefine> city = ToMapCityDefine(win->cityId);
  const int32_t cityId = win->cityId;
  const Ptr<CitySimulateCamp> camp = mesData;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SoldierCampWindow>(kFullScreen)) {
    // A city without a row in the tables opens the camp at level 0.
    window->Set(pos, static_cast<int>(type), false, city ? city->CityLv : 0, camp, cityId);
  }
}

void SecondCityRes::OnFirstFrame() {
  const Maybe<const ItemDefine> item = ToItemDefine(resId);
  if (resImg && item) resImg->SetSprite(UIUtils::GetIconByString(item->IconName));
}

// ---- The window

Task<> SecondCityWindow::Show(int32_t id) {
  // Set before the request so that OnMes recognises the city while the answer is still on its way.
  cityId = id;
  AsksOnOpening({this, [this] { Show(cityId); }});
  const Ref<SoldierManager> soldiers = Soldiers();
  if (!soldiers) co_return;
  const Ref<SecondCityWindow> self = this;
  const bool answered = co_await soldiers->AskSecondCity(id);
  // The window may be destroyed during the wait; self then reads empty and no member is touched.
  if (!self || !answered) co_return;
  const Maybe<const MapCityDefine> city = ToMapCityDefine(id);
  if (CityName) CityName->SetText(city ? ToLanguage(city->NameId) : std::string());
}

void SecondCityWindow::DoEnable() {
  WindowBase::DoEnable();
  if (const Ref<SoldierManager> soldiers = Soldiers())
    soldiers->OnSC_CitySimulateAction.Add(this, &SecondCityWindow::OnMes);
}

void SecondCityWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const Ref<SoldierManager> soldiers = Soldiers()) {
    soldiers->OnSC_CitySimulateAction.Remove(this, &SecondCityWindow::OnMes);
  }
}

void SecondCityWindow::DoReactive() {
  WindowBase::DoReactive();
  Refresh();
}

void SecondCityWindow::OnMes(int32_t id) {
  if (id == cityId) Refresh();
}

void SecondCityWindow::Refresh() {
  const Ref<SoldierManager> soldiers = Soldiers();
  // Before any record of the city its camps read idle.
  mes = soldiers ? soldiers->GetSecondCityMesById(cityId) : nullptr;
  for (const Ref<SecondCitySoldierCamp>& camp : camps) {
    if (!camp) continue;
    // The camp reads its record through win, so the link comes before Show.
    camp->win = this;
    camp->Show();
  }
  Step();
}

void SecondCityWindow::OnUpdate() { Step(); }

void SecondCityWindow::Step() {
  if (!mes) return;
  const int64_t elapsed = (ServerNow() - mes->StartTime) / 1000;
  // Whole seconds are compared: with a wait of 60, 59,900 ms since StartTime give 59 and the
  // buttons stay hidden, 60,000 ms show them.
  const bool ready = elapsed >= TableLoader::GlobalConfig().HandResWaitTime;
  for (const Ref<SecondCityRes>& button : resButtons) {
    if (button && button->resImg && button->resImg->node->Parent()) button->resImg->node->Parent()->SetActive(ready);
  }
}

Task<> SecondCityWindow::OnResGot() {
  List<std::pair<int32_t, int64_t>> before;
  // The counts are taken before the request goes out; afterwards they could already include the
  // yield.
  for (const int32_t id : kResources) before.emplace_back(id, UIUtils::GetItemNumByConfigId(id));
  beforGetResNum = before;
  const auto reply = co_await SendWithAwaiter<SC_CitySimulate>(this, CS_CitySimulateRes{.CityId = cityId}, true);
  if (reply.IsSuccess()) Refresh();
  // Runs after a failure too, so that the old counts are dropped either way.
  ResMes();
}

void SecondCityWindow::ResMes() {
  if (!beforGetResNum) return;
  List<UIUtils::ItemConfigIdAndNumber> gains;
  for (const auto& [id, before] : *beforGetResNum) {
    const int64_t now = UIUtils::GetItemNumByConfigId(id);
    // An item that went from 500 to 620 is listed with 120; one that stayed level or fell
    // meanwhile is left out.
    if (now - before > 0) gains.push_back({.ItemConfigId = id, .ItemNum = static_cast<int>(now - before)});
  }
  beforGetResNum.reset();
  if (!gains.empty()) UIUtils::ShowItemGotWindow(gains, false);
}

void SecondCityWindow::AskSecondCampData() {
  const auto now = static_cast<float>(Time::Now());
  // A press within the interval is dropped and does not push the next one back, as lastAskTime
  // moves only when a press gets through.
  if (now - lastAskTime < kAskInterval) return;
  lastAskTime = now;
  if (const Ref<SoldierManager> soldiers = Soldiers()) soldiers->AskSecondCity(cityId);
}

MaterialPool& SecondCityWindow::GetMaterialPool() {
  if (!materialPool_) materialPool_ = std::make_unique<MaterialPool>();
  return *materialPool_;
}

void SecondCityWindow::OnDestroy() {
  if (materialPool_) materialPool_->Clear();
  WindowBase::OnDestroy();
}

void SecondCityWindow::OnClick_Close() { FinishWindow(); }

}  // namespace game

namespace game::UIUtils {

void OpenSmallCity(int32_t cityId) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<SecondCityWindow>(kPopUp)) window->Show(cityId);
}

}  // namespace game::UIUtils
