#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Camera;
class Canvas;
}  // namespace engine

namespace game {

class BackgroundDrag;
class GuideView;
class HandPointShow;
class ScrollTips;
class TipsItemMsg;
class TipsMsg;
class UITouchEffect;
class WaitingView;

/// The canvas that the whole interface hangs under, with the pieces that every screen shares. It lives for the run.
class UICanvasRoot : public Component {
  REFLECTED;

  /// None before the root canvas exists.
  static Ref<UICanvasRoot> Instance();

  /// The parent of the windows.
  Ref<Node> root;
  Ref<Canvas> canvas;
  Ref<Node> MaskGo;
  /// Layers for pieces outside the window stack.
  Ref<Node> BackgroundUI, FrontUI, StaticUI;
  Ref<Camera> UICamera;
  Ref<game::WaitingView> WaitingView;
  Ref<Animator> cloudAnimation;
  /// The three tip queues. The marquee hides until it has a line.
  Ref<game::TipsMsg> TipsMsg;
  Ref<game::TipsItemMsg> TipsItemMsg;
  Ref<game::ScrollTips> ScrollTips;
  /// The ripple under a single finger.
  Ref<UITouchEffect> TouchEffect;
  /// The cover of a scene switch, hidden at creation; the scene director drives the view on it.
  Ref<Node> SceneLoading;
  /// The world map's receiver of drags and taps, behind every window; hidden in the other scenes.
  Ref<game::BackgroundDrag> BackgroundDrag;
  /// The tutorial's mask, event layer and press catcher, above the windows; and the finger that other features show.
  Ref<game::GuideView> GuideView;
  Ref<game::HandPointShow> HandPointShow;

  Ref<Node> GetRootGameObject() const;
  Ref<Canvas> GetCanvas();
  void PutInFrontUI(Ref<Node> go);
  void ClearFrontUI();

  /// Blocks the pointer while an effect plays.
  static void OpenMask();
  static void HideMask();
  /// The mask from its making to its end, also when the flow that holds it is dropped or the window goes first.
  class MaskWhile {
   public:
    MaskWhile();
    ~MaskWhile();
    MaskWhile(const MaskWhile&) = delete;
    MaskWhile& operator=(const MaskWhile&) = delete;
  };

  /// The clouds that close over a scene change and part again.
  void ShowCloud();
  Task<> CloseCloud();

 private:
  void OnCreate() override;
};

/// Keeps the whole design size in view: narrow screens match the width and wide ones the height.
class UICanvasResolutionMatch : public Component {
  REFLECTED;

 private:
  void OnCreate() override;
  void OnUpdate() override;
};

}  // namespace game
