#pragma once

#include <memory>

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ItemShowView;
class RenderTextureTool;
class WarChapterHeros;

/// The result of a finished campaign war: victory or defeat, the score marks, the heroes posed and the rewards, with
/// two shortcuts that lead to where the player grows stronger.
class WarChapterScoreWindow : public WindowBase {
  REFLECTED;

 public:
  /// Pops the result banner in: its scale follows the curve over the time.
  struct ScaleAnimation {
    REFLECTED;
    float AnimationTime = 0.5f;
    Curve Curve;
    float _startAniTime = -1;
    Ref<Node> _tra;
    bool _isPlaying = false;

    void StartAni(Ref<Node> target);
    void Update();
  };

  Ref<ItemShowView> rewardMod;
  /// The rewards' box, shown only when the war paid something.
  Ref<Node> rewardBox;
  /// How the war went: the round in which it was won or lost.
  Ref<Text> summary;
  List<Ref<Node>> victoryObjs, failedObjs, sObjs;
  Ref<RenderTextureTool> heroPicture;
  Ref<WarChapterHeros> HerosShow;
  std::unique_ptr<GoPool<ItemShowView>> _pool;
  ScaleAnimation ImgeScaleAnimation;
  Ref<Node> VicAndFailObj;
  int32_t num = 0;

  /// Runs on and returns at once.
  Task<> ShowData(Ptr<SC_GodsWarEnd> end);
  void OnGoto1Click();
  void OnGoto2Click();
  /// Moves the chapter list's selection to the newest open instance and closes.
  void TestMes();
  /// A made-up result, for looking at the window.
  void TestRandomData();
  void DoEnable() override;
  void Show();

 protected:
  void OnAwake() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  void Goto(std::string_view setting);
};

}  // namespace game
