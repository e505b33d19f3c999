/*
 * Places a node in the world and sizes its rectangle from a stored offset, rotation, scale and
 * anchors. Setters that find a changed value mark the node and its descendants stale and notify
 * observers. The matrix itself is worked out only when WorldMatrix is next asked for it, parents
 * first. Sizes are not lazy: UpdateSize sets size_ at once and passes the change down to the
 * children, whose anchors depend on it.
 */
#include "engine/scene/Node.h"
#include "engine/scene/SceneGraph.h"

namespace engine {

// With a parent of size (200, 100) and pivot (.5, .5), and both anchors at (0, 0), this gives (0 -
// .5) * 200 = -100 and (0 - .5) * 100 = -50: the parent's lower left corner, seen from its pivot.
Vec2 Node::AnchorPoint() const {
  if (!parent_) return Vec2(0);
  return (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_ - parent_->pivot_) * parent_->size_;
}

// A stale node has only stale descendants, so the walk can stop there.
void Node::InvalidateWorld() {
  // This holds because WorldMatrix refreshes the parent before it clears a node's own flag.
  if (std::exchange(worldStale_, true)) return;
  for (const auto& child : children_) child->InvalidateWorld();
}

void Node::Moved() {
  InvalidateWorld();
  SceneGraph::Notify(*this, NodeChange::Moved);
}

void Node::UpdateSize(bool pivotChanged) {
  const Vec2 size = sizeDelta_ + AnchorSpan();
  // An unchanged size ends the recursion, but a new pivot must go on, since the children's anchor
  // points count from it.
  if (std::exchange(size_, size) == size && !pivotChanged) return;
  for (size_t i = 0; i < children_.size(); ++i) {
    // Even a child that keeps its size may have shifted with its anchor point. It gets no Moved
    // notice for that.
    children_[i]->InvalidateWorld();
    children_[i]->UpdateSize();
  }
  SceneGraph::Notify(*this, NodeChange::Resized);
}

Vec3 Node::LocalPosition() const { return position_ + Vec3(AnchorPoint(), 0); }

void Node::SetLocalPosition(Vec3 position) {
  position -= Vec3(AnchorPoint(), 0);
  if (std::exchange(position_, position) != position) Moved();
}

void Node::SetLocalRotation(Quat rotation) {
  if (std::exchange(rotation_, rotation) != rotation) Moved();
}

Vec3 Node::LocalEuler() const { return ToEuler(rotation_); }
void Node::SetLocalEuler(Vec3 degrees) { SetLocalRotation(FromEuler(degrees)); }

void Node::SetLocalScale(Vec3 scale) {
  if (std::exchange(scale_, scale) != scale) Moved();
}

void Node::SetLocalScale(float scale) { SetLocalScale(Vec3(scale)); }

Vec3 Node::Position() const { return WorldMatrix()[3]; }
void Node::SetPosition(Vec3 position) { SetLocalPosition(parent_ ? parent_->ToLocal(position) : position); }
Quat Node::Rotation() const { return parent_ ? parent_->Rotation() * rotation_ : rotation_; }

void Node::SetRotation(Quat rotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * rotation : rotation);
}

Vec3 Node::Euler() const { return ToEuler(Rotation()); }
void Node::SetEuler(Vec3 degrees) { SetRotation(FromEuler(degrees)); }
Vec3 Node::WorldScale() const { return parent_ ? parent_->WorldScale() * scale_ : scale_; }
Vec3 Node::Forward() const { return Rotation() * Vec3(0, 0, 1); }
Vec3 Node::Right() const { return Rotation() * Vec3(1, 0, 0); }
Vec3 Node::Up() const { return Rotation() * Vec3(0, 1, 0); }
void Node::Rotate(Vec3 degrees) { SetLocalRotation(glm::normalize(rotation_ * FromEuler(degrees))); }
void Node::LookAt(Vec3 point, Vec3 up) { SetRotation(LookRotation(point - Position(), up)); }

Mat4 Node::LocalMatrix() const {
  Mat4 matrix = rotation_.w == 1 ? Mat4(1) : glm::mat4_cast(rotation_);
  for (int axis = 0; axis < 3; ++axis) {
    if (scale_[axis] != 1) matrix[axis] *= scale_[axis];
  }
  matrix[3] = Vec4(LocalPosition(), 1);
  return matrix;
}

const Mat4& Node::WorldMatrix() const {
  if (!worldStale_) return world_;
  if (!parent_) {
    world_ = LocalMatrix();
  } else if (rotation_.w == 1 && scale_.x == 1 && scale_.y == 1 && scale_.z == 1) {
    // Most interface nodes are only offset.
    world_ = parent_->WorldMatrix();
    // world_ still holds the parent's matrix here, so the offset is mapped through it before its
    // last column is replaced.
    world_[3] = world_ * Vec4(LocalPosition(), 1);
  } else {
    world_ = parent_->WorldMatrix() * LocalMatrix();
  }
  worldStale_ = false;
  ++worldVersion_;
  return world_;
}

uint32_t Node::WorldVersion() const {
  // The counter rises on a recompute, not on a change, so a stale matrix must be refreshed before
  // the counter is read.
  WorldMatrix();
  return worldVersion_;
}

Vec3 Node::ToWorld(Vec3 localPoint) const { return WorldMatrix() * Vec4(localPoint, 1); }

// Step by step, so that an axis scaled to zero gives 0 and leaves the others intact.
Vec3 Node::ToLocal(Vec3 worldPoint) const {
  // Undoes LocalMatrix in reverse: offset, rotation, then scale. For a root at x = 10 with scale 2
  // and no rotation, a world x of 14 gives (14 - 10) / 2 = 2.
  Vec3 point = glm::inverse(rotation_) * ((parent_ ? parent_->ToLocal(worldPoint) : worldPoint) - LocalPosition());
  for (int axis = 0; axis < 3; ++axis) point[axis] = scale_[axis] == 0 ? 0 : point[axis] / scale_[axis];
  return point;
}

void Node::SetAnchors(Vec2 min, Vec2 max) {
  if (min == anchorMin_ && max == anchorMax_) return;
  anchorMin_ = min;
  anchorMax_ = max;
  Moved();
  UpdateSize();
}

void Node::SetPivot(Vec2 pivot) {
  if (std::exchange(pivot_, pivot) == pivot) return;
  Moved();
  UpdateSize(true);
}

void Node::SetAnchoredPosition(Vec2 position) {
  if (position == AnchoredPosition()) return;
  position_ = Vec3(position, position_.z);
  Moved();
}

Vec2 Node::AnchorSpan() const { return parent_ ? (anchorMax_ - anchorMin_) * parent_->size_ : Vec2(0); }

void Node::GiveSize(Vec2 sizeDelta, glm::bvec2 axes) {
  for (int axis = 0; axis < 2; ++axis) {
    // Noted before the check for an unchanged delta, so that asking for the size layout has
    // already set still makes it a given one. Anchors that lie apart stretch the axis, hence -1.
    if (axes[axis]) givenSize_[axis] = anchorMin_[axis] == anchorMax_[axis] ? sizeDelta[axis] : -1;
  }
  if (std::exchange(sizeDelta_, sizeDelta) != sizeDelta) UpdateSize();
}

void Node::SetSizeDelta(Vec2 sizeDelta) { GiveSize(sizeDelta, glm::notEqual(sizeDelta, sizeDelta_)); }

Vec2 Node::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }
Vec2 Node::OffsetMax() const { return OffsetMin() + sizeDelta_; }

void Node::SetOffsets(Vec2 min, Vec2 max) {
  // The inverse of OffsetMin and OffsetMax: offsets of -40 and 60 with pivot .5 give position -40
  // + 100 * .5 = 10 and a delta of 100.
  SetAnchoredPosition(min + (max - min) * pivot_);
  SetSizeDelta(max - min);
}

void Node::SetSize(Vec2 size) { GiveSize(size - AnchorSpan(), {true, true}); }
void Node::SetWidth(float width) { GiveSize({width - AnchorSpan().x, sizeDelta_.y}, {true, false}); }
void Node::SetHeight(float height) { GiveSize({sizeDelta_.x, height - AnchorSpan().y}, {false, true}); }
void Node::SetLaidOutSize(Vec2 size) { GiveSize(size - AnchorSpan(), {false, false}); }

std::array<Vec3, 4> Node::WorldCorners() const {
  const Vec2 min = LocalRect().Min(), max = LocalRect().Max();
  return {ToWorld({min.x, min.y, 0}), ToWorld({min.x, max.y, 0}), ToWorld({max.x, max.y, 0}),
          ToWorld({max.x, min.y, 0})};
}

}  // namespace engine
