/*
 * Loads a skinned, animated glTF model from memory, checks where its pixels land at rest and in
 * motion, and feeds the loader damaged variants of the same model. Glb joins the JSON text and the
 * float data into one binary file, so a test can alter the text alone. The built-in mesh shapes
 * are checked for culling and lighting.
 */
#include "engine/anim/Animator.h"
#include "engine/render/Model.h"
#include "render/RenderTest.h"

namespace engine {
namespace {

// A green unlit triangle facing +z, skinned to the joint "arm" at x = 1, which "Wave" lifts by 1 and turns a quarter
// about z in one second.
constexpr std::string_view kFlag = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"nodes": [0, 1]}],
  "nodes": [{"name": "cloth", "mesh": 0, "skin": 0}, {"name": "arm", "translation": [1, 0, 0]}],
  "skins": [{"joints": [1]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 1, "WEIGHTS_0": 2}, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [0, 0.214, 0, 1]},
                 "extensions": {"KHR_materials_unlit": {}}}],
  "animations": [{"name": "Wave", "samplers": [{"input": 3, "output": 4}, {"input": 3, "output": 5}],
                  "channels": [{"sampler": 0, "target": {"node": 1, "path": "translation"}},
                               {"sampler": 1, "target": {"node": 1, "path": "rotation"}}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                {"bufferView": 0, "byteOffset": 36, "componentType": 5121, "count": 3, "type": "VEC4"},
                {"bufferView": 0, "byteOffset": 48, "componentType": 5126, "count": 3, "type": "VEC4"},
                {"bufferView": 0, "byteOffset": 96, "componentType": 5126, "count": 2, "type": "SCALAR"},
                {"bufferView": 0, "byteOffset": 104, "componentType": 5126, "count": 2, "type": "VEC3"},
                {"bufferView": 0, "byteOffset": 128, "componentType": 5126, "count": 2, "type": "VEC4"}],
  "bufferViews": [{"buffer": 0, "byteLength": 160}],
  "buffers": [{"byteLength": 160}]
})";
// The order follows the accessors' byte offsets: positions at 0, joints at 36, weights at 48,
// times at 96, places at 104 and rotations at 128, 160 bytes in all. Three zero floats serve as
// the twelve joint bytes.
constexpr float kFlagData[] = {0, 0, 0, 3, 0, 0, 0,       1,      0,           // positions
                               0, 0, 0,                                        // joints
                               1, 0, 0, 0, 1, 0, 0,       0,      1, 0, 0, 0,  // weights
                               0, 1,                                           // times
                               1, 0, 0, 1, 1, 0,                               // places
                               0, 0, 0, 1, 0, 0, 0.7071f, 0.7071f};

std::string Glb(std::string json) {
  auto word = [](size_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
  json.resize((json.size() + 3) / 4 * 4, ' ');
  // A chunk is its length, a four-letter type and its data. "BIN\0" needs the explicit length, or
  // the string would end before its zero byte.
  const std::string chunks = word(json.size()) + "JSON" + json + word(sizeof kFlagData) + std::string("BIN\0", 4) +
                             std::string(reinterpret_cast<const char*>(kFlagData), sizeof kFlagData);
  return "glTF" + word(2) + word(chunks.size() + 12) + chunks;
}

using ModelTest = RenderTest;

TEST_F(ModelTest, LooksAsTheArtistSawItAndACopyFollowsItsOwnBones) {
  AddAsset(Model::kTypeName, "flag", Model::FromGltf(Glb(std::string(kFlag))));
  const Ref<Node> original = InstantiateXml(R"(<ModelInstance model="flag"/>)");
  // The file's base colour is linear: 0.214 there is about 0.5 on screen.
  const Color green{0, 0.5f, 0, 1};
  EXPECT_THAT(ColorAt(-1.5f, 0.3f), IsAbout(kBlack)) << "its back is culled";
  // Loading mirrors x, so the triangle lies at x = -1 to -4 with its back to the camera. Half a
  // turn about y brings its front round, to x = 1 to 4.
  original->SetLocalEuler({0, 180, 0});
  EXPECT_THAT(ColorAt(3, 0.1f), IsAbout(green));

  const Ref<Node> copy = original->Instantiate();
  EXPECT_EQ(copy->ChildCount(), 2);
  copy->Get<Animator>()->Play("Wave");
  Advance(2s);
  // The clip ends with the joint at (1, 1), turned a quarter, so the copy's corners are (1, 1),
  // (1, 4) and (0, 1). They do not cover (3, 0.1), so green there shows that the original kept its
  // rest pose.
  EXPECT_THAT(ColorAt(0.8f, 2.5f), IsAbout(green));
  EXPECT_THAT(ColorAt(3, 0.1f), IsAbout(green));
}

TEST_F(ModelTest, DamagedFilesAreRefused) {
  // Most entries point past the end of something. Offset 50 stays within the buffer but takes
  // joint numbers from the weights, where the first byte is 128 in a skin of one joint. The
  // "children" entry makes node 1 its own child.
  const std::pair<std::string_view, std::string_view> damages[] = {
      {R"("count": 3)", R"("count": 300)"},
      {R"("byteOffset": 48)", R"("byteOffset": 4800)"},
      {R"("byteOffset": 36)", R"("byteOffset": 50)"},
      {R"(0, "byteLength": 160)", R"(0, "byteLength": 1600)"},
      {R"("POSITION": 0)", R"("POSITION": 9)"},
      {R"("material": 0)", R"("material": 3)"},
      {R"("joints": [1])", R"("joints": [7])"},
      {R"("name": "arm")", R"("children": [1])"},
      {R"("output": 4)", R"("output": 40)"},
      {R"([{"byteLength": 160}])", R"([{"byteLength": 160, "uri": "/etc/passwd"}])"},
      {"{", "["},
  };
  for (const auto& [sound, damaged] : damages) {
    std::string json(kFlag);
    // Only the first match is replaced, so "count" damages the positions. A pattern missing from
    // kFlag would make replace throw std::out_of_range.
    json.replace(json.find(sound), sound.size(), damaged);
    EXPECT_THROW(Model::FromGltf(Glb(json)), FormatError) << damaged;
  }
}

TEST_F(ModelTest, ShapesAreLitFromAboveAndShowTheirOutsides) {
  for (const char* shape : {"Cube", "Sphere", "Cylinder", "Cone"}) {
    const Ref<Node> scene = Build(fmt::format(R"(<MeshRenderer shape="{}" scale="6" color="#aaa"/>
      <SpriteRenderer sprite="square" scale="10" color="#f00"/>)",
                                              shape));
    // The red square cuts through the shape's middle. Were the near side culled, the far side
    // would lie behind the square and the pixel would be red, with no green.
    const Color32 front = ColorAt(0, -1);
    EXPECT_GT(front.g, 80) << shape;
    scene->DestroyNow();
  }
  Build(R"(<MeshRenderer shape="Sphere" scale="8" color="#aaa"/>)");
  EXPECT_GT(ColorAt(0, 3).g, ColorAt(0, -3).g + 40);
  // This light shines straight up and the surroundings are black, so the brighter side changes
  // from top to bottom.
  Build(R"(<Light rotation="-90 0 0" sky="#000" ground="#000"/>)");
  EXPECT_LT(ColorAt(0, 3).g + 40, ColorAt(0, -3).g);
}

}  // namespace
}  // namespace engine
