#pragma once

#include <map>
#include <optional>

#include "army/DrillGroundManager.h"
#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Camera;
class Canvas;
class Graphic;
class Image;
class Scene;
class Text;
}  // namespace engine

namespace game {

class SliderPro;

class ArmyFormation;
class CharacterContainer;
class FormationDisplay;
class UIClickToScene;
class DrillGroundWindow;
class Hero;

/// The parameters of one use of the drill ground screen.
struct DrillGroundData {
  int showArmyId = 0;
  std::string title;
  std::string confirmName;
  bool autoClose = false;
  bool autoSave = false;
  bool mirrorData = false;
  bool checkArmy = false;
  bool checkIdle = false;
  TeamType teamType = TeamType::None;
  Ptr<ArmyFormation> team;
  Callback<void(Ptr<ArmyFormation>)> confirm;
  Callback<void(Ptr<ArmyFormation>)> cancel;
  Action openEdit;
};

/// A drag source: a hero row, which drags a copy of itself, or a unit card on the grid, which moves its group.
class DragImage : public Component, public DragHandler {
  REFLECTED;

  bool IsDragSelf = false;
  /// The position code of the card's group.
  int Index = 0;
  Ref<ListView> mListView;
  Ref<Node> _dragLayer;
  Ref<Node> _selectEffectObj;
  /// What a hero row's drag carries: its portrait; the row itself when none is set.
  Ref<Node> dragPicture;
  Ref<Node> dragedObj;
  /// A drag on a row whose first move was upwards or downwards scrolls the list and carries no hero.
  bool scrollsList = false;

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  /// Where a screen point falls in the rectangle's plane, in the world of the interface; false when the plane is
  /// seen edge-on.
  static bool ScreenPointToWorldPoint(const Ref<Node>& rect, Vec2 targetPosition, Vec3& worldPosition);

 private:
  void SetBlocksPointer(const Ref<Node>& target, bool blocks);
};

/// A cell of the formation grid, or a unit card standing on one; a drop here places or moves a group.
class DropImage : public Component, public DropHandler, public HoverHandler {
  REFLECTED;

  /// The cell's position code, row × 1000 + column.
  int Index = 0;
  Ptr<Hero> curHero;

  void OnDrop(PointerEvent& event) override;
  void OnPointerEnter(PointerEvent& event) override;
  /// The block that a hero let go of at this screen point takes: the one whose middle is nearest.
  int NearestBlock(Vec2 screenPoint) const;
};

/// A hero row of the drill ground's list.
class DrillGroundListItem : public BaseListViewItem {
  REFLECTED;

  Ref<Text> _status;
  Ref<Text> _name;
  Ref<Image> _icon;
  Ref<Image> _statusBg;
  /// The frame of the hero's grade around the head.
  Ref<Image> heroIconBg;
  Ref<Image> heroTypeIcon;
  Ref<Text> heroDistanceTypeText;
  Ref<SliderPro> loyalSlider;
  Ref<Text> loyalValue;
  /// Shown on the rows of the edited army's heroes.
  Ref<Node> _edit;
  Ptr<Hero> hero;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void Init(const Ptr<Hero>& data);
  void SetShowStatus(HeroState state);
  void OnClick_Edit();
};

/// A group on the formation grid: its hero's figure with a few of its soldiers, standing on the drill ground's
/// yard under the card, and an info panel over the figure.
class DrillGroundGeneralItem : public Component {
  REFLECTED;

  Ref<DragImage> _dragImage;
  Ref<DropImage> _dropImage;
  /// 0 the hero's name, 1 the level, 2 the soldier count.
  List<Ref<Text>> _generalInfo;
  /// The figures' root; it leaves the card for the panel's yard, where the yard's camera sees it.
  Ref<Node> _model;
  Ref<CharacterContainer> _leader;
  List<Ref<CharacterContainer>> _soldiers;
  /// Where the info panel goes when set; else it stays on the card.
  Ref<Node> _infoLayer;
  Ref<Node> _info;
  /// The yard's camera; none while the yard is not loaded, and then the figures stay hidden.
  Ref<Camera> imageCam;
  /// The point of the figure over which the info panel belongs.
  Ref<Node> showPoint;
  Ptr<Hero> heroData;
  /// The screen's aspect over 16 : 9.
  float screenScale = 1;

  void Init(const Ptr<Hero>& data);
  void SetHeroModel(std::string modelName);
  void SetSoldier(int soldierId, int count);
  void ResetInfoPosition();
  /// A tap opens the unit editor.
  void OnClick_Edit();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnLateUpdate() override;
  /// Stands the figures on the yard under the card's middle; false while there is no yard to stand on.
  bool PlaceModel();
};

/// The toggles of other lords' armies in the aid view, one per army, named after its lord.
class AidFormation : public Component {
  REFLECTED;

 public:
  /// The panel that draws the chosen army.
  Ref<FormationDisplay> _formation;
  /// Where the toggles go.
  Ref<Node> _target;
  /// The toggle template: a button with the owner's avatar ("Icon"), name ("Name") and army ("ArmyName"), and a
  /// "mark" shown on the chosen one.
  Ref<Node> _toggle;
  List<Ref<Node>> listObj;

  /// One toggle per army; the first is chosen.
  void InitTeam(const List<Ptr<ArmyFormation>>& teams);
  void Select(int index);
};

/// The drill ground screen: arranges a team of hero-led groups on the 6 × 10 grid and confirms it.
class DrillGroundWindow : public WindowBase {
  REFLECTED;

  Ref<Node> selfWindow;
  /// The one-key buttons; their parent is the one-key bar.
  Ref<Node> _onekeyOperation;
  Ref<Text> _title;
  Ref<Text> _confirmName;
  Ref<ListView> _genList;
  /// The 60 cells, each with a `DropImage` whose index is its position code.
  Ref<Node> _grid;
  /// The formation panel: cards, power, load, army toggles and bonuses.
  Ref<FormationDisplay> _formation;
  /// The allies' toggles of the aid view.
  Ref<AidFormation> aidWindow;
  List<Ptr<Hero>> heroes;
  /// Of the current use; none in the aid view.
  std::optional<DrillGroundData> calldata;
  Ptr<Hero> curEditHero;
  /// Forwards taps on the screen to the yard; it is the yard camera's, so none while the yard is not loaded.
  Ref<UIClickToScene> armyRayCaster;
  bool sceneLoaded = false;

  // Entry points.
  Task<> InitDefaultIdle();
  // Opened by its name (a link, the way on after a defeat), it sets itself up as the city's army button does.
  void DynamicCall(const List<std::string>& param) override;
  void InitDefaultFight(Callback<void(int)> callback, std::string btnName, bool checkIdle, bool checkLoyalty);
  Task<> Init(DrillGroundData data, TeamMode mode);
  /// Other lords' armies, read-only.
  void InitDefaultAid(List<Ptr<ArmyFormation>> teams);
  /// Opens the screen as the army picker: `callback` gets the chosen regular army's id (1 to 5) once the player
  /// confirms it, and nothing when the player closes the screen.
  static Ref<DrillGroundWindow> OpenPicker(Callback<void(int)> callback, std::string btnName, bool checkIdle,
                                           bool checkLoyalty);
  /// Opens the screen over the top bar as the picker of an army for one fight, which is kept nowhere: the player's
  /// soldiers mirrored, busy heroes refused, closed on confirm. `data` gives the title, the buttons, whether the army
  /// is checked, the callbacks and the army to start from (an empty one when none).
  static Ref<DrillGroundWindow> OpenForOneFight(DrillGroundData data);

  void SelectTeam(int teamId, Action callback, bool isCheck);
  void RefreshTeam();
  void RefreshTeam(int teamId);
  Ptr<Hero> GetHeroById(int id) const;
  /// Gives the hero's soldiers back to the pool and opens the unit editor on the type of soldier it leads.
  void OnClick_OpenUnitEdit(Ptr<Hero> data);
  void Close();
  /// Closed by any means but a confirm, covered or shown, it throws away what was not confirmed.
  void FinishWindow() override;
  /// Whether the field takes taps and drags.
  void SetFieldInput(bool on);
  void InitHeros();
  /// A hero of the roster changed (a level from a battle, his power, his state): the list, the cards and the army's
  /// power are read again as a fresh opening reads them.
  void OnHeroChange(Ptr<Hero> hero);
  void InitGenList();
  void GeneralListSort(bool useState);
  bool CheckIsNotNull() const;
  bool CheckIsReady() const;
  bool CheckIsIdle() const;

  // Actions.
  void OnClick_SaveFormationConfig();
  void OnClick_CloseWindow();
  /// 1 dissolves the army, 2 deploys it by class, 3 fills its groups with soldiers; other ids do nothing.
  void OnClick_OneKeyOperation(int id);
  void OneKeyDissolve();
  void OneKeyDeploy();
  Task<> OneKeySupply();
  /// The first idle hero copy of that class that `heroes` lacks; none when there is none.
  Ptr<Hero> ReturnHero(const List<Ptr<Hero>>& chosen, int type) const;

  /// The drill ground's yard, loaded beside the current scene once per showing.
  Task<> LoadFormationScene();
  void UnloadFormationScene();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
  void DoDisactive() override;

 private:
  /// The selected regular army is away on the map.
  bool IsAway() const;
  void GreyWhatAnAwayArmyRefuses();
  /// The picker's confirm: saves a changed army, warns about disloyal heroes, then gives the army's id.
  static Task<> HandOver(Ptr<ArmyFormation> team, Callback<void(int)> callback, bool checkLoyalty);
  /// Shows the own armies' panels, or the aid view's.
  void ShowOwnPanels(bool own);
  /// Throws away what was not confirmed: the pool gets its soldiers back.
  void UndoEdits();

  /// Loads the yard behind the waiting indicator.
  Task<> LoadBehindWaiting();
  /// Shows the forwarder's object a frame after the screen is shown.
  Task<> ShowRayCasterLater();
  /// Gives the panel and its cards the yard's camera, or takes it away.
  void BindYard(Ref<Scene> scene);

  bool confirmed_ = false;
  /// The graphics of the buttons greyed while the selected army is away.
  List<Ref<Graphic>> greyed_;
  /// The yard; one load at a time.
  Ref<Scene> scene_;
  bool loading_ = false;
  /// Whether a showing has loaded the yard once, so that showing the screen again brings it back.
  bool setUp_ = false;
  /// Hidden while it stays open (covered, or read again): shown again, it reads the heroes that changed meanwhile.
  bool covered_ = false;
  /// The mask's own opacity, for when the yard goes.
  float maskAlpha_ = 1;
};

}  // namespace game
