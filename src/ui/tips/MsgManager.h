#pragma once

#include <unordered_map>

#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// Turns the server's tip messages into floating tips or marquee lines.
class MsgManager : public BaseManager {
 public:
  static constexpr int kMarqueeLast = 4;
  static constexpr int kMarqueeFirst = 5;

  MsgManager();

  /// Each finished text of a server tip.
  Event<const std::string&> MsgEvent;

  void OnTipMsg(const SC_TipMsg& message);
  bool InitCompleted() override;

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  std::unordered_map<int, Maybe<const TipMsgDefine>> msgList;
};

}  // namespace game
