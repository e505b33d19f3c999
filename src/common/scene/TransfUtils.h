#pragma once

#include "common/Prelude.h"
#include "engine/scene/Node.h"

// Stepping and orientation. Angles are in degrees; a heading is 0 along +z and 90 along +x.
namespace game::TransfUtils {

// No stepper passes its target. The smooth ones step `standStep` at `standDistance`, in proportion elsewhere, and
// never less than `minStepRatio` of it.
float LinearStep(float from, float to, float step);
float SmoothStep(float from, float to, float standStep, float standDistance, float minStepRatio = 0.01f);
Vec3 Step(Vec3 from, Vec3 to, float step);
Vec3 StepSmoothly(Vec3 from, Vec3 to, float standStep, float standDistance, float minStepRatio = 0.1f);

// The shorter turn, above -180 and up to 180.
float AngleOffset(float from, float to);
float AngleDistance(float from, float to);
// These turn the shorter way and do not wrap their result.
float DegreesStep(float from, float to, float step);
float DegreesStepRatio(float from, float to, float ratio);
float DegreesStepSmoothly(float from, float to, float standStep, float standDistance, float minStepRatio = 0.01f);

// Sums of absolute values, not straight distances.
float SimpleDistance(Vec3 a, Vec3 b);
float SimpleMagnitude(Vec3 a);

float DirToAngle(Vec3 v);
Vec3 AngleToDir(float angle);
// Entries of each baked table: whole degrees from 0 to 360, since rounding can give 360 as well as 0.
inline constexpr int BakeCount = 361;
// With `fromCache`, once baked, the angle is rounded to a whole degree and read from a table.
Quat ToQuaterX(float degress, bool fromCache);
Quat ToQuaterY(float degress, bool fromCache);
Quat ToQuaterZ(float degress, bool fromCache);
void BakeQuaterX();
void BakeQuaterY();
void BakeQuaterZ();
void BakeAllQuaterion();

void LookAtDirection(Ref<Node> transform, Vec3 direction);
// The heading of a world direction as the main camera sees it, from its screen x and its depth.
float GetCurWorldScreenAngle(Vec3 normalDir);
// Projects onto the plane through the origin that is perpendicular to `dir`.
Mat4 CreateOthoProjectionMatrix(Vec3 dir);

// An arc whose control point lies above the middle of its chord, by `height` times the chord's length.
class QuadraticBezierCurve {
 public:
  QuadraticBezierCurve(Vec3 from, Vec3 to, float height);

  Vec3 EvaluatePos(float t) const;
  // The pitch: negative (nose up) at the start, positive at the end.
  float EvaluateAngle(float t) const;

 private:
  Vec3 from_;
  Vec3 to_;
  Vec3 bezierPos_;
  float angle_ = 0;
};

}  // namespace game::TransfUtils
