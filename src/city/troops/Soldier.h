#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"

namespace game {

/// A stack of soldiers of one kind.
class Soldier : public Object {
 public:
  Soldier(int id, int count);

  int soldierId = 0;
  int num = 0;

  /// Looked up once; none for an id without a row.
  Maybe<const SoldierDefine> staticData();
  std::string HeadIcon();

 private:
  Maybe<const SoldierDefine> staticData_;
  bool lookedUp_ = false;
};

}  // namespace game
