#pragma once

#include <utility>

#include "config/Fwd.h"
#include "engine/tasks/Task.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct EscortReward;
struct SC_YiJiInfo;
struct YiJiTargetInfo;
}  // namespace proto

namespace game {

class ArmyFormation;
class DrillGroundManager;
class EasyGrid;
class MapItemData;
class RelicManager;

/// A ruins site: the page of its targets, where a target is chosen and the grades re-rolled, and the page of the
/// army that explores, with the finds of the grade, the start and, while it explores, the time left and the recall.
class RelicWindow : public WindowBase {
  REFLECTED;

 public:
  enum class UIType { TargetUI = 1, TeamUI = 2 };
  enum class TeamState { Idle = 1, Start = 2 };

  struct SelectTargetUI {
    REFLECTED;
    Ref<Node> ui;
    /// One a target, in the targets' order: entry i belongs to target i + 1.
    List<Ref<Text>> names;
    Ref<Image> btnIcon1, btnIcon2;
    Ref<Text> btnNum1, btnNum2;
    List<Ref<Node>> starList;
    Ref<Text> desContent;
    List<Ref<Image>> itemIcon;
    List<Ref<Image>> btnEffects;
    Ref<Node> showWindow;
    List<Ref<Node>> showPos;
  };

  struct SelectTeamUI {
    REFLECTED;
    Ref<Node> ui;
    Ref<Text> name;
    Ref<Image> image;
    List<Ref<Node>> starList;
    Ref<Text> desContent;
    Ref<EasyGrid> rewardList, generalList;
    Ref<Text> fightPower;
    Ref<Node> startBtnObj, selectBtnObj, stopBtnObj;
    Ref<Text> exploreCountdown;
  };

  SelectTargetUI targetUI;
  SelectTeamUI teamUI;
  /// The manager's own record, not a copy.
  Ptr<SC_YiJiInfo> data;
  Ptr<MapItemData> mapItemData;
  Maybe<const WorldYiJiTargetDefine> define;
  Maybe<const ItemDefine> refreshDefine;
  /// The chosen target, from 1; 0 in a new window.
  int selectId = 0;
  /// The exploring regular team, 1 to 5; 0 for none.
  int armyId = 0;

  /// Shows the record; the site is the one selected on the map now.
  void Init(const Ptr<SC_YiJiInfo>& record);

  // ---- Actions.
  void OnClick_Close();
  void OnClick_SelectTarget(int targetId);
  void OnClick_RefreshRelic(int type);
  void OnClick_EnterTeamUI();
  void OnClick_BackSelectUI();
  void OnClick_OpenSelectFormation();
  Task<> OnClick_StartExplore();
  Task<> OnClick_StopExplore();
  void OnClick_BuyResItem(int itemId);

  /// The finds of a drop group as the army page lists them: each fixed item, then each random item not yet listed.
  static List<Ptr<EscortReward>> PreviewOf(int dropGroup);

 private:
  void InitTargetUI();
  void UpdateTargetUI();
  void HighLightTartget(int curId);
  void UpdateTeamUI();
  void RefreshGen(const Ptr<ArmyFormation>& team);
  void SwitchUI(UIType type);
  void SwitchTeamUIState(TeamState state);
  Task<> RefreshRelic(int type, int targetId);
  /// The chosen target's entry of the record; none when the record has no such entry.
  Ptr<YiJiTargetInfo> SelectedEntry() const;
  Ptr<ArmyFormation> RegularTeam(int teamId) const;

  static Ref<RelicManager> Manager();
  static Ref<game::DrillGroundManager> DrillGroundManager();

  /// The site the window was opened for, taken when it opened: a cached window never starts another site's
  /// exploration.
  int64_t siteId_ = 0;
  std::pair<int, int> sitePos_{};
};

}  // namespace game
