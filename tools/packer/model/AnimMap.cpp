/*
 * Samples a figure's clips at about 30 frames a second and packs the joints' matrices into the
 * pixels of one picture. NodesOf decides the columns and FrameCount the rows; the size calculation
 * and the baking both go through these two, so the pixels fit the size that AnimMapSizeOf reports.
 * For each frame the baker poses the joints with PoseAt, multiplies the poses down from the root,
 * and writes a joint's matrix once for the joint and again for the node that carries its
 * triangles.
 */
#include "packer/model/AnimMap.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tools {
namespace {

constexpr int kTexelsPerNode = 8;
constexpr float kRange = 4, kFramesPerSecond = 30;

int FrameCount(float duration) {
  // The small subtraction keeps a product that rounding left a hair above a whole number from
  // adding a row. One second gives 31 rows, as both ends are kept. A clip of no length still gives
  // 2, so BakeAnimMap can divide by frames - 1.
  return std::max(2, static_cast<int>(std::ceil(duration * kFramesPerSecond - 1e-3f)) + 1);
}

uint16_t Encode(float value) {
  const float unit = std::clamp(value / kRange * 0.5f + 0.5f, 0.f, 1.f);
  // -4 becomes 0, 0 becomes 32768 and 4 becomes 65535; numbers outside that range stick to its
  // ends.
  return static_cast<uint16_t>(std::lround(unit * 65535.f));
}

// A node of the model as the client reads it: a joint, or the node that carries a joint's triangles.
struct Node {
  std::string path;
  int joint;
};

std::vector<Node> NodesOf(const Figure& figure) {
  std::vector<std::string> paths;
  std::vector<Node> nodes;
  for (size_t i = 0; i < figure.joints.size(); ++i) {
    const Figure::Joint& joint = figure.joints[i];
    paths.push_back(joint.parent < 0 ? joint.name : paths[joint.parent] + "/" + joint.name);
    nodes.push_back({paths.back(), static_cast<int>(i)});
  }
  for (size_t i = 0; i < figure.joints.size(); ++i) {
    if (!figure.joints[i].triangles.empty())
      nodes.push_back({paths[i] + "/" + figure.meshPrefix + "_" + figure.joints[i].name, static_cast<int>(i)});
  }
  // The place in this order fixes a node's texels, so renaming a joint or changing meshPrefix can
  // move the data of other nodes too.
  std::ranges::sort(nodes, {}, &Node::path);
  return nodes;
}

float Duration(const Figure::Clip& clip) { return clip.times.empty() ? 0 : clip.times.back(); }

// A joint's pose at a time of the clip: straight between its keys, turning the shorter way.
Figure::Pose PoseAt(const Figure::Clip& clip, size_t joint, float time) {
  const std::vector<Figure::Pose>& poses = clip.poses[joint];
  const auto after = std::ranges::upper_bound(clip.times, time);
  if (after == clip.times.begin()) return poses.front();
  if (after == clip.times.end()) return poses.back();
  const size_t next = static_cast<size_t>(after - clip.times.begin()), previous = next - 1;
  // The next key is strictly later than `time` and the previous one is not, so the divisor is
  // above zero.
  const float t = (time - clip.times[previous]) / (clip.times[next] - clip.times[previous]);
  const Figure::Pose &a = poses[previous], &b = poses[next];
  glm::quat to = b.rotation;
  if (glm::dot(a.rotation, to) < 0) to = -to;
  return {glm::mix(a.position, b.position, t), glm::normalize(glm::slerp(a.rotation, to, t)),
          glm::mix(a.scale, b.scale, t)};
}

}  // namespace

AnimMapSize AnimMapSizeOf(const Figure& figure) {
  AnimMapSize size{static_cast<int>(NodesOf(figure).size()) * kTexelsPerNode, 0};
  for (const Figure::Clip& clip : figure.clips) size.height += FrameCount(Duration(clip));
  return size;
}

std::string BakeAnimMap(const Figure& figure) {
  const std::vector<Node> nodes = NodesOf(figure);
  const AnimMapSize size = AnimMapSizeOf(figure);
  std::string pixels(size_t{4} * size.width * size.height, '\xff');
  int frameRow = 0;  // counted from the bottom, as the client's rows go
  std::vector<glm::mat4> matrices(figure.joints.size());
  for (const Figure::Clip& clip : figure.clips) {
    const int frames = FrameCount(Duration(clip));
    for (int frame = 0; frame < frames; ++frame, ++frameRow) {
      const float time = Duration(clip) * static_cast<float>(frame) / static_cast<float>(frames - 1);
      for (size_t j = 0; j < figure.joints.size(); ++j) {
        const glm::mat4 local = PoseAt(clip, j, time).Matrix();
        const int parent = figure.joints[j].parent;
        // Joints follow their parents in the list, so the parent's entry already belongs to this
        // frame and not to the one before.
        matrices[j] = parent < 0 ? local : matrices[parent] * local;
      }
      char* row = &pixels[static_cast<size_t>(size.height - 1 - frameRow) * size.width * 4];
      for (size_t place = 0; place < nodes.size(); ++place) {
        const glm::mat4& m = matrices[nodes[place].joint];
        char* texels = row + place * kTexelsPerNode * 4;
        for (int value = 0; value < 12; ++value) {
          // glm takes the column first, so value 3, the x of the translation, is m[3][0]. Value 1
          // fills bytes 2 and 3, the blue of the first texel and the red of the second. The 24
          // bytes use up the colours of eight texels, and alpha keeps the 255 it was filled with.
          const uint16_t q = Encode(m[value % 4][value / 4]);
          for (const int byte : {value * 2, value * 2 + 1})
            texels[(byte / 3) * 4 + byte % 3] = static_cast<char>(byte % 2 == 0 ? q >> 8 : q & 0xff);
        }
      }
    }
  }
  return pixels;
}

}  // namespace tools
