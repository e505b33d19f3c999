#pragma once

#include "engine/scene/Component.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/widgets/BindableProperty.h"
#include "ui/widgets/ModelContainers.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace proto {
struct SC_CitySimulate;
struct CitySimulateCamp;
}  // namespace proto

namespace game {

class AnimatableText;
class MaterialPool;
class SecondCityWindow;

/// One training camp of the second city: its name while idle, the time left while it trains.
class SecondCitySoldierCamp : public Component {
  REFLECTED;

 public:
  UIUtils::armType type = UIUtils::armType::Daobing;
  int32_t pos = 0;
  Ref<SecondCityWindow> win;
  Ref<Text> campName;
  Ptr<CitySimulateCamp> mesData;
  /// Seconds of training left, -1 while the camp trains nothing.
  Ptr<BindableProperty<int32_t>> trainTime;
  std::string campNameStr;

  void Show();
  /// The camp at that land that trains something, or an empty camp of that land.
  static Ptr<CitySimulateCamp> GetCampData(int32_t pos, const Ptr<SC_CitySimulate>& data);
  void OnClick();

 protected:
  void OnUpdate() override;

 private:
  void Step();
};

/// One resource the second city yields, shown once there is enough to collect.
class SecondCityRes : public Component {
  REFLECTED;

 public:
  int32_t resId = 0;
  Ref<Text> nameText;
  Ref<Image> resImg;

 protected:
  void OnFirstFrame() override;
};

/// The player's second city: its camps with their training, and its resources to collect by hand.
class SecondCityWindow : public WindowBase, public IGetMaterialPool {
  REFLECTED;

 public:
  Ref<Image> headIcon;
  Ref<AnimatableText> powerTxt;
  Ref<Text> vip, level, playerName;
  Ref<Image> expSlider;
  Ref<Text> CityName;
  List<Ref<SecondCitySoldierCamp>> camps;
  List<Ref<SecondCityRes>> resButtons;
  Ptr<SC_CitySimulate> mes;
  int32_t cityId = 0;
  /// The counts of the five resources just before a collection; none otherwise.
  std::optional<List<std::pair<int32_t, int64_t>>> beforGetResNum;
  float lastAskTime = 0;

  Task<> Show(int32_t id);
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
  void OnMes(int32_t id);
  void Refresh();
  Task<> OnResGot();
  void ResMes();
  void AskSecondCampData();
  MaterialPool& GetMaterialPool() override;
  void OnClick_Close();

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Step();
  std::unique_ptr<MaterialPool> materialPool_;
};

}  // namespace game

namespace game::UIUtils {

/// Opens the second city over the map.
void OpenSmallCity(int32_t cityId);

}  // namespace game::UIUtils
