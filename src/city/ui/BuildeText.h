#pragma once

#include <array>

#include "city/ui/TipUI.h"
#include "protocol/Fwd.h"

namespace engine {
class Text;
}

namespace game {

class MyCityResView;
class PositionView;

/// The label of an idle or locked building: its name and level, its work icon, and for a resource building the
/// bubble that collects its store by hand.
class BuildeText : public TipUI {
  REFLECTED;

  enum class GatherState { Start = 0, End = 1 };
  /// What may lie over a shown label, which steps aside, bubble and all, while anything does.
  enum Cover : uint8_t { UnderRing = 1, UnderHud = 2 };
  static constexpr int32_t MarketID = 1011;

  Ref<Image> workicon;
  Ref<Node> anim_Workicon;
  Ref<Text> nameText, lvText;
  Ref<CityBuildBase> cityBuildBase;
  Ref<Image> gatherIcon;
  /// Three copies of the resource icon that fly to the main-city window's counter, and their flights.
  Ref<Image> animationIcon, animationIcon1, animationIcon2;
  Ref<PositionView> gatherTween, gatherTween1, gatherTween2;
  Ref<Image> gatherIconBg;
  Ref<Node> gatherObj;
  Ref<Node> MarketObj;
  /// The amount harvested, shown while the icons fly.
  Ref<Node> itemObj;
  Ref<Image> itemIcon;
  Ref<Text> itemNum;
  /// The counter frozen for the running harvest.
  Ref<MyCityResView> resView;
  /// The flights' end points have been set.
  bool animationInit = false;
  Ptr<HandResData> data;
  int32_t resType = 0;
  GatherState gatherState = GatherState::Start;
  float currentTime = 0;

  void Show(Ref<CityBuildBase> building);
  void Hide();
  /// Shown for its building, whether or not something covers it now.
  bool IsShown() const { return shown_; }
  void SetCovered(Cover cover, bool covered);
  bool IsCovered(Cover cover) const { return (covers_ & cover) != 0; }
  /// The name and level plate's place on the screen, where the building stands now, before any shift.
  Rect PlateScreenRect();
  /// The plate's laid-out size, in its own units: none until the label is first drawn.
  Vec2 PlateSize();
  /// The room a plate keeps around it, from its neighbours and from the HUD's controls, so that it touches neither.
  static float RoomAround(const Rect& plate);
  /// Slides each ready bubble of the overlay's labels, when it must, clear of the HUD's controls, of the names and
  /// tips as they are placed and of the bubbles placed before it; one that no short slide clears of the controls
  /// draws nothing until the camera moves it clear, so that no button of the HUD lies over it or under it.
  static void KeepBubblesClearOfHud(const class MyCityUIInterface& overlay);
  /// Where the bubble stands over its name on the screen, with no slide of its own.
  Rect BubbleHomeRect();
  void SetOffset();
  void RefreshGatherUI();
  void UpdateGatherInfo();
  Task<> OnClick_Gather();
  void IconClick();
  void SetGatherState(GatherState state);
  /// Lets the counter of the resource go, so that it shows what is held.
  void ShowResAnimation();
  /// The main-city window's counter of the resource; none while that window or counter is not there.
  static Ref<MyCityResView> FindResView(int32_t resType);
  void UpdateMarketTime();
  void ShowMarketObj(bool active);
  bool IsMarket() const;
  static bool ShouldHideLevel(int32_t buildingType);

 protected:
  void OnEnable() override;
  void OnDestroy() override;
  void LateStep() override;

 private:
  void PlayHarvest();
  Ref<Node> Plate();
  void ApplyCovers();
  /// Slides the bubble this far, in screen pixels, from over its name.
  void SetBubbleShift(Vec2 shift);
  bool listening_ = false;
  /// The store has filled, so the bubble shows unless the HUD would hide it.
  bool bubbleReady_ = false;
  bool bubbleUnderHud_ = false;
  Vec2 bubbleShift_{0};
  /// Where the bubble, the flights and the amount stand over the name in the template.
  std::optional<std::array<Vec3, 3>> bubbleHome_;
  bool shown_ = false;
  Ref<Node> plate_;
  uint8_t covers_ = 0;
};

}  // namespace game
