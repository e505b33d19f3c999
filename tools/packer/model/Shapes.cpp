/*
 * Makes the triangles of the basic shapes and reads vectors from attributes. Boxes, cylinders,
 * cones and balls are all stacks of rings joined by Loft, while a slab joins two copies of its
 * outline. UnitShape builds the shape around the origin, and BuildShape then colours and stretches
 * it. The rings and outlines run in one agreed direction, and the outward normals depend on it.
 */
#include <algorithm>
#include <numbers>

#include "packer/Expression.h"
#include "packer/model/Figure.h"

namespace tools {
namespace {

using Triangles = std::vector<Figure::Triangle>;
using Ring = std::vector<glm::vec3>;

constexpr float kPi = std::numbers::pi_v<float>;

void Add(Triangles& out, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  // Drops triangles with practically no area, whose normal could not be computed. Cones and balls
  // count on this: where a ring shrinks to a point, one of the two triangles of each side
  // vanishes, and so does the cap.
  if (glm::length(glm::cross(b - a, c - a)) > 1e-6f) out.push_back({{a, b, c}, {}});
}

// Has a flat side towards each axis when the sides are a multiple of four, and those sides are `width` apart.
Ring MakeRing(int sides, float y, float width) {
  Ring ring;
  // With four sides the radius is stretched so that the flat sides lie `width` apart: for width 1
  // it is about 0.707, and the corners fall on 0.5 and -0.5. With other counts the corners
  // themselves lie half of `width` from the axis.
  float half = kPi / static_cast<float>(sides), radius = width / 2 / (sides == 4 ? std::cos(half) : 1);
  for (int i = 0; i < sides; ++i) {
    float angle = half * static_cast<float>(2 * i + 1);
    ring.emplace_back(radius * std::sin(angle), y, radius * std::cos(angle));
  }
  return ring;
}

// Both rings must have the same number of corners and run counter-clockwise as seen from the upper
// one; otherwise the faces would look inwards.
void Bridge(Triangles& out, const Ring& lower, const Ring& upper) {
  for (size_t i = 0; i < lower.size(); ++i) {
    size_t next = (i + 1) % lower.size();
    Add(out, lower[i], lower[next], upper[next]);
    Add(out, lower[i], upper[next], upper[i]);
  }
}

// Rings from the bottom up, closed at both ends.
Triangles Loft(const std::vector<Ring>& rings) {
  Triangles out;
  for (size_t i = 0; i + 1 < rings.size(); ++i) Bridge(out, rings[i], rings[i + 1]);
  const Ring &bottom = rings.front(), &top = rings.back();
  // Each cap is a fan from its first corner. The bottom takes its corners in the opposite order so
  // that it faces down.
  for (size_t i = 1; i + 1 < top.size(); ++i) {
    Add(out, top[0], top[i], top[i + 1]);
    Add(out, bottom[0], bottom[i + 1], bottom[i]);
  }
  return out;
}

// An outline in x and y, given thickness in z. Every corner must be visible from the outline's middle.
Triangles Slab(const Element& shape) {
  std::vector<float> numbers = Numbers(shape.Require("points"));
  if (numbers.size() < 6 || numbers.size() % 2 != 0) Fail("points are three or more pairs of x and y");
  float depth = shape.GetNumber("depth", 0.02f), area = 0;
  Ring back, front;
  glm::vec3 middle{0};
  for (size_t i = 0; i < numbers.size(); i += 2) {
    back.emplace_back(numbers[i], numbers[i + 1], -depth / 2);
    middle += back.back() / static_cast<float>(numbers.size() / 2);
    // Sums up twice the signed area, with the indices wrapping round to the first pair. The
    // corners 0 0, 1 0 and 0 1 give 1, positive because they run counter-clockwise; a negative sum
    // means the outline has to be reversed for Bridge.
    area += numbers[i] * numbers[(i + 3) % numbers.size()] - numbers[(i + 2) % numbers.size()] * numbers[i + 1];
  }
  if (area < 0) std::ranges::reverse(back);
  glm::vec3 across{0, 0, depth};
  for (glm::vec3 corner : back) front.push_back(corner + across);
  Triangles out;
  Bridge(out, back, front);
  for (size_t i = 0; i < back.size(); ++i) {
    size_t next = (i + 1) % back.size();
    // `middle` lies in the back face, so it's moved by the thickness for the front one.
    Add(out, middle + across, front[i], front[next]);
    Add(out, middle, back[next], back[i]);
  }
  return out;
}

Triangles UnitShape(const Element& shape) {
  if (shape.tag == "slab") {
    shape.AllowOnly("points depth size color at rotate scale mirror");
    return Slab(shape);
  }
  shape.AllowOnly("size taper sides color at rotate scale mirror");
  int sides = static_cast<int>(shape.GetNumber("sides", shape.tag == "box" ? 4 : 8));
  if (sides < 3 || sides > 64) Fail("a shape has 3 to 64 sides");
  if (shape.tag == "ball") {
    std::vector<Ring> rings;
    // Eight sides give 5 bands and so 6 rings, 36 degrees apart from pole to pole. The heights run
    // from -0.5 to 0.5, and the first and last rings have practically no width.
    int bands = std::max(2, (sides + 2) / 2);
    for (int band = 0; band <= bands; ++band) {
      float angle = kPi * static_cast<float>(band) / static_cast<float>(bands);
      rings.push_back(MakeRing(sides, -std::cos(angle) / 2, std::sin(angle)));
    }
    return Loft(rings);
  }
  if (shape.tag != "box" && shape.tag != "cylinder" && shape.tag != "cone")
    Fail("<{}> is none of: joint attach clip g box ball cylinder cone slab", shape.tag);
  float taper = shape.GetNumber("taper", shape.tag == "cone" ? 0 : 1);
  // The bottom is 1 wide and the top `taper` wide, so a cylinder with taper 0 is the same shape as
  // a plain cone.
  return Loft({MakeRing(sides, -0.5f, 1), MakeRing(sides, 0.5f, taper)});
}

}  // namespace

// A missing attribute gives the fallback on all three axes, and one number is likewise used for
// all three; two numbers are an error.
glm::vec3 ReadVector(const Element& element, std::string_view attribute, float fallback) {
  if (!element.Find(attribute)) return glm::vec3(fallback);
  std::vector<float> numbers = element.where.Blame([&] { return Numbers(element.Get(attribute)); });
  if (numbers.size() == 1) return glm::vec3(numbers[0]);
  if (numbers.size() != 3) element.where.Fail("'{}' is \"x y z\", or one number for all three", attribute);
  return {numbers[0], numbers[1], numbers[2]};
}

std::vector<Figure::Triangle> BuildShape(const Element& shape) {
  return shape.where.Blame([&] {
    Triangles triangles = UnitShape(shape);
    Rgb color = Rgb::Parse(shape.Require("color"));
    glm::vec3 size = ReadVector(shape, "size", 1);
    // A negative size would mirror the shape and turn its normals inwards, and a zero would
    // flatten it.
    if (std::min({size.x, size.y, size.z}) <= 0) Fail("a size must be above zero");
    for (Figure::Triangle& triangle : triangles) {
      triangle.color = {color.r, color.g, color.b};
      for (glm::vec3& corner : triangle.corners) corner *= size;
    }
    return triangles;
  });
}

}  // namespace tools
