#pragma once

#include "common/Prelude.h"

namespace engine {
class Node;
}  // namespace engine

namespace game {

/// A window's own cover over its controls (a mask while cards move, a shade while an effect plays), shown from the
/// making of the first holder to the end of the last: a flow holds one for as long as it needs the cover, so the cover
/// goes on every path the flow ends by (its last step, a failure, a throw, a newer flow's end, the window closing and
/// dropping the flow). No one shows or hides such a cover by hand.
class CoverWhile {
 public:
  explicit CoverWhile(Ref<Node> cover);
  ~CoverWhile();
  CoverWhile(const CoverWhile&) = delete;
  CoverWhile& operator=(const CoverWhile&) = delete;

  /// How many flows hold the cover now.
  static int Holders(const Node& cover);

 private:
  Ref<Node> cover_;
};

}  // namespace game
