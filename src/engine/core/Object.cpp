#include "engine/core/Object.h"

#include <deque>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// A life is a generation of a cell. Cells are reused but never freed, so any `Life` may always read its own.
struct Cells {
  std::mutex mutex;
  std::deque<uint32_t> all;
  std::vector<uint32_t*> free;
};

Cells& TheCells() {
  static Cells& cells = *new Cells;
  return cells;
}

}  // namespace

Life Life::Begin() {
  Cells& cells = TheCells();
  const std::scoped_lock lock(cells.mutex);
  Life life;
  if (cells.free.empty()) {
    life.cell_ = &cells.all.emplace_back(0);
  } else {
    life.cell_ = cells.free.back();
    cells.free.pop_back();
  }
  life.generation_ = *life.cell_;
  return life;
}

Life Life::Endless() {
  static const Life endless = Begin();
  return endless;
}

void Life::End() {
  Cells& cells = TheCells();
  const std::scoped_lock lock(cells.mutex);
  if (!Alive()) return;
  ++*cell_;
  cells.free.push_back(cell_);
}

Object::Object() : life_(Life::Begin()) {}

Object::~Object() { MarkDestroyed(); }

void Object::MarkDestroyed() {
  life_.End();
  if (dependents_.empty()) return;
  // A flow that is dropped here may have been the last to hold this object.
  const std::shared_ptr<Object> keepAlive = weak_from_this().lock();
  for (const auto& weak : std::exchange(dependents_, {})) {
    if (const auto dependent = weak.lock()) dependent->OnOwnerDestroyed();
  }
}

void Object::AddDependent(std::weak_ptr<Dependent> dependent) const {
  if (dependents_.size() == dependents_.capacity()) {
    std::erase_if(dependents_, [](const auto& weak) { return weak.expired(); });
  }
  dependents_.push_back(std::move(dependent));
}

}  // namespace engine
