#pragma once

#include <set>

#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

class Hero;

/// The player's heroes, as the server pushes them, always in roster order. A hero is updated in place and never
/// dropped, so its object outlives every change of the list.
class HeroTrainManager : public BaseManager {
 public:
  HeroTrainManager();

  /// After a single-hero push, with the hero that changed or came.
  Event<Ptr<Hero>> oneHeroEvent;
  List<Ptr<Hero>> heroList;

  // Pushes.
  void SC_HeroesInfo_Listen(const Ptr<SC_HerosInfo>& data);
  void SC_HeroInfoOne_Listen(const Ptr<SC_HeroInfoOne>& data);

  /// None for a hero the player does not own.
  Ptr<Hero> GetHeroById(int heroId) const;
  /// Grade, then combat power, highest first; then the lower id.
  void SortHeroList();

  /// Whether the hero may be trained, and whether it may change equipment.
  bool CanHeroGrow(Hero& hero) const;
  bool CanEquipGrow(Hero& hero) const;
  bool CanDress(Hero& hero) const;
  bool IsNewInHero() const;
  bool HasHeroCanStar() const;
  bool HasHeroCanDress() const;
  std::set<int> GetAllNewHero() const;

  /// From the row alone, for a hero the player need not own.
  int GetBaseAttrVal(const HeroDefine& hero, propKey type) const;
  OrderedMap<propKey, float> GetAllAttrVal(const HeroDefine& heroDef, const Ptr<Hero>& hero) const;
  /// The server's power for an owned hero, else the row's attributes weighted by their combat ratios.
  int GetFight(const HeroDefine& heroDef, const Ptr<Hero>& hero) const;

  // The pop-up after a level-up: arm it with the id and the level before the request, then call
  // TryShowHeroLvAttriPanale once the reply came.
  int startLvupHeroId() const { return startLvupHeroId_; }
  void SetStartLvupHeroId(int heroId);
  int startLvupHeroLv = 0;
  Ptr<HeroInfoOne> startLvupHeroData;
  void TryShowHeroLvAttriPanale(int heroId);
  static float GetPropOfHero(const HeroInfoOne& hifo, int propKey);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  int startLvupHeroId_ = -1;
};

}  // namespace game
