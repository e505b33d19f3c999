/*
 * Runs the packer program on a small content folder and reads back the bundles it writes. The
 * fixture writes the sources, Pack runs the program and returns its exit code and everything it
 * printed, and the tests then open the bundles or compare the files. Output and cache stay in the
 * test's folder between runs, so a later Pack in the same test sees what the earlier one left.
 */
#include <sys/wait.h>

#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Files.h"
#include "engine/render/Model.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Template.h"
#include "support/EngineTest.h"

namespace test {
namespace {

using namespace engine;

// One triangle in the xy plane, its buffer in the file.
constexpr std::string_view kTriangle = R"({
  "asset": {"version": "2.0"},
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "sail", "mesh": 0}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
                {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
  "bufferViews": [{"buffer": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
  "buffers": [{"byteLength": 44,
               "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA="}]
})";

struct Outcome {
  // Stays -1 when the packer is ended by a signal instead of exiting by itself.
  int exitCode = -1;
  std::string said;  // standard output and error
};

/// A content folder of every kind of source, packed with the theme as the build packs it.
class PackerTest : public EngineTest {
 protected:
  // The sources go to two bundles, stores to its own and the other folders to builtin, so that a
  // change in one can be told from a change in the other.
  PackerTest() {
    Write("pack.xml", R"(<Pack><Folder name="*" bundle="builtin"/><Folder name="stores" bundle="stores"/></Pack>)");
    Write("art/Marks.svg", R"(<sprites>
  <sprite name="Square" size="32 24" border="6"><rect width="32" height="24" fill="$crimson"/></sprite>
  <sprite name="Photo" size="8 4"><rect width="8" height="4" fill="#ff0000"/></sprite>
</sprites>)");
    Write("art/Glyphs.icons", "Wheat Sheaf glow=gold\n");
    // Has the name and size of the Photo recipe in Marks.svg, but is mostly blue where the recipe
    // is pure red, so one pixel tells which of them was packed.
    Files::WriteAllBytes(Source("art/Photo.png").string(), Bitmap(8, 4, {40, 120, 200, 255}).EncodePng());
    Write("models/Sail.gltf", kTriangle);
    Write("models/Guard.models", R"(<models><model name="Guard"><Body robe="$azure"/><OnFoot/></model></models>)");
    Write("sounds/interface.sounds", "click: wood C5\n");
    Write("stores/Ledger.xml", R"(<Column><Text name="title" text="Ledger"/></Column>)");
  }

  std::filesystem::path Source(std::string_view path) const { return Folder() / "content" / path; }
  std::filesystem::path Output() const { return Folder() / "package"; }
  void Write(std::string_view path, std::string_view text) { Files::WriteAllText(Source(path).string(), text); }

  Outcome Pack() const {
    const std::string command =
        fmt::format("'{}' pack '{}' '{}' --borrow '{}' --cache '{}' 2>&1", (BuildDir() / "bin/packer").string(),
                    Source("").string(), Output().string(), (SourceDir() / "content/theme").string(),
                    (Folder() / "cache").string());
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) throw IoError("cannot start the packer");
    char buffer[4096];
    // Reads until the packer closes its end, before pclose waits for it: with a full pipe and no
    // reader, the packer would block and never exit.
    for (size_t read; (read = fread(buffer, 1, sizeof buffer, pipe)) > 0;) outcome.said.append(buffer, read);
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
  }

  // The builtin bundle lies at the top of the package, the others under AssetBundles.
  std::filesystem::path BundleFile(std::string_view name) const {
    return name == "builtin" ? Output() / "builtin.bundle" : Output() / "AssetBundles" / fmt::format("{}.bundle", name);
  }
};

TEST_F(PackerTest, EachKindOfSourceBecomesAnAssetOfItsType) {
  const Outcome packed = Pack();
  ASSERT_EQ(packed.exitCode, 0) << packed.said;
  Bundle::Open(BundleFile("builtin").string());
  Bundle::Open(BundleFile("stores").string());

  const Ref<Sprite> square = FindAsset<Sprite>("Square");
  ASSERT_TRUE(square);
  // Drawn sharper than it is shown; the interface counts 100 units to the world's one.
  const float density = square->pixelsPerUnit / 100;
  // At a density of 2, for example, the sprite would have 200 pixels per unit and be 64 by 48
  // pixels. Its size is then 0.32 by 0.24 units, which is 32 by 24 in the interface, and its
  // border of 12 pixels divides back to 6.
  EXPECT_GE(density, 1);
  EXPECT_EQ(square->Size() * 100.f, Vec2(32, 24));
  EXPECT_EQ(square->border / density, Vec4(6));
  EXPECT_TRUE(FindAsset<Sprite>("Wheat"));

  // An artist's picture takes the place of the recipe of the same name.
  const Ref<Sprite> photo = FindAsset<Sprite>("Photo");
  ASSERT_TRUE(photo);
  // The rect places the sprite within its texture, so the centre is taken from it and not from the
  // texture. The tolerance of 0.02 allows about five steps of 255.
  const Vec2 middle = photo->rect.Center();
  const Color shown = photo->texture->GetPixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
  EXPECT_NEAR(shown.b, 200 / 255.f, 0.02f);
  EXPECT_NEAR(shown.r, 40 / 255.f, 0.02f);

  const Ref<Model> sail = FindAsset<Model>("Sail");
  ASSERT_TRUE(sail);
  ASSERT_EQ(sail->parts.Count(), 1);
  // The part is named after the node in the file, as the mesh has no name.
  EXPECT_EQ(sail->parts[0].name, "sail");
  const Ref<Model> guard = FindAsset<Model>("Guard");
  ASSERT_TRUE(guard);
  EXPECT_GT(guard->parts.Count(), 5);
  EXPECT_FALSE(guard->clips.empty());

  const Ref<AudioClip> click = FindAsset<AudioClip>("click");
  ASSERT_TRUE(click);
  EXPECT_GT(click->Length(), 0);
  EXPECT_TRUE(FindAsset<Template>("Ledger")->Instantiate()->FindDeep("title"));
}

TEST_F(PackerTest, RepacksOnlyWhatChanged) {
  ASSERT_EQ(Pack().exitCode, 0);
  const auto builtIn = std::filesystem::last_write_time(BundleFile("builtin"));
  const auto stores = std::filesystem::last_write_time(BundleFile("stores"));
  const std::string before = Files::ReadAllText(BundleFile("stores").string());

  // With nothing changed, the packer prints nothing at all.
  EXPECT_EQ(Pack().said, "");
  Write("stores/Ledger.xml", R"(<Column><Text name="title" text="The ledger"/></Column>)");
  const Outcome repacked = Pack();
  EXPECT_THAT(repacked.said, testing::HasSubstr("wrote 1 bundles"));
  EXPECT_EQ(std::filesystem::last_write_time(BundleFile("builtin")), builtIn);
  EXPECT_NE(Files::ReadAllText(BundleFile("stores").string()), before);
  // Only not older: two quick runs may get the same time from the file system. The changed
  // contents above prove the rewrite.
  EXPECT_GE(std::filesystem::last_write_time(BundleFile("stores")), stores);
}

// After a failed run the bundle must hold the same bytes as before, so a mistake in one source
// never leaves a half-written package.
TEST_F(PackerTest, AMistakeNamesItsFileAndLineAndLeavesThePackageAsItWas) {
  ASSERT_EQ(Pack().exitCode, 0);
  const std::string before = Files::ReadAllText(BundleFile("builtin").string());
  // The faulty sprite stands on the second line, which the message must name after the path.
  Write("art/Broken.svg", "<sprites>\n  <sprite name=\"Broken\" size=\"wide\"/>\n</sprites>\n");
  const Outcome failed = Pack();
  EXPECT_NE(failed.exitCode, 0);
  EXPECT_THAT(failed.said, testing::HasSubstr("art/Broken.svg:2: "));
  EXPECT_EQ(Files::ReadAllText(BundleFile("builtin").string()), before);

  // An icon names one of the theme's emblems; a misspelt one is caught on its line.
  std::filesystem::remove(Source("art/Broken.svg"));
  // The first line is the valid one from the fixture, so only the second can be reported. The
  // broken drawing is removed beforehand to leave this as the single mistake.
  Write("art/Glyphs.icons", "Wheat Sheaf glow=gold\nCrown Crwn plate=gold\n");
  const Outcome misspelt = Pack();
  EXPECT_NE(misspelt.exitCode, 0);
  EXPECT_THAT(misspelt.said, testing::HasSubstr("art/Glyphs.icons:2: "));
  EXPECT_THAT(misspelt.said, testing::HasSubstr("no emblem Crwn"));
}

}  // namespace
}  // namespace test
