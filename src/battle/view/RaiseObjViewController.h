#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ProgressiveUpdater;

/// One floating text of a battle: it plays its own rise and fade once, then goes back to its pool.
class BattleRaiseViewObj : public Component {
  REFLECTED;

  Ref<ProgressiveUpdater> Updater;
  Ref<Text> Text;
  Ref<Image> Image;
  /// The moving part, carried by the updater's transform animation.
  Ref<Node> root;
  Ref<engine::Image> head;
  Ref<engine::Image> headBg;

  void SetNumber(int32_t num);
  void SetText(std::string_view text);
  /// The text keeps its alpha.
  void SetMainColor(Color c);
  void SetOutlineColor(Color c);
  void SetTalkBoxForward(bool isReverse);
  void SetRootPivot(bool isReverse);
  /// The frame of the hero's grade and the hero's round head.
  void SetHeadImage(int32_t grade, std::string_view headName);
  /// The fallen hero's head, greyed.
  void SetLoseHead(std::string_view headName);
  /// The enemy's fallen heroes line up against the screen's right edge: the head goes right, the words to its left.
  void SetLoseSide(bool isRight);
  void SetChallengeBuff(bool isSelf);

  /// The frame sprite of a hero grade.
  static std::string_view HeadFrameOf(int32_t grade);
};

/// Makes the battle's floating texts: damage and heal numbers, misses, buffs, skill names and talk over the field, and
/// the lose texts and challenge buffs in the HUD's columns.
class RaiseObjViewController {
 public:
  RaiseObjViewController(Ref<Node> container, Ref<Node> left, Ref<Node> right);

  Ref<BattleRaiseViewObj> RaiseDamageNumber(int32_t number, Vec3 worldPos, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseSkillDamageNumber(int32_t number, Vec3 worldPos, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseCriticalDamageNumber(int32_t number, Vec3 worldPos, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseHealNumber(int32_t number, Vec3 worldPos, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseMiss(Vec3 worldPos, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseBuffText(std::string_view text, Vec3 worldPos, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseDeBuffText(std::string_view text, Vec3 worldPos, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseSkillText(std::string_view text, int32_t grade, std::string_view headName, Vec3 worldPos,
                                         bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseSkillTalk(std::string_view text, Vec3 worldPos, bool isReverse);
  /// Stacked in the side's column, each below those still shown.
  Ref<BattleRaiseViewObj> RaiseLoseText(std::string_view text, std::string_view headName, bool isEnemy);
  Ref<BattleRaiseViewObj> RaiseChallengeBuff(std::string_view text, Vec3 uiPos, bool isSelf);

  /// Over a point of the field; it follows the point on screen while it animates. Throws for a missing template.
  Ref<BattleRaiseViewObj> CreateObj(std::string_view res, Vec3 worldPos);
  Ref<BattleRaiseViewObj> CreateObjUI(std::string_view res, Ref<Node> parent, Vec3 uiPos);
  /// Where a point of the field shows on the interface's plane.
  static Vec3 CalculateUIWorldPos(Vec3 worldPos);
  static void SetLargeText(Ref<Node> trans, bool isLarge);

 private:
  Ref<BattleRaiseViewObj> RaiseNumber(std::string_view res, std::string_view pattern, int32_t number, Vec3 worldPos,
                                      bool large);

  Ref<Node> _container;
  Ref<Node> _left;
  Ref<Node> _right;
};

}  // namespace game
