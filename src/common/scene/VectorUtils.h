#pragma once

#include "common/Prelude.h"

namespace game::VectorUtils {

// A vector of the named components, in the order of the name: `xz(v)` is (v.x, v.z).
// clang-format off
#define PICK2(a, b) inline Vec2 a##b(Vec3 v) { return {v.a, v.b}; }
#define PICK3(a, b, c) inline Vec3 a##b##c(Vec3 v) { return {v.a, v.b, v.c}; }
PICK2(x, x) PICK2(x, y) PICK2(x, z)
PICK2(y, x) PICK2(y, y) PICK2(y, z)
PICK2(z, x) PICK2(z, y) PICK2(z, z)
PICK3(x, x, x) PICK3(x, x, y) PICK3(x, x, z)
PICK3(x, y, x) PICK3(x, y, y) PICK3(x, y, z)
PICK3(x, z, x) PICK3(x, z, y) PICK3(x, z, z)
PICK3(y, x, x) PICK3(y, x, y) PICK3(y, x, z)
PICK3(y, y, x) PICK3(y, y, y) PICK3(y, y, z)
PICK3(y, z, x) PICK3(y, z, y) PICK3(y, z, z)
PICK3(z, x, x) PICK3(z, x, y) PICK3(z, x, z)
PICK3(z, y, x) PICK3(z, y, y) PICK3(z, y, z)
PICK3(z, z, x) PICK3(z, z, y) PICK3(z, z, z)
#undef PICK2
#undef PICK3

// A copy with one component replaced.
inline Vec2 SetX(Vec2 v, float x) { return {x, v.y}; }
inline Vec2 SetY(Vec2 v, float y) { return {v.x, y}; }
inline Vec3 SetX(Vec3 v, float x) { return {x, v.y, v.z}; }
inline Vec3 SetY(Vec3 v, float y) { return {v.x, y, v.z}; }
inline Vec3 SetZ(Vec3 v, float z) { return {v.x, v.y, z}; }
// clang-format on

}  // namespace game::VectorUtils
