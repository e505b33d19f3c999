#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/core/Callback.h"
#include "engine/scene/Asset.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class RawImage;
class Text;
}  // namespace engine

namespace game {

class RenderTextureTool;

/// One quality's colours: the card effects of a draw, and the burst behind a hero who is shown on their own.
struct HeroVisitRewardColors {
  REFLECTED;
  /// The grade it serves: 1 white, 3 green, 5 blue, 7 purple, 9 gold, 11 orange, 13 red.
  int ColorType = 0;
  Color Icon_yanwu_color, Icon_kuangkuang_color, Icon_quanquan_color, Icon_lizi_color;
  Color Model_huawen_color, Model_shizi_color, Model_yanwu_color, Model_glow_color, Model_bao_color, Model_lizi_color,
      Model_yanwu_alp_color, Model_shandian_color;
  Color Equip_Effect_color;
};

/// The colour sets of every grade; the first set of a grade wins.
class HeroVisitRewardColorProfile : public engine::Settings {
  REFLECTED;

  List<HeroVisitRewardColors> HeroVisitRewardColors;

  /// None for a grade without a set.
  const game::HeroVisitRewardColors* Find(int grade) const;
};

/// Placed on the effect roots; it carries no behaviour of its own.
class HeroGainPerEffectObj : public Component {
  REFLECTED;
};

/// A hero just gained: the figure grows in along the template's curves, strikes and then idles, with a burst in the
/// colours of the hero's grade, the name in that colour and the hero's class.
class HeroGainWindow : public WindowBase {
  REFLECTED;

  /// The paths of the burst's parts under `HeroParticleSystemTran`, in the order of the colour set's model colours.
  static constexpr std::array<std::string_view, 8> kEffectPaths{"huawen",           "huawen/shizi",   "huawen/yanwu",
                                                                "huawen/glow",      "huawen/bao",     "huawen/lizi",
                                                                "huawen/yanwu_alp", "huawen/shandian"};

  Ref<engine::RawImage> rawImg;
  Ref<RenderTextureTool> renderTextureTool;
  Ref<Node> HeroParticleSystemTran;
  AssetRef<HeroVisitRewardColorProfile> HeroVisitRewardColorProfile;
  Curve scaleCurve = Curve::Linear(0, 0, 1, 1);
  Curve alphaCurve = Curve::Linear(0, 0, 1, 1);
  Curve positionYCurve = Curve::Constant(0);
  float animationTime = 1;
  float posYone = 0;
  Ref<engine::Text> heroNameTxt;
  Ref<engine::Image> heroTypeImg;
  Ref<engine::Text> heroDistanceTypeText;
  float autoCloseTime = 5;
  int waitFrame = 2;

  void Show(int id, Callback<void()> onFinishWin, bool autoClose);
  void Close();
  /// For a copy that another window's template holds: it hides itself in place of closing.
  void CloseDisable();
  void OnReAni();
  Task<> ShowAni(int id);
  void FinishWindowInTime(float second);
  void ShowIdleAfterTime(float time, Callback<void()> doSomeThing);
  void OnStartShow(const HeroVisitRewardColors* colorConfig);
  void OnEndShow();

  bool IsAnimating() const { return _isAnimation; }
  int HeroId() const { return _id; }

 protected:
  void OnAwake() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  Task<> CloseAfter(float second);
  Task<> RunAfter(float time, Callback<void()> doSomeThing);
  Task<> Present(int id);
  void SetHeroTexts(int id);
  void RunFinish();

  Ref<Node> stage_;
  bool _isAnimation = false;
  double _startTime = 0;
  bool autoClose = false;
  int _id = 0;
  Callback<void()> _onFisish;
  bool _showed = false;
  bool _presenting = false;
  int frame = 0;
};

namespace UIUtils {
/// Presents a newly gained hero over the current window, which stays as it is; `onFinishWin` runs when it closes.
Ref<HeroGainWindow> OpenHeroGainWindow(int heroId, Callback<void()> onFinishWin = {}, bool autoClose = false);
/// A hero that joined is presented; one that the lord had before the request came as its shards, which a tip names.
void ShowHeroOrItsShards(int heroId, bool ownedBefore);
}  // namespace UIUtils

}  // namespace game
