#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Text;
}

namespace game {

class FunctionQueue;

/// A button of the city's interface, shown while at least one running upgrade is within the player's free building
/// time: it says how many are, and finishes the first of them for free.
class FreeLvUpQuickBtn : public Component {
  REFLECTED;

 public:
  static constexpr float duration = 1.0f;

  Ref<Node> btn;
  Ref<Text> count;
  float currentTime = 0;
  List<Ptr<FunctionQueue>> buildLvUpFunctions;

  void OnQueueChange(List<Ptr<FunctionQueue>>& datas);
  void AnalysisQueue();
  void SetBuildLvUpFunctionList();
  bool IsBuildLvUpFunctionInQueue() const;
  bool IsFunctionEnableFreeLvUp(const FunctionQueue& function) const;
  List<Ptr<FunctionQueue>> GetFreeFunctionsInQueue() const;
  int CountFreeFunctionInQueue() const;
  int64_t GetBuildLvUpEndMilliSecondTime(const FunctionQueue& function) const;
  static int64_t GetServerMilliSecondTime();
  static float GetFreeSecondTime();
  void HideOrShowQuickBtn(bool show);
  void SetFreeCountText(int number);
  void FreeSpeedUpClick();
  Task<> QuestToServerFromFunction(Ptr<FunctionQueue> function);
  void FreeSpeedUpSuccess(int32_t buildPos, const SC_BuildingSpeedUp& result);
  static void MoveCameraToBuild(int32_t buildPos);
  static void UpdateSpeedUpTime(int32_t buildPos, const SC_BuildingSpeedUp& result);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnUpdate() override;
};

}  // namespace game
