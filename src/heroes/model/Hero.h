#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"

namespace game {

/// One hero: the server's record joined with its table row. The roster updates it in place, so views may keep it.
/// A hero the player does not own can be shown from a record made here (an id and a level suffice).
class Hero : public Object {
 public:
  struct Skill {
    int pos = 0;
    bool unlock = false;
    int skillId = 0;  // 0 while the slot is empty
    int unlockStar = 0;
  };

  static constexpr int MaxLevel = 100;
  /// The loyalty cap, from the attribute table.
  static int MaxLoyal();
  /// The highest level a hero may reach now, which follows the player's level.
  static int ToCanLevelUpMaxLevel();
  static int HeroLevelAndExp(int level, const HeroDefine& heroDef);
  /// Loyalty items needed to reach the cap; one more than `useNum` when they fall short.
  static int HeroAddLoyalGetMaxNum(float curr, int useNum, float oneItemExp);
  /// The sprite name of the hero's class icon, and its class text.
  static std::string GetHeroTypeSprite(const HeroDefine& heroDef);
  static std::string GetHeroTypeString(const HeroDefine& heroDef);

  Hero();
  explicit Hero(Ptr<HeroInfoOne> data);

  /// Takes a new record; the object keeps it, not a copy.
  void Set(Ptr<HeroInfoOne> data);

  Ptr<HeroInfoOne> dynamicData() const { return dynamicData_; }
  /// Looked up once; none while there is no record or the id has no row.
  Maybe<const HeroDefine> staticData();
  int Id();
  std::string Name();
  /// The name in the colour of the hero's grade.
  std::string NameWithColor();
  std::string HeadSprite();
  std::string LongHeadSprite();
  bool isMaxLevel() const;
  bool isMaxStar();
  bool isMaxLoyal() const;

  /// A marker of the client's own (the army picker marks its copies), which records never touch.
  HeroState StatusType() const { return statusType_; }
  void SetStatusType(HeroState state) { statusType_ = state; }

  /// Rounded down; 0 for a key the record lacks.
  int GetCurrAttrVal(propKey type) const;
  int GetBaseAttrVal(propKey type) const;
  const OrderedMap<propKey, float>& CurrAttrProps() const { return currAttrProps_; }
  const OrderedMap<propKey, float>& BaseAttrProps() const { return baseAttrProps_; }

  float HeroUpLevelExp(int level);
  float ToTargetLevelNeedExp(int currlevel, int target, float currExp);
  int HeroUpLevelToLevel(int currlevel, float currExp, float addExp);
  int HeroUpLevelToTargetLevelNeedItemNum(int currlevel, int target, float currExp, float oneItemExp);

  /// Rebuilds the skill slots from the star rows and returns them.
  const List<Skill>& GetPassivitySkills();
  const List<Skill>& Skills() const { return skillList_; }

  // Growth checks, computed anew at each call.
  bool CanStar();
  bool CanExpUp();
  /// Body positions 1 to 6 that could take equipment now.
  List<int> CanDress();
  bool CanFumo();
  bool CanStrenthUp();
  bool CanGem();
  bool IsRansom() const;
  /// The hero's red dot.
  bool IsNew();
  /// 0 not in a regular army, 1 in one that is at home, 2 in one that is out on the map.
  int IsInWar();

  /// Seconds since 1970 at the last record.
  double LastRefreshTime = 0;

 private:
  HeroState statusType_{};
  Ptr<HeroInfoOne> dynamicData_;
  Maybe<const HeroDefine> staticData_;
  bool lookedUp_ = false;
  bool baseParsed_ = false;
  OrderedMap<propKey, float> baseAttrProps_;
  OrderedMap<propKey, float> currAttrProps_;
  List<Skill> skillList_;
};

}  // namespace game
