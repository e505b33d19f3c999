#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace proto {
struct ReleaseInfo;
struct TaskOne;
}  // namespace proto

namespace engine {
class Image;
class InputField;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class GameObjectPool;
class ItemShowView;
class NewSliderModule;
class UIToggleGroup;

namespace OfferReward {
/// A count at a reward rate in percent, truncated, and held to what a count can show.
int32_t RatedCount(int32_t count, int32_t rate);
/// The bounty's row, none (logged) for a task the table lacks.
Maybe<const XuanShangDefine> TaskRow(int32_t taskId);
List<IntPair> Award(const XuanShangDefine& row);
}  // namespace OfferReward

/// A reward of a bounty on the board.
class AcceptItemShow : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> item;
};

/// A bounty on the board or one the player has taken: its target, its task, its time left, its reward and its button.
class OfferRewardAcceptListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Text> Text_Name, Text_Pos, Text_Power, Text_TargetType, Text_Target, Text_Time0, Text_Time1;
  Ref<Node> RT_ItemParent, Item;
  Ref<Node> Btn_Accept, Btn_Forgive, Btn_Award, Btn_Rewarded;
  Ptr<TaskOne> info;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void SetItemView();
  /// "" once the time is up, when the bounty is dropped.
  std::string GetTimeStr(int64_t endTime);
  void ShowRewardItems(const List<IntPair>& items, int32_t awardRate);
  Task<> OnClick_Accept();
  Task<> OnClick_Forgive();
  Task<> OnClick_Award();
  void OnClick_Rewarded();
  void OnClickPos();

 protected:
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void Tick();
  Ref<GameObjectPool> _pool;
  int timerState_ = -1;
  float untilTick_ = 0;
};

/// The bounties on the board, then pages more as the player reaches the bottom.
class OfferRewardAcceptListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;

  void SetListData(const List<Ptr<TaskOne>>& datalist, bool repos);
  Task<> OnBottomQuest(bool bottom);

 protected:
  void OnUpdate() override;
  void OnDisable() override;

 private:
  bool atBottom_ = false;
};

/// A reward of the bounty being put on a player, with what the rate adds.
class ReleaseItemShow : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> item;
  Ref<Text> Text_Num;
  int32_t configid = 0, num = 0;

  void SetText(int32_t id, int32_t baseCount, double rate);
  void UpdateRate(double rate);
  /// The count at the rate, coloured by what the player owns.
  static std::string RateText(int32_t baseCount, int64_t owned, double rate);
};

/// A player the bounty may be put on.
class OfferRewardReleaseListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Node> Img_Select;
  Ref<Image> Img_Head;
  Ref<Text> Text_Name, Text_State;
  Ptr<ReleaseInfo> itemInfo;
  int itemIn = 0;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void SetItemView();
  void SetSelected(bool selected);
  void OnItemClick();
};

/// The players, one of them selected.
class OfferRewardReleaseListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  Ref<OfferRewardReleaseListItem> selectItem;
  int selectIn = 0;
  Callback<void(Ptr<ReleaseInfo>)> onSelected;

  void SetListData(const List<Ptr<ReleaseInfo>>& datalist, int selected);
  void SetItemSelect(Ref<OfferRewardReleaseListItem> item);
  /// Puts the row at the top of the list, as far as it scrolls.
  void ScrollTo(int index);

 protected:
  void OnDisable() override;
  void OnUpdate() override;
};

/// The bounty board: bounties to take on one side, bounties to put on other lords on the other.
class OfferRewardWindow : public WindowBase {
  REFLECTED;

 public:
  struct Parts {
    REFLECTED;
    Ref<UIToggleGroup> UTG_Left;
    Ref<Node> Middle_Accept, GO_NoAccept;
    Ref<OfferRewardAcceptListView> Listview_Reward;
    Ref<Text> Text_Shengyu;
    Ref<Node> Middle_Release, Go_NoRelease, GO_Right, GO_SearchTip, ReleaseItemParent, ReleaseItem, GO_XsParent;
    Ref<OfferRewardReleaseListView> Listview_Release;
    Ref<Text> Text_Name, Text_Pos, Text_Power, Text_Free, Text_Fabuling;
    List<Ref<Toggle>> Toggles;
    Ref<NewSliderModule> Slidermodule;
    Ref<Image> Img_XSL;
    Ref<Node> Btn_Fabu, Btn_Chexiao;
  } data;
  int32_t awardRate = 100;
  Ptr<ReleaseInfo> currentInfo;
  List<Ref<ReleaseItemShow>> currentShowItems;

  void ShowData(int oper);
  void OnSelect_Lfet(std::string value);
  Task<> ShowUI_Accept();
  void OnAcceptRefresh(bool repos);
  Task<> ShowUI_Release();
  void ShowRelease();
  void OnSearcheAddPlayer();
  void OnReleaseItemSelect(Ptr<ReleaseInfo> info);
  void ShowUI_ReleaseRight();
  void SetRightEnable(bool enable);
  int32_t SelectTaskId() const;
  void OnToggleValueChange();
  void OnSliderValue(int value);
  Task<> OnFabu();
  Task<> OnChexiao();
  void OnClickPos();
  void OnSearch();
  void OnClose();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void ReadWhatItShows() override;

 private:
  Ref<GameObjectPool> _pool;
};

}  // namespace game
