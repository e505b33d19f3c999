#pragma once

#include "city/research/ScienceBlockData.h"
#include "city/research/ScienceResearhWindow.h"
#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"

namespace game {

class ScienceWindow;

/// The learn panel as a view inside a research window: the next level's requirements, time and gold price; learn,
/// or learn at once for gold. Its host shows the research under way once a start went through.
class ResearchView : public Component {
  REFLECTED;

 public:
  Ref<ScienceWindow> window;
  bool initComplete = false;
  ScienceResearhWindow::TransformData data;
  Ptr<ScienceBlockData> scienceData;
  Maybe<const ScienceLevelDefine> nextLevelDefine, currentLevelDefine;
  List<Ptr<ScienceScrollItemData>> itemDatas;
  float goldPrice = 0;

  void SetData(const Ptr<ScienceBlockData>& item);
  void InitData();
  void ShowMax(bool shown);
  void InitBottom();
  void SetSpecialLable();
  void UpdateGoldPrice();
  void UpdateData();
  Task<> ResearchBtn();
  void ReseaarchImmediatelyBtn();
  /// Refills the view once the gold paid for the level.
  Task<> ReseaarchImmediately();
  /// Hides the view's own object.
  void CloseBtn();
  /// The level's seconds after the player's research-speed bonus and the college's.
  static int ResearchSeconds(const ScienceLevelDefine& next);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The research under way as a view inside a research window: the finished requirements, a count-down with its bar;
/// speed up or cancel. Its host shows the learn panel again once the research ended.
class ResearchingView : public Component {
  REFLECTED;

 public:
  Ref<ScienceWindow> window;
  bool initComplete = false;
  ScienceResearhingWindow::TransformData data;
  Ptr<ScienceBlockData> scienceData;
  bool isComplete = false;
  Maybe<const ScienceLevelDefine> nextLevelDefine, currentLevelDefine;
  List<Ptr<ScienceScrollItemData>> itemDatas;
  /// Filled whenever such a view is created.
  static inline std::string ResearchingLbl, ResearchCompleteLbl;

  /// Takes any item, whatever its level, and remembers that one was given.
  void SetData(const Ptr<ScienceBlockData>& item);
  void InitData();
  void InitBottom();
  void SetCountDownTimer();
  void CountDownComplete();
  void SpeedBtn();
  /// A finished research goes back to the host's learn panel.
  void SpeedMenuCallBack(bool done);
  void CancleBtn();
  /// A cancel that went through goes back to the host's learn panel; a refused one shows nothing.
  Task<> Cancle();
  void LearnComplete();
  /// Restarts the count-down while the item is still being researched; otherwise the host takes it back.
  void UpdateData();
  /// Hides the view's own object.
  void CloseBtn();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The host takes the item back to its learn panel.
  void BackToResearch(const Ptr<ScienceBlockData>& item);
};

}  // namespace game
