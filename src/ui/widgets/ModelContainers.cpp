/*
 * Puts one character model at a time under a root, either in the scene or on a stage drawn into a
 * texture. Both components hand the choice, loading and release of the model to a core made at
 * first use, then dress what it returns: scale, turn, animation, sound. An accepted request
 * releases the shown model first, and a load that finishes late is released instead of shown. None
 * from the core therefore means that nothing new is to be dressed. The texture lives from enable
 * to disable, while the model stays across both.
 */
#include "ui/widgets/ModelContainers.h"

#include "assets/AC_UI.h"
#include "assets/AssetContainer.h"
#include "battle/view/CharacterAnimation.h"
#include "common/audio/AudioManager.h"
#include "common/scene/OrloUtils.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Image.h"
#include "engine/render/Bloom.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Reflect.h"

namespace game {
namespace {

constexpr std::string_view kCharacters = "Characters";
constexpr AC_UI::Items kBloomProfile = AC_UI::Items::HeroBloomEffectProfile;

}  // namespace

COMPONENT(CharacterContainer, Component,
          OPTIONAL(selfscaleVal, ModelName, ModelLayerName, IsUI, StartAction, ModelTransform, GetMaterialPool,
                   UsePool));
COMPONENT(RenderTextureTool, Component,
          OPTIONAL(RenderCamera, RImag, Root, DragX, DragY, SpeedX, SpeedY, autoChangeTargetImage, knightScale,
                   knightRotate, fullScreen, UsePool));

// "K012" passes; "K12", "K0123" and "k012" do not.
bool ModelNameSpecialHandling::IsKnight(std::string_view modelName) {
  return modelName.size() == 4 && modelName[0] == 'K' &&
         std::ranges::all_of(modelName.substr(1), [](char c) { return c >= '0' && c <= '9'; });
}

// ---- Core

ModelContainerCore::ModelContainerCore(Ref<Node> root, std::string containerName, std::string layerName, bool usePool)
    : root_(root), containerName_(std::move(containerName)), layerName_(std::move(layerName)), usePool_(usePool) {}

Ref<AssetContainer> ModelContainerCore::Container() const { return AssetContainer::GetContainerByName(containerName_); }

// The target changes before the load starts, so a second request for the same name is refused even
// while the first is in flight. The old model goes here too, which leaves the root empty until an
// asynchronous load arrives.
bool ModelContainerCore::BeforeLoadModel(std::string_view modelName) {
  if (!Container()->IsInContainer(modelName)) {
    Log::Error("ModelContainerCore::模型 {} 找不到，请检查资源配置!", modelName);
    return false;
  }
  if (targetModelName_ == modelName) return false;
  ResetCurModel();
  targetModelName_ = std::string(modelName);
  ++request_;
  return true;
}

Ref<Node> ModelContainerCore::SetModel(std::string_view modelName) {
  if (!BeforeLoadModel(modelName)) return {};
  return AfterLoadModel(Container()->GetAsset<Node>(modelName, OrloUtils::TempNode()), modelName, request_);
}

Task<Ref<Node>> ModelContainerCore::SetModelAsync(std::string modelName) {
  if (!BeforeLoadModel(modelName)) co_return {};
  // Copied before the wait, since later requests move `request_` on. With A, B, A accepted as 1,
  // 2, 3, the first A comes back with 1 and is released.
  const int request = request_;
  const Ref<Node> go = co_await Container()->GetAssetAsync<Node>(modelName, OrloUtils::TempNode());
  co_return AfterLoadModel(go, modelName, request);
}

Ref<Node> ModelContainerCore::AfterLoadModel(Ref<Node> go, std::string_view modelName, int request) {
  // Judged by the request and not by the name: A, B, A in flight must not leave the first A shown too.
  if (request != request_ || targetModelName_ != modelName) {
    // Checked ahead of the null test below, so an outdated load that gave nothing ends without an
    // error in the log.
    HandleDestroy(go);
    return {};
  }
  if (!go) {
    Log::Error("人物模型 {} 为null，请检查资源!", modelName);
    return {};
  }
  currGo_ = go;
  go->SetParent(root_);
  OrloUtils::SetLayerRecursively(go, layerName_);
  return go;
}

void ModelContainerCore::ResetCurModel() {
  if (!currGo_) return;
  HandleDestroy(currGo_);
  currGo_ = {};
}

void ModelContainerCore::HandleDestroy(Ref<Node> go) {
  if (!go) return;
  if (usePool_) {
    Container()->ReleaseToGameObjectPool(go);
  } else {
    go->Destroy();
  }
}

void ModelContainerCore::OnDestroy() {
  ResetCurModel();
  // With no target left, a load still in flight fails the name check in `AfterLoadModel` and is
  // released on arrival, although `request_` has not changed.
  targetModelName_.reset();
}

// ---- CharacterContainer

ModelContainerCore& CharacterContainer::Core() {
  // The fields are read once, here: a change to `ModelTransform`, `IsUI`, `ModelLayerName` or
  // `UsePool` after the first call has no effect on the core.
  if (!_core) {
    _core = std::make_unique<ModelContainerCore>(
        ModelTransform ? ModelTransform : node, std::string(kCharacters),
        IsUI ? std::string(RenderTextureTool::RenderTextureLayerName) : ModelLayerName, UsePool);
  }
  return *_core;
}

void CharacterContainer::OnFirstFrame() {
  // A model that an owner asked for before the first frame wins over the configured `ModelName`.
  if (!ModelName.empty() && !Core().TargetModelName()) SetModelAsync(ModelName);
}

void CharacterContainer::OnDestroy() {
  if (_core) _core->OnDestroy();
}

Ref<Node> CharacterContainer::SetModel(std::string_view modelName) {
  const Ref<Node> go = Core().SetModel(modelName);
  HandleLoadedModel(go);
  return go;
}

Task<Ref<Node>> CharacterContainer::SetModelAsync(std::string modelName) {
  const Ref<Node> go = co_await Core().SetModelAsync(std::move(modelName));
  HandleLoadedModel(go);
  co_return go;
}

void CharacterContainer::HandleLoadedModel(Ref<Node> go) {
  if (!go) return;
  if (GetMaterialPool && !_getMaterialPool) _getMaterialPool = GetMaterialPool->RawGet<IGetMaterialPool>();
  // A figure with clips plays them through the battle's animator, at frame time.
  if (go->Get<engine::Animator>()) {
    go->GetOrAdd<CharacterGraphAnimator>();
    go->GetOrAdd<AutoplayCharacterAnimation>();
  }
  // A soldier with baked animation needs no pool here: its copies share the material of their crowd.
  ChangeAction(StartAction);
  // Scales the container's own node, not the model. A `selfscaleVal` of 0.5 is used as it is; 0 or
  // less falls back to `GlobalScaleVal`, 0.3 unless changed.
  node->SetLocalScale(selfscaleVal > 0 ? selfscaleVal : GlobalScaleVal);
}

void CharacterContainer::ChangeAction(int actionEnum) {
  // Kept even with no model shown, so that `HandleLoadedModel` starts the next one with this
  // action.
  StartAction = actionEnum;
  const Ref<Node> go = Core().CurrGo();
  if (const auto autoplay = go ? go->Get<AutoplayCharacterAnimation>() : nullptr) {
    autoplay->Play(static_cast<ActionEnum>(actionEnum));
  }
}

// ---- RenderTextureTool

ModelContainerCore& RenderTextureTool::Core() {
  // A stage mounted in a scene goes with it; the tool then starts afresh under the root it has now.
  if (!_core || _core->RootLost()) {
    _core = std::make_unique<ModelContainerCore>(Root ? Root : node, std::string(kCharacters),
                                                 std::string(RenderTextureLayerName), UsePool);
  }
  return *_core;
}

void RenderTextureTool::OnCreate() {
  if (!RenderCamera) RenderCamera = node->GetInChildren<Camera>(true);
  if (!RImag) RImag = node->GetInChildren<RawImage>(true);
  if (RenderCamera && !RenderCamera->node->Get<Bloom>()) {
    RenderCamera->node->Add<Bloom>()->Profile = AC_UI::GetAsset<BloomEffectProfile>(kBloomProfile);
  }
  if (autoChangeTargetImage && RImag) ChangeTargetImage(RImag);
}

void RenderTextureTool::ChangeTargetImage(Ref<RawImage> img) {
  RImag = img;
  if (!img) return;
  const float height = img->node->Size().y;
  // Keeps the height and fits the width to the texture's proportions, so the picture is not
  // stretched: a height of 360 gives a width of 640 in full screen (1280 by 720) and 360
  // otherwise.
  img->node->SetWidth(height * static_cast<float>(GetResolutionWidth()) / static_cast<float>(GetResolutionHeight()));
  img->SetTexture(_tex);
}

void RenderTextureTool::OnEnable() {
  if (!_tex) {
    _tex = RenderTexture::GetTemporary(GetResolutionWidth(), GetResolutionHeight(), 24);
    // A camera that already has a target keeps it. One assigned while the texture exists gets it
    // at the next enable, which is why `OpenModelStage` switches the node off and on after setting
    // the camera.
    if (RenderCamera && !RenderCamera->targetTexture) RenderCamera->targetTexture = _tex;
  }
  if (RenderCamera) RenderCamera->SetEnabled(true);
  if (RImag) RImag->SetTexture(_tex);
}

void RenderTextureTool::OnDisable() {
  ResetAudio();
  if (!_tex) return;
  if (RImag) RImag->SetTexture({});
  // Nothing shows its picture now; without a target it would draw onto the screen.
  if (RenderCamera) {
    RenderCamera->targetTexture = {};
    RenderCamera->SetEnabled(false);
  }
  // Given back last, once neither the image nor the camera refers to it.
  RenderTexture::ReleaseTemporary(_tex);
  _tex = {};
}

void RenderTextureTool::OnDestroy() {
  if (_core) _core->OnDestroy();
}

Ref<Node> RenderTextureTool::SetModel(std::string_view modelName, float modelScale, bool playSound, bool isShadow) {
  const Ref<Node> go = Core().SetModel(modelName);
  HandleLoadedModel(go, modelName, modelScale, playSound, isShadow);
  return go;
}

Task<Ref<Node>> RenderTextureTool::SetModelAsync(std::string modelName, float modelScale, bool playSound,
                                                 bool isShadow) {
  // The name is copied into the call, not moved, because `HandleLoadedModel` still needs it after
  // the wait.
  const Ref<Node> go = co_await Core().SetModelAsync(modelName);
  HandleLoadedModel(go, modelName, modelScale, playSound, isShadow);
  co_return go;
}

void RenderTextureTool::HandleLoadedModel(Ref<Node> go, std::string_view modelName, float scale, bool playSound,
                                          bool isShadow) {
  // A refused request ends here as well: asking again for the current name with another scale or
  // with sound changes nothing.
  if (!go) return;
  SetActive(true);
  go->SetLocalPosition(Vec3(0));
  if (ModelNameSpecialHandling::IsKnight(modelName)) {
    go->SetLocalEuler({0, static_cast<float>(knightRotate), 0});
    // The two scales multiply: a `modelScale` of 1.5 with a `knightScale` of 0.8 gives 1.2.
    go->SetLocalScale(knightScale * scale);
  } else {
    go->SetLocalEuler(Vec3(0));
    go->SetLocalScale(scale);
  }
  if (playSound) {
    PlaySound(GameplayNameExtension::GetRandomSoundFromModeName(modelName));
  }
  if (const auto animator = go->Get<CharacterGraphAnimator>()) animator->SetBodyMatShadow(isShadow);
}

void RenderTextureTool::PlaySound(std::string_view name) {
  // Stops the previous sound first, so two models' voices never overlap; an empty name just
  // silences.
  ResetAudio();
  if (!name.empty()) _audioSource = AudioManager::PlaySound(name, false);
}

void RenderTextureTool::ResetAudio() {
  if (_audioSource) _audioSource->Stop();
  _audioSource = {};
}

void RenderTextureTool::OnDrag(PointerEvent& event) {
  const Ref<Node> model = Core().CurrGo();
  if ((!DragX && !DragY) || !model) return;
  const float pitch = DragY ? event.delta.y * SpeedY : 0;
  const float yaw = DragX ? event.delta.x * SpeedX : 0;
  // Multiplied on the right, the turn is about the model's own axes and adds to the earlier ones.
  // A drag of 10 to the right at `SpeedX` 0.5 turns it by -5 degrees about y.
  model->SetLocalRotation(model->LocalRotation() * glm::quat(glm::radians(Vec3(pitch, -yaw, 0))));
}

}  // namespace game
