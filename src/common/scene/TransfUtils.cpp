/*
 * Moves values, points and angles towards a target by limited steps, and converts between
 * headings, directions and rotations. The smooth steppers get a step length from ScaledStep and
 * pass it to their plain counterparts; the angle steppers first reduce the way to the shorter
 * turn. The three rotation tables are shared state: until one is baked, its rotations are computed
 * even when the cache is asked for.
 */
#include "common/scene/TransfUtils.h"

#include <cmath>

#include "common/value/Numbers.h"
#include "engine/render/Camera.h"

namespace game::TransfUtils {
namespace {

// Turns -90 into 270 and 720 into 0. The clamp catches results that rounding pushes just outside
// the range.
float Wrap(float degrees) { return std::clamp(degrees - std::floor(degrees / 360) * 360, 0.f, 360.f); }

// An offset of -5 gives -2 with a step of 2, and -5 with a step of 10. The step must not be
// negative.
float Limited(float offset, float step) { return (offset >= 0 ? 1.f : -1.f) * std::min(std::abs(offset), step); }

// With `standStep` 2, `standDistance` 10 and a ratio of 0.1, a distance of 5 gives 1 and a
// distance of 0.5 gives 0.2. The floor lets a smooth move arrive instead of slowing down forever.
float ScaledStep(float distance, float standStep, float standDistance, float minStepRatio) {
  return standStep * std::max(minStepRatio, distance / standDistance);
}

class RotationTable {
 public:
  explicit RotationTable(Vec3 axis) : axis_(axis) {}

  Quat Rotation(float degrees, bool fromCache) const {
    // Wrapping keeps the index within the table: 359.7 rounds to 360, the last entry.
    return fromCache && !baked_.empty() ? baked_[RoundToInt(Wrap(degrees))]
                                        : glm::angleAxis(degrees * kDegToRad, axis_);
  }

  void Bake() {
    while (baked_.Count() < BakeCount) baked_.push_back(Rotation(static_cast<float>(baked_.Count()), false));
  }

 private:
  Vec3 axis_;
  List<Quat> baked_;
};

struct RotationTables {
  RotationTable bakedQuaterX{{1, 0, 0}};
  RotationTable bakedQuaterY{{0, 1, 0}};
  RotationTable bakedQuaterZ{{0, 0, 1}};
};
Resettable<RotationTables> rotations;

}  // namespace

float LinearStep(float from, float to, float step) { return from + Limited(to - from, step); }

float SmoothStep(float from, float to, float standStep, float standDistance, float minStepRatio) {
  return LinearStep(from, to, ScaledStep(std::abs(to - from), standStep, standDistance, minStepRatio));
}

Vec3 Step(Vec3 from, Vec3 to, float step) {
  return glm::distance(from, to) < step ? to : from + Normalized(to - from) * step;
}

Vec3 StepSmoothly(Vec3 from, Vec3 to, float standStep, float standDistance, float minStepRatio) {
  return Step(from, to, ScaledStep(glm::distance(from, to), standStep, standDistance, minStepRatio));
}

float AngleOffset(float from, float to) {
  // From 350 to 10 the difference of -340 wraps to 20; from 10 to 350 it wraps to 340 and becomes
  // -20.
  const float turn = Wrap(to - from);
  return turn > 180 ? turn - 360 : turn;
}

float AngleDistance(float from, float to) { return std::abs(AngleOffset(from, to)); }

// From 350 to 10 with a step of 30 the result is 370, not 10.
float DegreesStep(float from, float to, float step) { return from + Limited(AngleOffset(from, to), step); }

float DegreesStepRatio(float from, float to, float ratio) { return from + AngleOffset(from, to) * ratio; }

float DegreesStepSmoothly(float from, float to, float standStep, float standDistance, float minStepRatio) {
  return DegreesStep(from, to, ScaledStep(AngleDistance(from, to), standStep, standDistance, minStepRatio));
}

float SimpleDistance(Vec3 a, Vec3 b) { return SimpleMagnitude(a - b); }

float SimpleMagnitude(Vec3 a) { return std::abs(a.x) + std::abs(a.y) + std::abs(a.z); }

// The arguments are x, then z, so that +z gives 0 and +x gives 90. The height plays no part.
float DirToAngle(Vec3 v) { return std::atan2(v.x, v.z) * kRadToDeg; }

// Reads the y table once it is baked, so 45.4 then gives the direction for 45.
Vec3 AngleToDir(float angle) { return ToQuaterY(angle, true) * Vec3(0, 0, 1); }

Quat ToQuaterX(float degress, bool fromCache) { return rotations->bakedQuaterX.Rotation(degress, fromCache); }

Quat ToQuaterY(float degress, bool fromCache) { return rotations->bakedQuaterY.Rotation(degress, fromCache); }

Quat ToQuaterZ(float degress, bool fromCache) { return rotations->bakedQuaterZ.Rotation(degress, fromCache); }

void BakeQuaterX() { rotations->bakedQuaterX.Bake(); }

void BakeQuaterY() { rotations->bakedQuaterY.Bake(); }

void BakeQuaterZ() { rotations->bakedQuaterZ.Bake(); }

void BakeAllQuaterion() {
  BakeQuaterX();
  BakeQuaterY();
  BakeQuaterZ();
}

void LookAtDirection(Ref<Node> transform, Vec3 direction) { transform->LookAt(transform->Position() + direction); }

float GetCurWorldScreenAngle(Vec3 normalDir) {
  const Ref<Camera> camera = Camera::Main();
  return DirToAngle(camera->WorldToScreenPoint(normalDir) - camera->WorldToScreenPoint(Vec3(0)));
}

Mat4 CreateOthoProjectionMatrix(Vec3 dir) {
  const Vec3 normal = Normalized(dir);
  // Takes away the part along the normal: for `dir` (0, 2, 0), the point (3, 4, 5) becomes (3, 0,
  // 5).
  return Mat4(glm::mat3(1) - glm::outerProduct(normal, normal));
}

QuadraticBezierCurve::QuadraticBezierCurve(Vec3 from, Vec3 to, float height)
    : from_(from), to_(to), bezierPos_((from + to) / 2.f + Vec3(0, glm::distance(from, to) * height, 0)) {
  const Vec3 chord = to - from;
  const Vec3 leg = bezierPos_ - from;
  // The angle between chord and first leg. From (0, 0, 0) to (4, 0, 0) with height 0.5, the
  // control point is (2, 2, 0) and the angle 45.
  angle_ = std::atan2(glm::length(glm::cross(chord, leg)), glm::dot(chord, leg)) * kRadToDeg;
}

Vec3 QuadraticBezierCurve::EvaluatePos(float t) const {
  const float rest = 1 - t;
  // The curve rises only half as high as its control point: in that example y is 1 at t = 0.5.
  return rest * rest * from_ + 2 * rest * t * bezierPos_ + t * t * to_;
}

// Runs linearly in t, from -45 through 0 to 45 in the same example.
float QuadraticBezierCurve::EvaluateAngle(float t) const { return Lerp(-angle_, angle_, t); }

}  // namespace game::TransfUtils
