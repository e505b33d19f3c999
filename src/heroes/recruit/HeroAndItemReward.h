#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/core/Callback.h"
#include "engine/scene/Asset.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class HeroAndItemReward;
class HeroVisitRewardColorProfile;
class RenderTextureTool;
struct HeroVisitRewardColors;

/// One card of a draw: it waits (through its hero's reveal, if any), grows and turns in, and then starts the next.
class RewardItem : public Object {
 public:
  static constexpr int kWaiting = 0, kAnimating = 1, kFinished = 2;

  Ref<Node> Transform;
  HeroAndItemReward* view = nullptr;
  float AnimationTime = 0.5f;
  Ptr<RewardItem> NextItem;
  int State = kWaiting;
  const HeroVisitRewardColors* ColorConfig = nullptr;
  Ptr<RollReward> Data;
  double _startTime = 0;
  bool ShowHeroMode = false;

  void Start();
  void OnStartAnimation();
  void Update();
  /// The card's four effects in its grade's colours.
  void SetIconColours() const;
};

/// Shows what a draw brought, one card after another in reply order, each hero first flying from a start point into
/// its card.
class HeroAndItemReward : public Component {
  REFLECTED;

  /// The card paths of the four effects, in the order of the colour set's icon colours.
  static constexpr std::array<std::string_view, 4> kCardEffectPaths{
      "choujiang_suipian/yanwu", "choujiang_suipian/yanwu/kuangkuang", "choujiang_suipian/yanwu/quanquan",
      "choujiang_suipian/yanwu/lizi"};

  Ref<Node> ItemShowMod;
  Ref<Node> HeroParticleSystemTran;
  Ref<RenderTextureTool> RenderTextureTool;
  Ref<Node> HeroRanderTextrue;
  Ref<engine::Text> HeroName;
  Ref<engine::Image> heroTypeImg;
  Ref<engine::Text> heroDistanceTypeText;
  Ref<Node> HeadItem;
  Ref<Node> TestAim;
  Ref<Node> SkippBtn;
  Ref<Node> TwoBottomButtons;
  Curve ScaleCurve = Curve::Linear(0, 0, 1, 1);
  Curve ZRotationCurve = Curve::Constant(0);
  Curve HeroShowCurve = Curve::Linear(0, 1, 1, 0.2f);
  Curve HeroModPositionCurve = Curve::Linear(0, 0, 1, 1);
  float HeadAnimationTime = 1;
  float AnimationTime = 2;
  AssetRef<HeroVisitRewardColorProfile> HeroVisitRewardColorProfile;

  void Show(const List<Ptr<RollReward>>& rewards);
  void OnSkip();
  void OnConfirm();
  bool isShowing() const { return _isShowing; }
  bool Skipped() const { return _skiped; }
  const List<Ptr<RewardItem>>& Cards() const { return _cards; }

  Task<> ShowHero(Ptr<RewardItem> card);
  void OnSHowingFinished();
  Task<> ShoeHeandImgAnimation();

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void BuildCard(const Ptr<RollReward>& reward);

  List<Ptr<RewardItem>> _cards;
  List<Ref<Node>> _views;
  Ref<Node> stage_;
  Vec3 RenderTextureToolInitPostion{0.f};
  bool _isShowing = false;
  bool _isHeadAnimation = false;
  bool _startFrom0 = false;
  bool _skiped = false;
};

/// The results of a wish, with the button that wishes again and its cost.
class HeroAndItemRewardWindow : public WindowBase {
  REFLECTED;

  Ref<HeroAndItemReward> rewardView;
  Ref<engine::Text> leftBtnText;
  Ref<engine::Image> onceIcon;
  Ref<engine::Text> onceText;
  Ref<Node> freeText;
  Ref<Node> onceCostObj;
  Ref<engine::Text> countTimeText;
  int costId = 0;
  int costNum = 0;
  int64_t freeTime = 0;

  void Show(const List<Ptr<RollReward>>& rewards, Callback<void()> onLeftBtn, std::string_view leftBtnName);
  void OnLeftBtnClicked();
  void SetOnceCost(int id, int num, int64_t free);
  bool HasFree() const;
  void SetFreeCountTime();

 private:
  Callback<void()> onLeftBtnClicked;
};

}  // namespace game
