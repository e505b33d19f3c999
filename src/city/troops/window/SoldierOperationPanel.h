#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/widgets/NumInputSlider.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ProgressBar;
class Soldier;
class SoldierCamp;
class SoldierCampWindow;

/// The lower half of the training window: while the camp is idle, how many of the selected kind to train and what that
/// costs; while it trains, the running batch with its count-down, speed-up and cancel.
class SoldierOperationPanel : public Component, public INumInputSliderAction {
  REFLECTED;

 public:
  /// Food, wood, stone and iron.
  List<Ref<Node>> buyResBtns;
  Ref<game::NumInputSlider> NumInputSlider;
  Ref<ProgressBar> trainingSlider;
  Ref<Text> wantProductNum, costSumTime, trainingSoldierName, trainingSoldierCount, trainingSoldierTime;
  Ref<Text> foods, woods, stones, irons, goldCostVal;
  Ref<Node> go_Idle, go_Training;
  List<Ref<Node>> hideWhenSeconCity;
  Ref<SoldierCampWindow> win;

  Ptr<SoldierCamp> _soldierCamp;
  Ptr<Soldier> _currSelectedSoldier;
  float foodcost = 0, woodcost = 0, stonecost = 0, ironcost = 0;
  int campId = 0;
  int productNum = 0;
  int trainingNum = 0;
  float sum = 0;
  int goldCost = 0;
  float lastAskTime = -1000;

  void Set(int landId);
  void SelectSolider(Ptr<Soldier> soldier);
  void Refresh();
  void SliderValChange();
  void OnDataChanged(int newNum) override;
  Task<> BeginTrainSoldier();
  void GoldBeginTrainSoldierClick();
  void CancelTrain();
  void TurnSpeedUpTrainWindow();
  void BuyResClick(int index);
  /// Some resource of the chosen count is short.
  bool CheckRes() const;
  void AskSecondCampData();

  /// The training time of a count of the kind, after the time bonuses and the camp's own; never below 0.
  static float TrainTime(const Soldier& soldier, int count, int landId);
  /// The share of the plain cost that is paid, after the cost bonuses.
  static float CostFactor(int type);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  Task<> UseGoldSpeedUpTrain();
  Task<> SendCancel();
  Task<> OrderSecondCity();
  void ApplyTrainingReply(const Ptr<SC_Training>& reply);
  void TrainingResult(const Ptr<SC_TrainingResult>& message);
  void OnResourceEvent();
  void Update();
  List<Ref<Text>> CostTexts() const { return {foods, woods, stones, irons}; }
};

}  // namespace game
