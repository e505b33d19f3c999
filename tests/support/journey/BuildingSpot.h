#pragma once

#include "common/Prelude.h"
#include "support/ScreenTest.h"

namespace game {
class CityBuildBase;
}

namespace test {

/// A point of the screen, near `centre`, where the building's picture shows and a tap or a drag would reach it; its
/// node when there is none, at which a gesture then says what covers it. No other building's name label lies there,
/// nor a button of a ring open over another building, nor the HUD: a tap on a label is the label's building's.
Spot SpotOnBuilding(const engine::Ref<game::CityBuildBase>& building, engine::Vec2 centre);

}  // namespace test
