#pragma once

#include <functional>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Image;
class Material;
class Sprite;
}  // namespace engine

namespace game::OrloUtils {

// A persistent parking place. It is active; only its position keeps it out of view.
Ref<Node> TempNode();
// The length of a frame at the target frame rate.
float FrameDeltaTime();

// Activates the entry at `index` alone and returns it; none when the list has no such entry.
Ref<Node> ShowIndex(const List<Ref<Node>>& list, int index);
bool IsDestroyed(Ref<Component> obj);
// Takes the node out of its parent now, so that the parent's children can be counted; it dies at the end of the frame.
void DetachAndDestroy(Ref<Node> obj);
// Copies a template so that its components are created even if it is inactive. `callback` sees the copy active.
Ref<Node> InstantiateEnsureAwake(Ref<Node> prefab, Ref<Node> parent,
                                 const std::function<void(Ref<Node>)>& callback = {});
void SetActiveEx(Ref<Node> go, bool value);
// Destroys every child.
void DestroyAll(Ref<Node> transform, bool immediate = false);
void SetLayerRecursively(Ref<Node> trans, int layer);
// Throws ArgumentError for an unknown name.
void SetLayerRecursively(Ref<Node> trans, std::string_view layerName);
// Resets the local placement.
void Reset(Ref<Node> trans, float scale = 1);

void EnableCameraCullMask(Ref<Camera> camera, int layer);
void DisableCameraCullMask(Ref<Camera> camera, int layer);
// White with a sprite, black without.
void SetSpriteAndColor(Ref<Image> img, Ref<Sprite> sprite);
// Pixels as fractions of the screen.
Vec3 ToScreenRatio(Vec3 v);
// Binds a material, or those of a node's active renderers, to the shader that now goes by its shader's name.
void ResetShader(Ref<Material> material);
void ResetShader(Ref<Node> obj);

}  // namespace game::OrloUtils
