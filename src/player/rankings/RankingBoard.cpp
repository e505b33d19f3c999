/*
 * Runs the leaderboard window, from choosing a ranking to fetching its entries page by page.
 * MainGate resets the cache, builds the category tree and selects a ranking; OnTypeSlected then
 * sizes the list for it. Each list entry asks the board for the count and then for its data
 * through Tell, and LookUp answers from the cached pages or notes the page that is missing.
 * OnUpdate requests the noted page once the list rests, and OnPage stores the reply and updates
 * the view. The cache is kept per RankId, while the tree and the selectors group rankings by
 * translated type name.
 */
#include "player/rankings/RankingBoard.h"

#include <cmath>
#include <numbers>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Global.h"
#include "config/player/Quests.h"
#include "config/store/TableLoader.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/rankings/RankingManager.h"
#include "protocol/social/Rankings.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kHelpTitle{10682};
constexpr TextId kNotRanked{10827};
constexpr TextId kAskRefresh{10828};
constexpr TextId kRefreshIn{10829};
constexpr TextId kNoRankings{10830};

// Dereferences the document without a check, so it is for code that runs while the document
// exists; DoDisable tests both pointers itself instead.
RankingManager& Rankings() { return *GameDocument::Instance()->RankingManager; }

// This translated name is also the key of a category: GetRankTypes, SelectType and OpendTypes
// compare it, so rows whose types read the same fall into one category.
std::string TypeName(const RankDefine& rank) { return ToLanguage(rank.TypeId); }

}  // namespace

// ---- Records

int32_t RankTypeData::GetMyIndex() const { return CachedPages.empty() ? -1 : CachedPages.front().SeverData->MyIndex; }

std::string ToText(const ToggleTreeItem& item) { return item.Name; }

// Can be called again on the same view to repaint it after IsSelected changes, as SelectRank and
// RefreshTypeState do. The view keeps a plain pointer to this item, so the item must stay at its
// address in the tree while the view is in use.
void ToggleTreeItem::BindView(Ref<SlideToggleListItem> view) {
  View = view;
  view->Data = this;
  view->IsParent = IsParent;
  view->Arrow->node->SetActive(IsParent);
  view->ChildNormal->node->SetActive(!IsParent && !IsSelected);
  view->ChildSelected->node->SetActive(!IsParent && IsSelected);
  view->ParentSelected->node->SetActive(IsParent && IsSelected);
  view->NameText->SetFontSize(IsParent ? 24 : 22);
  view->NameText->SetColor(IsSelected ? view->HighLightColor : view->NormalColor);
  const Vec2 size = IsParent ? view->ParentSize : view->ChildSize;
  view->node->SetWidth(size.x);
  view->node->SetHeight(size.y);
}

// Fills the second list with the rankings of this category and selects DelfaultSelectedRank there
// if it is among them, otherwise the first. With no ranking in the category it shows a tip and
// leaves the selection alone.
bool RankTopToggleData::Selected() {
  List<Ptr<IToggleListData>> rankings;
  Ptr<IToggleListData> chosen;
  for (const auto row : TableLoader::Config().Rank()) {
    if (TypeName(*row) != RankTypeName) continue;
    auto data = New<RankLeftToggleData>();
    data->RankingBoard = RankingBoard;
    data->RankDefine = row;
    if (DelfaultSelectedRank && row->RankId == DelfaultSelectedRank->RankId) chosen = data;
    rankings.push_back(data);
  }
  RankingBoard->ToggleList->Show(rankings);
  if (rankings.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoRankings));
  } else {
    RankingBoard->ToggleList->SelectItem(chosen ? chosen : rankings[0]);
  }
  return true;
}

std::string RankLeftToggleData::Name() { return ToLanguage(RankDefine->NameId); }

// Goes straight to OnTypeSlected, without the marking of tree entries that SelectRank does.
bool RankLeftToggleData::Selected() {
  RankingBoard->OnTypeSlected(RankDefine);
  return true;
}

// ---- Small views

COMPONENT(AnimationTimer, Component);
COMPONENT(WaveAnimationObj, Component, FIELDS(AniTimer));

void AnimationTimer::OnUpdate() {
  if (_t >= 314159260.0f) _t = 0;
  _t += Time::Delta();
}

void WaveAnimationObj::OnFirstFrame() {
  // The children are collected once, so dots added to the node later do not take part in the wave.
  Ongs.clear();
  for (int i = 0; i < node->ChildCount(); ++i) Ongs.push_back(node->Child(i));
}

void WaveAnimationObj::OnUpdate() {
  const int n = Ongs.Count();
  const float t = AniTimer ? AniTimer->GetTime() : 0;
  for (int i = 0; i < n; ++i) {
    // The scale swings between 0.5 and 1.5, and each dot is pi / n out of step with its neighbour.
    // With 4 dots at t = 0, dot 0 has scale 1 and dot 2 has sin(pi / 2) = 1, so 1.5. With no
    // children the loop never runs and nothing is divided by zero.
    const float scale =
        0.5f * std::sin(static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(n) - 10 * t) + 1;
    if (Ongs[i]) Ongs[i]->SetLocalScale(Vec3(scale));
  }
}

// ---- An entry

COMPONENT(RankListViewItem, VListViewItem, FIELDS(Index, IconList, RankBoad, InLoading, Loaded, InnerObg, TextList));

void RankListViewItem::OnEnable() {
  // While enabled the entry is among the board's listeners, through which a "Refresh" message can
  // reach it.
  if (RankBoad && !RankBoad->ActorListeners.Add(this)) Log::Info("添加监听失败");
}

void RankListViewItem::OnDisable() {
  if (RankBoad && !RankBoad->ActorListeners.Remove(this)) Log::Info("移除监听失败");
}

// Binds the entry to a position and starts the exchange with the board: AskCount, the count coming
// back to Tell, AskData, and finally ShowData if the page is cached.
void RankListViewItem::SetData(int index) {
  _index = index;
  for (int i = 0; i < IconList.Count(); ++i) IconList[i]->SetActive(i == index);
  Index->SetText(ToText(index + 1));
  // The medals stand for the first places and the number for the rest: with three medals, index 2
  // shows the third medal alone and index 3 shows "4".
  Index->node->SetActive(index >= IconList.Count());
  AskCount();
}

void RankListViewItem::AskCount() { RankBoad->Tell(RankMes::AskCount, this); }

void RankListViewItem::AskData() {
  // The loading state stays until an answer with data arrives; the board sends none while the page
  // is missing from its cache.
  InLoading->SetActive(true);
  Loaded->SetActive(false);
  RankBoad->Tell(AskDataMes{.Index = _index}, this);
}

void RankListViewItem::ShowData() {
  InnerObg->SetActive(true);
  Loaded->SetActive(true);
  InLoading->SetActive(false);
  // Entries are rebound to other rows, so all cells are hidden first; otherwise a row with fewer
  // infos would keep texts of the row before. _data must be set by now, which Tell takes care of.
  for (const Ref<Text>& cell : TextList) cell->node->SetActive(false);
  const int cells = std::min(TextList.Count(), _data->Infos.Count());
  for (int i = 0; i < cells; ++i) {
    // The cells hold names and guild tags that players chose.
    UIUtils::SetPlayerText(TextList[i], _data->Infos[i]);
    TextList[i]->node->SetActive(true);
  }
}

void RankListViewItem::Refresh() {
  _data = nullptr;
  SetData(_index);
}

void RankListViewItem::Tell(const std::any& message, ISimActor*) {
  // std::any_cast matches the exact type, so the board has to send the count as an int; a long or
  // an unsigned value would be ignored here.
  if (const auto* count = std::any_cast<int>(&message)) {
    InnerObg->SetActive(*count != RankTypeData::kUnknownCount);
    AskData();
  } else if (const auto* answer = std::any_cast<AskDataMes>(&message)) {
    // The entry may have been bound to another index since it asked, so an answer for a different
    // index is dropped.
    if (answer->Index != _index || !answer->Data) return;
    _data = answer->Data;
    ShowData();
  } else if (const auto* text = std::any_cast<std::string>(&message); text && *text == "Refresh") {
    Refresh();
  }
}

// ---- The board

COMPONENT(RankingBoard, WindowBase,
          FIELDS(ArrowObj, EmptyObj, ToggleList, TopToggleList, VListView, TittlList, MyRankText, RefreshTimeText,
                 RankEmptyText, SliderItemMod),
          OPTIONAL(waitAskTime), ACTIONS(OpenHelp, OnNextPageButtonClicked, OnClose));

RankingBoard::~RankingBoard() = default;

void RankingBoard::Open(Maybe<const RankDefine> rank) {
  if (const auto board = UIManager::Instance().OpenWindowReturnWin<RankingBoard>(kFullScreen))
    board->MainGate(rank, {});
}

void RankingBoard::MainGate(Maybe<const RankDefine> rank,
                            Callback<void(Ref<RankingBoard>, Maybe<const RankDefine>)> plugin) {
  // MainGate runs again when the data is read anew, and the pool is kept across those runs.
  if (!_togglePool) _togglePool = std::make_unique<GoPool<SlideToggleListItem>>(SliderItemMod);
  Rankings().Listeners.Add(this);
  VListView->ActorListeners.Add(this);
  // Read again (the line back, a late reply, a new day) it starts over on the ranking shown: a page asked for as the
  // line went is never answered, and what the cache holds may be old.
  AsksOnOpening({this, [this] { MainGate(Shown(), _plugin); }});
  _cachePageNum = TableLoader::GlobalConfig().RankCachePageNum;
  // The tree has to exist before SelectRank, because FindNode dereferences ToggleTree.
  RenderLeftToggleList();
  _cache.clear();
  for (const auto row : TableLoader::Config().Rank()) _cache[row->RankId] = RankTypeData{};
  // Set before SelectRank, so that the plugin is already called for the first ranking shown.
  _plugin = std::move(plugin);
  const auto& rows = TableLoader::Config().Rank();
  if (!rank && rows.Count() > 0) rank = rows[0];
  if (!rank) return;
  SelectRank(rank);

  List<Ptr<IToggleListData>> types;
  Ptr<IToggleListData> chosen;
  for (const std::string& type : GetRankTypes()) {
    auto data = New<RankTopToggleData>();
    data->RankTypeName = type;
    data->RankingBoard = this;
    if (type == TypeName(*rank)) {
      // Makes the category open on the requested ranking instead of its first one.
      data->DelfaultSelectedRank = rank;
      chosen = data;
    }
    types.push_back(data);
  }
  TopToggleList->Show(types);
  if (chosen) TopToggleList->SelectItem(chosen);
}

void RankingBoard::DoDisable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->RankingManager) {
    document->RankingManager->Listeners.Remove(this);
  }
  VListView->ActorListeners.Remove(this);
  WindowBase::DoDisable();
}

// Lists each type once, in the order in which the table first names it.
List<std::string> RankingBoard::GetRankTypes() {
  List<std::string> types;
  for (const auto row : TableLoader::Config().Rank()) {
    const std::string type = TypeName(*row);
    if (!types.Contains(type)) types.push_back(type);
  }
  return types;
}

Ptr<TreeNode<ToggleTreeItem>> RankingBoard::GetToggleTreeFromConfig() {
  // The root is made without an item, which is why walks over the tree test Elem before using it.
  auto root = New<TreeNode<ToggleTreeItem>>();
  for (const std::string& type : GetRankTypes()) {
    const auto category = root->Add(ToggleTreeItem{.Name = type, .IsParent = true});
    for (const auto row : TableLoader::Config().Rank()) {
      if (TypeName(*row) == type) category->Add(ToggleTreeItem{.Name = ToLanguage(row->NameId), .Rank = row});
    }
  }
  return root;
}

void RankingBoard::RenderLeftToggleList() {
  // The old views go back to the pool before the tree is replaced, since they point at items that
  // the old tree owns.
  for (const Ref<SlideToggleListItem>& view : _slidToggleItems) _togglePool->Recycle(view);
  _slidToggleItems.clear();
  ToggleTree = GetToggleTreeFromConfig();
  ToggleTree->ForEach([this](TreeNode<ToggleTreeItem>& node, int) {
    if (!node.Elem) return;
    const Ref<SlideToggleListItem> view = _togglePool->Get(true);
    view->Window = this;
    // BindView must come before SetName, which reads the bound item to tell a category from a
    // ranking.
    node.Elem->BindView(view);
    view->SetName(node.Elem->Name);
    _slidToggleItems.push_back(view);
  });
}

TreeNode<ToggleTreeItem>* RankingBoard::FindNode(const std::function<bool(const ToggleTreeItem&)>& matches) {
  TreeNode<ToggleTreeItem>* found = nullptr;
  ToggleTree->ForEach([&](TreeNode<ToggleTreeItem>& node, int) {
    if (node.Elem && matches(*node.Elem)) found = &node;
  });
  return found;
}

void RankingBoard::RefreshTypeState() {
  if (!ToggleTree || !ToggleTree->Children) return;
  for (const auto& category : *ToggleTree->Children) {
    ToggleTreeItem& item = *category->Elem;
    const bool open = OpendTypes.contains(item.Name);
    if (item.View) {
      Tweens::Rotate(item.View->Arrow->node, {0, 0, open ? 180.0f : 0.0f}, 0.2f);
      // Repaints the category, whose IsSelected may just have changed in SelectRank.
      item.BindView(item.View);
    }
    if (!category->Children) continue;
    for (const auto& child : *category->Children) {
      if (child->Elem->View) child->Elem->View->node->SetActive(open);
    }
  }
}

// Returns whether the category is open afterwards. Closing only folds the entries and leaves the
// ranking shown as it is; opening also selects the category's first ranking through SelectType.
bool RankingBoard::ToggleTypeItem(std::string name) {
  if (OpendTypes.contains(name)) {
    OpendTypes.erase(name);
    RefreshTypeState();
    return false;
  }
  SelectType(name);
  return true;
}

void RankingBoard::SelectType(std::string_view name) {
  for (const auto row : TableLoader::Config().Rank()) {
    if (TypeName(*row) == name) return SelectRank(row);
  }
}

// Moves the selection in the tree and then shows the ranking. The rank must hold a row, as it is
// dereferenced here and in OnTypeSlected.
void RankingBoard::SelectRank(Maybe<const RankDefine> rank) {
  if (const auto selected = FindNode([](const ToggleTreeItem& item) { return !item.IsParent && item.IsSelected; })) {
    selected->Elem->IsSelected = false;
    if (selected->Elem->View) selected->Elem->BindView(selected->Elem->View);
    // Only the flag is cleared here; the old category's view is repainted by RefreshTypeState
    // below.
    if (selected->Parent && selected->Parent->Elem) selected->Parent->Elem->IsSelected = false;
  }
  // Compares the addresses of the rows, not their ids, so the rank has to come from the loaded
  // table itself and not from a copy.
  const auto node = FindNode([&](const ToggleTreeItem& item) { return item.Rank && &*item.Rank == &*rank; });
  if (node) {
    TreeNode<ToggleTreeItem>* category = node->Parent;
    // Replaces the whole set, so at most one category is open at a time.
    OpendTypes = {category->Elem->Name};
    node->Elem->IsSelected = true;
    category->Elem->IsSelected = true;
    if (node->Elem->View) node->Elem->BindView(node->Elem->View);
    RefreshTypeState();
  }
  OnTypeSlected(rank);
}

void RankingBoard::OnTypeSlected(Maybe<const RankDefine> rank) {
  _selectRank = rank;
  if (_plugin) _plugin(this, rank);
  ShowTittle(*rank);
  RankEmptyText->SetText(ToLanguage(rank->NotInRankDesId));
  RankTypeData& type = _cache[rank->RankId];
  // Before the first reply MaxCount is kUnknownCount, which gives the list a huge length. Its
  // entries then ask for data, and that leads to the first page request; the reply brings the real
  // count.
  UpdataList(rank->RankId, type.MaxCount);
  VListView->ToggleToAtOnce(0);
  SetMyIndex(type.GetMyIndex());
  if (!_refreshTime) {
    // Created at the first selection only, so the handler is added once however often the ranking
    // changes.
    _refreshTime.emplace();
    _refreshTime->OnValueChanged.Add(this, &RankingBoard::OnRefreshTime);
  }
  RankTimeUpdate();
  _refreshTime->invokeThisValue();
  // The countdown keeps running for every ranking but is visible only for those whose RefreshTime
  // is 1.
  RefreshTimeText->node->SetActive(rank->RefreshTime == 1);
}

void RankingBoard::ShowTittle(const RankDefine& rank) {
  for (const Ref<Text>& title : TittlList) title->node->SetActive(false);
  const List<std::string> heads = Split(rank.RowHeadNameId, ',');
  // RowHeadNameId holds text ids with commas between them. Heads beyond the available titles are
  // dropped, and titles without a head stay hidden.
  for (int i = 0; i < heads.Count() && i < TittlList.Count(); ++i) {
    TittlList[i]->SetText(ToLanguage(ParseInt(heads[i])));
    TittlList[i]->node->SetActive(true);
  }
}

// A negative index includes the -1 that GetMyIndex gives before any page is cached, so a ranking
// not yet loaded reads as not ranked until its page arrives.
void RankingBoard::SetMyIndex(int index) { MyRankText->SetText(index < 0 ? ToLanguage(kNotRanked) : ToText(index)); }

void RankingBoard::SetEmpty(bool isEmpty) { EmptyObj->SetActive(isEmpty); }

void RankingBoard::UpdataList(int rankType, int count) {
  SetEmpty(count == 0);
  if (_selectRank && _selectRank->RankId == rankType) VListView->UpdateCount(count);
}

void RankingBoard::RankTimeUpdate() {
  // Time left to the next full hour, from 3600 down to 1: a server time of 7325 is 125 past the
  // hour, which leaves 3475.
  if (_refreshTime) _refreshTime->SetValue(3600 - ServerConnector::GameSvrTime().ClientTime() % 3600);
}

void RankingBoard::OnRefreshTime(int, int newValue) {
  RefreshTimeText->SetText(FormatText(kRefreshIn, UIUtils::ToTimespanFormatStrInShort(newValue, false)));
}

void RankingBoard::OnRefreshNeed() {
  // Confirming only closes the board; opening it again starts with an empty cache in MainGate.
  UIUtils::MsgWindowAsk(ToLanguage(kAskRefresh), {this, [this] { FinishWindow(); }}, {});
}

void RankingBoard::OpenHelp() {
  if (!_selectRank) return;
  if (const auto panel = UIManager::Instance().OpenWindowReturnWin<TipPanelColorWindow>({.loadMaskLayer = true})) {
    panel->Show(ToLanguage(_selectRank->DesId), ToLanguage(kHelpTitle));
  }
}

void RankingBoard::OnNextPageButtonClicked() { VListView->ToggleToIndex(VListView->InIndex() + kPageSize); }

void RankingBoard::OnClose() { FinishWindow(); }

void RankingBoard::Tell(const std::any& message, ISimActor* sender) {
  if (const auto* reply = std::any_cast<Ptr<SC_Get_rank_info>>(&message)) {
    OnPage(*reply);
  } else if (const auto* ask = std::any_cast<AskDataMes>(&message)) {
    LookUp(*ask, sender);
  } else if (const auto* mes = std::any_cast<RankMes>(&message); mes && *mes == RankMes::AskCount) {
    // No answer goes out while no ranking is selected, so an entry asking then does not go on to
    // AskData.
    if (sender && _selectRank) sender->Tell(_cache[_selectRank->RankId].MaxCount, this);
  }
}

void RankingBoard::LookUp(AskDataMes message, ISimActor* sender) {
  if (!_selectRank) return;
  RankTypeData& type = _cache[_selectRank->RankId];
  // Index 19 is on page 2 at slot 3, with eight entries to a page.
  const int page = message.Index / kPageSize, slot = message.Index % kPageSize;
  // An index beyond what the ranking holds: the list counts the ranking's own entries again.
  if (message.Index >= type.MaxCount) VListView->UpdateCount(type.MaxCount);
  for (const RankPageData& cached : type.CachedPages) {
    // Pages are matched by their own Index, since their order in the list says nothing about their
    // place in the ranking.
    if (cached.SeverData->Index != page) continue;
    if (slot >= cached.SeverData->RankStructs.Count()) {
      Log::Error(
          "想要获取RankId为{0}的第{1}条排行榜数据,却找不到,因为数组越界了:声明的排行榜数据总数{2},"
          "最后一页数据的实际数量{3}",
          _selectRank->RankId, message.Index, type.MaxCount, cached.SeverData->RankStructs.Count());
      return;
    }
    message.Data = cached.SeverData->RankStructs[slot];
    if (sender) sender->Tell(message, this);
    return;
  }
  // Only notes the page; OnUpdate sends the request. A later miss overwrites an earlier one, so
  // scrolling quickly past many pages does not request each of them.
  type.NearlyNeedAskIndex = page;
}

void RankingBoard::StorePage(RankTypeData& type, const Ptr<SC_Get_rank_info>& reply, int cachePageNum) {
  const double now = DateTimeUtils::NowDateTimestampInSec();
  // While there is room the new page goes to the front, where GetMyIndex reads the player's place.
  if (static_cast<int>(type.CachedPages.size()) < cachePageNum) {
    type.CachedPages.push_front({.SeverData = reply, .LastRefreshTime = now});
    return;
  }
  // A full cache reuses the page farther from the new one; on a tie the lower page goes.
  auto highest = type.CachedPages.begin(), lowest = type.CachedPages.begin();
  for (auto it = type.CachedPages.begin(); it != type.CachedPages.end(); ++it) {
    if (it->SeverData->Index > highest->SeverData->Index) highest = it;
    if (it->SeverData->Index < lowest->SeverData->Index) lowest = it;
  }
  // With pages 0 to 9 cached, a reply for page 10 is 1 away from the highest and 10 from the
  // lowest, so page 0 is replaced.
  const int toHighest = std::abs(highest->SeverData->Index - reply->Index);
  const int toLowest = std::abs(lowest->SeverData->Index - reply->Index);
  RankPageData& reused = toHighest > toLowest ? *highest : *lowest;
  reused.SeverData = reply;
  reused.LastRefreshTime = now;
}

void RankingBoard::OnPage(const Ptr<SC_Get_rank_info>& reply) {
  const auto found = _cache.find(reply->RankType);
  // Replies for rankings that are not in the table are ignored.
  if (found == _cache.end()) return;
  RankTypeData& type = found->second;
  type.IsAsking = false;
  type.NearlyNeedAskIndex = -1;
  // The first reply sets the version for the ranking. A page with another Time belongs to a
  // different state than the pages cached before, so the player is asked about a refresh; the page
  // is stored all the same.
  if (type.version == -1) {
    type.version = reply->Time;
  } else if (type.version != reply->Time) {
    OnRefreshNeed();
  }
  StorePage(type, reply, _cachePageNum);
  type.MaxCount = reply->MaxCount;
  // Only the ranking shown changes the view; the others' pages wait in their cache.
  if (!_selectRank || _selectRank->RankId != reply->RankType) return;
  UpdataList(reply->RankType, type.MaxCount);
  SetMyIndex(reply->MyIndex);
}

void RankingBoard::OnUpdate() {
  const MoveState state = VListView->GetMoveState();
  // The arrow hints at more entries below: it shows while the list is not being dragged and its
  // end is more than 10 units away.
  ArrowObj->SetActive(state != MoveState::ControleByTouch && VListView->GetPos() - VListView->GetEndPos() > 10);
  if (state == MoveState::InStatic && _selectRank) {
    RankTypeData& type = _cache[_selectRank->RankId];
    // At most one request per ranking is under way; IsAsking holds further ones back until OnPage
    // clears it.
    if (!type.IsAsking && type.NearlyNeedAskIndex >= 0) {
      const double now = DateTimeUtils::NowDateTimestampInSec();
      // The pause of waitAskTime seconds is shared by all rankings, so switching quickly between
      // them does not send a burst of requests.
      if (now - _lastAskTime < waitAskTime) return;
      _lastAskTime = now;
      type.IsAsking = true;
      Rankings().Tell(CS_Get_rank_info{.RankType = _selectRank->RankId, .Index = type.NearlyNeedAskIndex}, this);
    }
  }
  RankTimeUpdate();
}

// ---- The tree's entries

COMPONENT(SlideToggleList, Component, FIELDS(ItemMod, ChildrenRootNode), OPTIONAL(IsOpened), ACTIONS(OnSelected));
COMPONENT(SlideToggleListItem, Component, FIELDS(Arrow, ParentSelected, ChildSelected, ChildNormal, NameText),
          OPTIONAL(Window, IsParent, NormalColor, HighLightColor, ParentSize, ChildSize, Rect), ACTIONS(OnSelected));

void SlideToggleList::SetChildren(int num) {
  // The copies of the previous call are destroyed first, so calling it again replaces the entries
  // instead of adding to them.
  for (const Ref<SlideToggleListItem>& child : Children) {
    if (child) child->node->Destroy();
  }
  Children.clear();
  for (int i = 0; i < num; ++i) {
    const Ref<Node> copy = ItemMod->Instantiate(ChildrenRootNode);
    copy->SetActive(true);
    Children.push_back(copy->Get<SlideToggleListItem>());
  }
}

void SlideToggleList::Open() {
  if (!Children.empty()) Children[0]->node->Parent()->SetLocalScale({1, 1, 1});
}

void SlideToggleList::Close() {
  // Scaling the shared parent to zero height folds the entries away while they stay active. The
  // parent is reached through the first child, so an empty list does nothing.
  if (!Children.empty()) Children[0]->node->Parent()->SetLocalScale({1, 0, 1});
}

void SlideToggleList::OnSelected() {
  UIUtils::SimpleTips(Concat("selected: ", node->Name()));
  if (IsOpened) {
    Close();
  } else {
    Open();
  }
}

void SlideToggleListItem::OnSelected() {
  // An entry that has not been bound to a tree item and a window ignores the click.
  if (!Data || !Window) return;
  if (Data->IsParent) {
    Window->ToggleTypeItem(Data->Name);
  } else {
    Window->SelectRank(Data->Rank);
  }
}

void SlideToggleListItem::SetName(std::string_view name) {
  NameText->SetText(Data && Data->IsParent ? Concat(name, "    ") : std::string(name));
}

}  // namespace game
