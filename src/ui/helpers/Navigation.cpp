/*
 * Opens windows through UIManager and fills them, either inside the opening callback or on the
 * returned window once it proves not to be null. The camp choice and the team summary are worked
 * out before anything is shown. The map helpers hand over to the world map, or take the invasion's
 * id from its manager.
 */
#include "ui/helpers/Navigation.h"

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "config/army/Armies.h"
#include "config/items/QuickPurchases.h"
#include "items/ItemManager.h"
#include "items/rewards/GameResource.h"
#include "items/rewards/GameResourceSupllyWindow.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "items/window/ItemUseDialogWindow.h"
#include "network/GameDocument.h"
#include "pve/invasion/EnemyMapWindow.h"
#include "pve/invasion/ForeignMnager.h"

#include "common/text/TextId.h"
#include "ui/framework/PowerWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/HeroBonds.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"

namespace game::UIUtils {
namespace {

constexpr TextId kNone{1835}, kFormation{11101}, kBonds{11102}, kTraits{11103}, kNothingChosen{11104},
    kTeamBuffTitle{11105};

}  // namespace

std::optional<int> ChooseSoldierCamp(const List<SoldierCampChoice>& camps) {
  if (camps.empty()) return std::nullopt;
  int chosen = camps.front().landId;
  for (const SoldierCampChoice& camp : camps) {
    // There is no break, so a later training camp replaces an earlier one: camps 4, 7 (training)
    // and 9 (training) give 9, and with none training the result stays 4.
    if (camp.isTraining) chosen = camp.landId;
  }
  return chosen;
}

void OpenPowerChangeWindow(List<std::pair<int, std::string>> property, int power, float autoTime, bool autoClose) {
  UIManager::Instance().OpenWindow<PowerWindow>(
      [&](Ref<PowerWindow> window) { window->Show(std::move(property), power, autoTime, autoClose); }, kKeepTop);
}

void OpenItemDetailWindow(int configId, bool showGoldList) {
  UIManager::Instance().OpenWindow<ItemDetailWindow>(
      [&](Ref<ItemDetailWindow> window) { window->showItemByConfigID(configId, showGoldList); }, kMaskKeepTop);
}

// Takes the same steps as the overload with three booleans in ItemDialogs.cpp; only the form of
// the flags differs. A change to one usually belongs in the other.
Ref<ItemUseDialogWindow> OpenItemUseDialogByConfigID(int itemConfigID, int defaultNumber, Callback<void(int)> confirm,
                                                     Action cancel, OpenFlags flags) {
  const Ptr<ItemBase> stack = GameDocument::Instance()->ItemManager->GetItemBaseByModelID(itemConfigID);
  if (!stack) throw StateError("该物品没有在背包之中");
  const Ref<ItemUseDialogWindow> dialog = UIManager::Instance().OpenWindowReturnWin<ItemUseDialogWindow>(flags);
  if (dialog) dialog->Show(stack, std::move(confirm), std::move(cancel), defaultNumber, false);
  return dialog;
}

void OpenResourceSupplyWindow(double aimNumber, ItemResType resType, Callback<void(bool)> close) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<GameResourceSupllyWindow>(kMaskKeepTop);
  // When the window is refused, the close callback is dropped without being called, so a caller
  // must not depend on hearing from it.
  if (!window) return;
  // The callback and the aim are stored before SetResource is called, which therefore finds both
  // in place.
  window->CloseAction = std::move(close);
  window->AimNumber = aimNumber;
  window->SetResource(GameResourceContainer::Instance().GetResourceByType(resType));
}

void OpenEnergyShopWindow() {
  OpenThen<ItemByAndUseWindow>(kMaskKeepTop, [](Ref<ItemByAndUseWindow> window) {
    List<int32_t> ids{quick_purchase::kEnergyItem};
    window->Show(ids, ItemByAndUseWindow::kUseItemsTitle, false);
  });
}

void OpenNoticeBoad(std::string_view notice) {
  UIManager::Instance().OpenWindowByStrAndParam("NoticeBoardWindow", {std::string(notice)}, kMaskKeepTop);
}

void OpenTeamBuffWindow(const List<int>& heroes, bool showEffect, bool showJiBan, bool showTeXing) {
  const auto [bonds, traits] = GetTeamBuffStr(heroes);
  // Stands in for an empty bond or trait list, so that a section that was asked for has at least
  // one line under its heading.
  const List<std::string> none{ToLanguage(kNone)};
  List<std::string> lines;
  if (showEffect) {
    lines.push_back(ToLanguage(kFormation));
    const auto army = GameDocument::Instance()->DrillGroundManager;
    // A missing manager, team or formation effect passes down as null and ends in the same "none"
    // text, so the heading is never left alone.
    const auto team = army ? army->GetSelectTeam() : nullptr;
    const auto effect = team ? team->FormationEffect() : nullptr;
    lines.push_back(effect ? ToLanguage(effect->DesId) : ToLanguage(kNone));
  }
  if (showJiBan) {
    lines.push_back(ToLanguage(kBonds));
    const List<std::string>& shown = bonds.empty() ? none : bonds;
    lines.insert(lines.end(), shown.begin(), shown.end());
  }
  if (showTeXing) {
    lines.push_back(ToLanguage(kTraits));
    const List<std::string>& shown = traits.empty() ? none : traits;
    lines.insert(lines.end(), shown.begin(), shown.end());
  }
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  // Each section that is asked for adds its heading even when the team has nothing in it. Empty
  // text therefore means that all three flags were false, not that the team lacks bonuses.
  if (text.empty()) {
    SimpleTips(ToLanguage(kNothingChosen));
    return;
  }
  // Capturing by reference works here because OpenThen calls the filler before it returns, while
  // the text is still alive.
  OpenThen<TipPanelColorWindow>(kMaskKeepTop,
                                [&](Ref<TipPanelColorWindow> panel) { panel->Show(text, ToLanguage(kTeamBuffTitle)); });
}

void EnterWorldMap(int x, int y, bool closeWindow) { WorldMapControl::Instance().EnterWorldMap(x, y, closeWindow); }

void BackToEnemyMapWindow(bool reconnect) {
  const Ref<GameDocument> document = GameDocument::Instance();
  // Without the manager there is no invasion id to show, so the window is not opened at all.
  if (!document || !document->ForeignMnager) return;
  const int id = document->ForeignMnager->wdID;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<EnemyMapWindow>(kFullScreen)) {
    window->ShowMap(id, reconnect);
  }
}

}  // namespace game::UIUtils
