/*
 * Answers how many of an item the player has and what is missing, reads drop and source texts from
 * the tables, and opens the windows that show rewards. The cost and colour helpers all count
 * through GetItemNumByConfigId, so the guild fund works in them like any other item. Item lists
 * travel as pairs with the item id in x and the number in y, and the reward windows convert them
 * to their own types. Single item views are filled at the end, including one that shows a hero in
 * an item's place.
 */
#include "ui/helpers/ItemCounts.h"

#include "heroes/window/HeroDetailWindow.h"

#include <algorithm>
#include <cmath>
#include "config/items/ItemIds.h"

#include "assets/AC_UI.h"
#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/RowList.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/items/IItemShowView.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"

namespace game::UIUtils {
namespace {

constexpr TextId kHeroLevel{10603};
constexpr TextId kRewardsTitle{10639};

}  // namespace

int GetItemNumByConfigId(int itemConfigId) {
  if (itemConfigId == GangFundId) {
    // The guild's fund is kept in the treasury's list.
    const Ref<GameDocument> document = GameDocument::Instance();
    const Ref<GangManager> gang = document ? document->GangManager : nullptr;
    // No guild, no treasury data and no entry for the fund all read as 0, so a cost in guild funds
    // then counts as not met.
    if (!gang || !gang->gangHouseData) return 0;
    for (const auto& stone : gang->gangHouseData->Stone) {
      if (stone && stone->ItemId == GangFundId) return stone->ItemNum;
    }
    return 0;
  }
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->ItemManager ? document->ItemManager->GetItemNumByConfigId(itemConfigId) : 0;
}

std::string GetItemNumStringByConfigId(int itemConfigId, int value) {
  const Maybe<const ItemDefine> row = ToItemDefine(itemConfigId);
  // Only rows marked as coins show every digit; other items, and ids without a row, are shortened.
  return row && row->IsCoin == 1 ? ToText(value) : ResourceFormatByInt(value);
}

// Owning 200 of a needed 500 puts the 200 in red; owning exactly what is needed is green.
std::string GetItemNumHaveAndNeedString(int needNum, int itemId) {
  const int owned = GetItemNumByConfigId(itemId);
  return Concat("<color=", owned < needNum ? "red" : "green", ">", ResourceFormatByInt(owned), "</color>/",
                ResourceFormatByInt(needNum));
}

// A shortage is red whatever needColor says; the flag only decides whether a sufficient amount is
// green or plain.
std::string GetItemNumNeedString(int needNum, int itemId, bool needColor) {
  const std::string text = GetItemNumStringByConfigId(itemId, needNum);
  if (GetItemNumByConfigId(itemId) < needNum) return "<color=#ff0000>" + text + "</color>";
  return needColor ? "<color=#00ff00>" + text + "</color>" : text;
}

// Returns whether there is enough, the number owned and the price in gold. The price is for
// needNum pieces and is rounded up: at 0.5 each, 3 pieces make 1.5 and cost 2. An item without a
// row is priced at 0, so callers must go by the flag and not by the price.
std::tuple<bool, int, int> GetItemCostMes(int itemId, int needNum) {
  const int owned = GetItemNumByConfigId(itemId);
  if (owned >= needNum) return {true, owned, 0};
  const Maybe<const ItemDefine> row = ToItemDefine(itemId);
  const double price = row ? static_cast<double>(row->Gold) * needNum : 0;
  return {false, owned, static_cast<int>(std::ceil(price))};
}

List<IntPair> ToFixedDropItemsList(int id) {
  List<IntPair> items;
  const auto rows = ToDropGroupDefine(id);
  if (!rows) return items;
  for (const auto row : *rows) {
    // Rows are appended without merging, so an item named in two rows is listed twice. A row whose
    // text gives no pairs adds nothing.
    if (const auto pairs = ParseExcelStringTool::GetIntVec2(row->Items, ',', ':'))
      items.insert(items.end(), pairs->begin(), pairs->end());
  }
  return items;
}

// Lists every row of the groups that can be drawn from; no draw is made. Rows with a GroupId below
// 1 refer to no random group and are skipped.
List<Maybe<const DropItemDefine>> ToRandomDropItemsList(int id) {
  List<Maybe<const DropItemDefine>> items;
  const auto rows = ToDropGroupDefine(id);
  if (!rows) return items;
  for (const auto row : *rows) {
    if (row->GroupId < 1) continue;
    if (const auto drops = ToDropItemDefine(row->GroupId)) {
      for (const auto drop : *drops) items.push_back(drop);
    }
  }
  return items;
}

// The text is a list of lists, such as ((123 "Shop")), which gives the text 123 and the target
// Shop. A blank text means no ways and gives an empty list, but a list left open or an entry with
// fewer than two parts throws FormatError, so one bad entry loses the whole result. Parts after
// the second are ignored.
List<std::pair<std::string, std::string>> ToItemDescAndPath(std::string_view path) {
  List<std::pair<std::string, std::string>> ways;
  if (IsWhiteSpace(path)) return ways;
  VoidLisp lisp;
  const Ptr<Met> tree = lisp.GetTree(path);
  if (!tree) throw FormatError(Concat("The ways to get an item are not a closed list: ", path));
  for (const Ptr<Met>& entry : tree->Mets) {
    const auto& parts = entry->Mets;
    if (parts.Count() < 2) throw FormatError(Concat("A way to get an item needs a text and a target: ", path));
    const int textId = parts[0]->Type == MetType::Number ? static_cast<int>(parts[0]->Num) : 0;
    std::string target = parts[1]->MetContent;
    // The length is tested because a lone quote is both first and last character, and size() - 2
    // would then wrap round.
    if (target.size() >= 2 && target.front() == '"' && target.back() == '"')
      target = target.substr(1, target.size() - 2);
    ways.emplace_back(ToLanguage(textId), std::move(target));
  }
  return ways;
}

void SortReward(List<IntPair>* rewards) {
  if (!rewards || rewards->empty()) return;
  std::ranges::sort(*rewards, [](const IntPair& a, const IntPair& b) {
    const Maybe<const ItemDefine> left = IsItemExsists(a.x) ? ToItemDefine(a.x) : nullptr;
    const Maybe<const ItemDefine> right = IsItemExsists(b.x) ? ToItemDefine(b.x) : nullptr;
    // Items without a row come first. Two such items must compare as equal, as the sort requires,
    // and they do: the right side is null, so the result is false.
    if (!left || !right) return !left && right;
    if (left->RewardWeight != right->RewardWeight) return left->RewardWeight > right->RewardWeight;
    if (left->Grade != right->Grade) return left->Grade > right->Grade;
    // The id settles ties of weight and grade, since this sort does not keep the order of equal
    // elements.
    return a.x < b.x;
  });
}

void ShowItemGotWindow(List<ItemConfigIdAndNumber> configIdAndNumber, bool extra) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ItemsGainWindow>({})) {
    window->ShowItems(std::move(configIdAndNumber), extra);
  }
}

void ShowItemGotWindow(const List<IntPair>& lists, bool extra) {
  List<ItemConfigIdAndNumber> items;
  for (const IntPair& pair : lists) items.push_back({pair.x, pair.y});
  ShowItemGotWindow(std::move(items), extra);
}

void ShowItemGotWindow(std::string_view configIdAndNumber, char char1, char char2) {
  const auto pairs = ParseExcelStringTool::GetIntVec2(configIdAndNumber, char1, char2);
  // Text that gives no pairs still opens the window, with an empty list.
  ShowItemGotWindow(pairs ? *pairs : List<IntPair>{}, false);
}

void OpenRewardView(List<IntPair> tList, std::string_view tittle,
                    Callback<void(const List<std::pair<int, int>>&)> onConfirm, bool hideBtn, bool btnGry,
                    std::string_view buttonName) {
  // The Chinese word for "rewards" serves as a key here and is replaced by the translated title;
  // any other title is shown as passed.
  const std::string title = tittle == "奖励" ? ToLanguage(kRewardsTitle) : std::string(tittle);
  RewardView::Items items;
  for (const IntPair& pair : tList) items.emplace_back(pair.x, pair.y);
  if (const auto view = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    view->SetItems(std::move(items), std::move(onConfirm), !btnGry, hideBtn, title, buttonName);
  }
}

Ref<UIItem> AddUiItem(int64_t itemConfigID, int needNumber, Ref<Node> parent) {
  const auto made = AC_UI::GetAssetFromUI<Node>("UIItem", parent);
  if (!made) return {};
  // Scale and position are set after the node has been made under its parent, so values saved in
  // the asset do not shift it.
  made->SetLocalScale(1.f);
  made->SetLocalPosition({0, 0, 0});
  const Ref<UIItem> item = made->Get<UIItem>();
  if (item) item->SetData(itemConfigID, needNumber);
  return item;
}

// The view is first filled as one piece of gold so that its ordinary item parts are set up, and
// the hero's picture, name, level and frame are then put over them. That order matters, because
// showing the item afterwards would cover the hero again. Parts that the view does not have are
// skipped.
void ShowHeroToItemShow(const HeroDefine& hero, IItemShowView& itemShow, int level) {
  const Ptr<ItemShowControler> controler = New<ItemShowControler>();
  controler->SetConfigID(kGold, 1);
  controler->IsShowTips = false;
  controler->ShowItemToView(itemShow);
  const Ref<Image> icon = itemShow.GetNomalItemImageView();
  const Ref<Image> frame = itemShow.GetNomalItemImageViewBG();
  if (icon) icon->SetSprite(GetHeroHeadIcon(hero.Id));
  if (const Ref<Text> name = itemShow.GetItemNameText()) name->SetText(GetColoredNameOfHero(hero));
  // A level of 0 or below empties the text, so the number of the gold item does not remain.
  if (const Ref<Text> count = itemShow.GetItemNumText()) count->SetText(level > 0 ? FormatText(kHeroLevel, level) : "");
  if (frame) frame->SetSprite(GetItemIconBgByQuatity(hero.Grade, ItemIconType::Hero));
  if (icon && frame) {
    // The icon is 4 units smaller than its frame each way, so a frame of 100 by 100 holds an icon
    // of 96 by 96 and its border stays visible.
    icon->node->SetSize(frame->node->Size() - Vec2{4, 4});
    icon->node->SetLocalPosition(frame->node->LocalPosition());
  }
  if (const Ref<LongPressEventTrigger> trigger = itemShow.GetLongPressEventTrigger()) {
    // A view may be filled again for another hero; without this, one long press would also run the
    // handlers added before.
    trigger->onLongPress.Clear();
    // The handler runs long after this call, when the reference to hero may no longer hold, so it
    // keeps a copy of the id.
    const int heroId = hero.Id;
    trigger->onLongPress.Add(trigger, [heroId] {
      if (const auto window = UIManager::Instance().OpenWindowReturnWin<HeroDetailWindow>(kPopUp)) {
        window->ShowHeroDetails(heroId, false);
      }
    });
  }
  controler->ShowParticularEffect(hero.Grade);
}

}  // namespace game::UIUtils
