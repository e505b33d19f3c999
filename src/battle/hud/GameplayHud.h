#pragma once

#include <memory>
#include <span>

#include "battle/model/GameEntity.h"
#include "common/Prelude.h"
#include "common/scene/WorldPosTracker.h"
#include "engine/entities/Systems.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct GroupData;
}

namespace game {

class DelayAction;
class EffectChangeAnimation;
class FormationBuffList;
struct FormationBuffData;
class HeroSkillIndicator;
class HeroStatusIndicator;
class ProgressBar;
class RaiseObjViewController;

/// What the tick events and the views tell about a formation's health change.
enum class DamageEnum { None = 0, Att = 1, Skill = 2, Critical = 3, Thorns = 4 };

/// One side's panel: its name, head, power, teammates and total health.
class HudPlayerInfo : public Component {
  REFLECTED;

  Ref<Text> PlayerName;
  Ref<Text> PlayerPower;
  Ref<Image> PlayerHeadImg;
  Ref<ProgressBar> HpBar;
  Ref<Text> HpText;
  List<Ref<Image>> TeamPlayersHead;
  List<Ref<Text>> TeamPlayersInfo;
  /// The side's formation and trait bonuses; a panel may have none.
  Ref<FormationBuffList> BuffList;
  /// The side's total health at the start.
  int32_t MaxHp = 0;

  /// The name is the text of `nameId` when it has one, else the group's own name.
  void Init(const proto::GroupData& groupData, int32_t maxHp);
  void Init(std::string_view playerName, const proto::GroupData& groupData, int32_t maxHp);
  void SetTeammateInfo(const proto::GroupData& groupData);
  void SetBuffs(const List<FormationBuffData>& buffs);
  /// Clamped to 0 .. `MaxHp`.
  void UpdateHp(int32_t hp);
};

/// A hero's bar over the field: head, name, troop kind, health and the charge of its skill.
class HeroStatusIndicator : public WorldPosTracker {
  REFLECTED;

  Ref<Image> HeadIcon;
  Ref<Image> HeroBarImage;
  Ref<Image> HeroFlag;
  Ref<Image> SoldierKindIcon;
  Ref<Text> HeroNameTxt;
  Ref<ProgressBar> HpBar;
  Ref<ProgressBar> ChargingBar;
  Ref<Node> ChargingBarParent;
  Ref<Image> ChargingDisappearImage;
  Ref<DelayAction> ChargingDisappearEffect;
  Ref<Node> Content;
  float MaxHp = 0;

  void Init(const GameEntity& heroEntity);
  /// The bar shows exactly while the health is above 0.
  void UpdateHp(int32_t hp);
  void ShowChargingBar(bool show);
  void ShowChargingBarDisappearEffect(Color color);
  void UpdateChargingProgress(float percent);

 protected:
  void OnDisable() override;
  void OnUpdate() override;

 private:
  friend class GameplayHud;

  /// Seconds until `Content` shows; below 0 when no show is pending.
  float _showIn = -1;
  /// Where the bar followed its hero and where the HUD moved it to clear the others, while moved; that is undone before
  /// the bar follows its hero again, unless something else moved the bar since.
  Vec3 _followed{0};
  Vec3 _stacked{0};
  bool _isStacked = false;
  /// The hero's place in the battle's making, which breaks ties between bars on one spot.
  int _heroIndex = -1;
};

/// The window over a battle: both sides' panels, the clock, the heroes' bars, the own skill buttons, the exit and the
/// floating texts.
class GameplayHud : public WindowBase {
  REFLECTED;

  Ref<Node> HeroStatusIndicators;
  Ref<Node> HeroSkillIndicators;
  Ref<ProgressBar> EnergyBar;
  Ref<Text> TimeText;
  Ref<HudPlayerInfo> MyHudPlayerInfo;
  Ref<HudPlayerInfo> EnemyHudPlayerInfo;
  /// Plays the own side's bonuses as the battle opens; a HUD may have none.
  Ref<EffectChangeAnimation> EffectChangeAnimation;
  Ref<Node> ExitButton;
  Ref<DelayAction> WithdrawUI;
  List<Ref<Node>> Tweeners;
  Ref<Node> Bottom;
  Ref<Node> LeftLoseEffectParent;
  Ref<Node> RightLoseEffectParent;
  /// Says that the battle has not begun yet while the viewer waits for it; the screen's own waiting sign goes first.
  Ref<Node> JoiningSign;

  /// The open HUD, if any.
  static Ref<GameplayHud> Find();
  RaiseObjViewController& RaiseObjViewController() { return *_raise; }

  void RaiseHpDelta(const GameEntity& entity, int32_t delta, int32_t kind);
  void RaiseMiss(const GameEntity& entity);
  void RaiseSkillText(const GameEntity& entity, std::string_view text);
  void RaiseSkillTalk(const GameEntity& entity, std::string_view text);
  void RaiseLoseText(const GameEntity& entity, std::string_view text);
  void RaiseChallengeBuff(std::string_view content, Vec3 uiPos, bool self);
  /// The buffs' texts one after another, stacking downward.
  Task<> ShowChallengeBuff(List<int32_t> buffs);
  static bool IsChallengeBuffSelf(int32_t type);
  void ShowWithdrawUI();
  void Reset();
  Task<> Expand();
  Task<> ExpandBottom();
  Ref<HeroStatusIndicator> GetHeroStatusIndicator();
  Ref<HeroSkillIndicator> GetHeroSkillIndicator();
  void InitBattleMode(BattleMode mode);
  void InitGroupData(const proto::GroupData& groupData, bool isEnemy, int32_t maxHp);
  void InitGroupData(const proto::GroupData& groupData, bool isEnemy, int32_t maxHp,
                     const List<FormationBuffData>& buffs);
  void ShowFormationEffect(const List<int32_t>& heroes, const List<int32_t>& soldierTypes);
  void UpdateGroupTotalHp(int32_t hp, bool isEnemy);
  void UpdateTime(int32_t timeRemain);
  void SetGameTime(float gameTime) { _gameTime = gameTime; }
  float GetGameTime() const { return _gameTime; }
  Ref<HudPlayerInfo> GetHudPlayerInfo(bool isEnemy) const;
  void OnExitClick();
  /// Stacks the visible heroes' bars under `parent` that cover one another: highest on screen first (then leftmost,
  /// then the hero made first), each just below the bars and `panels` (in the parent's units) it would cover; then,
  /// lowest first, each bar that would cover one of `footers` (in the same units), or a bar that rose, just above it.
  /// A bar that covers none stays on its hero. Run once every bar has followed its hero that frame, so the result does
  /// not depend on the order of their updates.
  static void StackHeroStatusIndicators(const Node& parent, std::span<const Rect> panels = {},
                                        std::span<const Rect> footers = {});

 protected:
  void OnAwake() override;
  void DoDisable() override;
  void OnLateUpdate() override;

 private:
  /// Shows the joining sign exactly while a live battle is awaited and no screen-wide wait shows.
  void ShowWhileJoining();
  /// Moves the bonus lines, while they play, clear of what the HUD shows over the field.
  void KeepEffectsClear();
  void ConfirmExit();

  int32_t _timeRemain = 0;
  float _gameTime = 0;
  std::unique_ptr<game::RaiseObjViewController> _raise;
  /// The panels' and the bottom buttons' rectangles of the last frame, kept so that measuring them allocates nothing.
  List<Rect> panelRects_;
  List<Rect> footRects_;
};

/// Fills the HUD's side panels once the battle is built and keeps its clock and the sides' totals current.
class UpdateHudSystem final : public entities::IInitializeSystem,
                              public entities::IExecuteSystem,
                              public IGroupTotalHpListener {
 public:
  void Initialize() override;
  void Execute() override;
  void OnGroupTotalHp(GameEntity& entity, int32_t hp) override;

  /// The distinct hero ids and soldier types of a side's formations, in first-seen order.
  static void GatherFormation(const List<Ptr<proto::ActorData>>& actors, List<int32_t>& heroes,
                              List<int32_t>& soldierTypes);

 private:
  Ref<GameplayHud> _hud;
};

}  // namespace game
