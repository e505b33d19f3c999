#pragma once

#include "common/Prelude.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/Component.h"

namespace engine {
class AudioSource;
class Camera;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace game {

class AssetContainer;

namespace ModelNameSpecialHandling {
/// "K" and three digits.
bool IsKnight(std::string_view modelName);
}  // namespace ModelNameSpecialHandling

/// Loads, replaces and releases the one model shown under a root. Only the latest request's model is ever kept,
/// whatever order the loads finish in.
class ModelContainerCore {
 public:
  ModelContainerCore(Ref<Node> root, std::string containerName, std::string layerName, bool usePool);

  const std::optional<std::string>& TargetModelName() const { return targetModelName_; }
  Ref<Node> CurrGo() const { return currGo_; }
  /// Whether the root went with its scene, taking the shown model along.
  bool RootLost() const { return root_.WasDestroyed(); }
  Ref<AssetContainer> Container() const;

  Ref<Node> SetModel(std::string_view modelName);
  Task<Ref<Node>> SetModelAsync(std::string modelName);

  /// Accepts a new request, releasing the shown model, or refuses an unknown or unchanged name.
  bool BeforeLoadModel(std::string_view modelName);
  /// Keeps the loaded model when its request is still the latest, else releases it and gives none.
  Ref<Node> AfterLoadModel(Ref<Node> go, std::string_view modelName, int request);
  void ResetCurModel();
  void HandleDestroy(Ref<Node> go);
  /// Releases everything; the owner calls it when it is destroyed.
  void OnDestroy();

 private:
  Ref<Node> root_;
  std::string containerName_, layerName_;
  bool usePool_;
  std::optional<std::string> targetModelName_;
  Ref<Node> currGo_;
  /// Counts accepted requests, so that a load answers only for its own.
  int request_ = 0;
};

class MaterialPool;

/// Gives the shared material pool of the scene or window that owns baked-animation soldiers.
class IGetMaterialPool {
 public:
  virtual ~IGetMaterialPool() = default;
  virtual MaterialPool& GetMaterialPool() = 0;
};

/// A model placed in the scene under the container, playing one animation.
class CharacterContainer : public Component {
  REFLECTED;

  static inline float GlobalScaleVal = 0.3f;

  float selfscaleVal = 0;
  std::string ModelName;
  std::string ModelLayerName = "Default";
  bool IsUI = false;
  /// An `ActionEnum` of the battle presentation; 1 is Idle.
  int StartAction = 1;
  Ref<Node> ModelTransform;
  Ref<Node> GetMaterialPool;
  bool UsePool = false;

  ModelContainerCore& Core();
  Ref<Node> SetModel(std::string_view modelName);
  Task<Ref<Node>> SetModelAsync(std::string modelName);
  void ChangeAction(int actionEnum);
  void HandleLoadedModel(Ref<Node> go);

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<ModelContainerCore> _core;
  IGetMaterialPool* _getMaterialPool = nullptr;
};

/// A model on a stage of its own whose camera draws into a texture that a raw image of the window shows. A drag on
/// the tool turns the model.
class RenderTextureTool : public Component, public DragHandler {
  REFLECTED;

  static constexpr int ResolutionWidth = 1200, ResolutionHeight = 1200;
  static constexpr int fullScreenWidth = 1280, fullScreenHeight = 720;
  static constexpr std::string_view RenderTextureLayerName = "RenderTexture";

  Ref<Camera> RenderCamera;
  Ref<RawImage> RImag;
  Ref<Node> Root;
  bool DragX = false, DragY = false;
  float SpeedX = 0.5f, SpeedY = 0.5f;
  bool autoChangeTargetImage = true;
  float knightScale = 0.8f;
  int knightRotate = -50;
  bool fullScreen = false;
  bool UsePool = true;

  ModelContainerCore& Core();
  Ref<Node> CurrGo() { return Core().CurrGo(); }
  int GetResolutionWidth() const { return fullScreen ? fullScreenWidth : ResolutionWidth; }
  int GetResolutionHeight() const { return fullScreen ? fullScreenHeight : ResolutionHeight; }

  Ref<Node> SetModel(std::string_view modelName, float modelScale = 1, bool playSound = false, bool isShadow = false);
  Task<Ref<Node>> SetModelAsync(std::string modelName, float modelScale = 1, bool playSound = false,
                                bool isShadow = false);
  void ChangeTargetImage(Ref<RawImage> img);
  void PlaySound(std::string_view name);
  void ResetAudio();
  void HandleLoadedModel(Ref<Node> go, std::string_view modelName, float scale, bool playSound, bool isShadow);

  void OnDrag(PointerEvent& event) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::unique_ptr<ModelContainerCore> _core;
  Ptr<RenderTexture> _tex;
  Ref<AudioSource> _audioSource;
};

}  // namespace game
