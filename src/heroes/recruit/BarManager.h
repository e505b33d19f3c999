#pragma once

#include "common/Prelude.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// The visit side of the tavern. It holds nothing: it is there so that the tavern has one owner for it.
class HeroVisitManager {
 public:
  HeroVisitManager() { Init(); }
  void Init() {}
  void Reset() { Init(); }
};

/// The tavern keeps its draw state in its windows; the manager only passes the hero party's pushes on to whoever
/// listens (nothing is kept for a window that opens later) and offers the two bare draw requests.
class BarManager : public BaseManager {
 public:
  BarManager();

  HeroVisitManager& GetHeroVisitManager() { return *heroVisitManager_; }

  Event<Ptr<SC_PartyInfo>> PartyInfo;
  Event<Ptr<SC_PartyHeroInfo>> PartyHeroInfo;

  void OnPartyInfo(const Ptr<SC_PartyInfo>& partyInfo);
  void OnPartyHeroInfo(const Ptr<SC_PartyHeroInfo>& heroInfo);

  /// Asks for the card pools' state and only logs the answer.
  void RequestRoleCardInfo();
  /// Draws with an empty request and drops the answer.
  void RequestRoleCard();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  std::unique_ptr<HeroVisitManager> heroVisitManager_;
};

}  // namespace game
