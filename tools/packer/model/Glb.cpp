/*
 * Writes a figure as a binary glTF: a JSON description followed by one buffer of floats. Writer
 * adds the joints as nodes first, so that a joint's index is also its node's index; the parent
 * links, meshes and animation targets rely on this. Meshes and clips then append their numbers
 * through AddAccessor, which grows the buffer and the JSON together. The buffer's length and the
 * chunk headers come last, once both are complete.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "packer/Riff.h"
#include "packer/model/Figure.h"

namespace tools {
namespace {

using Json = nlohmann::json;
using Floats = std::vector<float>;

// glTF is right-handed. The engine's loader mirrors x, so writing mirrors it too.
Floats Point(glm::vec3 point) { return {-point.x, point.y, point.z}; }

struct Channel {
  const char* path;
  Floats (*read)(const Figure::Pose&);
};
// Reflecting x leaves the x part of a rotation as it is and negates y and z; scale doesn't change.
// The quaternion goes out as x, y, z, w, the order glTF uses.
constexpr Channel kChannels[] = {
    {"translation", [](const Figure::Pose& pose) { return Point(pose.position); }},
    {"rotation",
     [](const Figure::Pose& pose) {
       return Floats{pose.rotation.x, -pose.rotation.y, -pose.rotation.z, pose.rotation.w};
     }},
    {"scale", [](const Figure::Pose& pose) { return Floats{pose.scale.x, pose.scale.y, pose.scale.z}; }},
};

void Append(Floats& all, const Floats& more) { all.insert(all.end(), more.begin(), more.end()); }

class Writer {
 public:
  explicit Writer(const Figure& figure) : figure_(figure) {}

  std::string Write() {
    json_ = {{"asset", {{"version", "2.0"}}}, {"scene", 0}};
    json_["scenes"][0]["nodes"][0] = 0;
    json_["materials"][0] = {{"name", "painted"}, {"pbrMetallicRoughness", {{"metallicFactor", 0}}}};
    for (const Figure::Joint& joint : figure_.joints) {
      Json node = {{"name", joint.name}};
      for (const Channel& channel : kChannels) node[channel.path] = channel.read(joint.rest);
      AddNode(std::move(node), joint.parent);
    }
    // Must follow the loop above: a mesh node added between the joints would shift the index of
    // the joints after it.
    for (size_t joint = 0; joint < figure_.joints.size(); ++joint) AddMesh(static_cast<int>(joint));
    for (const Figure::Clip& clip : figure_.clips) AddClip(clip);
    json_["buffers"][0]["byteLength"] = buffer_.size();

    std::string text = json_.dump();
    // Chunks must end on a multiple of four bytes, and JSON may be padded with spaces: 101 bytes
    // get 3 more, 100 get none. The buffer holds only four-byte floats and needs no padding.
    text.append((4 - text.size() % 4) % 4, ' ');
    std::string chunks = riff::Words({static_cast<uint32_t>(text.size())}) + "JSON" + text +
                         riff::Words({static_cast<uint32_t>(buffer_.size())}) + std::string("BIN\0", 4) + buffer_;
    // The 12 counts the file's own header: the magic, the version and this total length.
    return "glTF" + riff::Words({2, static_cast<uint32_t>(12 + chunks.size())}) + chunks;
  }

 private:
  void AddNode(Json node, int parent) {
    if (parent >= 0) json_["nodes"][parent]["children"].push_back(json_["nodes"].size());
    json_["nodes"].push_back(std::move(node));
  }

  // Stores `values` as elements of `width` floats and returns the accessor's index. The same index
  // serves for the buffer view, which holds because both lists grow only here, one entry each per
  // call.
  size_t AddAccessor(const Floats& values, size_t width, bool bounded = false) {
    constexpr int kFloat = 5126;
    size_t index = json_["accessors"].size(), size = values.size() * sizeof(float);
    json_["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", buffer_.size()}, {"byteLength", size}});
    buffer_.append(reinterpret_cast<const char*>(values.data()), size);
    Json accessor = {{"bufferView", index},
                     {"componentType", kFloat},
                     {"count", values.size() / width},
                     {"type", width == 1 ? "SCALAR" : fmt::format("VEC{}", width)}};
    // glTF demands the bounds for positions and for the times of an animation, so those callers
    // ask for them.
    if (bounded) {
      Floats low(width, INFINITY), high(width, -INFINITY);
      for (size_t i = 0; i < values.size(); ++i) {
        low[i % width] = std::min(low[i % width], values[i]);
        high[i % width] = std::max(high[i % width], values[i]);
      }
      accessor["min"] = low;
      accessor["max"] = high;
    }
    json_["accessors"].push_back(std::move(accessor));
    return index;
  }

  void AddMesh(int index) {
    const Figure::Joint& joint = figure_.joints[index];
    if (joint.triangles.empty()) return;
    Floats positions, normals, colors;
    for (const Figure::Triangle& triangle : joint.triangles) {
      // Vertex colours are linear in glTF, so the colour is converted with a plain 2.2 power: 0.5
      // becomes about 0.22.
      glm::vec3 linear = glm::pow(triangle.color, glm::vec3(2.2f));
      // Point mirrors x, which reverses the winding; taking the corners as 0, 2, 1 turns it back
      // so that the front faces stay in front. Corners are not shared between triangles, so each
      // face keeps its flat normal.
      for (int corner : {0, 2, 1}) {
        Append(positions, Point(triangle.corners[corner]));
        Append(normals, Point(triangle.Normal()));
        Append(colors, {linear.r, linear.g, linear.b});
      }
    }
    Json primitive = {{"material", 0}};
    primitive["attributes"] = {{"POSITION", AddAccessor(positions, 3, true)},
                               {"NORMAL", AddAccessor(normals, 3)},
                               {"COLOR_0", AddAccessor(colors, 3)}};
    size_t mesh = json_["meshes"].size();
    json_["meshes"][mesh]["primitives"].push_back(std::move(primitive));
    // The mesh hangs below its joint without a transform of its own. Its name must stay the same
    // as in NodesOf, which builds the baked layout from the same path.
    AddNode({{"name", figure_.meshPrefix + "_" + joint.name}, {"mesh", mesh}}, index);
  }

  // Compares exactly. That works because an untouched channel holds copies of the rest pose, which
  // read back as the same floats.
  bool Moves(const Figure::Clip& clip, size_t joint, const Channel& channel) const {
    Floats rest = channel.read(figure_.joints[joint].rest);
    return std::ranges::any_of(clip.poses[joint], [&](const Figure::Pose& pose) { return channel.read(pose) != rest; });
  }

  // A clip keys whatever any clip moves, so that no pose is left over from the clip before it.
  void AddClip(const Figure::Clip& clip) {
    Json animation = {{"name", clip.name}, {"extras", {{"loop", clip.loop}}}};
    // One pair of time lists is shared by the clip's samplers: the full list for what moves, and
    // just the two ends for what stands still.
    size_t allTimes = AddAccessor(clip.times, 1, true), bothEnds = AddAccessor({0, clip.times.back()}, 1, true);
    for (size_t joint = 0; joint < figure_.joints.size(); ++joint)
      for (const Channel& channel : kChannels) {
        bool first = joint == 0 && &channel == kChannels;  // an animation may not be empty
        if (!first && std::ranges::none_of(figure_.clips, [&](const auto& any) { return Moves(any, joint, channel); }))
          continue;
        // If only a walk turns an arm, the idle clip still gets the arm's rotation, as two keys.
        // Its first two poses will do for them, since both equal the rest pose.
        bool moves = Moves(clip, joint, channel);
        size_t count = moves ? clip.times.size() : 2;
        Floats values;
        for (size_t i = 0; i < count; ++i) Append(values, channel.read(clip.poses[joint][i]));
        // Channel and sampler are added in pairs, so the sampler's index is the list's size before
        // the sampler goes in.
        animation["channels"].push_back(
            {{"sampler", animation["samplers"].size()}, {"target", {{"node", joint}, {"path", channel.path}}}});
        // Dividing by the number of keys gives the floats per key: 41 rotations make 164 floats,
        // so 4.
        animation["samplers"].push_back(
            {{"input", moves ? allTimes : bothEnds}, {"output", AddAccessor(values, values.size() / count)}});
      }
    json_["animations"].push_back(std::move(animation));
  }

  const Figure& figure_;
  Json json_;
  std::string buffer_;
};

}  // namespace

std::string EncodeGlb(const Figure& figure) { return Writer(figure).Write(); }

}  // namespace tools
