#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Text;
}  // namespace engine

namespace game {

class ArmyFormation;
class DrillGroundGeneralItem;
class DrillGroundWindow;
class EffectChangeAnimation;
class FormationBuffList;
class Hero;

/// The formation panel of the drill ground: the selected army's cards on the grid, its power and load, the army
/// toggles with their locks, its bonuses, and the lines that fly up when an edit changes the formation bonus.
class FormationDisplay : public Component {
  REFLECTED;

 public:
  /// The card template.
  Ref<DrillGroundGeneralItem> _generalObj;
  /// Holds a card while it is dragged; may be empty.
  Ref<Node> _dragLayer;
  /// The grid's cells, ten a row: the cell of position row × 1000 + column is entry row × 10 + column.
  List<Ref<Node>> _formationPos;
  /// The cards stand here, each over the 2 × 2 block that starts at its group's cell.
  Ref<Node> _cards;
  /// One lock mark per army toggle, in toggle order.
  List<Ref<Node>> _locks;
  /// The screen that owns the panel; without it the cards do not react to taps.
  Ref<DrillGroundWindow> _window;
  Ref<Text> _power;
  Ref<Text> _weight;
  /// Shown while a queue holds the army (it is away); may be empty.
  Ref<Node> _armyStateHint;
  /// How to edit the army; the away notice takes its line while the army is away. May be empty.
  Ref<Node> _editHint;
  /// The army toggles, one a team slot.
  Ref<Node> _toggleGroup;
  Ref<EffectChangeAnimation> _effectAnimation;
  Ref<FormationBuffList> _formationBuffs;
  /// Whether a switch asks about unsaved edits and a changed bonus is animated.
  bool isCheck = true;
  /// Own armies show the power they would have now, other lords' the power their server gave.
  bool isActualPower = true;
  /// Cards kept for reuse between layouts.
  List<Ref<DrillGroundGeneralItem>> items;
  Callback<void(int)> toggleCallback;
  int curSelectToggle = -1;
  /// The formation bonus shown last; −1 for none.
  int effectId = -1;
  /// The camera of the drill ground's yard, which sees the cards' figures; none while the yard is not loaded.
  Ref<Camera> imageCam;

  /// Where the yard lies in the world; the figures stand under it, at the world's own scale.
  static constexpr Vec3 kYardOrigin{0, -5, -130};
  static constexpr std::string_view kFigureRootName = "RederTexture";
  /// The parent of the cards' figures.
  Ref<Node> FigureRoot() const;
  /// Hands the yard's camera to the panel and every card.
  void SetYardCamera(Ref<Camera> camera);

  void RefreshLockState(int unlockNum);
  Task<> InitFormation(Ptr<ArmyFormation> team);
  Ref<DrillGroundGeneralItem> CreateGeneralItem(const Ptr<Hero>& data);
  void RefreshGeneralItem(const Ref<DrillGroundGeneralItem>& item, const Ptr<Hero>& data);
  void RefreshFormation();
  void InitToggleCallback(Callback<void(int)> callback) { toggleCallback = std::move(callback); }
  void HideToggle();
  void ShowToggle();
  void SetFormationTag(int index);
  void InitEffect();
  void ShowBuffs();
  void CheckEffectChange();
  void ShowEffectChange();
  void OnClick_SelectFormation(int index);
  void OnClick_HintMsg();
  void OnClick_OpenTeamBuff();

  /// The cell of a position code; none outside the grid.
  Ref<Node> Slot(int pos) const;
  /// The card of a hero on the grid; none when the hero leads no group there.
  Ref<DrillGroundGeneralItem> CardOf(int heroId) const;

 protected:
  void OnEnable() override;
  void OnLateUpdate() override;

 private:
  Task<> AfterEnable();
  /// While a change flies up, its lines step past the cards' plates and the panel's other rows.
  void KeepEffectsClear();
  /// The player's own hero of that id, else a model of another lord's hero at that level.
  Ptr<Hero> HeroOf(int heroId, int level) const;
  void Place(const Ref<DrillGroundGeneralItem>& card, int pos) const;
};

/// Marks, in the templates, the panel of the player's own armies.
class SelfFormation : public Component {
  REFLECTED;
};

}  // namespace game
