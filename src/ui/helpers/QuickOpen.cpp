/*
 * Runs jumps written as lists of text: the first entry picks the kind, the second usually a
 * window, tutorial or action, and the rest are parameters. QuestsQuickOpen checks the list, tries
 * it as a window jump and otherwise hands it to the world map, item, battle, script or tutorial
 * steps. An item jump ends in a use window when the bag holds one of its ids, else in the bag
 * itself with a tip.
 */
#include "ui/helpers/QuickOpen.h"

#include "army/window/DrillGroundWindow.h"
#include "protocol/worldmap/Marches.h"
#include "worldmap/WorldMapControl.h"

#include "city/scene/CitySceneManager.h"
#include "city/windows/CityWindowOpeners.h"
#include "guide/controller/GuideController.h"
#include "items/ItemManager.h"
#include "items/window/BackPackWindow.h"
#include "network/GameDocument.h"

#include <algorithm>

#include "app/scenes/SceneDirector.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/tasks/Waits.h"
#include "hotfix/HotMgr.h"
#include "protocol/worldmap/Scouting.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"

namespace game::UIUtils {
namespace {

constexpr TextId kItemLacking{10598}, kMarchLabel{5731};
constexpr std::string_view kBackPackWindow = "BackPackWindow";

// Jump lists vary in length, so an entry past the end gives the fallback instead of reading out of
// range.
std::string At(const List<std::string>& list, int index, std::string_view fallback = "") {
  return list.HasIndex(index) ? list[index] : std::string(fallback);
}

// A missing entry and one that is not a number both read as 0, so callers cannot tell them from a
// written 0.
int IntAt(const List<std::string>& list, int index) { return TryParseInt(At(list, index)).value_or(0); }

// "5,<guide type>" starts that tutorial, "5,<guide type>,<group>" starts it at that group; other lengths do nothing.
void StartGuide(const List<std::string>& list) {
  if (list.Count() != 2 && list.Count() != 3) return;
  const std::optional<int> type = TryParseInt(list[1]);
  // With two entries the group is set to 0 only to pass the check below; the call that follows
  // does not use it.
  const std::optional<int> group = list.Count() == 3 ? TryParseInt(list[2]) : std::optional<int>(0);
  if (!type || !group) {
    Log::Error("The tutorial jump needs numbers: {}", Join(",", list));
    return;
  }
  // The chain runs on by itself.
  const Ref<GuideController> guide = GuideController::Instance();
  if (list.Count() == 2) {
    guide->StartGuideByType(*type);
  } else {
    guide->StartGuideByTypeAndStepId(*type, *group);
  }
}

}  // namespace

// Only the first entry has to hold text. Passing this test is what allows QuestsQuickOpen to read
// list[0] directly.
bool IsQuickOpenEnable(const List<std::string>* list) {
  if (!list || list->empty()) {
    Log::Error("没有配置跳转数据！");
    return false;
  }
  if ((*list)[0].empty()) {
    Log::Error("跳转数据为空");
    return false;
  }
  return true;
}

std::optional<JumpWindow> WindowOfJump(const List<std::string>& list) {
  // The list "1", "ShopWindow", "3" gives the name "ShopWindow" with the one parameter "3". A
  // blank name gives none, as does any kind other than "1" or "6".
  if (list.Count() < 2 || (list[0] != "1" && list[0] != "6") || IsWhiteSpace(list[1])) return std::nullopt;
  return JumpWindow{.name = list[1], .params = List<std::string>(list.begin() + 2, list.end())};
}

List<std::string> QuestJump(const List<std::string>& entries) {
  // A single entry "1:ShopWindow:3" becomes three entries. A list of several entries is taken as
  // split already, even if one of them contains a colon.
  if (entries.size() == 1 && entries[0].find(':') != std::string::npos) return Split(entries[0], ':');
  return entries;
}

Task<> ToWorld(List<std::string> list) {
  const int type = IntAt(list, 1), level = IntAt(list, 2), argument = IntAt(list, 3), subType = IntAt(list, 4);
  WorldMapControl& map = WorldMapControl::Instance();
  // Covers a type that is missing or unreadable as well, since IntAt turns both into 0; no search
  // is sent then.
  if (type < 1) {
    map.EnterWorldMap(-1, -1, true);
    co_return;
  }
  // Without an answer the map opens where it is.
  const Ptr<SC_Search> found = co_await map.SearchTarget(type, level, argument, subType);
  if (found) {
    map.EnterWorldMap(found->X, found->Y, true);
  } else {
    map.EnterWorldMap(-1, -1, true);
  }
}

// The list is taken by value because the coroutine still reads it after waiting for a scene, when
// a caller's own list may be gone.
Task<> QuestsQuickOpen(List<std::string> list) {
  if (!IsQuickOpenEnable(&list)) co_return;
  const std::string kind = list[0];
  const std::string name = At(list, 1);
  // The length test keeps begin() + 2 from pointing past the end of a list with a single entry.
  const List<std::string> params =
      list.Count() > 2 ? List<std::string>(list.begin() + 2, list.end()) : List<std::string>{};
  // Tried before the other kinds. A "1" or "6" that has no window name matches none of the
  // branches below and does nothing.
  if (const std::optional<JumpWindow> window = WindowOfJump(list)) {
    if (kind == "1") {
      // Kind "1" opens its window over the city and loads that scene first if another one is
      // current; kind "6" opens it wherever the player is.
      if (const Ref<SceneDirector> director = SceneDirector::Current();
          director && director->CurrentScene != AC_Scenes::Items::MyCity) {
        co_await director->EnterScene(AC_Scenes::Items::MyCity, true, nullptr);
        // The city builds itself and opens its HUD at its first frame, hiding whatever is on top by then: the window
        // opens after that, so that it stays on top.
        for (Ref<CitySceneManager> city = CitySceneManager::Instance(); city && !city->IsSetUp();
             city = CitySceneManager::Instance()) {
          // The instance is fetched anew after each frame, so the wait also ends when the city has
          // gone.
          co_await NextFrame(city);
        }
      }
    }
    UIManager::Instance().OpenWindowByStrAndParam(window->name, window->params, kMaskKeepTop);
  } else if (kind == "2") {
    // Not awaited, so this coroutine may finish before the search has an answer.
    ToWorld(list);
  } else if (kind == "3") {
    if (name == "2") {
      // Six entries are the kind, the name, the ids, the count and the two windows, as in "3",
      // "2", "101|102", "5", then the use window and the bag window.
      if (list.Count() < 6) {
        Log::Error("The item jump needs ids, a count and two windows: {}", Join(",", list));
        co_return;
      }
      co_await GoItemWindow(list[2], list[3], list[4], list[5]);
    } else if (name == "openBackPackByType") {
      const std::optional<int> category = TryParseInt(At(list, 2));
      if (!category) Log::Warning("The bag category \"{}\" is not a number", At(list, 2));
      // An unreadable category only brings a warning: the bag still opens, on category 0.
      co_await OpenBackPackByType(category.value_or(0));
    } else if (name == "1") {
      GoBuildLevelUpWindow();
    } else if (name == "3") {
      GoToBattle(At(list, 2, "0"), At(list, 3, "0"), At(list, 4, "0"));
    }
  } else if (kind == "hot") {
    const hotfix::Domain domain = HotMgr::Appdomain();
    // The script side may not provide this handler, so it is asked first; without the handler the
    // jump does nothing. The parameters passed leave out the kind and the name.
    if (domain.Has("hot.HotUtils", "HotQuestsQuickOpen")) {
      domain.Invoke("hot.HotUtils", "HotQuestsQuickOpen", name, std::vector<std::string>(params.begin(), params.end()));
    }
  } else if (kind == "4") {
    if (const Ref<WindowBase> guideQuests = UIManager::Instance().FindWindow("GuideQuestWindow"))
      guideQuests->FinishWindow();
  } else if (kind == "5") {
    StartGuide(list);
  }
}

List<int> GetUseIds(std::string_view ids) {
  List<int> found;
  for (const std::string& piece : Split(ids, '|')) {
    const int id = TryParseInt(piece).value_or(0);
    // The order is kept and repeats are dropped: "7|x|7|9" gives 7 and 9. Order matters, because
    // GoItemWindow prefers earlier ids.
    if (id > 0 && !found.Contains(id)) found.push_back(id);
  }
  return found;
}

void GoItemUseWindow(std::string_view id, std::string_view count, std::string_view windowName) {
  UIManager::Instance().OpenWindowByStrAndParam(windowName, {std::string(id), std::string(count)}, kMaskKeepTop);
}

Task<> GoItemWindow(std::string ids, std::string count, std::string firstWin, std::string secondWin) {
  const List<int> wanted = GetUseIds(ids);
  // No usable id means there is nothing to name in a tip, so the bag opens plainly, without
  // choosing a category.
  if (wanted.empty()) {
    UIManager::Instance().OpenWindowReturnWin(kBackPackWindow, kMaskHideTop);
    co_return;
  }
  // Before the managers exist (the log-in screens) nothing is owned.
  const auto document = GameDocument::Instance();
  for (const int id : wanted) {
    // The first id that the bag holds wins: for "101|102" with only 102 owned, the window opens on
    // 102.
    if (!document || !document->ItemManager || document->ItemManager->GetItemBaseListByConfigId(id).empty()) continue;
    GoItemUseWindow(ToText(id), count, firstWin);
    co_return;
  }
  // When none is owned, only the first id decides the category and the name in the tip.
  co_await GoBackPackWindow(wanted.front(), std::move(count), std::move(secondWin));
}

Task<Ref<WindowBase>> OpenBackPackByType(int category) {
  const Ref<WindowBase> bag = UIManager::Instance().OpenWindowReturnWin(kBackPackWindow, kMaskHideTop);
  if (!bag) co_return bag;
  // Gives the new window one frame before its category is selected.
  co_await NextFrame(bag);
  if (const auto window = bag.As<BackPackWindow>()) window->SelectBigType(category);
  co_return bag;
}

Task<> GoBackPackWindow(int id, std::string /*count*/, std::string /*windowName*/) {
  // The id is tested before the row is fetched. An unknown one appears in the tip as its number,
  // and the bag opens on category 0.
  const Maybe<const ItemDefine> row = IsItemExsists(id) ? ToItemDefine(id) : nullptr;
  const std::string name = row ? ToLanguage(row->NameId) : ToText(id);
  const Ref<WindowBase> bag = co_await OpenBackPackByType(row ? row->BigKind : 0);
  if (bag) SimpleTips(FormatText(kItemLacking, name));
}

void GoToBattle(std::string_view sceneType, std::string_view targetId, std::string_view gotoType) {
  // The target is read as a 64-bit number, unlike the other two values; text that cannot be read
  // becomes 0 in all three.
  const auto target = TryParseInt64(targetId);
  SetArmy(TryParseInt(sceneType).value_or(0), target.value_or(0),
          static_cast<GotoType>(TryParseInt(gotoType).value_or(0)));
}

void SetArmy(int sceneType, int64_t targetId, GotoType gotoType) {
  // Nothing marches until an army is picked. The values are captured by copy because the choice
  // can come long after this function has returned.
  DrillGroundWindow::OpenPicker(
      {kNoOwner, [sceneType, targetId, gotoType](
                     int army) { WorldMapControl::Instance().SendGotoBattle(sceneType, targetId, army, gotoType); }},
      ToLanguage(kMarchLabel), true, true);
}

}  // namespace game::UIUtils
