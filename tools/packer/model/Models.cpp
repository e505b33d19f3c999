/*
 * Turns <models> elements and artists' glTF files into items for the packer. ReadModels expands
 * each model, gives it a key made from its XML, and wraps the costly work in functions that build
 * the figure when called: the model file, the baked clips and the preview pictures. These
 * functions share one expanded element, which lives as long as any of them. Previews are drawn
 * here too: DrawPreview poses and projects the triangles, and Fill paints them with a depth
 * buffer.
 */
#include "packer/model/Models.h"

#include <nlohmann/json.hpp>

#include "packer/art/Svg.h"
#include "packer/model/AnimMap.h"
#include "packer/model/Figure.h"

namespace tools {
namespace {

constexpr int kPreviewSide = 440;

// Draws one triangle whose corners are in pixels, with depth in z.
void Fill(std::string& pixels, std::vector<float>& depths, const Figure::Triangle& triangle, glm::vec3 color) {
  const auto& [a, b, c] = triangle.corners;
  // Twice the signed area of the triangle that `point` makes with the edge; its sign tells on
  // which side of the edge the point lies.
  auto side = [](glm::vec3 from, glm::vec3 to, glm::vec2 point) {
    return (to.x - from.x) * (point.y - from.y) - (to.y - from.y) * (point.x - from.x);
  };
  glm::ivec3 low = glm::max(glm::min(a, glm::min(b, c)), 0.f);
  glm::ivec3 high = glm::min(glm::max(a, glm::max(b, c)), kPreviewSide - 1.f);
  for (int y = low.y; y <= high.y; ++y)
    for (int x = low.x; x <= high.x; ++x) {
      glm::vec2 point(x, y);
      // Dividing by the whole area makes the weights add up to 1 and come out positive inside for
      // either winding.
      glm::vec3 weights = glm::vec3(side(b, c, point), side(c, a, point), side(a, b, point)) / side(a, b, c);
      float depth = glm::dot(weights, {a.z, b.z, c.z});
      // Rows are stored from the top while y points up, so y = 0 lands in row 439.
      size_t at = static_cast<size_t>(kPreviewSide - 1 - y) * kPreviewSide + x;
      // Smaller depth is nearer. At equal depth the triangle drawn first stays.
      if (!glm::all(glm::greaterThanEqual(weights, glm::vec3(0))) || depth >= depths[at]) continue;
      depths[at] = depth;
      glm::u8vec4 rgba = glm::vec4(glm::min(color, 1.f), 1) * 255.f;
      for (int channel = 0; channel < 4; ++channel) pixels[at * 4 + channel] = static_cast<char>(rgba[channel]);
    }
}

// The figure from its front right, at rest or in the middle of a clip.
std::string DrawPreview(const Figure& figure, std::string_view clipName) {
  auto clip = std::ranges::find(figure.clips, clipName, &Figure::Clip::name);
  glm::mat4 view =
      glm::mat4_cast(glm::angleAxis(-0.25f, glm::vec3(1, 0, 0)) * glm::angleAxis(2.45f, glm::vec3(0, 1, 0)));
  std::vector<glm::mat4> matrices;
  std::vector<Figure::Triangle> triangles;
  glm::vec3 low(INFINITY), high(-INFINITY);
  for (const Figure::Joint& joint : figure.joints) {
    // One matrix is pushed per joint, so the number so far is the index of this joint. Of 13 times
    // the pose at index 6 is taken, half way through. A name that no clip has gives the rest pose.
    Figure::Pose pose = clip == figure.clips.end() ? joint.rest : clip->poses[matrices.size()][clip->times.size() / 2];
    // Only the root is multiplied by the view; the other joints inherit it through their parents.
    matrices.push_back((joint.parent < 0 ? view : matrices[joint.parent]) * pose.Matrix());
    for (Figure::Triangle triangle : joint.triangles) {
      for (glm::vec3& corner : triangle.corners) {
        corner = matrices.back() * glm::vec4(corner, 1);
        low = glm::min(low, corner);
        high = glm::max(high, corner);
      }
      triangles.push_back(triangle);
    }
  }
  std::string pixels(size_t{4} * kPreviewSide * kPreviewSide, '\0');
  std::vector<float> depths(pixels.size() / 4, INFINITY);
  // Fits the longer side of the figure into 418 of the 440 pixels: a figure 2 units high and 1
  // wide is drawn at 209 pixels a unit. Without triangles the loop below doesn't run and the
  // picture stays transparent.
  float zoom = 0.95f * kPreviewSide / std::max(high.x - low.x, high.y - low.y);
  for (Figure::Triangle& triangle : triangles) {
    glm::vec3 normal = triangle.Normal();
    // Drops faces turned away from the viewer, who looks along z. Written as a negation so that
    // the NaN normal of a triangle without area is dropped too, before Fill would divide by that
    // area.
    if (!(normal.z < 0)) continue;
    // Depth is moved and scaled like x and y, which keeps its order.
    for (glm::vec3& corner : triangle.corners) corner = (corner - (low + high) / 2.f) * zoom + kPreviewSide / 2.f;
    // The factor stays above zero but can reach about 1.1, which is why Fill caps the colour at 1.
    Fill(pixels, depths, triangle, triangle.color * (0.7f + 0.4f * glm::dot(normal, {-0.45f, 0.6f, -0.65f})));
  }
  return pixels;
}

}  // namespace

std::vector<Item> ReadModels(const Element& root, const Macros& macros) {
  if (root.tag != "models") root.where.Fail("the root must be <models>");
  std::vector<Item> items;
  macros.ForEachItem(root, [&](Element model, const Element& raw, const Scope& scope) {
    if (model.tag != "model") model.where.Fail("expected <model> or <part>");
    // Attributes of <models> are defaults for each model, and a model's own value wins.
    for (const auto& [name, value] : root.attributes)
      if (!model.Find(name)) model.Set(name, value);
    model.AllowOnly("name at rotate scale meshPrefix bake");
    std::vector<std::string> names = Split(model.Require("name"), " ,");
    // The name and the bake flag leave the element before the key is made, so models that differ
    // only in these get the same key, and all names in one list share one recipe.
    model.Take("name");
    // A figure that crowds show has its clips baked as well, into "<name>_AnimMap".
    const bool bake = model.Take("bake").value_or("") == "true";
    model.children = macros.Expand(raw, scope, macros.Palette());
    auto shared = std::make_shared<const Element>(std::move(model));
    Recipe glb{Md5(shared->ToXml()), [shared] { return EncodeGlb(BuildFigure(*shared)); }};
    std::optional<AnimMapSize> baked;
    // The picture's size must be known with the item, so a baked figure is built here already, and
    // a mistake in its joints or clips shows up now and not when the recipe runs.
    if (bake) baked = AnimMapSizeOf(BuildFigure(*shared));
    for (std::string& name : names) {
      if (baked) {
        items.push_back({name + "_AnimMap",
                         "Texture",
                         raw.where,
                         {HashOf({glb.key, "AnimMap"}), [shared] { return BakeAnimMap(BuildFigure(*shared)); }},
                         PictureInfo{baked->width, baked->height}});
      }
      // The name is moved away here, so the baked item above has to take its copy first.
      Item& item = items.emplace_back(std::move(name), "Model", raw.where, glb);
      item.preview = [shared, key = glb.key](std::string clip) {
        return Item{clip,
                    "Sprite",
                    {},
                    {HashOf({key, clip}), [=] { return DrawPreview(BuildFigure(*shared), clip); }},
                    PictureInfo{kPreviewSide, kPreviewSide, 2}};
      };
    }
  });
  return items;
}

Item ReadGltf(std::string name, Location where, std::string bytes, const fs::path& folder) {
  if (!bytes.starts_with("glTF")) {
    nlohmann::json json = nlohmann::json::parse(bytes);
    for (const char* list : {"buffers", "images"}) {
      if (!json.contains(list)) continue;
      for (nlohmann::json& entry : json[list]) {
        // An entry without a uri, such as an image kept in a buffer, counts as embedded and is
        // left alone.
        std::string uri = entry.value("uri", "data:");
        if (!uri.starts_with("data:")) entry["uri"] = DataUri("application/octet-stream", ReadFile(folder / uri));
      }
    }
    bytes = json.dump();
  }
  return {std::move(name), "Model", where, Recipe::Of(std::move(bytes)), std::nullopt, true};
}

}  // namespace tools
