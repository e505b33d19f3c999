#pragma once

#include <array>
#include <map>
#include <vector>

#include "common/Prelude.h"
#include "engine/tasks/Task.h"
#include "worldmap/menu/WorldMapMenu.h"

namespace proto {
enum class GotoType : int32_t;
struct SC_PushArmyOne;
}  // namespace proto

namespace game {

/// The 33 things a lord can do from the map menu, by number, and the button list of every menu, built from the menu
/// tables once for the run. Tile operations act on the selected tile, march operations on the march tapped.
class WorldMapMenuOperation : public Object {
 public:
  static constexpr int kOperationCount = 33;
  using Handler = void (WorldMapMenuOperation::*)();

  static WorldMapMenuOperation& Instance();
  static void Reset();

  std::array<Handler, kOperationCount> dicOperation{};
  std::map<int32_t, std::vector<WorldMapMenuUI::MenuData>> dicMenu;

  /// The buttons of a menu key; none when the menu table has no such row.
  static const std::vector<WorldMapMenuUI::MenuData>* GetMenuOperationById(int key);

  /// The army picker, then the chosen army marches to the selected tile for `gotoType`.
  void GotoTarget(GotoType gotoType);
  /// Sends an army of the picker's `team` to the selected tile; with the tile gone, a tip and nothing sent.
  void MarchToSelection(int team, GotoType gotoType);
  /// True, with its tip, when the selected target is under protection.
  Task<bool> EnemyShieldCheck();
  /// False, with the unlock's condition, when the selected city may not be attacked yet.
  Task<bool> AtkCityUnlockCheck();
  Task<bool> EnterRelicCheck();
  /// Under the own protection the player confirms first; otherwise `action` runs at once.
  Task<> SelfShieldCheck(Action action);
  Task<> NpcEvent();

  void OnClick_Removal();
  void OnClick_Scout();
  void OnClick_Expedition();
  void OnClick_Check();
  void OnClick_Recall();
  void OnClick_CheckInfo();
  void OnClick_MassArmy();
  void OnClick_ArmySpeedUp();
  void OnClick_ArmyRecall();
  void OnClick_GoToAllies();
  void OnClick_EscortRob();
  void OnClick_EscortInfo();
  void OnClick_NpcEvent();
  void OnClick_EnterMyCity();
  void OnClick_OpenCityInfo();
  void OnClick_GotoDefend();
  void OnClick_Contend();
  void OnClick_GangEscortRob();
  void OnClick_Gather();
  void OnClick_OpenBlackMarket();
  void OnClick_GangEscortInfo();
  void OnClick_GangCastleInfo();
  void OnClick_GangBossAttack();
  void OnClick_EnterRelic();
  void OnClick_DefenceGangCastle();
  void OnClick_RelicInfo();
  void OnClick_ChangeSkin();
  void OnClick_Signature();
  void OnClick_AtkPlayer();
  void OnClick_OpenDeployment();
  void OnClick_Tactics();
  void OnClick_CountyDeployment();
  void OnClick_EnterCounty();

 private:
  void InitOperation();
  void InitMenu();
  Task<> Scout();
  Task<> MassArmy();
  Task<> AtkPlayer();
  Task<> GangCastleInfo();
  Task<> EnterRelic();
  Task<> DefenceGangCastle();
  Task<> OpenDeployment();
  void AttackSelection();
  void ScoutSelection();
  void RallySelection();
  void BossSelection();
  /// The march tapped, as it was when its menu opened.
  Ptr<SC_PushArmyOne> TappedMarch() const;
  void AskRecall(Ptr<SC_PushArmyOne> march);
  void RobMarch(Ptr<SC_PushArmyOne> march, bool guildCart);
};

}  // namespace game
