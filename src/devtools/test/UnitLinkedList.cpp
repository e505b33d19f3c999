#include "devtools/test/UnitLinkedList.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace game {
namespace {

constexpr int kMaxWalk = 10'000;

engine::Resettable<std::atomic<int64_t>> counter;

int64_t IdOf(const std::shared_ptr<Unit>& unit) { return unit ? unit->id : -1; }

}  // namespace

Unit::Unit() : id(++*counter) {}

bool Unit::isSame(const Unit& other) const { return id == other.id; }

UnitLinkedList::~UnitLinkedList() {
  // Unlinks one by one, so that a long chain is not freed by deep recursion.
  for (auto unit = std::move(start); unit;) unit = std::move(unit->right);
}

void UnitLinkedList::AddUnit(const std::shared_ptr<Unit>& unit) {
  unit->list = this;
  unit->right.reset();
  unit->left = end;
  if (end) {
    end->right = unit;
  } else {
    start = unit;
  }
  end = unit;
}

void UnitLinkedList::reMoveUnit(const std::shared_ptr<Unit>& unit) {
  if (!unit || unit->list != this) return;
  const std::shared_ptr<Unit> keep = unit;  // the links below may hold the last reference
  const std::shared_ptr<Unit> before = unit->left.lock();
  const std::shared_ptr<Unit> after = unit->right;
  if (unit == end) {
    // The last one just goes.
    end = before;
    if (before) {
      before->right.reset();
    } else {
      start.reset();
    }
  } else {
    // The last unit takes the gap. When it was the removed unit's right neighbour, it is already in place.
    const std::shared_ptr<Unit> last = end;
    const std::shared_ptr<Unit> beforeLast = last->left.lock();
    if (after != last) {
      beforeLast->right.reset();
      end = beforeLast;
      last->right = after;
      after->left = last;
    }
    last->left = before;
    if (before) {
      before->right = last;
    } else {
      start = last;
    }
  }
  unit->left.reset();
  unit->right.reset();
  unit->list = nullptr;
  engine::Log::Info("remove:{}", keep->id);
  mesShow();
}

void UnitLinkedList::forEachList(const std::function<void(const std::shared_ptr<Unit>&)>& visitor) const {
  int walked = 0;
  for (std::shared_ptr<Unit> unit = start; unit; unit = unit->right) {
    if (++walked > kMaxWalk) {
      engine::Log::Error("存在循环引用！");
      return;
    }
    visitor(unit);
  }
}

void UnitLinkedList::listVisioable() const {
  std::string chain;
  forEachList([&](const std::shared_ptr<Unit>& unit) {
    engine::Log::Info("{}", unit->id);
    chain += fmt::format("<-[{}]{{{}}}[{}]->", IdOf(unit->left.lock()), unit->id, IdOf(unit->right));
  });
  engine::Log::Info("{}", chain);
}

void UnitLinkedList::mesShow() const { engine::Log::Info("start:{} end:{}", IdOf(start), IdOf(end)); }

}  // namespace game
