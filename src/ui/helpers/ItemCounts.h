#pragma once

#include <tuple>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"

namespace engine {
class Node;
}

namespace game {
class IItemShowView;
class UIItem;
}  // namespace game

// Counts of owned over needed items, gold prices, drop lists and the windows that show rewards.
namespace game::UIUtils {

/// The guild holds this item, not the bag.
inline constexpr int GangFundId = 21;

struct ItemConfigIdAndNumber {
  int ItemConfigId = 0;
  int ItemNum = 0;
};

int GetItemNumByConfigId(int itemConfigId);
/// Coin items are written in full, others shortened.
std::string GetItemNumStringByConfigId(int itemConfigId, int value);
/// "<owned>/<need>", the owned count red when short.
std::string GetItemNumHaveAndNeedString(int needNum, int itemId);
std::string GetItemNumNeedString(int needNum, int itemId, bool needColor);
/// Whether enough is owned, how many are, and else the gold price of the whole need.
std::tuple<bool, int, int> GetItemCostMes(int itemId, int needNum);
List<IntPair> ToFixedDropItemsList(int id);
List<Maybe<const DropItemDefine>> ToRandomDropItemsList(int id);
/// The ways to get an item: a text and a target.
List<std::pair<std::string, std::string>> ToItemDescAndPath(std::string_view path);
/// Unknown items first, then by weight and grade, highest first, then by id.
void SortReward(List<IntPair>* rewards);
/// Opens the items-gained window; it cannot be closed until the icons are in.
void ShowItemGotWindow(List<ItemConfigIdAndNumber> configIdAndNumber, bool extra);
void ShowItemGotWindow(const List<IntPair>& lists, bool extra);
void ShowItemGotWindow(std::string_view configIdAndNumber, char char1, char char2);
void ShowHeroToItemShow(const HeroDefine& hero, IItemShowView& itemShow, int level);
/// The reward preview over what is open. A title of "奖励" reads as the shared word for rewards; a greyed button
/// claims nothing.
void OpenRewardView(List<IntPair> tList, std::string_view tittle,
                    Callback<void(const List<std::pair<int, int>>&)> onConfirm, bool hideBtn, bool btnGry,
                    std::string_view buttonName);
/// A new item cost widget under `parent`, at its origin.
Ref<UIItem> AddUiItem(int64_t itemConfigID, int needNumber, Ref<engine::Node> parent);

}  // namespace game::UIUtils
