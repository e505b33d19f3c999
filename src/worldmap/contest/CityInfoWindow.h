#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct SC_SeeCity;
}

namespace game {

class SliderPro;

/// One line of text in the city's perk and property lists.
class CityInfoItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Text> item;

  using EasyGridItem::SetData;
  void SetData(const std::any& data) override;
  void ShowData(std::string_view content);
};

/// The defence bar over a great city that is open to attack.
class CityDefPower : public Component {
  REFLECTED;

 public:
  struct UI {
    REFLECTED;
    Ref<SliderPro> sliderPro;
  };
  UI ui;

  void InitSlider(float value, float min, float max);
};

/// A map city's name followed by its kind in brackets, "Westmarch (County seat)"; empty for a city no row describes.
std::string CityNameAndType(int32_t cityId);

/// One map city as its holder has it: where it is, who holds it, its first-capture award, its perks and properties.
class CityInfoWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Node> firstObj, gotObj;
    Ref<EasyGrid> firstAward, fixPro, randomPro, randomAllPro;
    Ref<Image> cityIcon;
    Ref<Text> cord, cityName, gangName, fight, randonTitle;
    Ref<Node> propertyView, detailBtn;
  };

  Ptr<SC_SeeCity> cityData;
  List<std::string> fixProLists;
  TransformData data;

  void ShowData(const Ptr<SC_SeeCity>& city);
  Task<> OnClick_SeeDefArmy();
  void ShowRandomProperty();
  void HideRandomProperty();
  void SetAllRandomPro();
  void OnClick_Close();

 private:
  /// Each city property as a line; an id without an Additive row gives a hidden line.
  void FillProperties(const Ref<EasyGrid>& grid, bool coloured);
  int32_t CityType() const;
};

}  // namespace game

namespace game::UIUtils {

/// Asks for the city and, with an answer, shows it over the window below.
Task<> ShowCityInfo(int32_t cityId);

}  // namespace game::UIUtils
