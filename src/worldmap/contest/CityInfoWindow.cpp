/*
 * Fills the panel for one map city from two sources: the server's reply gives the position, holder
 * and power, while the map table gives the name, icon, first-capture award and property ids.
 * ShowCityInfo awaits the reply, opens the window and hands the reply to CityInfoWindow::ShowData,
 * which keeps it in cityData. CityType, FillProperties and the request for the defending army read
 * that same reply later, so they have nothing to work on before ShowData has run. The coloured
 * property list is filled at once, the plain one when its panel is opened.
 */
#include "worldmap/contest/CityInfoWindow.h"

#include "army/DrillGroundManager.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/worldmap/CityContest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Bounce.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Sliders.h"
#include "worldmap/contest/CityBetManager.h"

namespace game {

COMPONENT(CityInfoItem, EasyGridItem, FIELDS(item));
RECORD(CityDefPower::UI, FIELDS(sliderPro));
COMPONENT(CityDefPower, Component, FIELDS(ui));
RECORD(CityInfoWindow::TransformData, FIELDS(firstObj, gotObj, firstAward, fixPro, randomPro, randomAllPro, cityIcon,
                                             cord, cityName, gangName, fight, randonTitle, propertyView, detailBtn));
COMPONENT(CityInfoWindow, WindowBase, FIELDS(data),
          ACTIONS(OnClick_SeeDefArmy, ShowRandomProperty, HideRandomProperty, OnClick_Close));

namespace {

constexpr int kCounty = 11003, kSmallCity = 11004;
constexpr TextId kNoHolder{2073}, kRandomTitle{19460};

// Decides three things in ShowData: whether the first-capture block shows, whether its award is
// filled in, and whether the detail button shows.
bool HasFirstCapture(int32_t type) { return type == kCounty || type == kSmallCity; }

}  // namespace

std::string CityNameAndType(int32_t cityId) {
  const Maybe<const MapCityDefine> define = ToMapCityDefine(cityId);
  // The space keeps the kind from running into the name.
  return define ? fmt::format("{0} ({1})", ToLanguage(define->NameId), UIUtils::GetCityTypeByInt(define->Type))
                : std::string();
}

// ---- Rows

void CityInfoItem::SetData(const std::any& data) {
  // The pointer form of any_cast gives null for another type instead of throwing, so such an entry
  // leaves the line's text as it was.
  if (const auto* line = std::any_cast<std::string>(&data)) ShowData(*line);
}

void CityInfoItem::ShowData(std::string_view content) {
  if (item) item->SetText(content);
}

void CityDefPower::InitSlider(float value, float min, float max) {
  if (ui.sliderPro) ui.sliderPro->Init(value, min, max);
}

// ---- The window

void CityInfoWindow::ShowData(const Ptr<SC_SeeCity>& city) {
  // A null reply leaves the city shown before untouched.
  if (!city) return;
  cityData = city;
  const Maybe<const MapCityDefine> define = ToMapCityDefine(city->CityId);
  // A city the tables do not know keeps its server's numbers and shows no name, icon or perks.
  if (data.cityIcon) data.cityIcon->SetSprite(define ? UIUtils::GetIconByString(define->Icon) : nullptr);
  if (data.cord) data.cord->SetText(fmt::format("({0},{1})", city->X, city->Y));
  if (data.cityName) data.cityName->SetText(CityNameAndType(city->CityId));
  // The holder's name is the guild's own words: its tags read as letters.
  if (city->HoldName.empty()) {
    if (data.gangName) data.gangName->SetText(ToLanguage(kNoHolder));
  } else {
    UIUtils::SetPlayerText(data.gangName, city->HoldName);
  }
  if (data.fight) data.fight->SetText(fmt::format("{0}", city->Power));

  // CityType gives 0 for a city without a table row, which is neither of the two kinds, so the
  // first-capture block and the detail button stay hidden for it.
  const int32_t type = CityType();
  if (data.firstObj) data.firstObj->SetActive(HasFirstCapture(type));
  if (define && HasFirstCapture(type)) {
    const Ref<GameDocument> document = GameDocument::Instance();
    // Without a document or player manager this is false, so the mark for a taken award stays
    // hidden.
    const bool taken = document && document->PlayerManager && !document->PlayerManager->IsFirstAward(define->Id, false);
    if (data.gotObj) data.gotObj->SetActive(taken);
    const List<IntPair> items =
        document && document->DropManager ? document->DropManager->GetAllItems(define->FirstAward) : List<IntPair>();
    // The grid is updated even with an empty list, so without a drop manager it does not keep the
    // award of an earlier city.
    if (data.firstAward) data.firstAward->UpdateList(items);
  }

  fixProLists = define ? UIUtils::GetFixPro(city->CityId) : List<std::string>();
  if (data.fixPro) data.fixPro->UpdateList(fixProLists);
  if (data.randonTitle) data.randonTitle->SetText(ToLanguage(kRandomTitle));
  FillProperties(data.randomPro, true);
  if (data.detailBtn) data.detailBtn->SetActive(HasFirstCapture(type));
  // A newly shown city starts with the panel closed. Its grid may still hold the lines of the city
  // before, which is why ShowRandomProperty fills it again before showing it.
  if (data.propertyView) data.propertyView->SetActive(false);
}

Task<> CityInfoWindow::OnClick_SeeDefArmy() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!cityData || !document || !document->DrillGroundManager) co_return;
  co_await document->DrillGroundManager->Send_SeeCityArmy(cityData->CityId);
}

void CityInfoWindow::ShowRandomProperty() {
  if (!data.propertyView) return;
  // Filled while the panel is still hidden, so that it appears with the lines of the current city
  // and the bounce plays over finished content.
  SetAllRandomPro();
  data.propertyView->SetActive(true);
  UIUtils::OutBounce(data.propertyView);
}

void CityInfoWindow::HideRandomProperty() {
  if (data.propertyView) data.propertyView->SetActive(false);
}

void CityInfoWindow::SetAllRandomPro() { FillProperties(data.randomAllPro, false); }

void CityInfoWindow::OnClick_Close() { FinishWindow(); }

// The lines come from the Effects column of the city's table row, not from the server's reply. The
// two grids get the same lines in the same order and differ only in colour.
void CityInfoWindow::FillProperties(const Ref<EasyGrid>& grid, bool coloured) {
  if (!grid || !cityData) return;
  const Maybe<const MapCityDefine> define = ToMapCityDefine(cityData->CityId);
  List<std::string> lines;
  // Runs parallel to lines: entry i tells whether line i has an Additive row.
  List<bool> known;
  if (define) {
    for (const int32_t id : define->Effects) {
      const Maybe<const AdditiveDefine> row = ToAdditiveDefine(id);
      known.push_back(static_cast<bool>(row));
      if (!row) {
        // The empty line keeps the positions equal. With three effects of which the second has no
        // row, known is true, false, true, and the loop below hides grid item 1 and no other.
        lines.emplace_back();
      } else if (coloured) {
        lines.push_back(UIUtils::GetAdditiveDes(*row, ColorUtils::GREEN));
      } else {
        lines.push_back(UIUtils::GetAdditiveDes(*row));
      }
    }
  }
  // A city without a table row reaches this with no lines, which empties the grid.
  grid->UpdateList(lines);
  // Bounded by both counts, as the grid's item list need not be as long as the list of lines.
  for (int i = 0; i < known.Count() && i < grid->ui.list.Count(); ++i) {
    if (grid->ui.list[i] && !known[i]) grid->ui.list[i]->SetActive(false);
  }
}

int32_t CityInfoWindow::CityType() const {
  const Maybe<const MapCityDefine> define = cityData ? ToMapCityDefine(cityData->CityId) : nullptr;
  return define ? define->Type : 0;
}

}  // namespace game

namespace game::UIUtils {

Task<> ShowCityInfo(int32_t cityId) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->CityBetManager) co_return;
  const Ptr<SC_SeeCity> city = co_await document->CityBetManager->CityInfo(cityId);
  if (!city) co_return;
  // The window opens only once the reply is there, so a failed request leaves the screen as it
  // was.
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<CityInfoWindow>({})) window->ShowData(city);
}

}  // namespace game::UIUtils
