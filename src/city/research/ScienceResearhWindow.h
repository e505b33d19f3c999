#pragma once

#include "city/research/ScienceBlockData.h"
#include "common/Prelude.h"
#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ScienceScrollInfo;
class ScienceTopInfo;
class UITextTime;

/// A technology that is not being researched: its next level's requirements, time and gold price; learn, or learn at
/// once for gold. At the highest level only the top panel and a notice show.
class ScienceResearhWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<ScienceTopInfo> topInfo;
    Ref<ScienceScrollInfo> scrollInfo;
    Ref<Node> maxLbl, bottomObj;
    Ref<Button> closeBtn, reseasrchBtn, researchImmediatelyBtn;
    Ref<Image> normalIconImg, specialIconImg;
    Ref<Text> normalNumLbl, specialNumLbl;
  };
  TransformData data;
  Ptr<ScienceBlockData> scienceData;
  Maybe<const ScienceLevelDefine> nextLevelDefine, currentLevelDefine;
  List<Ptr<ScienceScrollItemData>> itemDatas;
  float goldPrice = 0;
  bool needRes = false;

  void SetData(const Ptr<ScienceBlockData>& item);
  void InitData();
  void ShowMax(bool shown);
  void InitBottom();
  void SetSpecialLable();
  void UpdateGoldPrice();
  void UpdateData();
  Task<> ResearchBtn();
  void ReseaarchImmediatelyBtn();
  Task<> ReseaarchImmediately();
  void CloseBtn();
  /// The level's seconds after the college's and the player's research-speed bonuses.
  static int ResearchSeconds(const ScienceLevelDefine& next);

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
};

/// The technology under way: the finished requirements, a count-down with its bar; speed up or cancel.
class ScienceResearhingWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<ScienceTopInfo> topInfo;
    Ref<ScienceScrollInfo> scrollInfo;
    Ref<Button> closeBtn, speedBtn, cancleBtn;
    Ref<Text> researchLbl;
    Ref<Image> slider;
    Ref<Text> time;
  };
  TransformData data;
  Ptr<ScienceBlockData> scienceData;
  bool isComplete = false;
  Maybe<const ScienceLevelDefine> nextLevelDefine, currentLevelDefine;
  List<Ptr<ScienceScrollItemData>> itemDatas;
  static inline std::string ResearchingLbl, ResearchCompleteLbl;

  void SetData(const Ptr<ScienceBlockData>& item);
  void InitData();
  void InitBottom();
  void SetCountDownTimer();
  void CountDownComplete();
  void SpeedBtn();
  void SpeedMenuCallBack(bool done);
  void CancleBtn();
  Task<> Cancle();
  void LearnComplete();
  void UpdateData();
  void CloseBtn();

 protected:
  void OnAwake() override;
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;

 private:
  /// The end comes both as the server's push and as the speed-up window's completion, in either order; the first tells
  /// it and finishes the window, which forgets its item, so that the second finds nothing to tell.
  void TellFinished();
};

}  // namespace game
