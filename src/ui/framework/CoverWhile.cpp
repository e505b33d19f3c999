/*
 * Counts the holders of covers, greyed controls and busy marks, so that overlapping flows can
 * share one. Covers and controls are counted in one list, keyed by object; a busy mark carries its
 * own shared counter. The first holder's making switches the target and the last one's release
 * switches it back.
 */
#include "ui/framework/CoverWhile.h"

#include <algorithm>
#include <vector>

#include "engine/canvas/widgets/Selectable.h"
#include "engine/core/Reset.h"
#include "engine/scene/Node.h"

namespace game {
namespace {

// Each cover or greyed control held, with its holders; one gone with its window is forgotten at the next change.
engine::Resettable<std::vector<std::pair<Ref<Object>, int>>> held;

std::pair<Ref<Object>, int>* EntryOf(const Object& target) {
  const auto it = std::ranges::find_if(*held, [&](const auto& entry) { return entry.first.Get() == &target; });
  return it == held->end() ? nullptr : &*it;
}

// Counts one more holder of `target`.
void Raise(const Ref<Object>& target) {
  std::erase_if(*held, [](const auto& entry) { return !entry.first; });
  if (auto* entry = EntryOf(*target)) {
    ++entry->second;
  } else {
    held->emplace_back(target, 1);
  }
}

// Counts one holder fewer; true when it was the last.
bool Lower(const Object& target) {
  auto* entry = EntryOf(target);
  // With two holders the first release leaves 1 and returns false; the second reaches 0, drops the
  // entry and returns true. A target with no entry also returns true.
  if (entry && --entry->second > 0) return false;
  std::erase_if(*held, [&](const auto& other) { return !other.first || other.first.Get() == &target; });
  return true;
}

}  // namespace

// The release callback captures this, so a holder must stay where it was made, hence no copying. A
// null cover is never counted.
CoverWhile::CoverWhile(Ref<Node> cover) : cover_(std::move(cover)), hold_([this] { LetGo(); }) {
  if (!cover_) return;
  Raise(cover_);
  cover_->SetActive(true);
}

CoverWhile::~CoverWhile() {
  // A hold already let go at a time-out must not be counted down a second time.
  if (hold_.Held()) LetGo();
}

void CoverWhile::LetGo() {
  if (cover_ && Lower(*cover_)) cover_->SetActive(false);
}

int CoverWhile::Holders(const Node& cover) {
  const auto* entry = EntryOf(cover);
  return entry ? entry->second : 0;
}

GreyWhile::GreyWhile(Ref<engine::Selectable> control) : control_(std::move(control)), hold_([this] { LetGo(); }) {
  if (!control_) return;
  Raise(control_);
  control_->SetInteractable(false);
}

GreyWhile::~GreyWhile() {
  if (hold_.Held()) LetGo();
}

void GreyWhile::LetGo() {
  if (control_ && Lower(*control_)) control_->SetInteractable(true);
}

// Shares ownership of the counter, so a holder that outlives its BusyMark still has a valid number
// to lower.
BusyMark::Held::Held(std::shared_ptr<int> holders) : holders_(std::move(holders)), hold_([this] { LetGo(); }) {
  ++*holders_;
}

BusyMark::Held::~Held() {
  if (hold_.Held()) LetGo();
}

void BusyMark::Held::LetGo() { --*holders_; }

}  // namespace game
