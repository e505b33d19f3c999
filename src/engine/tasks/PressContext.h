#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

/// The press whose handlers are running: which control took it, and which of its presses it is. A flow started
/// meanwhile carries it into each of its resumptions, so that what the press sets going, now or after a wait, is
/// still that press's.
struct PressContext {
  Ref<Object> control;
  uint64_t press = 0;
  /// Where the control that took the press stood when it took it (its path), to name the press by.
  std::string pressedAt;
  /// Set by no press but by a window that reads again what it shows: its name. What such a flow sends, now or after a
  /// wait, is that re-read's, which asks for data only.
  std::shared_ptr<const std::string> readingAgain;

  /// The one at work, or an empty one outside every press.
  static const PressContext& Now();
};

/// Puts a press to work for as long as it stands, and then the one before it again.
class PressScope {
 public:
  explicit PressScope(PressContext context);
  ~PressScope();
  PressScope(const PressScope&) = delete;
  PressScope& operator=(const PressScope&) = delete;

 private:
  PressContext saved_;
};

/// Something that the flows of a press keep up across their waits (a cover over a window's controls, a busy mark):
/// it lets go when a wait of that press gives up at its time-out, as the press's own hold does, so the player may
/// act again while the flow still waits for the late answer; that answer carries the flow on without raising it
/// again. Made outside a press, it stands for as long as it is kept.
class HeldWhileWaiting {
 public:
  explicit HeldWhileWaiting(std::function<void()> letGo);
  ~HeldWhileWaiting();
  HeldWhileWaiting(const HeldWhileWaiting&) = delete;
  HeldWhileWaiting& operator=(const HeldWhileWaiting&) = delete;

  /// Until a wait of its press gave up.
  bool Held() const { return held_; }

  /// A wait of the press at work gave up at its time-out: what its flows keep up lets go.
  static void WaitGaveUp();
  /// A request of that press timed out, whoever waits for it: what its flows keep up must let go by the time its
  /// waiters have heard it (`HeldPastTheirWait`).
  static void RequestGaveUp(uint64_t press);
  /// How many are held for presses whose waits have not given up, outside a press included.
  static int Count();
  /// What is still held though a wait of its press gave up after it was made, each named by the control that took
  /// the press and the press: nothing, when every one let go as it must.
  static std::vector<std::string> HeldPastTheirWait();

 private:
  uint64_t press_;
  uint64_t made_;  // when, counted in holders made and waits given up
  std::string pressedBy_;
  std::function<void()> letGo_;
  bool held_ = true;
};

}  // namespace engine
