#pragma once

#include <optional>

#include "common/Prelude.h"
#include "ui/framework/UIManager.h"

namespace proto {
enum class ItemResType : int32_t;
enum class MarketType : int32_t;
struct ViewPlayer;
}  // namespace proto

namespace game {
class Hero;
class ItemBase;
class ItemUseDialogWindow;
}  // namespace game

// Jumps to windows and to places on the map. Each opens one window with fixed flags and hands it its data. When the
// window's condition refuses it (a locked feature), nothing more happens.
namespace game::UIUtils {

/// Opens the window and, only if it opened, fills it.
template <class T, class Fill>
Ref<T> OpenThen(OpenFlags flags, Fill fill) {
  const Ref<T> window = UIManager::Instance().OpenWindowReturnWin<T>(flags);
  if (window) fill(window);
  return window;
}

inline constexpr OpenFlags kMaskKeepTop{.loadMaskLayer = true};
inline constexpr OpenFlags kMaskHideTop{.loadMaskLayer = true, .hideTop = true};
inline constexpr OpenFlags kKeepTop{};

struct SoldierCampChoice {
  int landId = 0;
  bool isTraining = false;
};
/// The last camp that trains, else the first; none without a camp, when the camp window stays shut.
/// `GotoSoldierCamp` (city/windows/CityWindowOpeners.h) opens the camp window on this choice.
std::optional<int> ChooseSoldierCamp(const List<SoldierCampChoice>& camps);

void OpenItemDetailWindow(int configId, bool showGoldList);
/// The amount dialog for the first stack of an item. Throws when the bag holds none, and then opens nothing.
Ref<ItemUseDialogWindow> OpenItemUseDialogByConfigID(int itemConfigID, int defaultNumber, Callback<void(int)> confirm,
                                                     Action cancel, OpenFlags flags);
/// The top-up window for a resource that falls short of `aimNumber`; `close` hears how it was closed.
void OpenResourceSupplyWindow(double aimNumber, ItemResType resType, Callback<void(bool)> close);
/// Announces a change of combat power over the current window: attribute ids with their changes, then the power's.
/// It closes itself after `autoTime` seconds when `autoClose` is set.
void OpenPowerChangeWindow(List<std::pair<int, std::string>> property, int power, float autoTime, bool autoClose);
/// The buy-and-use list of the energy item.
void OpenEnergyShopWindow();
/// The detail window of a piece the hero wears, on its information page.
void OpenEquipWindow(Ptr<ItemBase> itemBase, Ptr<Hero> hero);
/// The shops on `type`, with a tab for each of `types`; without them, for every market the city's market lists.
void OpenMarket(MarketType type, std::optional<List<int>> types);
/// Asks for a player's public card and opens the player info window with it; nothing without a reply.
Task<> OpenPlayerInfoWindow(int64_t playerId);
/// The official rank window on a rank, or on the player's own for -1, once a fresh rank panel came; else a tip.
Task<> OpenOfficalWindow(int32_t defaultOpenLv);
/// The court strategies against the player of a map object, for a target of lower office than the player's.
void OpenStategyWindow(const Ptr<ViewPlayer>& player, int64_t objId, std::string playerName);
void OpenNoticeBoad(std::string_view notice);
/// The counter-attack map of the invasion that the invasion's manager holds; after a reconnect its lands show their
/// events' lasting state at once.
void BackToEnemyMapWindow(bool reconnect);
/// Onto the world map at a server coordinate, as `WorldMapControl::EnterWorldMap` goes; the caller does not wait.
void EnterWorldMap(int x, int y, bool closeWindow);
/// The team's formation, bonds and traits in the coloured tip panel; tip 11104 when no part is asked for.
void OpenTeamBuffWindow(const List<int>& heroes, bool showEffect, bool showJiBan, bool showTeXing);

}  // namespace game::UIUtils
