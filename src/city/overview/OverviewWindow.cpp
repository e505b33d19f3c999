/*
 * Runs the tabbed overview window. MainGate parses a localised text into tabs and gives them to
 * the toggle list; a chosen tab passes its id through OverViewToggleData::Selected to
 * OnToggleSelected, which shows that tab's panel alone and slides the content in. SortArrowView is
 * a separate small widget for column headers.
 */
#include "city/overview/OverviewWindow.h"

#include "city/overview/OverViewBuilding.h"
#include "city/overview/OverViewHero.h"
#include "city/overview/OverViewScience.h"
#include "city/overview/OverViewSolder.h"
#include "city/overview/OverviewRes.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kTabs{10997};
// Where the content area starts its slide.
constexpr Vec3 kSlideFrom{1192, 0, 0};
constexpr float kSlideSeconds = 0.5f;

}  // namespace

COMPONENT(OverviewWindow, WindowBase,
          FIELDS(Toggles, OverviewRes, OverViewSolder, OverViewBuilding, OverViewHero, OverViewScience, rightTra));

// "1:Resources:x,2:Buildings" gives ids 1 and 2 named "Resources" and "Buildings": the label ends
// at a second colon and the rest is dropped. A part without any colon throws.
List<OverviewWindow::TabEntry> OverviewWindow::ParseTabs(std::string_view text) {
  List<TabEntry> tabs;
  for (const std::string& part : Split(text, ',')) {
    const auto colon = part.find(':');
    if (colon == std::string_view::npos) throw FormatError(Concat("A tab without a label: ", part));
    const std::string_view rest = std::string_view(part).substr(colon + 1);
    tabs.push_back(
        {.Id = ParseInt(std::string_view(part).substr(0, colon)), .Name = std::string(rest.substr(0, rest.find(':')))});
  }
  return tabs;
}

void OverviewWindow::MainGate() {
  List<Ptr<IToggleListData>> entries;
  for (TabEntry& tab : ParseTabs(ToLanguage(kTabs)))
    entries.push_back(New<OverViewToggleData>(tab.Id, std::move(tab.Name), this));
  Toggles->Show(entries);
  if (!entries.empty()) Toggles->SelectItem(entries.front());
}

void OverviewWindow::OnToggleSelected(int id) {
  // Choosing the open tab again must not replay the slide. The initial -1 matches none of the tab
  // ids, so the first choice goes through.
  if (id == _selectedType) return;
  _selectedType = id;
  // All panels are hidden first, so an id without a case leaves the content empty.
  OverviewRes->node->SetActive(false);
  OverViewBuilding->node->SetActive(false);
  OverViewSolder->node->SetActive(false);
  OverViewHero->node->SetActive(false);
  OverViewScience->node->SetActive(false);
  switch (id) {
    case kResources: OverviewRes->node->SetActive(true); break;
    case kBuildings: OverViewBuilding->node->SetActive(true); break;
    case kResearch: OverViewScience->node->SetActive(true); break;
    case kHeroes: OverViewHero->node->SetActive(true); break;
    case kSoldiers: OverViewSolder->node->SetActive(true); break;
    default: break;
  }
  // Put back at the start each time, so that a quick change of tab does not begin from halfway
  // through the previous slide.
  rightTra->SetLocalPosition(kSlideFrom);
  Tweens::LocalMove(rightTra, Vec3(0), kSlideSeconds);
}

bool OverViewToggleData::Selected() {
  if (Window) Window->OnToggleSelected(Id);
  return true;
}

COMPONENT(SortArrowView, Component, FIELDS(IconUpDark, IconUpLight, IconDownDark, IconDownLight));

void SortArrowView::Set(bool isUp, bool isClose) {
  // isClose wins over isUp: Set(true, true) leaves both arrows dark, while Set(true, false) lights
  // the upper one.
  const bool upLit = !isClose && isUp, downLit = !isClose && !isUp;
  IconUpLight->SetActive(upLit);
  IconUpDark->SetActive(!upLit);
  IconDownLight->SetActive(downLit);
  IconDownDark->SetActive(!downLit);
}

}  // namespace game
