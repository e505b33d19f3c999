/*
 * Runs the training controls of a camp window: choosing a number, showing cost and time, ordering
 * with resources or gold, following the running batch and cancelling it. A main-city camp is read
 * from SoldierCampManager by campId, any other from the window's _campData. Events, successful
 * training replies and the choice of a kind lead to Refresh, which picks the idle or training view
 * and, with a kind selected, goes on to SliderValChange. That method works out the costs, time and
 * gold price on which the order methods rely. Update only moves the countdown and the bar, and
 * asks for new data when a second-city batch has run out.
 */
#include "city/troops/window/SoldierOperationPanel.h"

#include <cmath>
#include "config/items/ItemIds.h"

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "city/buildings/BuildingManager.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "city/scene/CitySceneManager.h"
#include "city/troops/Soldier.h"
#include "city/troops/SoldierCamp.h"
#include "city/troops/SoldierCampManager.h"
#include "city/troops/SoldierCampSpeedUpMenu.h"
#include "city/troops/SoldierManager.h"
#include "city/troops/window/SoldierCampWindow.h"
#include "common/text/Format.h"
#include "common/time/TimeSpan.h"
#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/PlayerManager.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Training.h"
#include "protocol/player/Player.h"
#include "protocol/worldmap/SystemArmies.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(SoldierOperationPanel, Component,
          FIELDS(buyResBtns, NumInputSlider, trainingSlider, wantProductNum, costSumTime, trainingSoldierName,
                 trainingSoldierCount, trainingSoldierTime, foods, woods, stones, irons, goldCostVal, go_Idle,
                 go_Training, hideWhenSeconCity),
          OPTIONAL(win),
          ACTIONS(BeginTrainSoldier, GoldBeginTrainSoldierClick, CancelTrain, TurnSpeedUpTrainWindow, BuyResClick));

namespace {

constexpr TextId kTrainingFinished{10592};
constexpr TextId kLocked{10742};
constexpr TextId kGoldShort{10743};
constexpr TextId kResourcesShortForGold{10745};
constexpr TextId kAskGold{10748};
constexpr TextId kResourcesShort{10750};
constexpr TextId kAskCancel{10755};
constexpr TextId kCancelled{10756};
constexpr float kSecondCityAskInterval = 2.0f;
// The cost fields, cost texts, buy buttons and the index given to BuyResClick all follow this
// order.
constexpr ItemResType kResources[] = {ItemResType::Food, ItemResType::Wood, ItemResType::Stone, ItemResType::Iron};

BuffData Buff(int32_t type) {
  const auto document = GameDocument::Instance();
  // Without the manager the result carries just the type, with its other fields at their defaults.
  if (!document || !document->BuffManager) return {.Type = type};
  return document->BuffManager->GetBuffPairByType(type);
}

int64_t Held(ItemResType resource) {
  const auto document = GameDocument::Instance();
  // With no player data the amount is 0, so any cost above 0 counts as short.
  return document && document->PlayerManager ? document->PlayerManager->ResourceNum(resource) : 0;
}

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id)); }

}  // namespace

void SoldierOperationPanel::OnCreate() {
  // Both views stay hidden until Refresh knows which one applies.
  go_Idle->SetActive(false);
  go_Training->SetActive(false);
}

void SoldierOperationPanel::OnEnable() {
  ServerConnector::MsgDispatcher().On<SC_TrainingResult>(this, &SoldierOperationPanel::TrainingResult);
  if (const auto document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->resourceEvent.Add(this, [this](const auto&) { OnResourceEvent(); });
  }
  // Events that came while the panel was disabled were not heard, so the state is read again.
  Refresh();
}

void SoldierOperationPanel::OnDisable() {
  ServerConnector::MsgDispatcher().Off<SC_TrainingResult>(this, &SoldierOperationPanel::TrainingResult);
  // A kept window is enabled again when it opens again: one handler for each opening would pile up.
  if (const auto document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->resourceEvent.RemoveAll(this);
  }
}

void SoldierOperationPanel::TrainingResult(const Ptr<SC_TrainingResult>&) { Refresh(); }

void SoldierOperationPanel::OnResourceEvent() { Refresh(); }

// Only stores the id; the camp itself is looked up in the next Refresh.
void SoldierOperationPanel::Set(int landId) { campId = landId; }

void SoldierOperationPanel::SelectSolider(Ptr<Soldier> soldier) {
  _currSelectedSoldier = std::move(soldier);
  Refresh();
}

// The number passed in is ignored, as SliderValChange reads it from NumInputSlider.
void SoldierOperationPanel::OnDataChanged(int) { SliderValChange(); }

void SoldierOperationPanel::Refresh() {
  if (!win) return;
  for (const auto& node : hideWhenSeconCity) node->SetActive(win->_isMainCityCamp);
  if (win->_isMainCityCamp) {
    _soldierCamp = GameDocument::Instance()->SoldierCampManager->GetSoldierCamp(campId);
    if (!_soldierCamp) return;
    // The window's level is brought up to date first because the training limits further down use
    // it.
    win->_campLv = _soldierCamp->Level();
    if (_soldierCamp->isTraining()) {
      trainingSoldierTime->SetText("");
      go_Idle->SetActive(false);
      go_Training->SetActive(true);
      const auto batch = _soldierCamp->CurrProductSoldierDefine();
      trainingSoldierName->SetText(batch ? ToLanguage(batch->NameId) : std::string());
      trainingNum = _soldierCamp->trainingCampData->Produce;
      trainingSoldierCount->SetText(std::to_string(trainingNum));
      // The full length of the batch, against which Update measures the bar. A make time of 30 for
      // 20 soldiers gives 600, so with 150 left the bar stands at 0.75.
      sum = (batch ? batch->MakeTime : 0.0f) * static_cast<float>(trainingNum);
    } else {
      // A count of 0 tells Update that no main-city batch is running.
      trainingNum = 0;
      go_Training->SetActive(false);
      go_Idle->SetActive(true);
    }
  } else {
    const auto& camp = win->_campData;
    if (!camp) return;
    if (camp->SoldId != 0) {
      trainingSoldierTime->SetText("");
      const auto kind = ToSoldierDefine(camp->SoldId);
      trainingSoldierName->SetText(kind ? ToLanguage(kind->NameId) : std::string());
      trainingSoldierCount->SetText(std::to_string(camp->SoldNum));
      go_Training->SetActive(true);
      go_Idle->SetActive(false);
      // Fills the time just emptied at once instead of on the next frame.
      Update();
    } else {
      go_Training->SetActive(false);
      go_Idle->SetActive(true);
    }
  }
  if (const auto kind = _currSelectedSoldier; kind && kind->staticData()) {
    // Held supplies the amounts from which the affordable number is worked out. If that is 0 the
    // number starts at 1, so the player sees what one soldier costs.
    const int most = SoldierCamp::UseResoureCurrMaxProductNum(kind, win->_campLv, Held);
    NumInputSlider->Set(0, SoldierCamp::TrainLimit(kind->staticData()->Type, win->_campLv), this, most == 0 ? 1 : most,
                        1);
    // Costs also depend on the kind and their colours on the resources held, so they are worked
    // out again even when the number stays the same.
    SliderValChange();
  }
}

float SoldierOperationPanel::TrainTime(const Soldier& soldier, int count, int landId) {
  const auto row = const_cast<Soldier&>(soldier).staticData();
  if (!row) return 0;
  const BuffData all = Buff(AdditiveTypeDefine::MakesoldTime);
  const float land = GameDocument::Instance()->BuildingManager->GetBuffByLandID(landId);
  // Rates add up in the divisor and flat bonuses come off afterwards. A make time of 10 for 100
  // soldiers is 1000; rates of 0.5, 0.3 and 0.2 make the divisor 2, giving 500, and flat bonuses
  // of 20 and 10 leave 470.
  const float time = row->MakeTime * static_cast<float>(count) /
                         (SoldierCamp::GetSoldierTimeBuf(row->Type) + all.ValuePer + land + 1.0f) -
                     (SoldierCamp::GetSoldierTimeBufValue(row->Type) + static_cast<float>(all.Value));
  // A large flat bonus would make the time, and its price, negative.
  return std::max(time, 0.0f);
}

float SoldierOperationPanel::CostFactor(int type) {
  // Only rates enter the factor; a flat bonus comes off the total.
  return 1.0f - (Buff(AdditiveTypeDefine::MakesoldUse).ValuePer + SoldierCamp::GetSoldierResVyff(type));
}

void SoldierOperationPanel::SliderValChange() {
  if (!_currSelectedSoldier || !_currSelectedSoldier->staticData()) return;
  productNum = NumInputSlider->Num.Value();
  wantProductNum->SetText(std::to_string(productNum));
  // Only a main-city camp passes its land for the building bonus; otherwise TrainTime gets 0.
  const int land = win && win->_isMainCityCamp && _soldierCamp ? campId : 0;
  const float time = TrainTime(*_currSelectedSoldier, productNum, land);
  costSumTime->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(time), false));
  const float factor = CostFactor(_currSelectedSoldier->staticData()->Type);
  const auto flat = static_cast<float>(Buff(AdditiveTypeDefine::MakesoldUse).Value);
  // The results are written to the fields because BuyResClick later hands them to the supply
  // window.
  float* costs[] = {&foodcost, &woodcost, &stonecost, &ironcost};
  const auto texts = CostTexts();
  for (int i = 0; i < 4; ++i) {
    const float plain = _currSelectedSoldier->trainCost.Get(kResources[i], 0.0f) * static_cast<float>(productNum);
    // The flat bonus comes off each resource in full. A plain cost of 2000 with a factor of 0.75
    // and a flat bonus of 50 gives 1450, and a result below 0 counts as 0.
    const float cost = std::max(factor * plain - flat, 0.0f);
    *costs[i] = cost;
    // Compared as double, since a float can no longer hold every whole number above 16777216.
    const bool shortOf = static_cast<double>(cost) > static_cast<double>(Held(kResources[i]));
    texts[i]->SetText(ToText(cost));
    // The colour is more than decoration: CheckRes reads it back to decide whether an order can be
    // paid for, so a sufficient resource has to stay exactly white.
    texts[i]->SetColor(shortOf ? ColorUtils::RED : ColorUtils::WHITE);
    if (i < buyResBtns.Count()) buyResBtns[i]->SetActive(shortOf);
  }
  // The gold price is based on the time alone. The resources are still needed and are checked
  // separately when ordering.
  goldCost = UIUtils::GetValueByTimeToResOrMoney(time, kGold);
  goldCostVal->SetText(std::to_string(goldCost));
}

void SoldierOperationPanel::OnUpdate() { Update(); }

void SoldierOperationPanel::Update() {
  if (!win) return;
  if (win->_isMainCityCamp) {
    // Without a camp or a batch there is nothing to count down.
    if (!_soldierCamp || trainingNum == 0) return;
    const int left = _soldierCamp->TrainingTime();
    trainingSoldierTime->SetText(TimeSpan::FromSeconds(left).ToString());
    // Before any batch the duration is 0: an empty bar.
    trainingSlider->SetPercent(sum == 0 ? 0.0f : 1.0f - static_cast<float>(left) / sum);
    return;
  }
  const auto& camp = win->_campData;
  if (!camp || camp->SoldId == 0) return;
  // These times are in milliseconds. With a span of 60000 and 15000 left, the bar stands at 0.75.
  int64_t left = camp->EndTime - ServerConnector::GameSvrTime().ClientTimeMillisecond();
  const int64_t span = camp->EndTime - camp->StartTime;
  trainingSlider->SetPercent(
      span == 0 ? 0.0f : static_cast<float>(1.0 - static_cast<double>(left) / static_cast<double>(span)));
  // The batch has run out, but _campData shows it until new data arrives, so this branch is taken
  // on each update until then. Setting left to 0 keeps the countdown from going negative.
  if (left < 1) {
    trainingSlider->SetPercent(1);
    AskSecondCampData();
    left = 0;
  }
  trainingSoldierTime->SetText(UIUtils::ToTimespanFormatStr(static_cast<int>(left / 1000), true));
}

// True means that at least one resource is short. The answer comes from the text colours, so it is
// as fresh as the last SliderValChange.
bool SoldierOperationPanel::CheckRes() const {
  return std::ranges::any_of(CostTexts(), [](const Ref<Text>& text) { return text->GetColor() != ColorUtils::WHITE; });
}

void SoldierOperationPanel::AskSecondCampData() {
  const auto now = static_cast<float>(Time::Now());
  // Update calls this again and again once a batch has run out; the interval keeps that from
  // sending a request each frame.
  if (now - lastAskTime < kSecondCityAskInterval) return;
  lastAskTime = now;
  GameDocument::Instance()->SoldierManager->AskSecondCity(win->_cityId);
}

void SoldierOperationPanel::ApplyTrainingReply(const Ptr<SC_Training>& reply) {
  const auto document = GameDocument::Instance();
  // The building part of a reply may be empty, while the training data is passed on either way.
  if (reply->BuildingData) document->BuildingManager->UpdateBuildingData(reply->BuildingData, true);
  document->SoldierCampManager->UpdateTrainData(reply->TrainData);
}

Task<> SoldierOperationPanel::BeginTrainSoldier() {
  if (productNum <= 0 || !_currSelectedSoldier) co_return;
  // A main-city camp uses the soldier's own check; for another city the level of the camp in the
  // window decides.
  const bool trainable = win->_isMainCityCamp
                             ? _currSelectedSoldier->CanTraining()
                             : Soldier::CanTraningCampLv(win->_campLv, _currSelectedSoldier->soldierId);
  if (!trainable) co_return Tip(kLocked);
  if (CheckRes()) co_return Tip(kResourcesShort);
  if (!win->_isMainCityCamp) {
    co_await OrderSecondCity();
    co_return;
  }
  // TrainMode 0 starts an ordinary batch, while UseGoldSpeedUpTrain sends 1 to finish it for gold.
  const auto reply = co_await SendWithAwaiter<SC_Training>(
      this,
      CS_Training{.Position = campId, .Id = _currSelectedSoldier->soldierId, .Produce = productNum, .TrainMode = 0});
  // Both the request and the server's result must succeed; otherwise the panel stays as it is.
  if (!reply.IsSuccess() || reply.Result->Result <= 0) co_return;
  ApplyTrainingReply(reply.Result);
  Refresh();
}

Task<> SoldierOperationPanel::OrderSecondCity() {
  // Copied before the wait, since the window may show another city by the time the reply comes.
  const int cityId = win->_cityId;
  co_await SendWithAwaiter<SC_CitySimulate>(this, CS_CitySimulateCampMake{.CityId = cityId,
                                                                          .Pos = win->_campData->Pos,
                                                                          .SoldId = _currSelectedSoldier->soldierId,
                                                                          .SoldNum = productNum});
  // The reply is not looked at. The city's data is requested again instead, without the interval
  // that AskSecondCampData keeps.
  GameDocument::Instance()->SoldierManager->AskSecondCity(cityId);
}

void SoldierOperationPanel::GoldBeginTrainSoldierClick() {
  if (productNum <= 0 || !_currSelectedSoldier) return;
  if (!_currSelectedSoldier->CanTraining()) return Tip(kLocked);
  if (Held(ItemResType::Gold) < goldCost) return Tip(kGoldShort);
  // Gold replaces the waiting time, not the resources, so a shortage stops this order as well.
  if (CheckRes()) return Tip(kResourcesShortForGold);
  AudioManagerExtension::PlaySound(AC_Audio::Items::tips_tanchu);
  UIUtils::MsgWindowAsk(FormatText(kAskGold, goldCost), Action(this, [this] { UseGoldSpeedUpTrain(); }), {});
}

Task<> SoldierOperationPanel::UseGoldSpeedUpTrain() {
  // The number and the kind can change in the panel while the reply is on its way. These copies
  // make the message and the scene show what was actually ordered.
  const int count = productNum;
  const int land = campId;
  const auto kind = _currSelectedSoldier;
  const auto reply = co_await SendWithAwaiter<SC_Training>(
      this, CS_Training{.Position = land, .Id = kind->soldierId, .Produce = count, .TrainMode = 1});
  if (!reply.IsSuccess() || reply.Result->Result < 1) co_return;
  if (const auto row = kind->staticData()) {
    UIUtils::SimpleTips(FormatText(kTrainingFinished, ToLanguage(row->NameId), count));
  }
  // The city scene need not be present; the training data is updated regardless.
  if (const auto city = CitySceneManager::Instance()) city->GenerateTrainSoldier(land, kind->soldierId);
  ApplyTrainingReply(reply.Result);
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhaobing_chenggong);
  Refresh();
}

void SoldierOperationPanel::CancelTrain() {
  UIUtils::MsgWindowAsk(ToLanguage(kAskCancel), Action(this, [this] { SendCancel(); }), {});
}

Task<> SoldierOperationPanel::SendCancel() {
  // The kind in the window, as the server expects; it need not be the batch's.
  const int kind = _currSelectedSoldier ? _currSelectedSoldier->soldierId : 0;
  // A cancellation is the same message as an order, with a Produce of 0.
  const auto reply =
      co_await SendWithAwaiter<SC_Training>(this, CS_Training{.Position = campId, .Id = kind, .Produce = 0});
  if (!reply.IsSuccess() || reply.Result->Result <= 0) co_return;
  ApplyTrainingReply(reply.Result);
  Refresh();
  // The player is told only after the server has agreed and the panel has been redrawn.
  Tip(kCancelled);
}

void SoldierOperationPanel::TurnSpeedUpTrainWindow() { SoldierCampSpeedUpMenu::OpenFor(campId); }

void SoldierOperationPanel::BuyResClick(int index) {
  if (index < 0 || index > 3) return;
  // Index 2, for example, opens the supply window for stone with the stone cost last worked out.
  const float shown[] = {foodcost, woodcost, stonecost, ironcost};
  Callback<void(bool)> onClose;
  if (index > 0)
    onClose = {this, [this](bool success) {
                 // After a successful purchase the costs are coloured again, which also updates
                 // what CheckRes answers. Food, at index 0, gets no such handler.
                 if (success) SliderValChange();
               }};
  UIUtils::OpenResourceSupplyWindow(shown[index], kResources[index], std::move(onClose));
}

}  // namespace game
