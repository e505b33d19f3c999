/*
 * Runs the blacksmith window: it builds a tab per unlocked config row, fills the left list for the
 * chosen tab and shows the picked row's details on the right. Control runs one way, from tab to
 * list to selected index to right panel, so a refresh at one stage redraws the stages after it.
 * The rows come from the recipe table or from the player's items, and the selected index is a
 * position in that list, not an item. Item and making events re-enter at the tab refresh, which
 * keeps the position while the tab is unchanged.
 */
#include "items/blacksmith/BlackSmithWindow.h"

#include <climits>
#include <cmath>

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/Reset.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "heroes/treasure/TreasureMakeWindow.h"
#include "items/ItemManager.h"
#include "items/blacksmith/EquipOneKeyWindow.h"
#include "items/blacksmith/GemSocketWindows.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/ListViewDragers.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ArcAndGraph.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(BlackSmithWindow, WindowBase, FIELDS(View), ACTIONS(OnTreasureClicked, OnCloseClicked));

namespace {

constexpr TextId kNoFunction{10800}, kMaterialsShort{10781}, kGoldShort{10784}, kAskMakeAtOnce{10783};
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;
// Gold's item config id. It serves both to count the gold the player holds and to look up what one
// gold is worth in MakeAtOncePrice.
constexpr int kGold = 10;
// The smithy's land, whose building's bonus shortens the making.
constexpr int kSmithyLand = 123;
// The city buttons that unlock the socket and take-apart tabs.
constexpr int kGemUnlock = 12, kTakeApartUnlock = 13;
// Start offset and duration of the slide-in that SlideIn plays on the left list and the right
// panel.
constexpr float kSlide = 30, kSlideSeconds = 0.3f;
// How far the gem tab's sockets stand from the piece, in canvas units.
constexpr float kSocketRing = 150;

// Cache for GetHoleMiniGrade. A negative value means the socket table has not been scanned yet.
struct HoleMiniGrade {
  int32_t value = -1;
};
// Shared by every window for the whole run.
engine::Resettable<HoleMiniGrade> _holeMiniGrade;

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }
BlackSmithManager& Smithy() { return *GameDocument::Instance()->BlackSmithManager; }

// Counts as level 1 while there is no player data, so tabs that ask for a higher level stay hidden
// until it exists.
int PlayerLevel() {
  const auto& player = GameDocument::Instance()->PlayerManager->mPlayerData;
  return player ? player->PlayerLevel : 1;
}

// A tab needs the player level of its row. The socket and take-apart tabs also need their city
// button unlocked, and stay locked when that button has no unlock row.
bool TabUnlocked(const BlackSmithLvDefine& row) {
  if (row.PlayerLv > PlayerLevel()) return false;
  const int button = row.Id == static_cast<int>(BlackSmithType::Gem)         ? kGemUnlock
                     : row.Id == static_cast<int>(BlackSmithType::TakeOpart) ? kTakeApartUnlock
                                                                             : 0;
  // Zero marks a tab without a city button, for which the level check alone decides.
  if (button == 0) return true;
  const auto unlock = TableLoaderExtension::ToCityBtnUnlockDefine(button);
  return unlock && UIBtnUnlockUtils::IsUnlock(*unlock);
}

// Gives null when the table has no row for the type; RefreshRightView then shows an empty title.
Maybe<const BlackSmithLvDefine> TabRow(BlackSmithType type) {
  for (const auto& row : TableLoader::Config().BlackSmithLv()) {
    if (row->Id == static_cast<int>(type)) return row.Get();
  }
  return nullptr;
}

void ShowNode(const Ref<Node>& node, bool on) {
  if (node) node->SetActive(on);
}

// Climbs the given number of parents and stops at null if the tree is shallower, so callers must
// check the result or pass it to ShowNode.
Ref<Node> Up(Ref<Node> node, int levels) {
  for (int i = 0; i < levels && node; ++i) node = node->Parent();
  return node;
}

bool IsOutfit(const ItemDefine& row) { return row.Kind == static_cast<int>(ItemType::ItemOutfit); }

// Reads each item's define without a check, so the list must hold only items that have one, as the
// bag filter in GetNewDataList ensures. The sort is not stable: items with equal Order may swap
// places between refreshes.
void SortByOrder(List<Ptr<ItemBase>>& items, bool descending) {
  std::ranges::sort(items, [descending](const Ptr<ItemBase>& a, const Ptr<ItemBase>& b) {
    const int left = a->GetItemDefine()->Order, right = b->GetItemDefine()->Order;
    return descending ? left > right : left < right;
  });
}

}  // namespace

void BlackSmithWindow::DoEnable() {
  WindowBase::DoEnable();
  Items().OnItemChangeAction.Add(this, &BlackSmithWindow::OnItemChange);
  Smithy().ListenersFacecade.AddListener(this);
  // Forces InitializationLeftList to pick the first row, even if the window reopens on the tab it
  // last showed.
  _selectedEquipIndex = -1;
  InitToggles();
}

// Mirrors DoEnable. Both registrations must be undone here, or a disabled window would go on
// refreshing and the next enable would register it again.
void BlackSmithWindow::DoDisable() {
  WindowBase::DoDisable();
  Items().OnItemChangeAction.Remove(this, &BlackSmithWindow::OnItemChange);
  Smithy().ListenersFacecade.RomoveListener(this);
}

// Rebuilds the tabs from scratch, since the player may have unlocked more since the last opening,
// then selects the first one.
void BlackSmithWindow::InitToggles() {
  List<Maybe<const BlackSmithLvDefine>> rows;
  for (const auto& row : TableLoader::Config().BlackSmithLv()) {
    if (TabUnlocked(*row)) rows.push_back(row.Get());
  }
  for (const auto& toggle : _toggles) toggle->node->Destroy();
  _toggles.clear();
  // The template is hidden and only its copies are shown, which is why each copy is activated
  // explicitly below.
  View->ToggleMod->node->SetActive(false);
  for (const auto& row : rows) {
    const Ref<Node> copy = View->ToggleMod->node->Instantiate(View->ToggleMod->node->Parent());
    copy->SetName(fmt::format("tab{}", row->Id));
    copy->SetLocalScale(View->ToggleMod->node->LocalScale());
    copy->SetActive(true);
    const auto toggle = copy->Get<BlackSmithToggleView>();
    // The row id is cast straight to the enum, so ids in the table must match the BlackSmithType
    // values. An unknown one makes GetNewDataList throw once its tab is selected.
    toggle->BlackSmithType = static_cast<BlackSmithType>(row->Id);
    toggle->Text->SetText(ToLanguage(TextId{row->NameId}));
    toggle->BlackSmithWindow = this;
    _toggles.push_back(toggle);
  }
  // With no tab unlocked there is nothing to select, and front() on an empty list would be
  // undefined, so the player gets a tip instead.
  if (_toggles.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoFunction), kTipShown, kTipFade);
    return;
  }
  SetSelectedBlackSmithType(_toggles.front()->BlackSmithType);
}

// The old type is updated only after the refresh, because InitializationLeftList compares the two
// to detect a tab change. Going from Make to Gem, it sees Make against Gem and picks row 0; a
// later item change sees Gem twice and keeps the row.
void BlackSmithWindow::SetSelectedBlackSmithType(BlackSmithType type) {
  _selectedBlackSmithType = type;
  RefreshSmithType(type);
  _oldSelected = type;
}

void BlackSmithWindow::RefreshSmithType(BlackSmithType smithType) {
  for (const auto& toggle : _toggles) {
    const bool on = toggle->BlackSmithType == smithType;
    toggle->SelectImg->node->SetActive(on);
    toggle->Text->SetColor(on ? toggle->SelectedColor : toggle->NormalColor);
  }
  InitializationLeftList(smithType);
}

void BlackSmithWindow::InitializationLeftList(BlackSmithType type) {
  const bool compose = type == BlackSmithType::Composite;
  ShowNode(View->EquipListView->node->Parent(), !compose);
  ShowNode(View->FragListView->node->Parent(), compose);
  // Must be set before SetSelectedEquipIndex, which pushes the rows into whichever list view is in
  // use.
  _inUseListView = compose ? View->FragListView : View->EquipListView;
  _leftDataList = GetNewDataList(type);
  // An index of -1 also results from an empty list, so when rows appear again the first one is
  // selected.
  if (_selectedEquipIndex == -1 || _oldSelected != _selectedBlackSmithType) {
    SetSelectedEquipIndex(0);
    View->EquipListView->SetScrollPercent(0);
  } else {
    // Keeps the position, not the item: if the selected piece is gone, the row that moved into its
    // place becomes selected.
    SetSelectedEquipIndex(_selectedEquipIndex);
  }
  SlideIn(View->EquipListView->node->Parent(), true, _isListViewAnimationPlaying);
}

// Moves the target in from an offset to local coordinate 0 on one axis, so its resting place on
// that axis must be 0. Calls made while a slide is running are ignored, so quick refreshes don't
// restart it.
void BlackSmithWindow::SlideIn(Ref<Node> target, bool vertical, bool& playing) {
  if (playing || !target) return;
  playing = true;
  Vec3 start = target->LocalPosition();
  (vertical ? start.y : start.x) = vertical ? -kSlide : kSlide;
  target->SetLocalPosition(start);
  const Tween tween =
      vertical ? Tweens::LocalMoveY(target, 0, kSlideSeconds) : Tweens::LocalMoveX(target, 0, kSlideSeconds);
  // The completion callback writes through this pointer after the function has returned, so the
  // flag passed in must outlive the tween. Callers pass window members, never locals.
  bool* mark = &playing;
  tween.OnComplete({this, [mark] { *mark = false; }});
}

// Clamps to the last row, then redraws the list and the right panel. With 3 rows a value of 5
// becomes 2; with no rows 0 becomes -1, for which GetSelectedEquip gives null and the empty panel
// shows.
void BlackSmithWindow::SetSelectedEquipIndex(int32_t value) {
  const auto count = static_cast<int32_t>(_leftDataList.size());
  _selectedEquipIndex = value >= count ? count - 1 : value;
  _inUseListView->UpdateList(_leftDataList);
  View->listViewSlider->SetMaxCount(count);
  RefreshRightView(_selectedBlackSmithType, GetSelectedEquip());
}

// The pointer leads into _leftDataList and dangles once InitializationLeftList replaces that list,
// so don't keep it across a refresh.
const BlackSmithEquipListData* BlackSmithWindow::GetSelectedEquip() const {
  if (_selectedEquipIndex < 0 || _selectedEquipIndex >= static_cast<int32_t>(_leftDataList.size())) return nullptr;
  return &_leftDataList[static_cast<size_t>(_selectedEquipIndex)];
}

List<BlackSmithEquipListData> BlackSmithWindow::GetNewDataList(BlackSmithType type) {
  List<BlackSmithEquipListData> rows;
  const auto add = [&](Maybe<const ItemDefine> define, Ptr<ItemBase> item, Maybe<const ItemMakeDefine> recipe) {
    // The size is read before the row is appended, so Index equals the row's place in the list,
    // starting at 0.
    rows.push_back(GetDataByType(type, define, std::move(item), recipe, static_cast<int>(rows.size())));
  };
  // Collects the bag items that pass the test. Items without a define are dropped first, so the
  // tests, the sort and the loops below can read it unchecked.
  const auto bag = [](auto keep) {
    List<Ptr<ItemBase>> items;
    for (const Ptr<ItemBase>& item : Items().GetItemsInBag()) {
      if (const auto row = item->GetItemDefine(); row && keep(*item, *row)) items.push_back(item);
    }
    return items;
  };
  switch (type) {
    case BlackSmithType::Make:
      for (const auto& recipe : TableLoader::Config().ItemMake()) {
        // Recipes with a nonzero RightNow are left out. These rows carry no item, only the recipe
        // and the define of its product.
        if (recipe->RightNow == 0) add(Items().GetItemDefineByID(recipe->ItemId), nullptr, recipe.Get());
      }
      break;
    case BlackSmithType::Gem: {
      const int32_t lowest = GetHoleMiniGrade();
      auto items = bag([lowest](const ItemBase&, const ItemDefine& row) {
        const auto sockets = TableLoaderExtension::ToEquipGemDefine(row.Grade);
        // The grade must reach the lowest one in the socket table and also have a row of its own
        // there with at least one socket, since the table may have gaps.
        return IsOutfit(row) && row.Grade >= lowest && sockets && sockets->Max > 0;
      });
      SortByOrder(items, false);
      for (const auto& item : items) add(item->GetItemDefine(), item, nullptr);
      break;
    }
    case BlackSmithType::TakeOpart:
    case BlackSmithType::Reciycling: {
      // Both tabs list outfits of grade 0 and up in descending Order; recycling additionally asks
      // EquipOneKeyItem whether the piece qualifies.
      const bool recycle = type == BlackSmithType::Reciycling;
      auto items = bag([recycle](const ItemBase& item, const ItemDefine& row) {
        return IsOutfit(row) && row.Grade >= 0 && (!recycle || EquipOneKeyItem::CanRecycle(item));
      });
      SortByOrder(items, true);
      for (const auto& item : items) add(item->GetItemDefine(), item, nullptr);
      break;
    }
    case BlackSmithType::Composite:
      for (const auto& item : Items().GetItemsByItemType(ItemType::ItemFrag)) add(item->GetItemDefine(), item, nullptr);
      break;
    case BlackSmithType::GemMake: {
      const auto items = bag([](const ItemBase& item, const ItemDefine& row) {
        if (row.Kind != static_cast<int>(ItemType::ItemGem)) return false;
        const auto upgrade = TableLoaderExtension::ToGemMakeDefine(row.Id);
        // Only stacks large enough for one upgrade are listed: if the upgrade takes 3 gems, a
        // stack of 2 is skipped.
        return upgrade && item.ItemNumer() >= upgrade->Num;
      });
      for (const auto& item : items) {
        // The row pairs the define of the higher gem with the owned lower gem as its item, so
        // define and item differ here on purpose. The upgrade row can be dereferenced because the
        // filter above required it.
        add(Items().GetItemDefineByID(TableLoaderExtension::ToGemMakeDefine(item->GetItemDefine()->Id)->HighId), item,
            nullptr);
      }
      break;
    }
    default: throw std::out_of_range("blackSmithType");
  }
  return rows;
}

BlackSmithEquipListData BlackSmithWindow::GetDataByType(BlackSmithType type, Maybe<const ItemDefine> itemDefine,
                                                        Ptr<ItemBase> item, Maybe<const ItemMakeDefine> itemMake,
                                                        int index) {
  BlackSmithEquipListData data{.Index = index,
                               .ItemMake = itemMake,
                               .Item = item,
                               .ItemDefine = itemDefine,
                               .BlackSmithType = type,
                               .Window = this};
  // An owned item is shown by its own id, while a bare define is shown by config id with the count
  // the player holds. With neither, the controller stays null.
  if (item) {
    data.ItemShowControler = ItemShowControler::GetNewItemShowControler(item->id, false);
  } else if (itemDefine) {
    data.ItemShowControler = ItemShowControler::GetNewItemShowControler(itemDefine->Id, true)
                                 ->SetConfigID(itemDefine->Id, UIUtils::GetItemNumByConfigId(itemDefine->Id));
  }
  return data;
}

// Scans the socket table once and caches the lowest Quality. Rows of 3, 4 and 5 give 3. An empty
// table leaves INT_MAX, which is cached too and keeps practically every outfit out of the gem tab.
int32_t BlackSmithWindow::GetHoleMiniGrade() {
  int32_t& cached = _holeMiniGrade->value;
  if (cached < 0) {
    cached = INT_MAX;
    for (const auto& row : TableLoader::Config().EquipGem()) cached = std::min(cached, row->Quality);
  }
  return cached;
}

void BlackSmithWindow::RefreshRightView(BlackSmithType smithType, const BlackSmithEquipListData* itemData) {
  if (!itemData) {
    View->RightEmptyObj->SetActive(true);
    View->RightNotEmptyObj->SetActive(false);
    return;
  }
  View->RightEmptyObj->SetActive(false);
  View->RightNotEmptyObj->SetActive(true);
  const auto tab = TabRow(smithType);
  View->VSmithTypeTittle->SetText(tab ? ToLanguage(TextId{tab->NameId}) : std::string{});
  // Everything is hidden first, so each view below only has to turn on its own parts and nothing
  // from the previous tab lingers.
  View->HideAllRightItems();
  // The views may rebuild the list, so they work on a copy of the row.
  const BlackSmithEquipListData row = *itemData;
  if (smithType != BlackSmithType::Composite) View->BlackSmithEquipShowTop->ShowEquip(row.ItemDefine, row.Item);
  switch (smithType) {
    case BlackSmithType::Make: ShowMake(row); break;
    case BlackSmithType::Gem: ShowGem(row); break;
    case BlackSmithType::TakeOpart: ShowTakeApart(row); break;
    case BlackSmithType::Composite: ShowComposite(row); break;
    case BlackSmithType::Reciycling:
    case BlackSmithType::GemMake: ShowRecycleing(row); break;
    default: throw std::out_of_range("smithType");
  }
  SlideIn(View->RightItems, false, _isRightObjsAnimationPlaying);
}

// Converts the recipe's time into worth and divides by the worth of one gold. The cast drops the
// fraction and 1 is added, so a worth of 95 at 10 per gold costs 10, and exactly 100 costs 11. It
// uses the plain recipe time, without the building bonus that shortens the displayed time.
int32_t BlackSmithWindow::MakeAtOncePrice(const ItemMakeDefine& recipe) {
  const float worth = TableLoader::GlobalConfig().TimeToWorth * static_cast<float>(recipe.Time);
  return static_cast<int32_t>(worth / UIUtils::GetValueByID(kGold)) + 1;
}

void BlackSmithWindow::ShowMake(const BlackSmithEquipListData& data) {
  if (!data.ItemMake || !data.ItemDefine) return;
  View->VInMakeingEquip->SetConfigId(data.ItemDefine->Id, 0, true);
  ShowNode(View->ScrollObj(), true);
  ShowNode(View->MakeArrow, true);

  List<ScrollItemData> materials;
  if (const auto pairs = ParseExcelStringTool::GetIntVec2(data.ItemMake->Items, ',', ':')) {
    // In each pair x is the item's config id and y the count the recipe needs.
    for (const IntPair& pair : *pairs) {
      materials.push_back({.ItemDefine = Items().GetItemDefineByID(pair.x),
                           .Num = UIUtils::GetItemNumByConfigId(pair.x),
                           .NeedNum = pair.y,
                           .ScrollViewItemType = ScrollViewItemType::ShowNumhaveAndNeed});
    }
  }
  RenderItemScroll(materials);

  // The job belongs to the smithy, not to the selected recipe, so while one runs its progress
  // replaces the time and cost group whichever recipe is picked.
  const ItemMakeEntity* job = Smithy().GetInMakeItemMakeData();
  ShowNode(Up(View->MakeNeedTime->node, 2), job == nullptr);
  ShowNode(View->BlackSmithInMakingItem->node, job != nullptr);
  if (job) View->BlackSmithInMakingItem->Show(*job, data);

  const int32_t price = MakeAtOncePrice(*data.ItemMake);
  const int gold = UIUtils::GetItemNumByConfigId(kGold);
  const bool goldEnough = price <= gold;
  View->MakeNeedTime->SetText(UIUtils::ToTimespanFormatStrInShort(
      UIUtils::ToBuffAndBuildBuffValue(data.ItemMake->Time, AdditiveTypeDefine::MakeeuqipTime, kSmithyLand, false),
      false));
  View->MakeNeedGood->SetText(UIUtils::ResourceFormatByInt(gold) + "/" + UIUtils::ResourceFormatByInt(price));
  View->MakeNeedGood->SetColor(goldEnough ? ColorUtils::WHITE : ColorUtils::RED);
  // The buttons capture this result and the price as of this refresh; they stay as they are until
  // ShowMake runs again. A recipe without materials counts as having enough.
  const bool materialsEnough = std::ranges::all_of(materials, [](const auto& m) { return m.Num >= m.NeedNum; });

  const int recipe = data.ItemMake->Id;
  // ShowMake runs on every refresh, so old handlers must go first, or one click would start the
  // making several times, also for recipes selected earlier.
  View->MakeButton->onClick.Clear();
  View->MakeButton->onClick.Add(this, [materialsEnough, recipe] {
    if (!materialsEnough) return UIUtils::SimpleTips(ToLanguage(kMaterialsShort), kTipShown, kTipFade);
    Smithy().MakeEquip(recipe, false);
    AudioManagerExtension::PlaySound(AC_Audio::Items::duanzhao);
  });
  View->MakeByGoldButton->onClick.Clear();
  // Missing materials are reported before missing gold, and the request is sent only after the
  // player confirms the price.
  View->MakeByGoldButton->onClick.Add(this, [this, materialsEnough, goldEnough, recipe, price] {
    if (!materialsEnough) return UIUtils::SimpleTips(ToLanguage(kMaterialsShort), kTipShown, kTipFade);
    if (!goldEnough) return UIUtils::SimpleTips(ToLanguage(kGoldShort), kTipShown, kTipFade);
    UIUtils::MsgWindowAsk(FormatText(kAskMakeAtOnce, price),
                          {this,
                           [recipe] {
                             Smithy().MakeEquip(recipe, true);
                             AudioManagerExtension::PlaySound(AC_Audio::Items::duanzhao);
                           }},
                          {});
  });
}

void BlackSmithWindow::ShowGem(const BlackSmithEquipListData& data) {
  if (!data.ItemDefine) return;
  if (const auto group = Up(View->VInMakeingEquip->node, 2)) group->SetLocalPosition(View->GemPos->LocalPosition());
  View->VInMakeingEquip->SetConfigId(data.ItemDefine->Id, 0, true);
  ShowNode(View->GemObj, true);
  // A grade without a socket row gives a count of 0: old sockets are still cleared and the ring
  // stays empty.
  const auto sockets = TableLoaderExtension::ToEquipGemDefine(data.ItemDefine->Grade);
  const int count = sockets ? sockets->Max : 0;
  for (const auto& hole : _equipHoles) {
    if (hole) hole->node->Destroy();
  }
  _equipHoles.clear();
  const Ref<Node> mod = View->GemHoleMod->node;
  mod->SetActive(false);
  const Ref<Node> ring = View->HoleParent->node;
  List<Ref<Node>> placed;
  for (int i = 0; i < count; ++i) {
    const Ref<Node> copy = mod->Instantiate(ring);
    copy->SetName(fmt::format("socket{}", i));
    copy->SetLocalScale(mod->LocalScale());
    copy->SetActive(true);
    const auto hole = copy->Get<EquipHoleView>();
    hole->Show(data.Item, i, false);
    _equipHoles.push_back(hole);
    placed.push_back(copy);
  }
  // The ring lays out in the world, so its radius follows the canvas's scale.
  View->HoleParent->ShowList(placed);
  // With a world scale of 0.01, for example, the 150 canvas units become a radius of 1.5.
  View->HoleParent->OutToRadius(kSocketRing * ring->WorldScale().x, kSlideSeconds);
}

// Replaces the whole strip with fresh copies of the hidden template.
void BlackSmithWindow::RenderItemScroll(const List<ScrollItemData>& entries) {
  for (const auto& icon : View->VScrollItems) icon->node->Destroy();
  View->VScrollItems.clear();
  const Ref<Node> mod = View->VScrollItemMod->node;
  mod->SetActive(false);
  for (const ScrollItemData& entry : entries) {
    // An entry without a define gets no icon, but ShowMake still counts it when it checks the
    // materials. Names are numbered by icons made, so a skipped entry leaves no gap.
    if (!entry.ItemDefine) continue;
    const Ref<Node> copy = mod->Instantiate(mod->Parent());
    copy->SetName(fmt::format("cost{}", View->VScrollItems.size()));
    copy->SetLocalScale(mod->LocalScale());
    copy->SetActive(true);
    const auto icon = copy->Get<ItemShowView>();
    const int id = entry.ItemDefine->Id;
    switch (entry.ScrollViewItemType) {
      case ScrollViewItemType::ShowNumOfDeFinition: icon->SetConfigId(id, entry.Num, true); break;
      case ScrollViewItemType::ShowNumhaveAndNeed:
        // The count is passed as 0 because the text is written by hand below as held/needed.
        // Holding 3 of 5 reads 3/5 in red; 5 of 5 turns white.
        icon->SetConfigId(id, 0, true);
        if (const auto count = icon->GetItemNumText()) {
          count->node->SetActive(true);
          count->SetText(UIUtils::ResourceFormatByInt(entry.Num) + "/" + UIUtils::ResourceFormatByInt(entry.NeedNum));
          count->SetColor(entry.Num < entry.NeedNum ? ColorUtils::RED : ColorUtils::WHITE);
        }
        break;
      case ScrollViewItemType::ShowNumPlayerHave: icon->SetConfigId(id, UIUtils::GetItemNumByConfigId(id), true); break;
    }
    View->VScrollItems.push_back(icon);
  }
}

// Setting refreshBlock holds back redraws caused by item changes; nothing is queued, so whoever
// sets it must refresh afterwards if the list has to be current.
void BlackSmithWindow::OnItemChange() {
  if (!refreshBlock) RefreshSmithType(_selectedBlackSmithType);
}

// Not held back by refreshBlock, so a started or finished job shows at once.
void BlackSmithWindow::OnItemMakeDataChange() { RefreshSmithType(_selectedBlackSmithType); }

void BlackSmithWindow::OnTreasureClicked() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<TreasureMakeWindow>(kFullScreen)) window->Show(0);
}

void BlackSmithWindow::OnCloseClicked() { FinishWindow(); }

void BlackSmithWindow::OpenOneKey(bool isTakeApart) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EquipOneKeyWindow>(kPopUp)) {
    // The window passes itself along, so the one-key window has a way back to the smithy that
    // opened it.
    window->Show(false, isTakeApart, this);
  }
}

}  // namespace game
