#pragma once

#include "campaign/map/WarMapData.h"
#include "common/Prelude.h"
#include "protocol/Fwd.h"

namespace game {

class WarTerrainItem;

enum class WarAttackType : int32_t { None = 0, Move = 1, Attack = 2 };

/// Turns taps on cells and presses of the operation buttons into orders: it keeps the selected unit, its chosen
/// destination and target, shows the ranges and the path, and tells the buttons what to offer.
class WarSelectManager : public Object {
 public:
  enum class State : int32_t { None = 0, MoveSelect = 1, AttackSelect = 2 };

  Ref<WarTerrainItem> currentItem, moveItem, attackItem;
  State selectState = State::None;
  List<Ptr<WarTerrain>> rangeAttack, rangeAttackIcon, rangeMove;

  void Select(Ref<WarTerrainItem> item);
  void AttackClick(bool night);
  void RestClick(bool night);
  void NextClick();
  void CancleClick();
  void CancleAll();
  /// The cells from the selected unit to `dest` along its move search, or along its attack search.
  List<Ptr<WarTerrain>> GetPathListMove(const WarTerrain& dest) const;
  List<Ptr<WarTerrain>> GetPathListAttack(const WarTerrain& dest) const;
  void UnSelect(Ref<WarTerrainItem> /*item*/) {}
  void Press(Ref<WarTerrainItem> /*item*/) {}
  void UnPress(Ref<WarTerrainItem> /*item*/) {}

 private:
  /// Whether this selection still belongs to the war view on screen, after an order's wait.
  bool StillShown() const;
  void ShowBuff(const Ref<WarTerrainItem>& item);
  void NoneStateAction(Ref<WarTerrainItem> item);
  void MoveStateAction(Ref<WarTerrainItem> item);
  void AttackStateAction(Ref<WarTerrainItem> item);
  Task<> Attack();
  Task<> SendOrder(int32_t oper, Ptr<GodsWarPoint> point);
  void CancleAttack();
  /// Tells the player that the enemy in sight on `cell` is out of the selected army's reach.
  void TellOutOfReach(const WarTerrain& cell);
  bool IsSelectItemCanAction(const WarTerrain& cell) const;
  void SetMoveRange(const WarTerrain& cell);
  void SetRangeAttack(const WarTerrain& from);
  void SetRangeAttackIcon();
  void CreateRangeMove();
  void CreateRangeAttack();
  void CreateRangeAttackIcon(bool playAnimation);
  void CreatePathLine(const Ref<WarTerrainItem>& dest);
  bool IsTerrainCanAttack(const WarTerrain& cell) const;
  bool CanTerrainMoveTo(const WarTerrain& cell) const;
  void SetBtnState(int32_t state, bool target, bool move);
  void SetCurrentItem(Ref<WarTerrainItem> item);
  void SetMoveItem(Ref<WarTerrainItem> item);
  /// Un-highlights the selected cell and forgets it, the destination and the target.
  void ReleaseAllItem();
  void SetLastUnSelected();
  void SetCurrentSelected();
  void ReleaseRangeMove();
  void ReleaseRangeAttack();
  void ReleaseRangeAttackIcon();
  void ReleasePathLine();
  void ReleaseAllRange();
  Ptr<GodsWarArea> SelectedArea() const;
};

}  // namespace game
