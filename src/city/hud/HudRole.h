#pragma once

#include <map>
#include <memory>
#include <span>

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class MyCityResView;

/// The player's portrait, power, VIP level, level, name and experience, as the HUD and its top bar show them.
struct HudRole {
  Ref<Image> headIcon;
  /// Rolls with the AnimatableText of its parent.
  Ref<Text> powerTxt, vip, level, playerName;
  Ref<Image> expSlider;

  void Draw(bool showPowerAnimation) const;
  void ShowVip(const Ptr<SC_VipInfo>& info) const;
};

/// One counter per id, in that order, taken from the pool (made from `mod` on first use); keyed by id.
std::map<int, Ref<MyCityResView>> FillResourceCounters(std::unique_ptr<GoPool<MyCityResView>>& pool,
                                                       Ref<MyCityResView> mod, std::span<const int> ids);

}  // namespace game
