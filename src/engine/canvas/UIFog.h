#pragma once

#include <tuple>

#include "engine/canvas/Graphic.h"

namespace engine {

/// A fog over its rectangle with round holes. Zones are (x, y, size) in the rectangle's normalised coordinates, y
/// measured downward from the top; size is a zone's width across in units of the rectangle's height. The fog is drawn
/// as a grid of `columns` by `rows` cells whose corners clear inside a zone and fade over its rim.
class UIFog : public Graphic {
  REFLECTED;

 public:
  using Zone = std::tuple<float, float, float>;
  static constexpr int kMaxZones = 50;

  float size = 0.3f;
  int columns = 64;
  int rows = 48;
  /// The width of a hole's rim, as a share of its radius.
  float softness = 0.35f;
  List<Zone> list;

  /// Exactly `kMaxZones` zones from now on: the first ones given, the rest (0, 0, 0). None clears every hole.
  void Set(const List<Zone>* zones);
  void Add(float x, float y, float zoneSize);
  void Clear();
  /// 1 where the fog is whole, 0 inside a hole, at a normalised point.
  float Density(float x, float y) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void BuildMesh(GraphicMesh& mesh) override;
};

}  // namespace engine
