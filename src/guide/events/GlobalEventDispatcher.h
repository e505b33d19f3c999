#pragma once

#include <memory>
#include <variant>

#include "common/Prelude.h"
#include "protocol/wire/GeneratedMessage.h"

namespace proto {
class MessageDispatcher;
}

namespace game {

/// What a guide step may wait for. Step rows name them by these names.
enum class GlobalEventType : int32_t {
  None = 0,
  ScOperStateSuccess = 1,
  ScBuildingUpgrade = 2,
  ScBuildingSpeedUp = 3,
  ScQuestMainFinishOne = 4,
  ScTraining = 5,
  ScTrainingResult = 6,
  ScHeroInfoOne = 7,
  ScArmyInfoOne = 8,
  ScSearch = 9,
  ScPushArmyOne = 10,
  ScUpgradeResult = 11,
  ScQuestsOne = 12,
  ScQuestChapterInfo = 13,
  ScHandRes = 14,
  ScUnlockSpace = 15,
  ScRollCard = 16,
  ScBuild = 17,
};

/// `None` for a text that is not exactly one of the names.
GlobalEventType ParseGlobalEventType(std::string_view name);
std::string_view NameOf(GlobalEventType type);

/// Nothing, a number (a building type, a quest id ...) or the whole message, by event.
using GlobalEventArg = std::variant<std::monostate, int32_t, IMessage>;

/// Turns a few server messages into one event that the waiting guide step hears, whatever feature asked for them.
/// It lives for the whole run, across log-outs.
class GlobalEventDispatcher {
 public:
  using Listener = Callback<void(GlobalEventType, const GlobalEventArg&)>;

  /// At start-up, once the connection exists: joins the shared dispatcher, and with `buildRelationship` (the
  /// settings' BuildEventMsgIdRelationship) fills the table of which reply raises which event.
  static void Init(bool buildRelationship);
  static std::unique_ptr<MessageDispatcher> GetMessageDispatcher();
  static void InitEventTypeToMsgId();
  /// Whether `msgId` is the reply whose arrival raises the event. Always false before the table is built.
  static bool CheckMsgRelationship(GlobalEventType eventType, int16_t msgId);

  /// At most one listener: a newer one replaces it.
  static void SetListener(Listener listener);
  static void Raise(GlobalEventType type, const GlobalEventArg& argument);
};

}  // namespace game
