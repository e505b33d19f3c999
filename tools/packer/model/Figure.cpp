/*
 * Turns a <model> element into joints with rest poses, triangles in the space of their joint, and
 * clips sampled at fixed times. Builder walks the tree once, placing joints and shapes but only
 * collecting attachments and clips. Attachments are then added in the order found, and clips come
 * last, because they copy the rest pose of every joint and look joints up by name. Track reads the
 * keys of one movement, and Apply writes them over the sampled poses.
 */
#include "packer/model/Figure.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "packer/Expression.h"

namespace tools {
namespace {

constexpr float kSamplesPerSecond = 20;
constexpr float kLongestClip = 60;

// Degrees about z, then x, then y.
glm::quat FromAngles(glm::vec3 degrees) {
  glm::vec3 radians = glm::radians(degrees);
  return glm::angleAxis(radians.y, glm::vec3(0, 1, 0)) * glm::angleAxis(radians.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(radians.z, glm::vec3(0, 0, 1));
}

Figure::Pose ReadPose(const Element& element) {
  Figure::Pose pose{ReadVector(element, "at", 0), FromAngles(ReadVector(element, "rotate", 0)),
                    ReadVector(element, "scale", 1)};
  // PoseOf divides by the lengths of the axes, and Add takes a negative determinant to mean a
  // mirrored copy; a zero or negative scale would upset both.
  if (std::min({pose.scale.x, pose.scale.y, pose.scale.z}) <= 0) element.where.Fail("a scale must be above zero");
  return pose;
}

// Reads the scale from the lengths of the columns, which are never negative, so a reflection can't
// be recovered here. Exact for a matrix without shear.
Figure::Pose PoseOf(const glm::mat4& matrix) {
  glm::mat3 axes(matrix);
  glm::vec3 scale{glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
  for (int axis = 0; axis < 3; ++axis) axes[axis] /= scale[axis];
  return {matrix[3], glm::normalize(glm::quat_cast(axes)), scale};
}

// One <turn>, <move> or <grow>: offsets from the rest pose, over the clip's length as 0 to 1.
class Track {
 public:
  explicit Track(const Element& element) : linear_(element.GetFlag("linear")) {
    element.AllowOnly("joint keys times linear");
    for (const std::string& key : Split(element.Require("keys"), ";"))
      keys_.push_back(ReadVector({"", "", {{"keys", key}}, {}, element.where}, "keys", 0));
    times_ = element.where.Blame([&] { return Numbers(element.Get("times")); });
    // Without times the keys are spread evenly: three keys get 0, 0.5 and 1. The max keeps a
    // single key from dividing zero by zero and puts it at 0.
    if (times_.empty())
      for (size_t i = 0; i < keys_.size(); ++i)
        times_.push_back(static_cast<float>(i) / static_cast<float>(std::max<size_t>(keys_.size() - 1, 1)));
    if (keys_.empty() || times_.size() != keys_.size() || !std::ranges::is_sorted(times_))
      element.where.Fail("there must be one time per key, in rising order");
  }

  // Holds the first key before its time and the last key after its time. Two keys may share a
  // time, which makes a jump: upper_bound passes both, so the later one counts from that moment
  // and the divisor stays above zero.
  glm::vec3 At(float time) const {
    size_t next = std::ranges::upper_bound(times_, time) - times_.begin();
    if (next == 0 || next == keys_.size()) return keys_[next == 0 ? 0 : next - 1];
    float amount = (time - times_[next - 1]) / (times_[next] - times_[next - 1]);
    // Unless linear, the value eases in and out between each pair of keys: a quarter of the way in
    // time is about 0.16 of the way in value.
    return glm::mix(keys_[next - 1], keys_[next], linear_ ? amount : glm::smoothstep(0.f, 1.f, amount));
  }

 private:
  std::vector<glm::vec3> keys_;
  std::vector<float> times_;
  bool linear_;
};

class Builder {
 public:
  Figure Build(const Element& model) {
    figure_.meshPrefix = model.Get("meshPrefix", "mesh");
    // The model's own placement becomes the root's rest pose, so its children start from the
    // identity.
    figure_.joints.push_back({"root", -1, ReadPose(model), {}});
    AddChildren(model, 0, glm::mat4(1));
    // An attachment may bring joints and attachments of its own, so the list grows meanwhile.
    for (size_t i = 0; i < attachments_.size(); ++i) {
      const Element& attach = *attachments_[i];
      AddChildren(attach, JointNamed(attach, "to"), ReadPose(attach).Matrix());
    }
    for (const Element* clip : clips_) AddClip(*clip);
    return std::move(figure_);
  }

 private:
  int FindJoint(std::string_view name) const {
    auto found = std::ranges::find(figure_.joints, name, &Figure::Joint::name);
    return found == figure_.joints.end() ? -1 : static_cast<int>(found - figure_.joints.begin());
  }
  int JointNamed(const Element& element, std::string_view attribute) const {
    int joint = FindJoint(element.Require(attribute));
    if (joint < 0) element.where.Fail("there is no joint '{}'", element.Get(attribute));
    return joint;
  }

  void AddChildren(const Element& parent, int joint, const glm::mat4& outer) {
    for (const Element& child : parent.children) {
      if (child.tag == "clip") {
        // Clips and attachments ignore the joint and matrix around them, so they may stand at any
        // depth. The pointers lead into the caller's tree, which must outlive the Builder.
        clips_.push_back(&child);
      } else if (child.tag == "attach") {
        child.AllowOnly("to at rotate scale");
        attachments_.push_back(&child);
      } else {
        Add(child, joint, outer * ReadPose(child).Matrix());
        // The twin is reflected across x = 0 of the surrounding space, not of the child: a box at
        // x 0.3 gets a twin at x -0.3.
        if (IsTrue(child.Get("mirror"))) Add(child, joint, glm::scale(outer, {-1, 1, 1}) * ReadPose(child).Matrix());
      }
    }
  }

  void Add(const Element& element, int joint, const glm::mat4& matrix) {
    bool mirrored = glm::determinant(matrix) < 0;
    if (element.tag == "g") {
      element.AllowOnly("at rotate scale mirror");
      AddChildren(element, joint, matrix);
    } else if (element.tag == "joint") {
      element.AllowOnly("name at rotate scale");
      const std::string& name = element.Require("name");
      // A mirrored group visits its joints twice with the same names, and a Pose from PoseOf could
      // not hold the reflection, so joints are refused there.
      if (mirrored || FindJoint(name) >= 0) element.where.Fail("there would be two joints '{}'", name);
      figure_.joints.push_back({name, joint, PoseOf(matrix), {}});
      // The matrix now lives in the joint's rest pose, so what is inside starts afresh from the
      // identity.
      AddChildren(element, static_cast<int>(figure_.joints.size()) - 1, glm::mat4(1));
    } else {
      for (Figure::Triangle triangle : BuildShape(element)) {
        for (glm::vec3& corner : triangle.corners) corner = matrix * glm::vec4(corner, 1);
        // A reflection reverses the winding; swapping two corners keeps the normal pointing
        // outwards. Under two nested mirrors the determinant is positive again and nothing is
        // swapped.
        if (mirrored) std::swap(triangle.corners[1], triangle.corners[2]);
        figure_.joints[joint].triangles.push_back(triangle);
      }
    }
  }

  void AddClip(const Element& element) {
    element.AllowOnly("name length loop extend");
    float length = element.GetNumber("length", 1);
    // Apply divides by the last time of the clip, so the length must be above zero.
    if (length <= 0 || length > kLongestClip) element.where.Fail("a clip lasts up to {} seconds", kLongestClip);
    for (const std::string& name : Split(element.Require("name"))) {
      auto clip = std::ranges::find(figure_.clips, name, &Figure::Clip::name);
      bool extend = element.GetFlag("extend");
      if (clip == figure_.clips.end()) {
        if (extend) element.where.Fail("there is no clip '{}' to extend", name);
        clip = figure_.clips.emplace(clip);
      }
      // A repeated name without `extend` starts over from the rest pose, in the same place in the
      // list. With `extend` the clip keeps its times, loop flag and earlier tracks, and this
      // element's length and loop have no effect on it.
      if (!extend) *clip = RestClip(name, length, element.GetFlag("loop"));
      for (const Element& track : element.children) Apply(*clip, track);
    }
  }

  Figure::Clip RestClip(std::string name, float length, bool loop) const {
    Figure::Clip clip{std::move(name), loop, {}, {}};
    // Half a second would be 10 steps and is raised to 12, giving 13 times; two seconds give 40
    // steps and 41 times.
    int steps = std::max(12, static_cast<int>(length * kSamplesPerSecond));
    for (int step = 0; step <= steps; ++step)
      clip.times.push_back(length * static_cast<float>(step) / static_cast<float>(steps));
    for (const Figure::Joint& joint : figure_.joints) clip.poses.emplace_back(clip.times.size(), joint.rest);
    return clip;
  }

  void Apply(Figure::Clip& clip, const Element& element) const {
    if (element.tag != "turn" && element.tag != "move" && element.tag != "grow")
      element.where.Fail("a clip holds <turn>, <move> and <grow>");
    Track track(element);
    int joint = JointNamed(element, "joint");
    const Figure::Pose& rest = figure_.joints[joint].rest;
    for (size_t i = 0; i < clip.times.size(); ++i) {
      // Tracks run from 0 to 1 whatever the clip's length, so one <clip> can extend clips of
      // different lengths.
      glm::vec3 value = track.At(clip.times[i] / clip.times.back());
      Figure::Pose& pose = clip.poses[joint][i];
      // Each kind sets its own part of the pose from the rest pose, so a turn, a move and a grow
      // of one joint combine, but a second turn replaces the first. The turn is applied after the
      // rest rotation, so it is about the parent's axes.
      if (element.tag == "turn") pose.rotation = FromAngles(value) * rest.rotation;
      if (element.tag == "move") pose.position = rest.position + value;
      if (element.tag == "grow") pose.scale = rest.scale * value;
    }
  }

  Figure figure_;
  std::vector<const Element*> attachments_, clips_;
};

}  // namespace

glm::mat4 Figure::Pose::Matrix() const {
  return glm::scale(glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation), scale);
}

Figure BuildFigure(const Element& model) { return Builder().Build(model); }

}  // namespace tools
