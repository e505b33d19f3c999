/*
 * Builds the meshes of sprites and raw textures. `Image::BuildMesh` first fits the rectangle to
 * the sprite's shape if asked, then draws a partial fill as a radial fan or turns it into a crop,
 * and lastly adds sliced, tiled or plain quads through `QuadWriter`, which cuts them to that crop.
 * Changing the sprite or the kind can alter the preferred size, so those setters go through
 * `OnFieldsChanged`, which marks the layout too; setters such as the fill amount mark just the
 * mesh.
 */
#include "engine/canvas/Image.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"

namespace engine {

COMPONENT(Image, Graphic,
          FIELDS(sprite_, kind_, preserveAspect_, fillMethod_, fillOrigin_, fillAmount_, clockwise_, fillCenter_,
                 borderScale_, cover_));
COMPONENT(RawImage, Graphic, FIELDS(texture_, uvRect_, preserveAspect_, cover_));
static const ImpliedComponent implied("Image", {"sprite"});

namespace {

constexpr float kCanvasUnitsPerWorldUnit = 100;
constexpr float kMaxTilesPerAxis = 128;

Rect FromEdges(Vec4 edges) { return Rect::FromMinMax({edges.x, edges.y}, {edges.z, edges.w}); }

/// The picture of that size scaled about the rectangle's middle, to fit inside it or, covering, to fill it.
Rect Fitted(const Rect& rect, Vec2 native, bool covering) {
  // A picture without extent has no shape to keep, and would be divided by below.
  if (native.x <= 0 || native.y <= 0) return rect;
  const Vec2 scales = rect.Size() / native;
  // A 100 by 100 picture in a 200 by 100 rectangle has scales 2 and 1. Fitting takes 1 and leaves
  // bands of 50 at the left and right; covering takes 2 and reaches 50 beyond the top and bottom.
  const Vec2 size = native * (covering ? std::max(scales.x, scales.y) : std::min(scales.x, scales.y));
  return Rect::FromMinMax(rect.Center() - size / 2.f, rect.Center() + size / 2.f);
}
Vec2 PointIn(const Rect& rect, Vec2 fraction) { return rect.Min() + rect.Size() * fraction; }

/// Adds quads, cut down to `crop`.
struct QuadWriter {
  GraphicMesh& mesh;
  Color color;
  Rect crop;

  void Add(const Rect& rect, const Rect& uv) const {
    const Rect kept = rect.Intersection(crop);
    // Drops empty quads too, so the division by the size of `rect` below has a positive divisor.
    if (kept.width <= 0 || kept.height <= 0) return;
    // Cutting must not squeeze the picture: a quad 100 wide that keeps its first 30 also keeps the
    // first 0.3 of its texture range.
    const auto uvAt = [&](Vec2 point) { return PointIn(uv, (point - rect.Min()) / rect.Size()); };
    mesh.AddRect(kept, Rect::FromMinMax(uvAt(kept.Min()), uvAt(kept.Max())), color);
  }
};

void AddSliced(const QuadWriter& out, const Rect& rect, const Sprite& sprite, float borderScale, bool fillCenter) {
  // Turns the border from sprite pixels into canvas units: 10 pixels at 50 pixels per unit become
  // 20.
  const Vec4 border = sprite.border * (borderScale * kCanvasUnitsPerWorldUnit / sprite.pixelsPerUnit);
  Vec2 low{border.x, border.y}, high{border.z, border.w};
  for (int axis : {0, 1}) {
    const float both = low[axis] + high[axis];
    // Borders that do not fit shrink in proportion, or they would overlap. With 30 and 10 in a
    // width of 20 they become 15 and 5, and the middle column is left empty.
    if (both <= rect.Size()[axis]) continue;
    low[axis] *= rect.Size()[axis] / both;
    high[axis] *= rect.Size()[axis] / both;
  }
  const Rect outer = FromEdges(sprite.OuterUv()), inner = FromEdges(sprite.InnerUv());
  // Four lines on each axis bound the nine cells. Corners keep the border's size, edges stretch
  // along one axis and the centre along both.
  const Vec2 at[] = {rect.Min(), rect.Min() + low, rect.Max() - high, rect.Max()};
  const Vec2 uv[] = {outer.Min(), inner.Min(), inner.Max(), outer.Max()};
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (x == 1 && y == 1 && !fillCenter) continue;
      out.Add(Rect::FromMinMax({at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}),
              Rect::FromMinMax({uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}));
    }
  }
}

void AddTiled(const QuadWriter& out, const Rect& rect, const Rect& uv, Vec2 tile) {
  // Small tiles are enlarged to keep the count near `kMaxTilesPerAxis`: in a width of 1280, tiles
  // of 5 are drawn as 10. This also raises a tile of zero size before it is divided by.
  tile = glm::max(tile, rect.Size() / kMaxTilesPerAxis);
  const Vec2Int count(glm::ceil(rect.Size() / tile));
  for (int y = 0; y < count.y; ++y) {
    // The last row and column may stick out of the rectangle and are cut by the crop: a width of
    // 10 with tiles of 4 takes three, the third cut in half.
    for (int x = 0; x < count.x; ++x) out.Add({rect.x + x * tile.x, rect.y + y * tile.y, tile.x, tile.y}, uv);
  }
}

Rect CropToFill(Rect rect, FillMethod method, FillOrigin origin, float amount) {
  if (method == FillMethod::Horizontal) {
    // A fill from the right keeps the right edge in place: a width of 200 at 0.25 moves the start
    // by 150 and leaves 50. Origins other than `Right` and `Top` fill from the left or the bottom.
    if (origin == FillOrigin::Right) rect.x += rect.width * (1 - amount);
    rect.width *= amount;
  } else {
    if (origin == FillOrigin::Top) rect.y += rect.height * (1 - amount);
    rect.height *= amount;
  }
  return rect;
}

// A fan in the square from -1 to 1, worked out as if it started at the bottom and then turned to its side.
void AddRadial(GraphicMesh& mesh, const Rect& rect, const Rect& uv, Color color, FillMethod method, FillOrigin origin,
               bool clockwise, float amount) {
  const bool full = method == FillMethod::Radial360;
  if (origin == FillOrigin::Auto) origin = full ? FillOrigin::Top : FillOrigin::Bottom;
  const auto addPoint = [&](Vec2 point) {
    // Maps the fan into fractions of the rectangle. Its centre (0, 0) ends up in the lower left
    // corner for a quarter, at (0.5, 0) for a half and at (0.5, 0.5) for a full circle.
    if (method != FillMethod::Radial90) point.x = (point.x + 1) / 2;
    if (full) point.y = (point.y + 1) / 2;
    // Each pass is a quarter turn clockwise: (0.5, 0), the middle of the bottom, goes to (0, 0.5),
    // the middle of the left side. This relies on `FillOrigin` listing the sides clockwise from
    // `Bottom`.
    for (int side = static_cast<int>(FillOrigin::Bottom); side < static_cast<int>(origin); ++side) {
      point = {point.y, 1 - point.x};
    }
    return mesh.AddVertex(PointIn(rect, point), color, PointIn(uv, point));
  };
  const float range = full ? 360 : method == FillMethod::Radial180 ? 180 : 90;
  // Angles run anticlockwise from the right. A full circle starts at the bottom, -90, either way
  // round; the others start at the end of their range when they sweep clockwise, at 0 when they do
  // not.
  const float start = full ? -90 : clockwise ? range : 0;
  const auto addEdgePoint = [&](float swept) {
    const float angle = (start + (clockwise ? -swept : swept)) * kDegToRad;
    const Vec2 direction{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the point from the circle out to the edge of the
    // square, so 45 degrees gives the corner (1, 1).
    return addPoint(direction / std::max(std::abs(direction.x), std::abs(direction.y)));
  };

  const uint32_t centre = addPoint({0, 0});
  uint32_t previous = addEdgePoint(0);
  // Steps of 45 degrees put a point on each corner passed, and between corners the edge is
  // straight, so the triangles follow the square exactly. At 0.3 of a full circle the points lie
  // at 45, 90 and 108 degrees.
  for (int eighth = 0; eighth * 45 < range * amount; ++eighth) {
    const uint32_t next = addEdgePoint(std::min((eighth + 1) * 45.f, range * amount));
    mesh.AddTriangle(centre, std::exchange(previous, next), next);
  }
}

}  // namespace

Ref<Sprite> Image::GetSprite() const { return sprite_; }

void Image::SetSprite(AssetRef<Sprite> sprite) {
  // References that resolve to nothing are not compared, as two of them may name different assets.
  if (sprite && sprite.Get() == sprite_.Get()) return;
  sprite_ = sprite;
  OnFieldsChanged();
}

void Image::SetKind(ImageKind kind) {
  if (std::exchange(kind_, kind) != kind) OnFieldsChanged();
}

void Image::SetPreserveAspect(bool preserve) {
  if (std::exchange(preserveAspect_, preserve) != preserve) SetMeshDirty();
}

void Image::SetCover(bool cover) {
  if (std::exchange(cover_, cover) != cover) SetMeshDirty();
}

void Image::SetFillAmount(float amount) {
  amount = amount > 0 ? std::min(amount, 1.f) : 0;  // 0 / 0 shows an empty bar
  if (std::exchange(fillAmount_, amount) != amount) SetMeshDirty();
}

void Image::SetFillMethod(FillMethod method, FillOrigin origin, bool clockwise) {
  fillMethod_ = method;
  fillOrigin_ = origin;
  clockwise_ = clockwise;
  OnFieldsChanged();
}

// Choosing a fill method is enough, whatever the kind.
bool Image::IsFilled() const { return kind_ == ImageKind::Filled || fillMethod_.has_value(); }

bool Image::HasBorder() const {
  const Sprite* sprite = sprite_.Get();
  // `Auto`, `Sliced` and `Filled` alike slice a sprite that has a border.
  return sprite && sprite->HasBorder() && kind_ != ImageKind::Simple && kind_ != ImageKind::Tiled;
}

Vec2 Image::NativeSize() const {
  const Sprite* sprite = sprite_.Get();
  return sprite ? sprite->rect.Size() * (kCanvasUnitsPerWorldUnit / sprite->pixelsPerUnit) : Vec2(0);
}

void Image::SetNativeSize() {
  if (!sprite_) return;
  // Anchors that lie apart are drawn together at the pivot's share of their span: 0 and 1 with a
  // pivot of 0.5 both become 0.5.
  const Vec2 anchor = glm::mix(node->AnchorMin(), node->AnchorMax(), node->Pivot());
  node->SetAnchors(anchor, anchor);
  node->SetSize(NativeSize());
}

float Image::PreferredWidth() {
  const Vec2 native = NativeSize();
  const float height = node->GivenSize().y;
  // A negative given height means that none was set. With one, a rigid picture takes the width
  // that keeps its shape: 200 by 100 at a height of 50 asks for 100.
  return IsRigid() && height >= 0 && native.y > 0 ? height * native.x / native.y : native.x;
}

float Image::PreferredHeightFor(float width) {
  const Vec2 native = NativeSize();
  return IsRigid() && native.x > 0 ? width * native.y / native.x : native.y;
}

// Sliced and tiled pictures can take any shape without distortion, so they are not held to the
// sprite's proportions.
bool Image::IsRigid() const { return sprite_ && !HasBorder() && kind_ != ImageKind::Tiled; }
bool Image::IsWaitingForAsset() const { return !sprite_.Name().empty() && !sprite_; }

void Image::BuildMesh(GraphicMesh& mesh) {
  Rect rect = node->LocalRect();
  // A named sprite that is not there yet draws nothing; the plain rectangle is for an image that
  // names none. The size check also protects the divisions in the helpers.
  if (IsWaitingForAsset() || rect.width <= 0 || rect.height <= 0) return;
  const Sprite* sprite = sprite_.Get();
  const Rect uv = sprite ? FromEdges(sprite->OuterUv()) : Rect{0, 0, 1, 1};
  if (sprite) mesh.UseTexture(sprite->texture);

  const Vec2 native = NativeSize();
  // A covering picture is cut at the rectangle's edges.
  const Rect frame = rect;
  if ((preserveAspect_ || cover_) && IsRigid()) rect = Fitted(rect, native, cover_);

  QuadWriter out{mesh, GetColor(), frame};
  // A full image skips all of this. `Auto` fills as soon as the amount drops below 1, while the
  // simple, sliced and tiled kinds need a fill method as well.
  if (fillAmount_ < 1 && (IsFilled() || kind_ == ImageKind::Auto)) {
    const FillMethod method = fillMethod_.value_or(FillMethod::Horizontal);
    // Relies on the radial methods coming last in `FillMethod`. The fan stretches the whole
    // sprite, without borders or tiles.
    if (method >= FillMethod::Radial90) {
      return AddRadial(mesh, rect, uv, GetColor(), method, fillOrigin_, clockwise_, fillAmount_);
    }
    out.crop = CropToFill(rect, method, fillOrigin_, fillAmount_);
  }

  if (HasBorder()) {
    AddSliced(out, rect, *sprite, borderScale_, fillCenter_);
  } else if (sprite && kind_ == ImageKind::Tiled) {
    AddTiled(out, rect, uv, native);
  } else {
    out.Add(rect, uv);
  }
}

Ref<Texture> RawImage::GetTexture() const { return texture_; }

void RawImage::SetTexture(AssetRef<Texture> texture) {
  texture_ = texture;
  SetMeshDirty();
}

void RawImage::SetUvRect(Rect uvRect) {
  if (std::exchange(uvRect_, uvRect) != uvRect) SetMeshDirty();
}

void RawImage::SetPreserveAspect(bool preserve) {
  if (std::exchange(preserveAspect_, preserve) != preserve) SetMeshDirty();
}

void RawImage::SetCover(bool cover) {
  if (std::exchange(cover_, cover) != cover) SetMeshDirty();
}

void RawImage::SetNativeSize() {
  // `uvRect_` may have a negative size, which mirrors the picture, hence the absolute value: a
  // texture 200 wide with a width of -0.5 gives 100.
  if (texture_) node->SetSize(texture_->Size() * glm::abs(uvRect_.Size()));
}

bool RawImage::IsWaitingForAsset() const { return !texture_.Name().empty() && !texture_; }

void RawImage::BuildMesh(GraphicMesh& mesh) {
  if (!texture_) return;
  mesh.UseTexture(texture_);
  const Rect frame = node->LocalRect();
  if (!preserveAspect_ && !cover_) return mesh.AddRect(frame, uvRect_, GetColor());
  const Rect rect = Fitted(frame, texture_->Size() * glm::abs(uvRect_.Size()), cover_);
  // The crop takes effect when covering; a fitted picture already lies inside the frame.
  const QuadWriter out{mesh, GetColor(), frame};
  out.Add(rect, uvRect_);
}

}  // namespace engine
