#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace game {

class Hero2EquipUiitem;

/// One configured test of the game's state that a guide group uses to decide when it starts, when it is no longer
/// needed and when its chain stops. It reads the state afresh at every test and sends nothing.
class GuideCondition {
 public:
  explicit GuideCondition(Maybe<const GuideConditionDefine> define);

  /// False, with a logged error, without a row.
  bool IsActive() const;
  bool AnalysisCondition() const;
  /// A type without a test of its own: true unless a patch decides otherwise.
  bool HotFixCondition() const;

  bool QuestState() const;
  bool Window() const;
  bool BuildLv() const;
  bool BuildState() const;
  bool QuestValue() const;
  bool TeamCount() const;
  bool HeroId() const;
  bool HeroCount() const;
  bool JoinedGang() const;
  bool SceneName() const;
  bool CompleteGuide() const;
  bool TeamState() const;
  bool TransformActive() const;
  bool HeroLvLessThan() const;
  bool HeroLvGreaterThan() const;
  bool HeroEquiped() const;
  bool ChapterQuestComplete() const;
  bool IsNotInWindows() const;
  bool IsScienceResearching() const;
  bool NotBuildState() const;
  bool IsCitySpaceExist() const;
  bool IsCitySpaceLockExist() const;
  bool HasHeroCanEquip() const;
  bool HasHeroCanStar() const;
  bool HasHeroEquip() const;
  bool HasIdleSoldierCamp() const;
  bool IsMonsterDetail() const;
  bool IsMonsterDetailNot() const;
  bool CanGatherBuild() const;
  bool IsBtnServerCondition() const;
  bool IsInUpWindowWithId() const;
  bool IsHeroEquipInEquipWindow() const;
  bool HasCanMaigicEquip() const;
  bool HasCanStrengthEquip() const;
  bool HasCanGemEquip() const;
  bool IsToggleOn() const;
  bool IsScriptEnable() const;
  bool IsTiggerHeroState() const;

  static int32_t GetMaxHeroLv();
  bool InWhiteNameList(std::string_view windowName) const;
  /// The slots of the open hero window's equipment view; empty without them.
  static List<Ref<Hero2EquipUiitem>> GetCurrentEquipItem();

  Maybe<const GuideConditionDefine> define;
  List<std::string> WhiteNames;

 private:
  /// `ParamNum` 1 gives the plain reading, any other value the opposite.
  bool Plain(bool value) const;
  int32_t StrictParam() const;
  int32_t LenientParam() const;
};

}  // namespace game
