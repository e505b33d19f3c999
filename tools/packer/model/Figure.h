#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "packer/Element.h"

namespace tools {

// A model in the engine's space: x right, y up, z forward.
struct Figure {
  struct Triangle {
    glm::vec3 corners[3];
    glm::vec3 color;

    glm::vec3 Normal() const { return glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0])); }
  };
  struct Pose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1};

    glm::mat4 Matrix() const;
  };
  struct Joint {
    std::string name;
    int parent = -1;  // always an earlier joint; -1 for the root
    Pose rest;
    std::vector<Triangle> triangles;
  };
  struct Clip {
    std::string name;
    bool loop = false;
    std::vector<float> times;
    std::vector<std::vector<Pose>> poses;  // by joint, then time
  };

  std::vector<Joint> joints;
  std::vector<Clip> clips;
  std::string meshPrefix;
};

// From a <model> whose parts are expanded.
Figure BuildFigure(const Element& model);

// The faces of a <box>, <ball>, <cylinder>, <cone> or <slab> around the origin, normals outwards.
std::vector<Figure::Triangle> BuildShape(const Element& shape);
// "x y z", or one number for all three.
glm::vec3 ReadVector(const Element& element, std::string_view attribute, float fallback);

std::string EncodeGlb(const Figure& figure);

}  // namespace tools
