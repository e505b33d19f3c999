/*
 * Turns the nodes of one canvas into a retained list of draw calls and pointer targets. When
 * something has changed, Update walks the node tree afresh: Visit hands transform, alpha, clip and
 * stencil depth downwards, AddGraphic copies meshes into one shared geometry in root space, and
 * AddPiece assigns their triangles to batches. The final indices are written last, because a batch
 * can grow until the walk ends. Submit and Cast then read the result without altering it.
 */
#include "engine/canvas/CanvasPainter.h"

#include <algorithm>
#include <ranges>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Mask.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/scene/Time.h"

namespace engine {
namespace {

constexpr int kFramesBetweenAssetChecks = 8;
// How far glyphs and effects may reach beyond their node before it is culled by a mask.
constexpr float kOverhang = 200;

// The sum of the absolute axes gives the upright box around a turned rectangle: 100 by 50 rotated
// by 90 degrees has half extents of 25 and 50.
Rect BoundsOf(const Rect& rect, const Mat4& transform) {
  const Vec2 centre(transform * Vec4(rect.Center(), 0, 1));
  const Vec2 half = (glm::abs(Vec2(transform[0]) * rect.width) + glm::abs(Vec2(transform[1]) * rect.height)) / 2.f;
  return Rect::FromMinMax(centre - half, centre + half);
}

bool IsFarOutside(const Rect& bounds, const Rect& clip) {
  return !Rect::FromMinMax(bounds.Min() - kOverhang, bounds.Max() + kOverhang).Overlaps(clip);
}

// The root canvas has its origin in the middle of the screen.
Mat4 SnappedToPixels(Mat4 toRoot, float pixelsPerUnit) {
  // Shifts the origin alone, so rotation and scale stay as they are. With 2 pixels per unit on a
  // screen 1281 wide, x = 10.3 lies at pixel 661.1; it moves back by 0.1 pixels, or 0.05 units, to
  // 10.25.
  const Vec2 pixel = Vec2(toRoot[3]) * pixelsPerUnit + Screen::Size() / 2.f;
  toRoot[3] += Vec4((glm::floor(pixel + .5f) - pixel) / pixelsPerUnit, 0, 0);
  return toRoot;
}

Color32 Multiply(Color32 color, Color factor) {
  const auto scale = [](uint8_t channel, float by) {
    return static_cast<uint8_t>(Clamp01(channel * by / 255) * 255 + .5f);
  };
  color.r = scale(color.r, factor.r);
  color.g = scale(color.g, factor.g);
  color.b = scale(color.b, factor.b);
  color.a = scale(color.a, factor.a);
  return color;
}

}  // namespace

void CanvasPainter::Box::Include(Vec2 point) {
  min = {std::min(min.x, point.x), std::min(min.y, point.y)};
  max = {std::max(max.x, point.x), std::max(max.y, point.y)};
}

// Touching edges do not count, so neighbours laid edge to edge do not block one another. An empty
// box overlaps nothing.
bool CanvasPainter::Box::Overlaps(const Box& other) const {
  return min.x < other.max.x && other.min.x < max.x && min.y < other.max.y && other.min.y < max.y;
}

void CanvasPainter::CheckAssets() {
  const auto lostAsset = [](const PaintBatch& batch) {
    return batch.style.texture.WasDestroyed() || batch.style.material.WasDestroyed();
  };
  if (std::ranges::any_of(batches_, lostAsset)) {
    // A batch does not record whose triangles it holds, so all drawn graphics are marked.
    for (const Ref<Graphic>& graphic : drawn_) {
      if (graphic) graphic->SetMeshDirty();
    }
  }
  // Waiting graphics are polled on one frame in eight, so an asset that has arrived may go
  // unnoticed for a few frames.
  if (Time::FrameCount() % kFramesBetweenAssetChecks != 0) return;
  for (const Ref<Graphic>& graphic : waiting_) {
    if (graphic && !graphic->IsWaitingForAsset()) graphic->OnFieldsChanged();
  }
}

void CanvasPainter::Update(Node& canvasNode, const Inherited& inherited) {
  // A change above the canvas shows up as a difference in what it inherits, even if nothing marked
  // this painter dirty.
  if (!dirty_ && inherited == inherited_) return;
  dirty_ = false;
  inherited_ = inherited;
  ++Canvas::Work().rebuilds;

  geometry_.Clear();
  looseIndices_.clear();
  pieces_.clear();
  batches_.clear();
  targets_.clear();
  drawn_.clear();
  waiting_.clear();
  // A hidden canvas skips the walk with its lists already cleared, so it ends up with no batches
  // and no targets.
  if (inherited.visible) Visit(canvasNode, {inherited, std::nullopt, 0}, true);
  WriteIndices();
}

// The context is passed by value: what a node adds to it reaches its children but not its
// siblings.
void CanvasPainter::Visit(Node& node, Context context, bool isTop) {
  CanvasRoles roles;
  for (const auto& component : node.RawComponents()) {
    if (auto* element = dynamic_cast<CanvasElement*>(component.get())) element->DeclareRole(roles);
  }
  // The top node's own transform is already part of what was inherited; applying it here would
  // count it twice.
  if (!isTop) {
    // A nested canvas that overrides sorting is painted by its own painter, so its whole subtree
    // is left out here.
    if (roles.canvas && (!roles.canvas->Enabled() || roles.canvas->OverrideSorting())) return;
    if (node.LocalScale().x == 0 || node.LocalScale().y == 0) return;  // pools park their items this way
    context.toRoot *= node.LocalMatrix();
  }
  if (roles.group) {
    context.alpha *= roles.group->Alpha();
    context.hittable &= roles.group->BlocksRaycasts();
  }

  Graphic* graphic = roles.graphic && roles.graphic->Enabled() ? roles.graphic : nullptr;
  // A graphic on the node decides alone, even when disabled; a pointer area beside it then has no
  // say.
  const bool isTarget = roles.graphic ? graphic && graphic->RaycastTarget() : roles.catchesPointer;
  const Rect bounds = BoundsOf(node.LocalRect(), context.toRoot);
  // Parents are recorded before their children, so Cast, which reads backwards, meets the topmost
  // first. Alpha plays no part: a fully faded element still takes the pointer.
  if (isTarget && context.hittable && (!context.clip || bounds.Overlaps(*context.clip))) {
    targets_.push_back({&node, graphic, context.toRoot, context.clip ? bounds.Intersection(*context.clip) : bounds});
  }

  const bool shaped = graphic && roles.mask && roles.mask->Shaped();
  const bool shown = graphic && (!roles.mask || roles.mask->ShowGraphic());
  const auto farOutside = [&] {
    // Both the node's rectangle and the graphic's reach must be far out. With the clip's right
    // edge at 300, both have to begin beyond 500 to be culled on that side.
    return IsFarOutside(bounds, *context.clip) &&
           IsFarOutside(BoundsOf(graphic->Reach(), context.toRoot), *context.clip);
  };
  if (shown && context.alpha > 0 && !(context.clip && farOutside())) {
    AddGraphic(*graphic, context, context.stencilDepth > 0 ? StencilMode::Test : StencilMode::Off, true);
  }

  Context inside = context;
  if (roles.mask) {
    // The clip is an upright rectangle in root space, so a rotated mask clips to the box around
    // it. Nested masks can only narrow it.
    inside.clip = context.clip ? bounds.Intersection(*context.clip) : bounds;
    // Leaving before the push below keeps pushes and pops paired.
    if (inside.clip->width <= 0 || inside.clip->height <= 0) return;
  }
  if (shaped) {
    AddGraphic(*graphic, context, StencilMode::Push, false);
    // An outermost mask pushes at depth 0, while its children and its pop are drawn at depth 1, so
    // both contexts are raised.
    context.stencilDepth = ++inside.stencilDepth;
  }
  for (const auto& child : node.RawChildren()) {
    if (child->ActiveSelf()) Visit(*child, inside, false);
  }
  if (shaped) AddGraphic(*graphic, context, StencilMode::Pop, false);
}

void CanvasPainter::AddGraphic(Graphic& graphic, const Context& context, StencilMode stencil, bool writeColor) {
  const GraphicMesh& mesh = graphic.CurrentMesh();
  if (mesh.indices.empty()) {
    if (graphic.IsWaitingForAsset()) waiting_.push_back(&graphic);
    return;
  }
  // A stencil pass takes neither tint nor alpha and counts as visible from the start, so a
  // transparent mask graphic still shapes its children.
  const Color factor = writeColor ? graphic.Tint().WithAlpha(graphic.Tint().a * context.alpha) : kWhite;
  const bool tinted = factor != kWhite;
  const auto firstVertex = static_cast<uint32_t>(geometry_.vertices.size());
  Box box;
  bool anyVisible = !writeColor;
  const Mat4 toRoot = mesh.pixelGrid > 0 ? SnappedToPixels(context.toRoot, mesh.pixelGrid) : context.toRoot;
  for (Vertex vertex : mesh.vertices) {
    vertex.position = Vec3(toRoot * Vec4(vertex.position, 1));
    if (tinted) vertex.color = Multiply(vertex.color, factor);
    anyVisible |= vertex.color.a > 0;
    box.Include(Vec2(vertex.position));
    geometry_.vertices.push_back(vertex);
  }
  if (!anyVisible || (context.clip && !box.Overlaps({context.clip->Min(), context.clip->Max()}))) {
    // Takes back the vertices just appended, so a rejected graphic leaves nothing in the geometry.
    geometry_.vertices.resize(firstVertex);
    return;
  }
  // What the clip hides must not keep other pieces from moving into earlier batches.
  if (context.clip) box = {glm::max(box.min, context.clip->Min()), glm::min(box.max, context.clip->Max())};
  drawn_.push_back(&graphic);

  const auto firstIndex = static_cast<uint32_t>(looseIndices_.size());
  for (uint32_t index : mesh.indices) looseIndices_.push_back(firstVertex + index);

  // `Get` turns a destroyed asset into one that was never set, which `CheckAssets` leaves alone.
  Style style{{}, graphic.GetMaterial().Get(), context.clip, stencil, context.stencilDepth, writeColor};
  const auto total = static_cast<uint32_t>(mesh.indices.size());
  uint32_t from = 0;
  bool lost = false;
  // A part runs until the next one begins. With 12 indices and parts at 0 and 6, the calls add
  // nothing, then 0 to 5 with the first texture, then 6 to 11 with the second. Indices before the
  // first part get no texture.
  const auto addUpTo = [&](uint32_t to) {
    if (to <= from) return;
    if (!lost) AddPiece(style, box, firstIndex + from, to - from);
    from = to;
  };
  for (const GraphicMesh::Part& part : mesh.parts) {
    addUpTo(std::min(part.firstIndex, total));
    style.texture = part.texture.Get();
    lost = part.texture.WasDestroyed();
    if (lost) waiting_.push_back(&graphic);
  }
  addUpTo(total);
}

// A piece joins the earliest batch of its style that nothing drawn after it lies under. The earliest, so that the
// later batches stay small and the pieces that follow can still reach back past them.
void CanvasPainter::AddPiece(const Style& style, const Box& box, uint32_t firstIndex, uint32_t indexCount) {
  PaintBatch* chosen = nullptr;
  // With batches A, B and a new piece of style A, the piece joins the first batch if it overlaps
  // nothing in B. Otherwise the search stops at B and a third batch is opened.
  for (auto batch = batches_.rbegin(); batch != batches_.rend(); ++batch) {
    if (batch->style == style) {
      chosen = &*batch;
      // Looking further back costs overlap tests and can only pay if an earlier batch has the style too.
      const auto earlier = std::next(batch).base();
      if (std::none_of(batches_.begin(), earlier, [&](const PaintBatch& other) { return other.style == style; })) break;
    }
    // Tested after the style, because a piece may overlap its own batch, where it is drawn last.
    // Overlap matters only for going further back.
    if (Blocks(*batch, box)) break;
  }
  if (!chosen) chosen = &batches_.emplace_back(PaintBatch{.style = style, .box = box});
  chosen->box.Include(box.min);
  chosen->box.Include(box.max);
  chosen->indexCount += indexCount;
  // The new piece becomes the batch's last and remembers the one before it; -1 ends the chain.
  pieces_.push_back({box, firstIndex, indexCount, std::exchange(chosen->lastPiece, static_cast<int>(pieces_.size()))});
}

bool CanvasPainter::Blocks(const PaintBatch& batch, const Box& box) const {
  // The batch's box also covers gaps between its pieces, so a hit here still has to be confirmed
  // piece by piece.
  if (!batch.box.Overlaps(box)) return false;
  for (int i = batch.lastPiece; i >= 0; i = pieces_[i].previous) {
    if (pieces_[i].box.Overlaps(box)) return true;
  }
  return false;
}

void CanvasPainter::WriteIndices() {
  uint32_t total = 0;
  // Running total: batches of 6, 12 and 6 indices start at 0, 6 and 18.
  for (PaintBatch& batch : batches_) batch.firstIndex = std::exchange(total, total + batch.indexCount);
  // Room to spare, so that a frame with a few more triangles than any before does not grow the buffer.
  if (geometry_.indices.capacity() < total) geometry_.indices.reserve(total + total / 2);
  geometry_.indices.resize(total);
  for (const PaintBatch& batch : batches_) {
    uint32_t end = batch.firstIndex + batch.indexCount;
    // The chain runs from last to first, so the range is filled from its end backwards, which
    // restores the order of painting.
    for (int i = batch.lastPiece; i >= 0; i = pieces_[i].previous) {
      end -= pieces_[i].indexCount;
      std::copy_n(&looseIndices_[pieces_[i].firstIndex], pieces_[i].indexCount, &geometry_.indices[end]);
    }
  }
  geometry_.MarkChanged();
}

void CanvasPainter::Submit(DrawList& list, const Mat4& rootToWorld) const {
  for (const PaintBatch& painted : batches_) {
    const Style& style = painted.style;
    // The texture may have been destroyed since the last rebuild.
    if (style.texture.WasDestroyed()) continue;
    Batch batch;
    batch.geometry = &geometry_;
    batch.firstIndex = painted.firstIndex;
    batch.indexCount = painted.indexCount;
    batch.transform = rootToWorld;
    batch.texture = style.texture.Get();
    batch.material = style.material.Get();
    batch.clip = style.clip;
    batch.stencil = style.stencil;
    batch.stencilDepth = style.stencilDepth;
    batch.writeColor = style.writeColor;
    list.Add(batch);
  }
}

void CanvasPainter::Cast(Vec2 rootPoint, PointerHit hit, List<PointerHit>& hits) const {
  for (const Target& target : targets_ | std::views::reverse) {
    // The bounds were cut to the clip, so this also rejects points that a mask hides. They may be
    // larger than a rotated node, hence the exact test below.
    if (!target.bounds.Contains(rootPoint) || !target.node) continue;
    const glm::mat2 axes{Vec2(target.toRoot[0]), Vec2(target.toRoot[1])};
    // A node that is flattened or edge-on in the root's plane has no inverse and cannot be hit.
    if (glm::determinant(axes) == 0) continue;
    const Vec2 local = glm::inverse(axes) * (rootPoint - Vec2(target.toRoot[3]));
    if (!target.node->LocalRect().Contains(local) || (target.graphic && !target.graphic->IsHitAt(local))) continue;
    hit.node = target.node;
    hit.index = hits.Count();
    hits.push_back(hit);
  }
}

}  // namespace engine
