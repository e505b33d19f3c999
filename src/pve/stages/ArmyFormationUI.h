#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "config/records/ArmyStruct.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class Font;
class Image;
class Text;
}  // namespace engine

namespace game {

template <class T>
class GoPool;
class ArmyFormationUI;

/// A group's place on a board: the top-left cell of the 2 × 2 block it stands on.
struct FormationCell {
  int row = 0, column = 0;
  /// Column × 1000 + row; none for a code whose block would leave the 10 × 6 board.
  static std::optional<FormationCell> FromPos(int32_t pos);
};

/// One hero group on a board: face, grade frame, kind, the first letter of the name, soldier type and number, and a
/// blue back on the player's board or a red one on the enemy's.
class ArmyFormationUIOneHero : public Component {
  REFLECTED;

 public:
  Ref<engine::Image> HeroIcon, HeroIconBg, SoldierType;
  /// One image per hero kind, indexed by the hero's `Kind`.
  List<Ref<engine::Image>> HeroType;
  Ref<engine::Text> HeroShortName, soldierNum;
  Ref<Node> backGroundImageBlue, backGroundImageRed;

  void Show(Ptr<GroupInfo> group, Ref<ArmyFormationUI> ui, const ArmyHeroStruct* heroStruct);
  void OnClicked();

  const Ptr<GroupInfo>& Group() const { return _gropInfo; }

 private:
  Ref<ArmyFormationUI> _ui;
  Ptr<GroupInfo> _gropInfo;
  std::optional<ArmyHeroStruct> _armyHeroStruct;
};

/// A 10 × 6 board of cells with a marker per hero group. Facing right, row 0 is at the top and column 0 at the left
/// mark; facing left the board is turned by half a turn. The marks bound it and share its cells' parent.
class ArmyFormationUI : public Component {
  REFLECTED;

 public:
  static constexpr int kRows = 10, kColumns = 6;

  Ref<engine::Image> cellBGMod;
  Ref<ArmyFormationUIOneHero> HeroMod;
  Ref<engine::Image> BgImg;
  bool IsEnemy = false;
  bool IsFaceToRight = true;
  bool DebugPos = false;
  bool Test = false;
  Ref<Node> LeftMark, RightMark, TopMark, BottomMark;

  ArmyFormationUI();
  ~ArmyFormationUI() override;

  /// Draws the army's groups; group i of `army` is hero i of `armyStruct` when one is given.
  void Show(Ptr<ArmyInfoOne> army, Maybe<const ArmyStruct> armyStruct);
  void Init();
  void ForEachCell(const std::function<void(int row, int column)>& action);
  /// The height between the top and bottom marks, which ten rows fill.
  float GetWidth() const;
  static Ref<engine::Font> GetFont();

  /// The centre of a cell, in the space of the board's marks.
  Vec2 CellCenter(int row, int column) const;
  Ref<engine::Image> Cell(int row, int column) const;
  /// The markers in use, in the order of the groups they show.
  const List<Ref<ArmyFormationUIOneHero>>& Markers() const { return _shown; }

 protected:
  void OnFirstFrame() override;

 private:
  std::unique_ptr<GoPool<engine::Image>> _cellPool;
  std::unique_ptr<GoPool<ArmyFormationUIOneHero>> _heroPool;
  List<List<Ref<engine::Image>>> _cells;
  List<Ref<ArmyFormationUIOneHero>> _shown, _made;
  bool _inited = false;
};

}  // namespace game
