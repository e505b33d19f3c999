#pragma once

#include "city/buildings/CityBuildBase.h"

namespace game {

/// A field or house that yields a resource. Its own function tears it down, for a fee, and frees the plot.
class ResourceBuild : public CityBuildBase {
  REFLECTED;

 public:
  void FunctionBtnClick_3() override;

 private:
  Task<> Remove();
};

}  // namespace game
