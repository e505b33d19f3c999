#pragma once

#include "common/Prelude.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

/// The one waiting indicator. Each reason to wait owns a flag, and it shows while any is set.
class WaitingView : public Component {
  REFLECTED;

  enum class WaitType {
    None = 0,
    Message = 1,
    PlatformApi = 2,
    Loading = 4,
    Network = 8,
    WaitingTask = 16,
    Buzhen = 32,
    Purchase = 64,
  };

  Ref<Text> WaitingTxt;
  /// Raised when it comes or goes: a window's own sign of waiting stands aside while this one shows, so that the
  /// player sees one wait at a time.
  Event<> OnShownChanged;

  int IsWaiting() const;
  void SetIsWaiting(int flags);
  /// Nothing is counted: one closing clears a flag however often it was opened. The text is always replaced.
  void Set(WaitType waitType, bool open, std::string_view info = {});

 private:
  int isWaiting_ = 0;
};

}  // namespace game
