#include "battle/view/SoldierCrowds.h"

#include "assets/AssetContainer.h"
#include "battle/view/CharacterAnimation.h"
#include "battle/view/GameplaySceneLoadingHandler.h"
#include "engine/render/FigureCrowd.h"
#include "engine/render/Model.h"
#include "engine/scene/Node.h"

namespace game {

Ref<Node> SoldierCrowds::Make(AssetContainer& container, const std::string& assetName, Ref<Node> parent) {
  const Ref<FigureCrowd> crowd = CrowdOf(container, assetName, parent);
  if (!crowd) return {};
  const Ref<Node> soldier = Node::Create(assetName, parent);
  soldier->Add<AnimMapBasedAnimator>()->SetCopy(crowd, crowd->Follow(soldier));
  return soldier;
}

Ref<FigureCrowd> SoldierCrowds::CrowdOf(AssetContainer& container, const std::string& assetName,
                                        const Ref<Node>& parent) {
  if (unbaked_.contains(assetName)) return {};
  // A crowd goes with the battle's objects; the next battle makes its own.
  if (const auto found = crowds_.find(assetName); found != crowds_.end() && found->second) return found->second;
  // Only an asset that shows a model and nothing else is drawn as well by a copy of the model's baked figure.
  const Ref<Node> prototype = container.GetAsset<Node>(assetName, {}, true);
  const Ref<ModelInstance> shown = prototype ? prototype->Get<ModelInstance>() : nullptr;
  Ptr<BakedFigure> figure;
  if (shown && shown->model && prototype->RawChildren().empty() && prototype->RawComponents().size() == 1) {
    try {
      figure = BakedFigure::Bake(*shown->model.Get());
    } catch (const ArgumentError& e) {
      Log::Warning("{} is not drawn in a crowd: {}", assetName, e.what());
    }
  }
  if (!figure) {
    unbaked_.insert(assetName);
    return {};
  }
  const Ref<Node> place = Node::Create(fmt::format("{} crowd", assetName), parent);
  place->SetLayer(GameplayLayers::Gameplay());
  const Ref<FigureCrowd> crowd = place->Add<FigureCrowd>();
  // The figures that battles make from models cast no shadows either.
  crowd->castShadows = false;
  crowd->SetFigure(std::move(figure));
  crowds_[assetName] = crowd;
  return crowd;
}

}  // namespace game
