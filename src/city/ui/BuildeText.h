#pragma once

#include "city/ui/TipUI.h"
#include "protocol/Fwd.h"

namespace engine {
class Text;
}

namespace game {

/// The label of an idle or locked building: its name and level, its work icon, and for a resource building the
/// bubble that collects its store by hand.
class BuildeText : public TipUI {
  REFLECTED;

  enum class GatherState { Start = 0, End = 1 };
  static constexpr int32_t MarketID = 1011;

  Ref<Image> workicon;
  Ref<Node> anim_Workicon;
  Ref<Text> nameText, lvText;
  Ref<CityBuildBase> cityBuildBase;
  Ref<Image> gatherIcon;
  Ref<Image> gatherIconBg;
  Ref<Node> gatherObj;
  Ref<Node> MarketObj;
  Ptr<HandResData> data;
  int32_t resType = 0;
  GatherState gatherState = GatherState::Start;
  float currentTime = 0;

  void Show(Ref<CityBuildBase> building);
  void Hide();
  void SetOffset();
  void RefreshGatherUI();
  void UpdateGatherInfo();
  Task<> OnClick_Gather();
  void IconClick();
  void SetGatherState(GatherState state);
  void UpdateMarketTime();
  void ShowMarketObj(bool active);
  bool IsMarket() const;
  static bool ShouldHideLevel(int32_t buildingType);

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void LateStep() override;

 private:
  bool listening_ = false;
};

}  // namespace game
