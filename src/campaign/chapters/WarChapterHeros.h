#pragma once

#include <optional>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

enum class ActionEnum;

/// Up to five heroes as figures with floating name tags, on a stage that a camera draws into a window's picture:
/// an odd number stands on `HeroPoses`, an even one on four points made from the fourth pose.
class WarChapterHeros : public Component {
  REFLECTED;

 public:
  List<Ref<Node>> heroMods;
  /// At least five points; point 3 is also the pattern of the even ones.
  List<Ref<Node>> HeroPoses;
  List<Ref<Node>> EvenHeroPoses;
  float scaleRa = 0;
  float scaleInit = 1;

  /// Sorts `heroList` by the heroes' sizes; `states`, when given, has one action a hero after the sort. More than
  /// five heroes fail the task and change nothing.
  Task<> ShowHeros(List<int32_t> heroList, std::optional<List<ActionEnum>> states);
  void DestroyAllHeros();
  /// The hero's name as a tag over a shadow and a plate.
  Ref<Node> GetHeroName(int32_t heroId);
  const List<Ref<Node>>& GetEvenHeroPoses();

 protected:
  void OnDestroy() override;
};

class RenderTextureTool;

/// Puts the hero stage in the world for a window's picture, `depth` below the others so that two open windows never
/// see each other's heroes. The window destroys the stage with itself.
Ref<WarChapterHeros> MountHeroStage(RenderTextureTool& tool, float depth);

}  // namespace game
