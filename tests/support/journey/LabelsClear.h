#pragma once

#include <string>

#include "common/Prelude.h"

namespace test {

/// Where a shown name of the city's buildings or a shown label of the map lies on another such label, or under or
/// against a shown control (a button of the HUD or the map with its caption, a preview of a locked feature, a button
/// of the city's open ring), and where a name stepped aside onto the picture of a building whose own name is hidden,
/// where it reads as that building's. Read from what each part draws, not from what places the labels. One line for
/// each; none when every label lies clear.
engine::List<std::string> LabelsInTheWay();

}  // namespace test
