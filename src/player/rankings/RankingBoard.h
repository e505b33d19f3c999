#pragma once

#include <list>
#include <map>
#include <set>

#include "common/Prelude.h"
#include "common/flow/SimActor.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "player/rankings/TreeNode.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ActorListeners.h"
#include "ui/lists/PagedListViews.h"
#include "ui/widgets/BindableProperty.h"
#include "ui/widgets/ToggleList.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

template <class T>
class GoPool;
class RankingBoard;
class SlideToggleListItem;

/// One page of a ranking as it came, and when.
struct RankPageData {
  Ptr<SC_Get_rank_info> SeverData;
  double LastRefreshTime = 0;
};

/// What the board knows of one ranking: a few cached pages, the total, and the page asked for or waited for.
struct RankTypeData {
  static constexpr int kUnknownCount = std::numeric_limits<int32_t>::max();

  std::list<RankPageData> CachedPages;
  int32_t MaxCount = kUnknownCount;
  bool IsAsking = false;
  int32_t NearlyNeedAskIndex = -1;
  int64_t version = -1;

  /// -1 while no page is cached.
  int32_t GetMyIndex() const;
};

/// A list item asks for the entry of an index; the board answers with it.
struct AskDataMes {
  int32_t Index = 0;
  Ptr<RankStruct> Data;
};

enum class RankMes { AskCount = 0 };

/// An entry of the board's category tree: a category, or a ranking within one.
struct ToggleTreeItem {
  std::string Name;
  bool IsParent = false;
  bool IsOpen = false;
  bool IsSelected = false;
  Ref<SlideToggleListItem> View;
  Maybe<const RankDefine> Rank;

  void BindView(Ref<SlideToggleListItem> view);
};
std::string ToText(const ToggleTreeItem& item);

/// A category of the top selector.
class RankTopToggleData : public IToggleListData {
 public:
  std::string RankTypeName;
  Ref<RankingBoard> RankingBoard;
  Maybe<const RankDefine> DelfaultSelectedRank;

  std::string Name() override { return RankTypeName; }
  bool Selected() override;
};

/// A ranking of the list beside the top selector.
class RankLeftToggleData : public IToggleListData {
 public:
  Ref<RankingBoard> RankingBoard;
  Maybe<const RankDefine> RankDefine;

  std::string Name() override;
  bool Selected() override;
};

/// A running clock for animations, which starts over after about a hundred million turns.
class AnimationTimer : public Component {
  REFLECTED;

 public:
  float GetTime() const { return _t; }

 protected:
  void OnUpdate() override;

 private:
  float _t = 0;
};

/// Dots that swell one after another while an entry loads.
class WaveAnimationObj : public Component {
  REFLECTED;

 public:
  Ref<AnimationTimer> AniTimer;

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  List<Ref<Node>> Ongs;
};

/// One entry of the board: its rank with a medal for the first ones and its cells, fetched through the board.
class RankListViewItem : public VListViewItem, public ISimActor {
  REFLECTED;

 public:
  Ref<Text> Index;
  List<Ref<Node>> IconList;
  Ref<RankingBoard> RankBoad;
  Ref<Node> InLoading, Loaded, InnerObg;
  List<Ref<Text>> TextList;

  void SetData(int index) override;
  void AskCount();
  void AskData();
  void ShowData();
  void Refresh();
  void Tell(const std::any& message, ISimActor* sender) override;

  int BoundIndex() const { return _index; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  int _index = -1;
  Ptr<RankStruct> _data;
};

/// The leaderboards: a category tree and a selector of categories with their rankings, the columns, the player's own
/// place, the hourly refresh and the entries, fetched page by page only while the list rests.
class RankingBoard : public WindowBase, public ISimActor {
  REFLECTED;

 public:
  static constexpr int kPageSize = 8;

  Ref<Node> ArrowObj, EmptyObj;
  Ref<game::ToggleList> ToggleList, TopToggleList;
  Ref<VLlistView> VListView;
  List<Ref<Text>> TittlList;
  Ref<Text> MyRankText, RefreshTimeText, RankEmptyText;
  Ref<SlideToggleListItem> SliderItemMod;
  game::ActorListeners ActorListeners;
  Ptr<TreeNode<ToggleTreeItem>> ToggleTree;
  std::set<std::string> OpendTypes;
  float waitAskTime = 0.2f;

  /// Over a mask, hiding the window below, on that ranking or the first.
  static void Open(Maybe<const RankDefine> rank);
  void MainGate(Maybe<const RankDefine> rank, Callback<void(Ref<RankingBoard>, Maybe<const RankDefine>)> plugin);
  void SelectRank(Maybe<const RankDefine> rank);
  bool ToggleTypeItem(std::string name);
  void SelectType(std::string_view name);
  void OnTypeSlected(Maybe<const RankDefine> rank);
  void SetMyIndex(int index);
  void SetEmpty(bool isEmpty);
  void UpdataList(int rankType, int count);
  void ShowTittle(const RankDefine& rank);
  void RankTimeUpdate();
  void OnRefreshNeed();
  static List<std::string> GetRankTypes();
  static Ptr<TreeNode<ToggleTreeItem>> GetToggleTreeFromConfig();
  void RenderLeftToggleList();
  void RefreshTypeState();
  void OpenHelp();
  void OnNextPageButtonClicked();
  void OnClose();
  void Tell(const std::any& message, ISimActor* sender) override;

  Maybe<const RankDefine> Shown() const { return _selectRank; }
  RankTypeData& Cache(int rankId) { return _cache.at(rankId); }
  int CachePageNum() const { return _cachePageNum; }
  /// Stores a page as a reply does, keeping at most `cachePageNum` pages.
  static void StorePage(RankTypeData& type, const Ptr<SC_Get_rank_info>& reply, int cachePageNum);

  ~RankingBoard() override;

 protected:
  void DoDisable() override;
  void OnUpdate() override;

 private:
  void OnPage(const Ptr<SC_Get_rank_info>& reply);
  void LookUp(AskDataMes message, ISimActor* sender);
  void OnRefreshTime(int oldValue, int newValue);
  /// The last match in tree order.
  TreeNode<ToggleTreeItem>* FindNode(const std::function<bool(const ToggleTreeItem&)>& matches);

  std::map<int, RankTypeData> _cache;
  int _cachePageNum = 10;
  Callback<void(Ref<RankingBoard>, Maybe<const RankDefine>)> _plugin;
  std::unique_ptr<GoPool<SlideToggleListItem>> _togglePool;
  List<Ref<SlideToggleListItem>> _slidToggleItems;
  Maybe<const RankDefine> _selectRank;
  std::optional<BindableProperty<int>> _refreshTime;
  double _lastAskTime = 0;
};

/// The elements of a `SlideToggleList`; the list never calls `OnSelected`.
class ISlideToggleListElemData {
 public:
  virtual ~ISlideToggleListElemData() = default;
  virtual void OnSelected() = 0;
};

/// A list that opens and closes by scaling its children's parent.
class SlideToggleList : public Component {
  REFLECTED;

 public:
  Ptr<ISlideToggleListElemData> Data;
  Ref<Node> ItemMod, ChildrenRootNode;
  List<Ref<SlideToggleListItem>> Children;
  bool IsOpened = false;

  void SetChildren(int num);
  void Open();
  void Close();
  void OnSelected();
};

/// An entry of the board's category tree: a category with its arrow, or a ranking.
class SlideToggleListItem : public Component {
  REFLECTED;

 public:
  Ref<RankingBoard> Window;
  bool IsParent = false;
  ToggleTreeItem* Data = nullptr;
  Ref<Image> Arrow, ParentSelected, ChildSelected, ChildNormal;
  Color NormalColor{0.85f, 0.8f, 0.7f, 1}, HighLightColor{1, 0.85f, 0.4f, 1};
  Vec2 ParentSize{260, 56}, ChildSize{260, 48};
  Ref<Text> NameText;
  Ref<Node> Rect;

  void OnSelected();
  void SetName(std::string_view name);
};

}  // namespace game
