#include "ui/helpers/Navigation.h"

#include "items/window/ItemDetailWindow.h"

#include "common/text/TextId.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/HeroBonds.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/localisation/LanguageManager.h"

namespace game::UIUtils {
namespace {

constexpr TextId kNone{1835}, kFormation{11101}, kBonds{11102}, kTraits{11103}, kNothingChosen{11104},
    kTeamBuffTitle{11105};

}  // namespace

std::optional<int> ChooseSoldierCamp(const List<SoldierCampChoice>& camps) {
  if (camps.empty()) return std::nullopt;
  int chosen = camps.front().landId;
  for (const SoldierCampChoice& camp : camps) {
    if (camp.isTraining) chosen = camp.landId;
  }
  return chosen;
}

void OpenItemDetailWindow(int configId, bool showGoldList) {
  UIManager::Instance().OpenWindow<ItemDetailWindow>(
      [&](Ref<ItemDetailWindow> window) { window->showItemByConfigID(configId, showGoldList); }, kMaskKeepTop);
}

void OpenNoticeBoad(std::string_view notice) {
  UIManager::Instance().OpenWindowByStrAndParam("NoticeBoardWindow", {std::string(notice)}, kMaskKeepTop);
}

void OpenTeamBuffWindow(const List<int>& heroes, bool showEffect, bool showJiBan, bool showTeXing) {
  const auto [bonds, traits] = GetTeamBuffStr(heroes);
  const List<std::string> none{ToLanguage(kNone)};
  List<std::string> lines;
  if (showEffect) {
    lines.push_back(ToLanguage(kFormation));
    // TODO(army): the description of DrillGroundManager.GetSelectTeam()'s formation effect
    lines.push_back(ToLanguage(kNone));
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
  if (text.empty()) {
    SimpleTips(ToLanguage(kNothingChosen));
    return;
  }
  OpenThen<TipPanelColorWindow>(kMaskKeepTop,
                                [&](Ref<TipPanelColorWindow> panel) { panel->Show(text, ToLanguage(kTeamBuffTitle)); });
}

}  // namespace game::UIUtils
