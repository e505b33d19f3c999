#pragma once

#include <map>
#include <tuple>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class RawImage;
class ScrollRect;
class Text;
class Toggle;
class UIFog;
}  // namespace engine

namespace game {

class AutoplayCharacterAnimation;
class EnemyCityItem;
class EnemyLandData;
class ForeignRecordData;
class ProgressiveUpdater;
class RenderTextureTool;
class RoundUiItems;
class UISelectGroup;
class UITextTime;
class WarCameraManager;
struct FamousMapData;
struct FamousPointData;

/// Where the counter-attack map's 3D objects are gathered to be drawn into textures; the one created last serves.
class EnemyMapRenderObjParent : public Component {
  REFLECTED;

 public:
  static Ref<EnemyMapRenderObjParent> instance;

  void SetItem(Ref<Node> item);

 protected:
  void OnCreate() override;
};

/// Soldier figures of an effect template: one of `soldName` under each of `parents`, drawn on the render layer.
class EnemySoldEffect : public Component {
  REFLECTED;

 public:
  List<Ref<Node>> parents;
  std::string soldName;
  List<Ref<Node>> objs;
  Ref<Node> Root3D;
  Ref<Node> root;

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;
};

/// The pause between two moves of the counter-attack: its count-down, and whether the army may move.
class ForeignRound : public Component {
  REFLECTED;

 public:
  static Ref<ForeignRound> instance;
  Ref<Text> text;
  Ref<Node> TextObj;

  static bool CanMove();
  void OnTimeChange();
  void SetText(int64_t remain);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
};

/// Plays a land's event from the small script of its event row: groups parted by "|", actions by ",", and each action
/// "type:name[:seconds]" (1 an effect, 2 a picture, 3 a model action, 4 a character effect).
class EnemyMapEventEffect : public Component {
  REFLECTED;

 public:
  Ref<EnemyCityItem> city;
  Maybe<const WokouFGEventDefine> eventDefine;
  Ptr<EnemyLandData> landData;
  int32_t eventId = 0;
  int32_t answerIndex = -1;
  List<Ref<Node>> pools;
  bool reconnect = false;

  void ShowData(Ptr<EnemyLandData> land, bool reconnectMode);
  Task<> InitEffect();
  Task<> ExcuteActionGroup(std::string group);
  void ExcuteAction(const std::string& type, const std::string& name, float time);
  void CreateEffect(const std::string& name, float time);
  void ChangeImg(const std::string& name, float time);
  void PlayAnimation(const std::string& name, float time);
  void PlayCharEffect(const std::string& name, float time);
  Task<> DelayCall(float time, Action complete);
  bool IsThisDisabled() const;
  void HideEffect();
  /// The script of an answer: 0, 1 and 2 have one each; any other answer has none.
  static std::string ScriptOf(const WokouFGEventDefine& row, int32_t answer);

 protected:
  void OnDestroy() override;

 private:
  bool shown_ = false;
};

/// The ring of buttons beside a chosen land; button i (from 1) is shown when the list names it.
class EnemyMapBtns : public Component {
  REFLECTED;

 public:
  Ref<RoundUiItems> roundItems;
  List<Ref<Node>> btns;
  Action OnMove;

  void SetBtns(const List<int>& lists, Ref<Node> parentTrans, Action onMove);
  void HideBtns();
  Task<> MoveTo();
  void Info();
};

/// One land of the counter-attack map: its look by state, its name, its picture or model, and its selection.
class EnemyCityItem : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<UISelectGroup> selectGroup;
    Ref<Text> NameTxt;
    Ref<Button> cityBtn;
    Ref<Image> cityImg;
    Ref<Node> btnParent, selectObj, root3D, nameAndSelect;
    Ref<EnemyMapEventEffect> effect;
    Ref<RenderTextureTool> renderTool;
    Ref<RawImage> rawImage;
  };
  TransformData data;
  Ptr<EnemyLandData> landData;
  Ref<AutoplayCharacterAnimation> charAni;
  bool Select = false;
  Ref<Node> nameParent;
  Ref<Node> effectObj;
  Callback<void(Ref<EnemyCityItem>)> OnClick;

  void ShowPointData(Ptr<EnemyLandData> landInfo, Callback<void(Ref<EnemyCityItem>)> onClick, bool reconnect);
  void UpdatePoint(Ptr<EnemyLandData> landInfo);
  void SetItemType();
  void SetName();
  void SetCity();
  void SetItemImg(const std::string& Name);
  Task<> SetItemModel(std::string name, float scale);
  void ShowModel(bool show);
  void SetCityImageRect(float x, float y);
  /// On a picture land nothing plays; on a model still loading the action plays once it is there.
  void PlayModelAnimtion(int aniName);
  Task<> PlayEffect(std::string name);
  void HideEffect();
  void SetSelected(bool b);
  Ref<Node> GetBtnParent() const { return data.btnParent; }
  int32_t LandId() const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnSelect();
  bool isModel_ = false;
  int pendingAction_ = 0;
};

/// The army's march from its land to the next, drawn as a line of repeated dashes that the marker walks along.
class EnemyMapLine : public Component {
  REFLECTED;

 public:
  static constexpr float width = 18;

  Ref<Node> character, lineImg, army;
  /// Tiled, so that its dash repeats along the line.
  Ref<Image> rawImage;
  Ref<Text> nameTxt;
  Ptr<EnemyLandData> landData, targetData;
  float time = 0;
  int64_t currentTime = 0;
  Action Complete;
  float allTime = 0;
  float lineWidth = 0;
  Vec2 startPos{}, endPos{};
  float angle = 0;
  bool isStart = false;
  bool isAttack = false;

  void ShowData(Ptr<EnemyLandData> start, Ptr<EnemyLandData> target, float seconds, Action complete);
  void InitData();
  void SetArmyPos();
  void OnComplete();
  bool GetIsStart() const { return isStart; }

 protected:
  void OnUpdate() override;
};

/// One entry of the counter-attack's news: the records that came with one time.
class EnemyRecordListItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Text> infoType, infoContent;
  };
  TransformData data;
  Ptr<ForeignRecordData> recordData;

  using UIGridItemBase::ShowData;
  void SetData(Ptr<ForeignRecordData> entry, int index);
  void ShowRecord();
  static std::string GetTypeName();
};

/// The folding panel of the counter-attack's news.
class EnemyRecordView : public Component {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Toggle> toggle;
    Ref<Node> arraw, listContent;
    /// Runs the panel's opening: forward as it unfolds, back as it folds in.
    Ref<ProgressiveUpdater> updater;
    Ref<UIGridCount> listView;
  };
  TransformData data;

  void Show();
  void UpdateList();
  void ShowListContent(bool b);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
};

/// The counter-attack: the enemy map, its lands under fog, the army's marches, energy, time left and news.
class EnemyMapWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr float Radius = 600;
  static constexpr float TimeCD = 5;

  struct TransformData {
    REFLECTED;
    Ref<Button> closeBtn;
    Ref<RawImage> mapImg;
    Ref<UIFog> uiFog;
    Ref<Text> title, time, successCondition;
    Ref<UITextTime> textTime;
    Ref<Node> cityItem, cityParent, contentRect;
    Ref<ScrollRect> scrollRect;
    Ref<EnemyRecordView> recordView;
    Ref<EnemyMapLine> mapLine;
    Ref<WarCameraManager> cameraManager;
    Ref<EnemyMapBtns> btns;
  };
  TransformData data;
  Ptr<FamousMapData> mapData;
  List<Ref<EnemyCityItem>> pools;
  OrderedMap<int32_t, Ref<EnemyCityItem>> lists;
  std::map<int32_t, Ptr<FamousPointData>> points;
  List<const WokouFGMapDefine*> maps;
  Maybe<const WokouDefine> define;
  Maybe<const WokouFGDefine> fgDefine;
  Ref<Node> soldAround, soldAttack;
  bool isLine = false;
  Ref<EnemyCityItem> currentSelectItem, lastSelectItem;

  Task<> ShowMap(int id, bool reconnect);
  Task<bool> PrepareEffect();
  Task<> LoadMap(std::string name, bool reconnect);
  void CreatePoints(bool reconnect);
  Ref<EnemyCityItem> GetPoolItem(Vec2 position);
  Ref<EnemyCityItem> CreateItem();
  void ClearMapItems();
  void OnSelect(Ref<EnemyCityItem> item);
  void ShowBtns(Ref<EnemyCityItem> item);
  void OnMove();
  void MoveClick(Ref<EnemyCityItem> item);
  void ShowLine(Ref<EnemyCityItem> end);
  Task<> QuestToRemote(Ref<EnemyCityItem> item);
  bool GetLineIsShow() const { return isLine; }
  void UnSelectLast();
  void SetLastItem(Ref<EnemyCityItem> item);
  void CenterContent();
  void SetCityInMiddleOfScreen(Ref<EnemyCityItem> item);
  void SetFog();
  void UpdatePoint(const Ptr<EnemyLandData>& info);
  void UpdatePoints();
  void ActionCount();
  void SetInfo();
  void StartCountDown();
  bool GetItemIsShow(EnemyLandData& land);
  void CloseBtn();
  Task<> QuitMap();
  void Quit();
  /// The fog zone of a land at a local position of a content of the given size.
  static std::tuple<float, float, float> FogZone(Vec2 local, Vec2 content);

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void OnDestroy() override;

 private:
  void AddListener();
  void RemoveListener();
  void OnQuitConfirmed();
  void OnQuitAsked();
  bool countingDown_ = false;
};

}  // namespace game
