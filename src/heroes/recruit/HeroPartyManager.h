#pragma once

#include <map>

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace game {

/// Hears a party model's changes.
class PartyListener {
 public:
  virtual ~PartyListener() = default;
  virtual void OnSelectChanged() = 0;
  virtual void OnOneHeroDataChanged(int heroID) = 0;
  virtual void OnAllDataChanged() = 0;
};

/// One hero's time at the party, as last received.
class HeroPartyData {
 public:
  /// When `lastTime` came, in seconds since 1970-01-01 UTC.
  double NearlyUpdataTime = 0;
  int HeroID = 0;
  int lastTime = 0;

  float GetTimeCountDown() const;
};

/// A client-side model of the hero party: the selected hero, favour by hero and the heroes that may come. The party
/// window keeps its own copy of the server's party and does not use it; nothing here speaks to the server.
class HeroPartyManager {
 public:
  List<PartyListener*> Listeners;
  std::map<int, int> heroFeelDic;
  std::map<int, Ptr<HeroPartyData>> heropartyDataDic;

  int SelectedHeroConfigId() const { return _selectedHeroConfigId; }
  /// Tells every listener, even when the id stays the same.
  void SetSelectedHeroConfigId(int heroId);
  /// The heroes of types 1 to 3, by id; made at the first read.
  const std::map<int, Maybe<const HeroDefine>>& HeroConfigDic();

  Maybe<const HeroDefine> GetSelectedHero();
  int GetHeroFeel(int heroId) const;
  void ChangeHeroFeel(int heroID, int feel);
  Ptr<HeroPartyData> GetHeroPartyData(int heroID) const;
  void CallListenersSelect();
  void CallListenersOneHeroData(int heroID);
  void CallListenersAllHeroData();
  /// Only tells that a full favour takes no more; it sends nothing.
  Task<> GiveItemToHero(int heroId, int ItemId);
  Task<> InviteHero(int heroID);
  Task<> RecruitHero(int heroID);
  void OnMessageGet();

 private:
  int _selectedHeroConfigId = -1;
  std::optional<std::map<int, Maybe<const HeroDefine>>> _heroConfigDic;
};

}  // namespace game
