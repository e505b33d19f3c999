// glTF is right-handed with texture rows from the top and linear colours. Reading mirrors x, turns the triangles and
// the v axis round, and converts colours to the display's scale.

#include <fmt/format.h>
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <numeric>
#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

// The most rows an accessor may have. Numbers are read into floats, which hold whole numbers
// exactly up to this size, so valid vertex indices survive the trip.
constexpr size_t kMaxElements = 1 << 24;

// Looks up an index taken from the file. A negative one, such as the -1 of an absent reference,
// turns into a huge unsigned number and fails the same test as one past the end.
template <class T>
const T& Item(const std::vector<T>& items, int64_t index, std::string_view what) {
  if (static_cast<uint64_t>(index) >= items.size()) throw FormatError(fmt::format("there is no {} {}", what, index));
  return items[index];
}

template <class T>
double Load(const uint8_t* bytes, bool normalised) {
  T value;
  std::memcpy(&value, bytes, sizeof value);
  // Signed types reach one step further below zero than above it: the byte -128 gives -128 / 127,
  // about -1.008, and is held at -1.
  return normalised ? std::max(static_cast<double>(value) / std::numeric_limits<T>::max(), -1.0) : value;
}

double LoadNumber(const uint8_t* bytes, int type, bool normalised) {
  switch (type) {
    case TINYGLTF_COMPONENT_TYPE_BYTE: return Load<int8_t>(bytes, normalised);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Load<uint8_t>(bytes, normalised);
    case TINYGLTF_COMPONENT_TYPE_SHORT: return Load<int16_t>(bytes, normalised);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Load<uint16_t>(bytes, normalised);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: return Load<uint32_t>(bytes, normalised);
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return Load<float>(bytes, false);
    default: throw FormatError(fmt::format("numbers of type {} are not supported", type));
  }
}

// The numbers of one accessor.
struct Table {
  // Numbers per row: 3 for a vector of three, 16 for a matrix. A default table has no rows, which
  // is how AddPrimitive recognises an absent attribute.
  size_t width = 1;
  std::vector<float> numbers;

  size_t Rows() const { return numbers.size() / width; }
  // Columns that the table lacks come from `rest`, so a colour of three numbers read with a rest
  // of ones gets alpha 1. Only the first four columns are returned; matrices are read from
  // `numbers` directly.
  Vec4 Row(size_t row, Vec4 rest = Vec4(0.f)) const {
    if (row >= Rows()) throw FormatError("an accessor is too short");
    for (size_t i = 0; i < std::min<size_t>(width, 4); ++i) rest[static_cast<int>(i)] = numbers[row * width + i];
    return rest;
  }
};

uint32_t IndexBelow(float number, size_t limit, std::string_view what) {
  // The test is written as a negation so that NaN, for which every comparison is false, is refused
  // too.
  if (!(number >= 0 && number < limit)) throw FormatError(fmt::format("there is no {} {}", what, number));
  return static_cast<uint32_t>(number);
}

Vec4 FromDoubles(const std::vector<double>& numbers, Vec4 rest) {
  for (size_t i = 0; i < std::min<size_t>(numbers.size(), 4); ++i)
    rest[static_cast<int>(i)] = static_cast<float>(numbers[i]);
  return rest;
}

Vec3 Mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps the turn about x and reverses those about y and z: a quarter turn about y, (0,
// 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707).
Vec4 MirroredTurn(Vec4 q) { return {q.x, -q.y, -q.z, q.w}; }
// The mirror is its own inverse, so mirrored matrices multiply to the mirror of their product.
// Each node can therefore be converted alone, without its parents.
Mat4 Mirrored(const Mat4& m) {
  Mat4 mirror(1.f);
  mirror[0][0] = -1;
  return mirror * m * mirror;
}

// Applies the sRGB curve to the three colours and leaves alpha linear: 0.5 becomes about 0.735,
// while 0 and 1 stay as they are.
Color Displayed(Vec4 linear) {
  auto curve = [](float v) { return v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f; };
  return {curve(linear.r), curve(linear.g), curve(linear.b), linear.a};
}

// Sets a part's local placement from either form a node may have: a whole matrix, which is taken
// apart, or separate translation, rotation and scale with defaults for those left out.
void Place(Model::Part& part, const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    const Mat4 m = Mirrored(Mat4(glm::make_mat4(node.matrix.data())));
    part.position = m[3];
    // Lengths lose the sign of a reflection, so a negative determinant is put on x. A matrix that
    // scales by (2, 2, -2) gives the scale (-2, 2, 2) and a half turn about y.
    part.scale = {glm::length(m[0]) * (glm::determinant(m) < 0 ? -1 : 1), glm::length(m[1]), glm::length(m[2])};
    // A column of zero length has no direction to divide out, so the part then keeps the rotation
    // it was made with.
    if (part.scale.x * part.scale.y * part.scale.z != 0)
      part.rotation = glm::quat_cast(glm::mat3(m[0] / part.scale.x, m[1] / part.scale.y, m[2] / part.scale.z));
    return;
  }
  part.position = Mirrored(Vec3(FromDoubles(node.translation, Vec4(0.f))));
  const Vec4 turn = MirroredTurn(FromDoubles(node.rotation, {0, 0, 0, 1}));
  // The file stores w last, while the constructor takes it first.
  part.rotation = glm::normalize(Quat(turn.w, turn.x, turn.y, turn.z));
  part.scale = FromDoubles(node.scale, Vec4(1.f));
}

// A boolean "loop" among the animation's extras decides. Failing that, the name does: the words
// match anywhere and in either case, so "FastRun" loops.
bool Loops(const tinygltf::Animation& animation) {
  if (animation.extras.Has("loop") && animation.extras.Get("loop").IsBool())
    return animation.extras.Get("loop").Get<bool>();
  std::string name = animation.name;
  std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.contains("idle") || name.contains("run") || name.contains("walk") || name.contains("loop");
}

// Turns one parsed file into one model. The constructor parses, Read builds, and anything unusable
// along the way ends in a FormatError, so no half-built model is returned.
class GltfReader {
 public:
  explicit GltfReader(std::string_view bytes);
  Ptr<Model> Read();

 private:
  // What a mesh yields for one skin. The materials stand in the order of the mesh's submeshes.
  struct Shape {
    Ptr<Mesh> mesh;
    List<AssetRef<Material>> materials;
  };

  std::span<const uint8_t> ReadView(int index) const;
  Table ReadAccessor(int index) const;
  Ptr<Texture> ReadTexture(int index);
  Ptr<Material> ReadMaterial(int index);
  void AddPrimitive(Mesh& mesh, const tinygltf::Primitive& primitive, size_t bones) const;
  const Shape& ReadShape(int meshIndex, int skinIndex);
  void ReadTree();
  Ptr<AnimationClip> ReadClip(const tinygltf::Animation& animation) const;

  tinygltf::Model file_;
  Ptr<Model> model_ = New<Model>();
  // Textures and materials are kept by their index in the file, so that parts which share one in
  // the file share one object here.
  std::map<int, Ptr<Texture>> textures_;
  std::map<int, Ptr<Material>> materials_;
  // By mesh and skin together, since the bind poses are stored in the mesh: one mesh under two
  // skins becomes two.
  std::map<std::pair<int, int>, Shape> shapes_;
  std::vector<int> partOfNode_;     // -1 for a node outside the scene
  std::vector<std::string> paths_;  // of each part
};

GltfReader::GltfReader(std::string_view bytes) {
  tinygltf::TinyGLTF loader;
  // Pictures stay encoded until they are drawn. Those in a buffer are taken later, once its bounds are checked.
  loader.SetImageLoader(
      [](tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* data, int size,
         void*) {
        // The encoded bytes are copied as they are, and returning true tells the loader that the
        // picture is fine. ReadTexture decides later where to take them from.
        if (image->bufferView < 0) image->image.assign(data, data + size);
        return true;
      },
      nullptr);
  // A model never reaches for other files.
  tinygltf::FsCallbacks noFiles{};
  // With every lookup failing, a file that names an outside buffer cannot load it.
  noFiles.FileExists = [](const std::string&, void*) { return false; };
  noFiles.ExpandFilePath = [](const std::string& path, void*) { return path; };
  noFiles.ReadWholeFile = [](std::vector<unsigned char>*, std::string*, const std::string&, void*) { return false; };
  loader.SetFsCallbacks(noFiles);

  std::string error, warning;
  const auto size = static_cast<unsigned>(bytes.size());
  try {
    // The binary form starts with these four letters; anything else is taken for JSON text.
    const bool loaded = bytes.starts_with("glTF")
                            ? loader.LoadBinaryFromMemory(&file_, &error, &warning,
                                                          reinterpret_cast<const unsigned char*>(bytes.data()), size)
                            : loader.LoadASCIIFromString(&file_, &error, &warning, bytes.data(), size, "");
    if (loaded) return;
  } catch (const std::exception& failure) {
    error = failure.what();
  }
  throw FormatError("not a self-contained glTF file: " + error);
}

// Returns a window into the parsed file, not a copy, so it is valid only as long as the reader.
std::span<const uint8_t> GltfReader::ReadView(int index) const {
  const tinygltf::BufferView& view = Item(file_.bufferViews, index, "buffer view");
  const std::vector<unsigned char>& data = Item(file_.buffers, view.buffer, "buffer").data;
  // The offset is tested first, so the subtraction cannot wrap, and no sum of two numbers from the
  // file is formed that could overflow.
  if (view.byteOffset > data.size() || view.byteLength > data.size() - view.byteOffset)
    throw FormatError("a buffer view reaches past its buffer");
  return std::span(data).subspan(view.byteOffset, view.byteLength);
}

// Reads an accessor of any supported number type into floats, row by row. All bounds are checked
// before the first number is loaded, so the loop needs no checks of its own.
Table GltfReader::ReadAccessor(int index) const {
  const tinygltf::Accessor& accessor = Item(file_.accessors, index, "accessor");
  const int width = tinygltf::GetNumComponentsInType(accessor.type);
  const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
  if (width < 1 || size < 1 || accessor.count > kMaxElements) throw FormatError("an accessor is malformed");
  if (accessor.sparse.isSparse) throw FormatError("sparse accessors are not supported");
  const std::span<const uint8_t> bytes = ReadView(accessor.bufferView);
  const size_t packed = static_cast<size_t>(width) * size;
  // A stride of 0 means that rows follow each other without gaps, so the packed size takes its
  // place.
  const size_t stride = std::max(file_.bufferViews[accessor.bufferView].byteStride, packed);
  // The last row needs only its own bytes, not a full stride: 3 rows of 12 bytes with a stride of
  // 16 need 2 * 16 + 12 = 44. An empty accessor is let through first, as count - 1 would wrap.
  if (accessor.count > 0 && (accessor.byteOffset > bytes.size() ||
                             (accessor.count - 1) * stride + packed > bytes.size() - accessor.byteOffset))
    throw FormatError("an accessor reaches past its buffer view");

  Table table{static_cast<size_t>(width), {}};
  table.numbers.reserve(accessor.count * width);
  for (size_t row = 0; row < accessor.count; ++row)
    for (int i = 0; i < width; ++i)
      table.numbers.push_back(static_cast<float>(LoadNumber(&bytes[accessor.byteOffset + row * stride + i * size],
                                                            accessor.componentType, accessor.normalized)));
  return table;
}

Ptr<Texture> GltfReader::ReadTexture(int index) {
  Ptr<Texture>& texture = textures_[index];
  if (texture) return texture;
  const tinygltf::Texture& source = Item(file_.textures, index, "texture");
  const tinygltf::Image& image = Item(file_.images, source.source, "image");
  const std::span<const uint8_t> encoded = image.bufferView < 0 ? image.image : ReadView(image.bufferView);
  texture = Texture::FromEncoded({encoded.begin(), encoded.end()});
  // Wrap and filter are set on the texture itself, so two file textures that share a picture get
  // an object each. The horizontal wrap decides for both axes, and mirrored repeat is read as
  // plain repeat.
  const tinygltf::Sampler sampler =
      source.sampler < 0 ? tinygltf::Sampler() : Item(file_.samplers, source.sampler, "sampler");
  if (sampler.wrapS != TINYGLTF_TEXTURE_WRAP_CLAMP_TO_EDGE) texture->wrap = WrapMode::Repeat;
  if (sampler.magFilter == TINYGLTF_TEXTURE_FILTER_NEAREST) texture->filter = FilterMode::Point;
  return texture;
}

Ptr<Material> GltfReader::ReadMaterial(int index) {
  Ptr<Material>& material = materials_[index];
  if (material) return material;
  // Primitives without a material have the index -1, and that entry of the map gives them all the
  // same plain one.
  if (index < 0) return material = Material::Create("Lit");
  const tinygltf::Material& source = Item(file_.materials, index, "material");
  const tinygltf::PbrMetallicRoughness& surface = source.pbrMetallicRoughness;
  material = Material::Create(source.extensions.contains("KHR_materials_unlit") ? "Unlit" : "Lit");
  material->name = source.name;
  material->SetColor(kTint, Displayed(FromDoubles(surface.baseColorFactor, Vec4(1.f))));
  // Roughness runs against gloss: 0 gives 0.9, 0.5 gives 0.47 and 1 gives 0.04.
  material->SetFloat("_Gloss", Lerp(0.9f, 0.04f, static_cast<float>(surface.roughnessFactor)));
  // An emission map says where the factor applies; without reading it the whole surface would glow.
  if (source.emissiveTexture.index < 0)
    material->SetColor("_Emission", Displayed(FromDoubles(source.emissiveFactor, {0, 0, 0, 1})));
  if (surface.baseColorTexture.index >= 0) material->SetTexture(kMainTex, ReadTexture(surface.baseColorTexture.index));
  if (source.doubleSided) material->cull = CullMode::Off;
  if (source.alphaMode == "MASK") material->alphaCutoff = static_cast<float>(source.alphaCutoff);
  if (source.alphaMode == "BLEND") {
    material->blend = BlendMode::Alpha;
    material->depth = DepthMode::Test;
  }
  return material;
}

// Appends one primitive to the mesh as one more submesh. `bones` is the number of joints in the
// skin, 0 for a mesh without one, and then joints and weights are ignored.
void GltfReader::AddPrimitive(Mesh& mesh, const tinygltf::Primitive& primitive, size_t bones) const {
  auto attribute = [&](const char* name) {
    const auto found = primitive.attributes.find(name);
    return found == primitive.attributes.end() ? Table() : ReadAccessor(found->second);
  };
  const Table positions = attribute("POSITION"), normals = attribute("NORMAL"), uvs = attribute("TEXCOORD_0"),
              colors = attribute("COLOR_0"), joints = attribute("JOINTS_0"), weights = attribute("WEIGHTS_0");
  // The positions set the number of vertices. Another attribute with fewer rows makes Row throw;
  // extra rows go unread.
  std::vector<MeshVertex> vertices(positions.Rows());
  for (size_t i = 0; i < vertices.size(); ++i) {
    MeshVertex& vertex = vertices[i];
    vertex.position = Mirrored(Vec3(positions.Row(i)));
    if (normals.Rows()) vertex.normal = Mirrored(Vec3(normals.Row(i)));
    // The v axis is turned round: 0.25 from the top becomes 0.75 from the bottom.
    if (uvs.Rows()) vertex.uv = {uvs.Row(i).x, 1 - uvs.Row(i).y};
    if (colors.Rows()) vertex.color = ToColor32(Displayed(colors.Row(i, Vec4(1.f))));
    if (bones == 0 || !joints.Rows()) continue;
    const Vec4 shares = weights.Row(i);
    // Shares are scaled to add up to 1, so 0.5 and 0.25 become 2/3 and 1/3. If all are zero, the
    // vertex keeps its default weights.
    if (const float sum = glm::dot(shares, Vec4(1.f)); sum > 0) vertex.weights = shares / sum;
    // Only joints with a share are checked, so a meaningless number in an unused slot does not
    // reject the file.
    for (int k = 0; k < 4; ++k)
      if (shares[k] != 0) vertex.joints[k] = static_cast<uint8_t>(IndexBelow(joints.Row(i)[k], bones, "joint"));
  }

  std::vector<uint32_t> corners;
  if (primitive.indices < 0) {
    corners.resize(vertices.size());
    std::iota(corners.begin(), corners.end(), 0);
  } else {
    for (float number : ReadAccessor(primitive.indices).numbers)
      corners.push_back(IndexBelow(number, vertices.size(), "vertex"));
  }
  // Corners left over after the last whole triangle are dropped: 8 become 6.
  corners.resize(corners.size() / 3 * 3);
  // Must come before any index is added, since the submesh starts where the list now ends. Both
  // branches below add exactly one index per corner.
  mesh.subMeshes.push_back({static_cast<uint32_t>(mesh.indices.size()), static_cast<uint32_t>(corners.size())});

  const auto first = static_cast<uint32_t>(mesh.vertices.size());
  if (normals.Rows()) mesh.vertices.insert(mesh.vertices.end(), vertices.begin(), vertices.end());
  for (size_t i = 0; i < corners.size(); i += 3) {
    // Mirroring reverses the winding, and swapping the second and third corners restores it.
    const uint32_t a = corners[i], b = corners[i + 2], c = corners[i + 1];
    if (normals.Rows()) {
      mesh.indices.insert(mesh.indices.end(), {first + a, first + b, first + c});
      continue;
    }
    // Without normals a surface is faceted, so each triangle gets corners of its own.
    const Vec3 origin = vertices[a].position;
    // The mirror and the swap each flip the cross product, so together they leave the normal on
    // the triangle's front.
    const Vec3 normal = glm::cross(vertices[b].position - origin, vertices[c].position - origin);
    for (uint32_t corner : {a, b, c}) {
      mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
      // A triangle without area has no direction to normalise, so it gets an upward normal instead
      // of NaN.
      mesh.vertices.emplace_back(vertices[corner]).normal =
          glm::length(normal) > 0 ? glm::normalize(normal) : Vec3(0, 1, 0);
    }
  }
}

const GltfReader::Shape& GltfReader::ReadShape(int meshIndex, int skinIndex) {
  Shape& shape = shapes_[{meshIndex, skinIndex}];
  if (shape.mesh) return shape;
  shape.mesh = New<Mesh>();
  if (skinIndex >= 0) {
    const tinygltf::Skin& skin = Item(file_.skins, skinIndex, "skin");
    if (skin.joints.size() > Mesh::kMaxBones)
      throw FormatError(fmt::format("a skin has over {} joints", Mesh::kMaxBones));
    // Without matrices in the file the bind poses stay identity. They are sized before the
    // primitives are read, because AddPrimitive checks joints against their number.
    shape.mesh->bindPoses.assign(skin.joints.size(), Mat4(1.f));
    if (skin.inverseBindMatrices >= 0) {
      const Table poses = ReadAccessor(skin.inverseBindMatrices);
      if (poses.width != 16 || poses.Rows() < skin.joints.size()) throw FormatError("a skin lacks bind matrices");
      for (size_t i = 0; i < skin.joints.size(); ++i)
        shape.mesh->bindPoses[i] = Mirrored(glm::make_mat4(&poses.numbers[i * 16]));
    }
  }
  for (const tinygltf::Primitive& primitive : Item(file_.meshes, meshIndex, "mesh").primitives) {
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES) throw FormatError("only meshes of separate triangles are supported");
    AddPrimitive(*shape.mesh, primitive, shape.mesh->bindPoses.size());
    shape.materials.push_back(ReadMaterial(primitive.material));
  }
  return shape;
}

// Builds the parts in two passes: the first lists the scene's nodes, names and places them, the
// second attaches meshes and bones.
void GltfReader::ReadTree() {
  partOfNode_.assign(file_.nodes.size(), -1);
  // Each is a node and its parent's part. The list grows as it is walked, and its order is that of the parts.
  std::vector<std::pair<int, int>> found;
  // A file that names no default scene has -1 here and gets its first scene.
  for (int root : Item(file_.scenes, std::max(file_.defaultScene, 0), "scene").nodes) found.emplace_back(root, -1);
  std::set<std::string> taken;
  for (size_t i = 0; i < found.size(); ++i) {
    // A copy, since adding children below may move the list's memory. Parents come before their
    // children: A with children B and C, and D under B, gives A, B, C, D with parents -1, 0, 0, 1.
    const auto [index, parent] = found[i];
    const tinygltf::Node& node = Item(file_.nodes, index, "node");
    // This also stops a loop of nodes, which would otherwise keep the list growing forever.
    if (partOfNode_[index] >= 0) throw FormatError(fmt::format("node {} has two parents", index));
    partOfNode_[index] = static_cast<int>(i);

    Model::Part& part = model_->parts.emplace_back();
    part.parent = parent;
    // A name that is empty or only dots is replaced by the node's index, and slashes are replaced
    // because they separate the steps of a path.
    part.name = node.name.find_first_not_of('.') == std::string::npos ? fmt::format("node{}", index) : node.name;
    std::ranges::replace(part.name, '/', '_');
    // Clips find their parts by path, so no two may be equal: a second "Arm" in the same folder,
    // at node 5, becomes "Arm_5".
    const std::string folder = parent < 0 ? "" : paths_[parent] + "/";
    while (!taken.insert(folder + part.name).second) part.name += fmt::format("_{}", index);
    paths_.push_back(folder + part.name);
    Place(part, node);
    for (int child : node.children) found.emplace_back(child, static_cast<int>(i));
  }

  // Waits until all parts are numbered, since a skin may name joints that come later in the walk.
  for (size_t i = 0; i < found.size(); ++i) {
    const tinygltf::Node& node = file_.nodes[found[i].first];
    if (node.mesh < 0) continue;
    const Shape& shape = ReadShape(node.mesh, node.skin);
    Model::Part& part = model_->parts[i];
    part.mesh = shape.mesh;
    part.materials = shape.materials;
    if (node.skin < 0) continue;
    // ReadShape has already checked the skin's index. Bones are stored as part numbers in the
    // order of the skin's joints, which is also that of the bind poses.
    for (int joint : file_.skins[node.skin].joints) {
      part.bones.push_back(Item(partOfNode_, joint, "node"));
      if (part.bones.back() < 0) throw FormatError(fmt::format("joint {} is outside the scene", joint));
    }
  }
}

// Makes one track per channel that moves, turns or scales a part of the scene; other channels are
// skipped. Unnamed clips are numbered by the clips before them, so the first in a file is "clip0".
Ptr<AnimationClip> GltfReader::ReadClip(const tinygltf::Animation& animation) const {
  auto clip = New<AnimationClip>();
  clip->name = animation.name.empty() ? fmt::format("clip{}", model_->clips.size()) : animation.name;
  clip->loop = Loops(animation);
  for (const tinygltf::AnimationChannel& channel : animation.channels) {
    const bool moves = channel.target_path == "translation", turns = channel.target_path == "rotation";
    if (channel.target_node < 0 || !(moves || turns || channel.target_path == "scale")) continue;
    const int part = Item(partOfNode_, channel.target_node, "node");
    if (part < 0) continue;
    const tinygltf::AnimationSampler& sampler = Item(animation.samplers, channel.sampler, "sampler");
    const Table times = ReadAccessor(sampler.input), values = ReadAccessor(sampler.output);
    // Equal neighbouring times are accepted; only a step backwards is refused.
    if (!std::ranges::is_sorted(times.numbers)) throw FormatError("the times of a clip must rise");

    ClipTrack track;
    track.path = paths_[part];
    track.field = moves ? "localPosition" : (turns ? "orientation" : "scale");
    // Stepping is tested first, so it applies to rotations as well.
    track.blending =
        sampler.interpolation == "STEP" ? Blending::Step : (turns ? Blending::Quaternion : Blending::Linear);
    // A spline's keys lie between their two tangents, and are joined straight.
    const bool spline = sampler.interpolation == "CUBICSPLINE";
    for (size_t i = 0; i < times.Rows(); ++i) {
      // A spline has three rows per key, with the value in the middle: key 2 is at row 2 * 3 + 1 =
      // 7.
      Vec4 value = values.Row(spline ? i * 3 + 1 : i);
      if (moves) value.x = -value.x;
      if (turns) value = MirroredTurn(value);
      track.keys.push_back({times.Row(i).x, {value.x, value.y, value.z, value.w}});
    }
    if (!track.keys.empty()) clip->AddTrack(std::move(track));
  }
  return clip;
}

Ptr<Model> GltfReader::Read() {
  // Comes first, because ReadClip needs the part numbers and paths that it fills in.
  ReadTree();
  for (const tinygltf::Animation& animation : file_.animations) model_->clips.push_back(ReadClip(animation));
  return model_;
}

}  // namespace

Ptr<Model> Model::FromGltf(std::string_view bytes) { return GltfReader(bytes).Read(); }

}  // namespace engine
