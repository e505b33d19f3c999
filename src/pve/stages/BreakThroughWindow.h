#pragma once

#include <memory>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/pool/MaterialPool.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/PagedListViews.h"

namespace engine {
class Text;
class Image;
class RawImage;
class ScrollRect;
}  // namespace engine

namespace game {

class ArmyFormationUI;
class ArmyStruct;
class BreakThroughWindow;
class MyCityResView;
class ItemShowView;
class RankAmyInfoItem;
class RankOverviewItem;
template <class T>
class GoPool;

/// One stage as the ladder knows it: its row, the state the client derived or the server's details, and its stars.
struct StageData {
  Maybe<const ChallengeHeroDefine> Define;
  Ptr<ChallengeBase> _baseData;
  Ptr<ChallengeLevelData> FullData;
  int32_t Star = 0;

  /// The server's details win over the derived state once they arrived.
  const Ptr<ChallengeBase>& BaseData() const;
  int32_t Id() const;
};

/// How a star box on a page stands.
enum class ChallengeBoxState { CanOpen = 0, CanNotOpen = 1, Opened = 2 };

/// One stage on a page: its number and name, a marker of its state, the selection and the stars won.
class BreakThroughPoint : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> name, nameShadow;
  Ref<engine::Text> stageNameTxt;
  /// The face of the enemy's first hero, cut by the mask's texture.
  Ref<engine::Image> HeroIcon;
  Ref<engine::RawImage> MutIconImg;
  Ref<Node> selectedObj, selectedObj2, UnSelectObj;
  Ref<Node> LockObj, passedObj, inChalengeObj;
  List<Ref<Node>> starList;

  /// -1 without a stage.
  int32_t Id() const;
  void Show(Ptr<StageData> data, Ref<BreakThroughWindow> w);
  void SetSelect(bool selected);
  void OnClicked();

 private:
  void ShowFace(bool locked);

  Ptr<StageData> _data;
  Ref<BreakThroughWindow> _w;
};

/// A star box placed along a page's star bar. Tapped, it shows what it holds, and claims it once the page has the
/// stars.
class ChallengeBoxView : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> starText;
  /// The box's three looks; one shows at a time.
  Ref<Node> CanOpen, CanNotOpen, Opened;
  ChallengeBoxState state = ChallengeBoxState::CanNotOpen;
  /// The ladder that keeps the server's box records.
  Ref<BreakThroughWindow> _win;

  void Show(Maybe<const ChallengeHeroBoxDefine> box, ChallengeBoxState boxState);
  Maybe<const ChallengeHeroBoxDefine> Box() const { return define_; }
  void OnClicked();
  Task<> AskReward(int32_t id, List<IntPair> rewardList);

 private:
  Maybe<const ChallengeHeroBoxDefine> define_;
};

/// One page of stages on the ladder's paged map: its points, the stars won on it as a bar, and its star boxes along the
/// bar. The map lays out a copy of the page template for each page in view.
class BreakThroughPage : public HListViewItem {
  REFLECTED;

 public:
  int Index = 0;
  List<Ref<BreakThroughPoint>> points;
  Ref<ChallengeBoxView> boxMod;
  Ref<BreakThroughWindow> win;
  Ref<engine::Text> StarText;
  Ref<engine::Image> sliderFill;
  Ref<Node> leftMark, righteftMark;

  BreakThroughPage();
  ~BreakThroughPage() override;

  /// Lays the page out as page `index` (zero-based) of the selected difficulty, and names it "page" + (index + 1).
  void SetData(int index) override;
  /// The boxes shown, in the order of the page's group row.
  const List<Ref<ChallengeBoxView>>& Boxes() const { return _boxes; }

  static Maybe<const ChallengeHeroGroupDefine> GetChanlengeGroupById(int id);
  /// The page's boxes in the order of its group row; none without a row.
  static List<Maybe<const ChallengeHeroBoxDefine>> GetBoxsByPageIndex(int pageIndex, int diff);
  /// Where a box needing these stars sits between the two marks of a bar reaching `max`.
  static float BoxPosition(float left, float right, int star, int max);

 private:
  /// Every row of the group table by id, read once.
  static const OrderedMap<int, Maybe<const ChallengeHeroGroupDefine>>& _challengeHeroGroupDefines();

  std::unique_ptr<GoPool<ChallengeBoxView>> _boxPool;
  List<Ref<ChallengeBoxView>> _boxes;
};

class BreackDifficultUI;

/// One difficulty on the dial.
class BreackDifficultUISelection : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> nameTxt;
  Ref<Node> selected, normal;
  Ref<BreackDifficultUI> diffUI;
  int diffId = -1;
  Color normalColor, selectedColor;

  void OnSelected();
};

/// The difficulty dial: one slot per difficulty, centred among the slots; the harder ones open with the office.
class BreackDifficultUI : public Component {
  REFLECTED;

 public:
  List<Ref<BreackDifficultUISelection>> selections;
  Ref<Node> bg;
  /// The angle at which the chosen slot comes to rest.
  float initR = 0;
  List<Color> normalColor, selectedColor;
  /// Per difficulty, the hue turn of its slot's background.
  List<float> HUEColors;
  Curve curve;
  float aniTime = 0.3f;
  bool isForget = false;
  Ref<BreakThroughWindow> _win;

  /// The angle the dial turns to for a slot at `slotAngle`, from `start` the short way round.
  static float TurnTarget(float start, float initR, float slotAngle);
  bool IsTurning() const { return _isAning; }

  int SelectedDiff() const;
  void SetSelectedDiff(int value);
  static List<int> GetDiffNums();
  static List<int> GetDiffString();
  void InitSelections();
  static bool CanDiffOpen(int diff);
  static int GetMiniOfficialLevelOpenDifficult(int diff);
  void Show(int dif);
  /// Ends a turn under way where it stands, so that the next `Show` is taken.
  void StopTurn() { _isAning = false; }

 protected:
  void OnUpdate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void StartTurn(float aim);

  bool inited = false;
  int _selectedDiff = 0;
  bool _isAning = false;
  double _startTime = 0;
  float _startVal = 0, _aimVal = 0;
  bool _shouldefresh = false;
};

/// One entry of the page selector.
class StageSelectItem : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> text;
  Ref<Node> SelectObj;
  Color NarmalC, SelectedC;
  int PageIndex = 0;
  Ref<BreakThroughWindow> Window;

  void OnClicked();
};

/// The ladder: the stages of one difficulty page by page, the difficulty dial, the page selector and arrows, and the
/// counter of the item a fight spends.
class BreakThroughWindow : public WindowBase, public IHListViewListener {
  REFLECTED;

 public:
  static constexpr int cosumId = 25;

  ~BreakThroughWindow() override;

  Ref<Node> LoadingObj, StagePage, scrollContent;
  /// The horizontally paged map, and the page template whose points give the page size.
  Ref<HListView> HlistView;
  Ref<BreakThroughPage> pageMod;
  Ref<BreackDifficultUI> difficultUI;
  Ref<MyCityResView> resView;
  Ref<Node> StageSelectCotent, LeftArrow, RightArrow;
  /// The selector's entry template: one copy per page, the highest stages first.
  Ref<StageSelectItem> StageSelectItemMod;
  Ref<engine::Text> pageLabel;
  // The stage page.
  Ref<engine::Text> indexTxt, canFightNumTxt, encourageTxt, NeedItemNum, rewardLabelTxt, myPowerText;
  Ref<engine::Image> NeedItemicon;
  // Both armies of the stage page.
  Ref<ArmyFormationUI> myArmy, enamyArmy;
  Ref<engine::Text> myFormationText, enamyFormationText, enamyPowerText;
  Ref<Node> FightBtn2, encourageBtn, keyBtnObj, keyOpenObj, keyCloseObj;
  Ref<Node> FightBtn1, AddChallengeBtn;
  Ref<engine::Image> GoldIcon;
  Ref<engine::Text> GoldTxt;
  Ref<ItemShowView> RewadMod;
  Ref<engine::ScrollRect> scrollRect;
  // Every fifth stage's champions, and the army of the one looked at.
  Ref<Node> rankRoot, noOneRank, rankArmyInfoPanel;
  Ref<RankOverviewItem> rankOverViewItemMod;
  Ref<RankAmyInfoItem> rankAmyInfoItemMod;

  int SelectSliderIndex = 0;
  int32_t GotoStageId = -1;
  bool showDialog = false;
  /// Set in the template to lay the window out without a server.
  bool isTest = false;
  OrderedMap<int32_t, Ptr<ChallengeBox>> boxes;

  Task<> Show(int32_t gotoStageId);
  void DynamicCall(const List<std::string>& param) override;
  void ShowDynamic(const List<std::string>& param);

  void HideView();
  void SetLoading(bool loading);
  void InitAllStage();
  List<Maybe<const ChallengeHeroDefine>> GetChanlengeDefByDiff();
  static int GetDifficultById(int id) { return id / 1000; }
  static int GetStageNumById(int id) { return id % 1000; }

  Task<> AskMes(int32_t gotoStageId);
  /// Test mode's stand-in for the difficulty request: the stage to fight is the difficulty's 88th, with no stars.
  Task<> TestAskMes();
  void OnAllData(Ptr<SC_GetAllChallengeInfo> reply, int32_t gotoStageId);
  void InitStages(int32_t gotoStageId);
  int32_t GetMostNewStageId();
  int GetPageNum();
  int PageSize() const;

  int32_t SelectedStageId() const { return _selectedStageId; }
  void SetSelectedStageId(int32_t id);
  Ptr<StageData> Stage(int32_t id) const;

  /// The page of the map at `SelectSliderIndex` while it is laid out; none otherwise.
  Ref<BreakThroughPage> ShownPage() const;
  /// The selector's entries, top to bottom.
  List<Ref<StageSelectItem>> SelectorEntries() const;
  void OnIndexChange(int oldIndex, int newIndex) override;

  void ShowSelection();
  void SetSliderOpen(bool open);
  void OnSliderHeadClicked();
  void OnArrowClicked(int indexAdd);
  void ToggleToIndex(int index);

  Task<> OpenStagePage(int32_t id);
  Task<bool> AskRight(int32_t id);
  /// Test mode's stand-in for the stage request: details with eight fights, as if the server had pushed them.
  Task<bool> TestAskRight(int32_t id, Ptr<ChallengeBase> baseData);
  void OnOneStageData(const Ptr<SC_RefreshChallengeInfo>& push);
  void ShowStagePage(Ptr<StageData> data);
  void RefreshTwoArmyInfo(const Ptr<StageData>& data);
  void ShowMyArmyInfo(Ptr<ArmyInfoOne> army);
  void ShowEnamyArnyInfo(Ptr<ArmyInfoOne> army, Maybe<const ArmyStruct> armyStruct);
  /// The enemy's groups, one per hero of the army in order, at the middle of each hero's soldier range.
  static Ptr<ArmyInfoOne> EnemyArmy(const ArmyStruct& armyStruct);
  /// The item and count one fight of the stage spends; {0, 0} for a stage without a cost.
  static IntPair GetConsum(int32_t stageId);
  void OnChangeHeroClick();
  void OnHeroSelected(Ptr<ArmyInfoOne> army);
  Task<> OnBtnRightClick();
  void OnBtnLeftClick();
  Task<> OnEncourageBtnClick();
  /// The add-fights button: buys fights on a passed stage, says why not on the others.
  void OnAddChallengeBtnClicked();
  void OnAddChallengeNumClicked();
  Task<bool> OnBuyFightTime(int time);
  void OnGetConsumClicked();
  Task<> ShowKey();
  void OpenKeyWindow(int keyId);
  void ShowStory();
  void ShowRankOverView(const Ptr<StageData>& data);
  void ShowRankArmyInfo(const List<Ptr<ChallengeArmy>>& armys);
  void CloseRankArmyInfo();
  void CloseStagePage();
  void OnBackButtonClicked();
  Ref<BreakThroughPoint> GetPoint();
  void ShowRedPoint() {}
  /// Greys and masks the stage faces, with a material for each look.
  MaterialPool& Materials();

 protected:
  void OnStart() override;
  void DoEnable() override;
  void DoDisable() override;
  void OnDestroy() override;

 private:
  void ShowPage();
  void PlayStory(const StageData& data);
  void ShowRewards(const StageData& data, bool passed);
  void ShowInspireCost();

  Ptr<StageData> _inShowStageData;
  OrderedMap<int32_t, Ptr<StageData>> _allStageData;
  std::optional<OrderedMap<int, List<Maybe<const ChallengeHeroDefine>>>> _diffDic;
  int32_t _selectedStageId = -1;
  // The stage whose page a tap asked for and whose details are on their way; 0 when none is.
  int32_t _askedStageId = 0;
  bool _isPagesInited = false;
  std::unique_ptr<MaterialPool> _materialPool;
  std::unique_ptr<GoPool<ItemShowView>> _rewardPool;
  std::unique_ptr<GoPool<RankOverviewItem>> _rankPool;
  std::unique_ptr<GoPool<RankAmyInfoItem>> _rankAmyInfoItempool;
  std::unique_ptr<GoPool<StageSelectItem>> _selectPool;
};

namespace UIUtils {
/// The stage point the tutorial points at in the open ladder; none while it is closed.
Ref<Node> GetBreakThrougItem();
}  // namespace UIUtils

}  // namespace game
