#pragma once

#include "common/Prelude.h"
#include "engine/anim/Curve.h"
#include "engine/render/Color32.h"
#include "engine/scene/Component.h"

namespace engine {
class RawImage;
class Texture;
}  // namespace engine

namespace game {

/// Places elements evenly on an arc around its own position, and can grow the arc's radius when shown.
class RoundUiItems : public Component {
  REFLECTED;

  bool aniWhenEnable = false;
  float autoAniTime = 0.3f;
  float autoRadi = 0;
  float Radius = 1;
  /// The arc's middle; straight down.
  float LowPosition = 4.712389f;
  float Range = 3.1415927f;
  Curve aniCurve = Curve::Linear(0, 0, 1, 1);
  Curve animationCurve;

  void Init();
  void ShowList(const List<Ref<Node>>& list);
  void RefreshList();
  void OutToRadius(float r, float time);
  void UpdateR();
  /// The radius runs as (toR − fromR)·√c, from nothing, as it always has.
  Task<> ShowListInTime(List<Ref<Node>> list, float time, float fromR, float toR);
  const List<Ref<Node>>& Items() const { return _items; }

 protected:
  void OnEnable() override;

 private:
  void OnUpdate() override;

  List<Ref<Node>> _items;
  float _oldRadius = 0;
  bool _ani = false;
  float _aimR = 0;
  float _time = 0, _startTime = 0;
  float _startR = 0;
};

/// A polyline drawn pixel by pixel over the whole screen, with a zero line through the middle, redrawn every frame.
class Draw2DUILine : public Component {
  REFLECTED;

  Color colorLine1{1, 1, 1, 1};
  List<Vec2> listPoints;
  Color32 bgColor{255, 255, 255, 255};
  Color32 zeroColor{0, 0, 0, 255};
  Ref<RawImage> bgImage;
  Ptr<Texture> bgTexture;
  int widthPixels = 0, heightPixels = 0;
  std::vector<Color32> pixelsBg, pixelsDrawLine;

  /// The end point itself is not drawn; points off the surface colour its first or last pixel.
  void DrawLine(Vec2 from, Vec2 to, Color32 color);

 protected:
  void OnFirstFrame() override;

 private:
  void OnUpdate() override;
};

}  // namespace game
