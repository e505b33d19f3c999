#include "sandbox/core/Lords.h"

namespace sandbox {
namespace {

LordsDirectory& Directory() {
  static LordsDirectory directory;
  return directory;
}

}  // namespace

Player* OtherLordNamed(const Player& asking, std::string_view name) {
  return Directory().named ? Directory().named(asking, name) : nullptr;
}

Player* OtherLordById(const Player& asking, int64_t id) {
  return Directory().withId && id != 0 ? Directory().withId(asking, id) : nullptr;
}

std::vector<Player*> OtherLordsWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is) {
  return Directory().where ? Directory().where(asking, is) : std::vector<Player*>{};
}

std::vector<Player*> OtherLordsOpen(const Player& asking) {
  return Directory().open ? Directory().open(asking) : std::vector<Player*>{};
}

void FindLordsWith(LordsDirectory directory) { Directory() = std::move(directory); }

}  // namespace sandbox
