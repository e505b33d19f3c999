#pragma once

#include <memory>

#include "common/Prelude.h"
#include "engine/tasks/PressContext.h"

namespace engine {
class Node;
class Selectable;
}  // namespace engine

namespace game {

/// A window's own cover over its controls (a mask while cards move, a shade while an effect plays), shown from the
/// making of the first holder to the end of the last: a flow holds one for as long as it needs the cover, so the cover
/// goes on every path the flow ends by (its last step, a failure, a throw, a newer flow's end, the window closing and
/// dropping the flow). No one shows or hides such a cover by hand. A press's flow lets go of it when one of its waits
/// gives up at its time-out, so the window answers again while the flow waits for the late answer.
class CoverWhile {
 public:
  explicit CoverWhile(Ref<Node> cover);
  ~CoverWhile();
  CoverWhile(const CoverWhile&) = delete;
  CoverWhile& operator=(const CoverWhile&) = delete;

  /// How many flows hold the cover now.
  static int Holders(const Node& cover);

 private:
  void LetGo();

  Ref<Node> cover_;
  engine::HeldWhileWaiting hold_;
};

/// A control greyed while a flow that it set going is at work (a build row while its build is out): greyed from the
/// making of the first holder to the end of the last, and let go as a cover is, when a wait of the holder's press gives
/// up at its time-out.
class GreyWhile {
 public:
  explicit GreyWhile(Ref<engine::Selectable> control);
  ~GreyWhile();
  GreyWhile(const GreyWhile&) = delete;
  GreyWhile& operator=(const GreyWhile&) = delete;

 private:
  void LetGo();

  Ref<engine::Selectable> control_;
  engine::HeldWhileWaiting hold_;
};

/// A window's own mark that a flow is at work where no node shows it (a request out that a second tap must not send
/// again): busy from the making of the first holder to the end of the last, and let go as a cover is, when a wait of
/// the holder's press gives up at its time-out.
class BusyMark {
 public:
  class Held {
   public:
    explicit Held(std::shared_ptr<int> holders);
    ~Held();
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;

   private:
    void LetGo();

    std::shared_ptr<int> holders_;
    engine::HeldWhileWaiting hold_;
  };

  bool IsBusy() const { return *holders_ > 0; }
  /// Keeps the mark up for as long as the holder stands.
  [[nodiscard]] Held Hold() const { return Held(holders_); }

 private:
  std::shared_ptr<int> holders_ = std::make_shared<int>(0);
};

}  // namespace game
