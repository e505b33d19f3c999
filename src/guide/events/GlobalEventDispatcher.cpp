#include "guide/events/GlobalEventDispatcher.h"

#include <map>

#include "network/ServerConnector.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/city/Training.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Quests.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"

namespace game {
namespace {

using E = GlobalEventType;

struct State {
  GlobalEventDispatcher::Listener listener;
  std::map<GlobalEventType, int16_t> eventTypeToMsgId;
};
Resettable<State> state;

constexpr std::pair<GlobalEventType, std::string_view> kNames[] = {
    {E::None, "None"},
    {E::ScOperStateSuccess, "ScOperStateSuccess"},
    {E::ScBuildingUpgrade, "ScBuildingUpgrade"},
    {E::ScBuildingSpeedUp, "ScBuildingSpeedUp"},
    {E::ScQuestMainFinishOne, "ScQuestMainFinishOne"},
    {E::ScTraining, "ScTraining"},
    {E::ScTrainingResult, "ScTrainingResult"},
    {E::ScHeroInfoOne, "ScHeroInfoOne"},
    {E::ScArmyInfoOne, "ScArmyInfoOne"},
    {E::ScSearch, "ScSearch"},
    {E::ScPushArmyOne, "ScPushArmyOne"},
    {E::ScUpgradeResult, "ScUpgradeResult"},
    {E::ScQuestsOne, "ScQuestsOne"},
    {E::ScQuestChapterInfo, "ScQuestChapterInfo"},
    {E::ScHandRes, "ScHandRes"},
    {E::ScUnlockSpace, "ScUnlockSpace"},
    {E::ScRollCard, "ScRollCard"},
    {E::ScBuild, "ScBuild"},
};

// Each handler with the event it raises and the message it depends on: one list for the subscriptions and the table.
struct Binding {
  GlobalEventType EventType;
  int16_t MsgIdEnum;
  void (*subscribe)(MessageDispatcher&);
};

template <class T, GlobalEventType Type, auto Handler>
Binding Bind() {
  return {Type, T::kMsgId,
          [](MessageDispatcher& d) { d.On<T>(kNoOwner, [](const Ptr<T>& message) { Handler(*message, message); }); }};
}

void Raise(GlobalEventType type, const GlobalEventArg& argument = {}) { GlobalEventDispatcher::Raise(type, argument); }

const std::vector<Binding>& Bindings() {
  static const std::vector<Binding> bindings = {
      Bind<SC_OperState, E::ScOperStateSuccess,
           [](const SC_OperState& m, const auto&) {
             if (m.State == 1) Raise(E::ScOperStateSuccess, m.MsgId);
           }>(),
      Bind<SC_BuildingUpgrade, E::ScBuildingUpgrade,
           [](const SC_BuildingUpgrade& m, const auto&) {
             if (m.RetCode == BuildingUpgradeRetCode::UpSuceess)
               Raise(E::ScBuildingUpgrade, m.BuildingData->BuildingType);
           }>(),
      Bind<SC_BuildingSpeedUp, E::ScBuildingSpeedUp,
           [](const SC_BuildingSpeedUp& m, const auto&) {
             if (m.RetCode == BuildingSpeedUpRet::BsuSuccess) Raise(E::ScBuildingSpeedUp);
           }>(),
      Bind<SC_QuestMainFinishOne, E::ScQuestMainFinishOne,
           [](const SC_QuestMainFinishOne& m, const auto&) { Raise(E::ScQuestMainFinishOne, m.MainId); }>(),
      Bind<SC_Training, E::ScTraining,
           [](const SC_Training& m, const auto&) {
             if (m.Result == 1) Raise(E::ScTraining, m.TrainData->SoldId);
           }>(),
      Bind<SC_TrainingResult, E::ScTrainingResult,
           [](const SC_TrainingResult&, const auto&) { Raise(E::ScTrainingResult); }>(),
      Bind<SC_Search, E::ScSearch, [](const SC_Search&, const auto&) { Raise(E::ScSearch); }>(),
      Bind<SC_PushArmyOne, E::ScPushArmyOne, [](const SC_PushArmyOne&, const auto&) { Raise(E::ScPushArmyOne); }>(),
      Bind<SC_UpgradeResult, E::ScUpgradeResult,
           [](const SC_UpgradeResult& m, const auto&) {
             if (m.RetCode == UpgradeResultRetCode::UprSuccess) Raise(E::ScUpgradeResult, m.BuildingData->BuildingType);
           }>(),
      Bind<SC_HeroInfoOne, E::ScHeroInfoOne,
           [](const SC_HeroInfoOne& m, const auto&) { Raise(E::ScHeroInfoOne, m.HeroInfoOne->HeroId); }>(),
      Bind<SC_ArmyInfoOne, E::ScArmyInfoOne,
           [](const SC_ArmyInfoOne& m, const auto&) { Raise(E::ScArmyInfoOne, m.ArmyInfoOne->TeamId); }>(),
      Bind<SC_QuestsOne, E::ScQuestsOne,
           [](const SC_QuestsOne& m, const auto&) { Raise(E::ScQuestsOne, m.QuestsId); }>(),
      Bind<SC_QuestChapterInfo, E::ScQuestChapterInfo,
           [](const SC_QuestChapterInfo& m, const auto&) { Raise(E::ScQuestChapterInfo, m.ChapterId); }>(),
      Bind<SC_HandRes, E::ScHandRes, [](const SC_HandRes&, const auto&) { Raise(E::ScHandRes); }>(),
      Bind<SC_UnlockSpace, E::ScUnlockSpace, [](const SC_UnlockSpace&, const auto&) { Raise(E::ScUnlockSpace); }>(),
      Bind<SC_RollCard, E::ScRollCard,
           [](const SC_RollCard&, const Ptr<SC_RollCard>& whole) { Raise(E::ScRollCard, IMessage(whole)); }>(),
      Bind<SC_Build, E::ScBuild,
           [](const SC_Build&, const Ptr<SC_Build>& whole) { Raise(E::ScBuild, IMessage(whole)); }>(),
  };
  return bindings;
}

}  // namespace

GlobalEventType ParseGlobalEventType(std::string_view name) {
  for (const auto& [type, text] : kNames) {
    if (text == name) return type;
  }
  return E::None;
}

std::string_view NameOf(GlobalEventType type) {
  for (const auto& [known, text] : kNames) {
    if (known == type) return text;
  }
  return "None";
}

void GlobalEventDispatcher::Init(bool buildRelationship) {
  ServerConnector::SharedMsgDispatcher() += *GetMessageDispatcher();
  if (buildRelationship) InitEventTypeToMsgId();
}

std::unique_ptr<MessageDispatcher> GlobalEventDispatcher::GetMessageDispatcher() {
  auto dispatcher = std::make_unique<MessageDispatcher>();
  for (const Binding& binding : Bindings()) binding.subscribe(*dispatcher);
  return dispatcher;
}

void GlobalEventDispatcher::InitEventTypeToMsgId() {
  if (!state->eventTypeToMsgId.empty()) return;
  for (const Binding& binding : Bindings()) state->eventTypeToMsgId.emplace(binding.EventType, binding.MsgIdEnum);
  Log::Info("InitEventTypeToMsgId count: {}", state->eventTypeToMsgId.size());
}

bool GlobalEventDispatcher::CheckMsgRelationship(GlobalEventType eventType, int16_t msgId) {
  const auto found = state->eventTypeToMsgId.find(eventType);
  return found != state->eventTypeToMsgId.end() && found->second == msgId;
}

void GlobalEventDispatcher::SetListener(Listener listener) { state->listener = std::move(listener); }

void GlobalEventDispatcher::Raise(GlobalEventType type, const GlobalEventArg& argument) {
  if (state->listener) state->listener(type, argument);
}

}  // namespace game
