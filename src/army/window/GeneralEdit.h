#pragma once

#include "city/troops/window/SoldierCountListItem.h"
#include "common/Prelude.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class InputField;
class LayoutGroup;
class Text;
}  // namespace engine

namespace tables {
struct SoldierDefine;
}  // namespace tables

namespace game {

class ArmyFormation;
class Hero;
class RenderTextureTool;

/// A row of the unit editor: one kind of idle soldier, and how many of them the hero takes once it is chosen.
class DrillGroundSoldierListItem : public SoldierCountListItem {
  REFLECTED;

  Ref<Text> _troops;
  /// Shown while the row is chosen: the count controls.
  Ref<Node> _onSelected;
  Ref<Node> _notSelected;
  /// The chosen count, typed.
  Ref<InputField> _input;
  /// The trait tags: each a label (child 0) and an icon (child 1), shown for the soldier's traits in order.
  List<Ref<Node>> SoldierTypes;
  bool selected = false;

  void Init(const std::any& entry) override;
  void AddListeners() override;
  void RemoveListeners() override;
  void FoldItem(bool isFold);
  void RefreshItem();
  void RefreshCountShow() override;
  void OnClick_SelectItem();
  /// A whole number, empty reading 0; above what the row may give, the input shows that most and it is taken.
  void OnInputChanged(const std::string& text);

 private:
  /// Shows the soldier's trait tags from the tip that lists each trait's label and icon; a list that cannot be read
  /// is logged and leaves the row without tags.
  void ShowTags(const tables::SoldierDefine& soldier);
};

/// Chooses the soldiers of one hero's group: the kind, by soldier type tabs, and the count, up to what the hero leads.
class GeneralEdit : public WindowBase {
  REFLECTED;

  Ref<ListView> _soldierList;
  /// The hero's grades with the five soldier kinds.
  Ref<Text> _dao, _qiang, _gong, _qibing, _qixie;
  /// The troop line: the chosen count out of what the hero leads.
  Ref<Text> _troop;
  Ref<Text> _info;
  /// The type tabs, named by their soldier type: "1", "2", and so on.
  Ref<Node> _tab;
  Ref<Image> heroTypeIcon;
  Ref<Text> heroDistanceTypeText;
  /// The hero's figure, on a stage of its own.
  Ref<RenderTextureTool> _renderTextureTool;
  /// Laid out again one frame after the window shows, once its rows are filled.
  Ref<LayoutGroup> layout;
  Ptr<Hero> hero;
  Ptr<ArmyFormation> army;

  void Init(Ptr<Hero> data, Ptr<ArmyFormation> team);
  /// The soldier type tab (1 to 5) that the editor opens on for a kind of soldier in the pool; 1 for none.
  static int TypeInPool(int soldierId);
  /// An edit is under way on that team.
  bool IsEditing(const ArmyFormation& team) const;
  /// The server's record is about to replace the team under edit: the group takes its soldiers back from the pool.
  void PauseEdit();
  /// The team now holds the server's record: the edit starts again from the hero's group there, as a tap on its card
  /// starts it; a hero the server's team no longer holds has nothing to edit, and the editor closes.
  void GoOnFromTheTeam();
  /// After a PauseEdit, the edit goes on as it stood over the pool as it now is: the rows show what the pool offers,
  /// and the kind and count chosen stay.
  void ReadThePool();
  void RefreshSoldierCount(int count);
  /// The hero under edit changed in the roster (a level, the troop he leads): his line, his count and his rows follow.
  void OnHeroChange(Ptr<Hero> changed);
  /// The hero row's figure, with its voice and without shadow; not waited for.
  void SetHeroModel();
  void SetTab(int index);
  void OnClick_TabSwitch(int type);
  void RefreshSoldierWindow(int type);
  void TeamEdit(Hero& data);
  void OnClick_Save();
  void OnClick_Close();
  void Close();

 protected:
  void OnAwake() override;
  void OnDestroy() override;
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> EnableLayoutNextFrame();

  /// Whether the edit still waits for a save or a cancel.
  bool editing_ = false;
  Ref<Node> stage_;
};

}  // namespace game
