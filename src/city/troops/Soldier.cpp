#include "city/troops/Soldier.h"

#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"

namespace game {

Soldier::Soldier(int id, int count) : soldierId(id), num(count) {}

Maybe<const SoldierDefine> Soldier::staticData() {
  if (!lookedUp_) {
    staticData_ = ToSoldierDefine(soldierId);
    lookedUp_ = true;
  }
  return staticData_;
}

std::string Soldier::HeadIcon() { return staticData()->HeadIcon; }

}  // namespace game
