#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimMap.h"
#include "engine/render/Renderer.h"

namespace engine {

// The shader names of baked animation and planar shadows.
inline const PropertyId kAnimMap{"_AnimMap"}, kAnimLen{"_AnimLen"}, kAnimStartTime{"_AnimStartTime"},
    kAnimEndTime{"_AnimEndTime"}, kAnimGlobalTime{"_AnimGlobalTime"}, kShadowDir{"_ShadowDir"}, kShadow{"_Shadow"},
    kDisableSimpleShadow{"DisableSimpleShadow"}, kSimpleXZShadow{"SimpleXZShadow"}, kSimpleXYShadow{"SimpleXYShadow"},
    kSimpleShadowOff{"SimpleShadowOFF"};

// Makes the shaders "Battle/AnimMap" (a baked figure, lit) and "Battle/SimpleShadow" (its shadow laid flat on the
// ground, or on a wall with SimpleXYShadow) known. Both play the clip of `_AnimMap` between `_AnimStartTime` and
// `_AnimEndTime` as the global `_AnimGlobalTime` runs, so nothing on the CPU moves a figure's parts.
void LoadFigureShaders();

// Copies of one baked figure, each placed, turned and playing a clip of its own. The copies that play one clip are
// one draw call, and their shadows another, however many they are; each clip has one material, and what differs from
// copy to copy (place, heading, size, start and end times) goes with the copy.
class FigureCrowd : public Renderer {
  REFLECTED;

  FigureCrowd();

  void SetFigure(Ptr<BakedFigure> figure);
  const Ptr<BakedFigure>& Figure() const { return figure_; }

  // A copy standing still on its first clip's first frame; its number stays its own.
  int Add(Vec3 position, float heading = 0, float scale = 1);
  // A copy that stands, turns and is sized as that node is, drawn while the node is active. Once the node is gone
  // nothing is drawn for it, and its number may go to a copy that follows another node.
  int Follow(Ref<Node> follows);
  int Count() const { return static_cast<int>(copies_.size()); }
  // A copy that follows a node takes its place and size from the node instead.
  void Place(int copy, Vec3 position, float heading);
  void SetScale(int copy, float scale);
  void SetVisible(int copy, bool visible);
  // Plays between those times of the global clock; a looping clip starts over until the end time, another holds its
  // last frame. False, and the copy keeps its pose, when the figure has no such clip.
  bool Play(int copy, std::string_view clip, float startTime, float endTime = 60000);
  // Holds the copy on its clip's start: its end time becomes its start time.
  void Pause(int copy);
  // The clip that the copy plays, or none.
  const AnimMapClip* Playing(int copy) const;
  // The times of the global clock between which the copy plays its clip.
  std::pair<float, float> Times(int copy) const;

  // The material that draws every copy playing that clip, in this crowd and in any other that shows the same baked
  // figure.
  Ref<Material> ClipMaterial(int clip) const;

  bool castShadows = true;
  float shadowStrength = 0.38f;
  Vec3 shadowDirection{0.45f, -1.f, 0.3f};

 protected:
  void Draw(DrawList& list) override;

 private:
  struct Copy {
    Vec3 position{0.f};
    float heading = 0;
    float scale = 1;
    int clip = 0;
    float start = 0, end = 0;
    bool visible = true;
    bool following = false;
    Ref<Node> follows;
  };

  Copy& At(int copy);

  Ptr<BakedFigure> figure_;
  std::vector<Copy> copies_;
  std::vector<std::vector<Vec4>> instances_;  // by clip
  std::vector<Ptr<Material>> bodies_, shadows_;
  MaterialPropertyBlock shadowProperties_;
};

}  // namespace engine
