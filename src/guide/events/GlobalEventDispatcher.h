#pragma once

#include <memory>
#include <variant>

#include "common/Prelude.h"
#include "common/containers/NullableAction.h"
#include "protocol/Fwd.h"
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
/// It lives for the whole run, across log-outs. The dispatcher runs these handlers after the managers' own handlers of
/// the same message and before a request awaiting it resumes.
class GlobalEventDispatcher {
 public:
  using Event = NullableAction<GlobalEventType, const GlobalEventArg&>;
  using Listener = Event::Handler;

  /// What one handler raises, and the message it depends on.
  struct BindEventToMsgId {
    GlobalEventType EventType = GlobalEventType::None;
    int16_t MsgIdEnum = 0;
  };

  /// At most one listener: the waiting step installs its own with `Set`, which displaces an older one.
  static Event& OnGlobalEvent();

  /// At start-up, once the connection exists: joins the shared dispatcher, and with `buildRelationship` (the
  /// settings' BuildEventMsgIdRelationship) fills the table of which reply raises which event.
  static void Init(bool buildRelationship);
  static std::unique_ptr<MessageDispatcher> GetMessageDispatcher();
  static void InitEventTypeToMsgId();
  /// Whether `msgId` is the reply whose arrival raises the event. Always false before the table is built.
  static bool CheckMsgRelationship(GlobalEventType eventType, int16_t msgId);

  // A failed result code raises nothing.
  static void DOnOnScOperState(const Ptr<SC_OperState>& obj);
  static void DOnOnScBuildingUpgrade(const Ptr<SC_BuildingUpgrade>& obj);
  static void DOnOnScBuildingSpeedUp(const Ptr<SC_BuildingSpeedUp>& obj);
  static void DOnOnScQuestMainFinishOne(const Ptr<SC_QuestMainFinishOne>& obj);
  static void DOnOnScTraining(const Ptr<SC_Training>& obj);
  static void DOnOnScTrainingResult(const Ptr<SC_TrainingResult>& obj);
  static void DOnOnScSearch(const Ptr<SC_Search>& obj);
  static void DOnOnScPushArmyOne(const Ptr<SC_PushArmyOne>& obj);
  static void DOnOnScUpgradeResult(const Ptr<SC_UpgradeResult>& obj);
  static void DOnOnScHeroInfoOne(const Ptr<SC_HeroInfoOne>& obj);
  static void DOnOnScArmyInfoOne(const Ptr<SC_ArmyInfoOne>& obj);
  static void DOnOnScQuestsOne(const Ptr<SC_QuestsOne>& obj);
  static void DOnOnScQuestChapterInfo(const Ptr<SC_QuestChapterInfo>& obj);
  static void DOnOnScHandRes(const Ptr<SC_HandRes>& obj);
  static void DOnOnScUnlockSpace(const Ptr<SC_UnlockSpace>& obj);
  static void DOnOnScRollCard(const Ptr<SC_RollCard>& obj);
  static void DoOnScBuild(const Ptr<SC_Build>& obj);
};

}  // namespace game
