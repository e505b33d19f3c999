#pragma once

#include <map>
#include <set>
#include <string>

#include "common/Prelude.h"

namespace engine {
class FigureCrowd;
class Node;
}  // namespace engine

namespace game {

class AssetContainer;

/// The battle's soldiers as copies of baked figures: one crowd for each model, and for each soldier a bare node whose
/// copy follows it. However many soldiers fight, each model draws a call for each clip in play, and no soldier's
/// parts are moved or merged on the processor.
class SoldierCrowds {
 public:
  /// A soldier's node under `parent`, with an animator that plays its copy; none when the asset is more than a model
  /// or its model has nothing to bake, and the soldier is then made from its asset like any other figure.
  Ref<Node> Make(AssetContainer& container, const std::string& assetName, Ref<Node> parent);

 private:
  Ref<FigureCrowd> CrowdOf(AssetContainer& container, const std::string& assetName, const Ref<Node>& parent);

  std::map<std::string, Ref<FigureCrowd>, std::less<>> crowds_;
  std::set<std::string, std::less<>> unbaked_;
};

}  // namespace game
