#pragma once

#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

struct WorshipRankData;

/// The arena: its requests, every panel the server sends handed on to whoever listens, whether the arena window comes
/// back after the next battle, and the worship of the top players.
class PvpManager : public BaseManager {
 public:
  /// Raised for every arena panel that arrives, asked for or pushed, before the request that awaits it resumes.
  Event<const Ptr<SC_OpenPvpPanel>&> OnPanel;
  /// An accepted attack: reopen the arena window on coming back from its battle.
  bool shouldOpen = false;
  /// The last worship panel; successful worships edit it in place.
  Ptr<SC_GetMobaiPanel> mobaiData;
  /// The top player chosen for worship.
  Ptr<WorshipRankData> rankData;

  // Each gives the reply, or none when none came.
  Task<Ptr<SC_OpenPvpPanel>> GetPvpPanel();
  Task<Ptr<SC_SetDefArmy>> SetDefArmy(Ptr<ArmyInfoOne> armyInfo);
  /// Whether the server accepted the attack; its battle follows.
  Task<bool> PvpStart(Ptr<ArmyInfoOne> armyInfo, int32_t rank, int64_t id);
  Task<Ptr<SC_ResetPvpTime>> ResetTime();
  Task<Ptr<SC_buyPvpNum>> BuyNum();
  Task<Ptr<SC_PvpFightLog>> GetRecord();

  /// Opens the arena window on the panel, hiding the window below or over it.
  void OpenArenaWindow(const Ptr<SC_OpenPvpPanel>& panel, bool hideTop);
  /// Back from a battle: reopens the arena window with a fresh panel after an accepted attack, then waits a frame.
  Task<> OnSceneIn(bool clearOpenState);

  // Worship.
  Task<> OpenMoBaiWindow();
  Task<> Send_GetMoBaiData();
  /// Remembers the chosen top player and opens the mail panel of the open worship window.
  void OpenMoBaiMail(Ptr<WorshipRankData> data);
  Task<> Send_MoBai(std::string title, std::string content);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnPanelChange(const Ptr<SC_OpenPvpPanel>& panel);
};

}  // namespace game
