/*
 * Sets up the persistent root of the interface and hands it to the window manager, which places
 * its windows under the root node given here. Creation also hides the shared pieces that start out
 * unseen and installs the handler that shows a line of text as a tip. Afterwards the class serves
 * the front layer, the pointer mask and the cloud animation. A second component keeps the canvas
 * scaler matched to the shape of the screen.
 */
#include "ui/framework/UICanvasRoot.h"

#include "engine/anim/Animator.h"
#include "engine/canvas/Canvas.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "guide/overlay/GuideOverlay.h"
#include "network/SendMessageExtension.h"
#include "ui/framework/BackgroundDrag.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

constexpr float kCloudPartingSeconds = 1.5f;

// Set at creation; the static mask calls go through it, so they need the canvas to exist first.
Ref<UICanvasRoot> instance;

}  // namespace

COMPONENT(UICanvasRoot, Component, FIELDS(root, MaskGo, BackgroundUI, FrontUI, StaticUI, WaitingView),
          OPTIONAL(canvas, UICamera, BackgroundDrag, cloudAnimation, TipsMsg, TipsItemMsg, ScrollTips, TouchEffect,
                   SceneLoading, GuideView, HandPointShow));

Ref<UICanvasRoot> UICanvasRoot::Instance() { return instance; }

void UICanvasRoot::OnCreate() {
  node->MakePersistent();
  instance = this;
  WaitingView->SetActive(false);
  if (ScrollTips) ScrollTips->SetActive(false);
  if (SceneLoading) SceneLoading->SetActive(false);
  if (BackgroundDrag) BackgroundDrag->SetActive(false);
  if (!UICamera) UICamera = Scenes::FindWithTag("UICamera")->Get<Camera>();
  // The canvas follows its camera, so the camera cannot stay below it.
  if (UICamera->node->IsUnder(node)) {
    UICamera->node->SetParent({});
    // Once out from under the persistent canvas, the camera needs its own mark to outlive a scene
    // change.
    UICamera->node->MakePersistent();
  }
  // UIManager::Init takes a set root as the sign that a canvas exists and makes no second one.
  UIManager::Instance().root = root;
  UIManager::Instance().UICanvasRoot = this;
  LineTookItTeller() = {this, [](TextId text) { UIUtils::SimpleTips(ToLanguage(text)); }};
}

Ref<Node> UICanvasRoot::GetRootGameObject() const { return root; }

Ref<Canvas> UICanvasRoot::GetCanvas() {
  if (!canvas) canvas = node->Get<Canvas>();
  return canvas;
}

void UICanvasRoot::PutInFrontUI(Ref<Node> go) {
  go->SetParent(FrontUI);
  go->SetLocalPosition(Vec3(0));
  go->SetLocalScale(1);
  go->SetActive(true);
}

void UICanvasRoot::ClearFrontUI() {
  for (const Ref<Node>& child : FrontUI->Children()) child->Destroy();
}

void UICanvasRoot::OpenMask() {
  Log::Warning("UICanvas Mask has opened!");
  instance->MaskGo->SetActive(true);
}

void UICanvasRoot::HideMask() {
  Log::Warning("UICanvas Mask has closed!");
  instance->MaskGo->SetActive(false);
}

// The mask is a single switch and not a count: the end of one holder hides it for all.
UICanvasRoot::MaskWhile::MaskWhile() { OpenMask(); }
UICanvasRoot::MaskWhile::~MaskWhile() { HideMask(); }

void UICanvasRoot::ShowCloud() {
  if (!cloudAnimation) return;
  cloudAnimation->SetActive(true);
  cloudAnimation->Play("ui_scene_dituqiehuan_01");
}

Task<> UICanvasRoot::CloseCloud() {
  if (!cloudAnimation) co_return;
  cloudAnimation->SetActive(true);
  cloudAnimation->Play("ui_scene_dituqiehuan_02");
  co_await WaitSeconds(kCloudPartingSeconds);
  // Tested again because the animator may have been destroyed during the wait.
  if (cloudAnimation) cloudAnimation->SetActive(false);
}

COMPONENT(UICanvasResolutionMatch, Component);

// Matches at once, so that the scale does not wait for the first update.
void UICanvasResolutionMatch::OnCreate() { OnUpdate(); }

// Every frame, because a desktop window can be resized.
void UICanvasResolutionMatch::OnUpdate() {
  // Compares the two aspect ratios by cross-multiplying. With a design size of 1000 by 500, say, a
  // 900 by 600 screen gives 450000 < 600000, so it is narrow and matches the width (0). Equal
  // ratios match the height (1).
  const bool isNarrow = Screen::Width() * kDesignSize.y < Screen::Height() * kDesignSize.x;
  node->Get<CanvasScaler>()->SetMatch(isNarrow ? 0 : 1);
}

}  // namespace game
