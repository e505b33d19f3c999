/*
 * Listens to a fixed set of server messages and raises each as a GlobalEventType, with an optional
 * argument, on the one event kept in the state. The list in Bindings feeds both the subscriptions
 * and the table from event to message id, so the two cannot drift apart. Init joins the handlers
 * to the connector's shared dispatcher and fills the table on request. From then on an arriving
 * message reaches its handler, which may first check a result code, and goes out through Raise.
 * Translating between events and their names uses a list of its own.
 */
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
  GlobalEventDispatcher::Event onGlobalEvent;
  std::map<GlobalEventType, int16_t> eventTypeToMsgId;
};
Resettable<State> state;

// Kept in step with the enum by hand: an event without a row here cannot be named in a step row,
// and NameOf shows it as "None".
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

// Each handler with its binding: one list for the subscriptions and the table.
struct Binding {
  GlobalEventDispatcher::BindEventToMsgId bind;
  // A plain function pointer, so whatever is stored here cannot capture anything.
  void (*subscribe)(MessageDispatcher&);
};

// The handler is a template argument rather than a parameter, so the lambda needs no capture and
// converts to the pointer in Binding. The message id comes from the type: binding SC_Search to
// ScSearch stores ScSearch with SC_Search::kMsgId.
template <class T, GlobalEventType Type, void (*Handler)(const Ptr<T>&)>
Binding Bind() {
  return {{Type, T::kMsgId}, [](MessageDispatcher& d) { d.On<T>(kNoOwner, [](const Ptr<T>& obj) { Handler(obj); }); }};
}

// Without an argument the listener receives the empty std::monostate alternative.
void Raise(GlobalEventType type, const GlobalEventArg& argument = {}) { state->onGlobalEvent.Invoke(type, argument); }

using G = GlobalEventDispatcher;

// In the order in which the handlers subscribe.
const std::vector<Binding>& Bindings() {
  // Built on the first call and shared afterwards. A new event needs a row here besides its enum
  // value and its name.
  static const std::vector<Binding> bindings = {
      Bind<SC_OperState, E::ScOperStateSuccess, &G::DOnOnScOperState>(),
      Bind<SC_BuildingUpgrade, E::ScBuildingUpgrade, &G::DOnOnScBuildingUpgrade>(),
      Bind<SC_BuildingSpeedUp, E::ScBuildingSpeedUp, &G::DOnOnScBuildingSpeedUp>(),
      Bind<SC_QuestMainFinishOne, E::ScQuestMainFinishOne, &G::DOnOnScQuestMainFinishOne>(),
      Bind<SC_Training, E::ScTraining, &G::DOnOnScTraining>(),
      Bind<SC_TrainingResult, E::ScTrainingResult, &G::DOnOnScTrainingResult>(),
      Bind<SC_Search, E::ScSearch, &G::DOnOnScSearch>(),
      Bind<SC_PushArmyOne, E::ScPushArmyOne, &G::DOnOnScPushArmyOne>(),
      Bind<SC_UpgradeResult, E::ScUpgradeResult, &G::DOnOnScUpgradeResult>(),
      Bind<SC_HeroInfoOne, E::ScHeroInfoOne, &G::DOnOnScHeroInfoOne>(),
      Bind<SC_ArmyInfoOne, E::ScArmyInfoOne, &G::DOnOnScArmyInfoOne>(),
      Bind<SC_QuestsOne, E::ScQuestsOne, &G::DOnOnScQuestsOne>(),
      Bind<SC_QuestChapterInfo, E::ScQuestChapterInfo, &G::DOnOnScQuestChapterInfo>(),
      Bind<SC_HandRes, E::ScHandRes, &G::DOnOnScHandRes>(),
      Bind<SC_UnlockSpace, E::ScUnlockSpace, &G::DOnOnScUnlockSpace>(),
      Bind<SC_RollCard, E::ScRollCard, &G::DOnOnScRollCard>(),
      Bind<SC_Build, E::ScBuild, &G::DoOnScBuild>(),
  };
  return bindings;
}

}  // namespace

GlobalEventType ParseGlobalEventType(std::string_view name) {
  for (const auto& [type, text] : kNames) {
    if (text == name) return type;
  }
  // The same result as for the text "None", so a caller cannot tell a misspelt name from a
  // deliberate none.
  return E::None;
}

std::string_view NameOf(GlobalEventType type) {
  for (const auto& [known, text] : kNames) {
    if (known == type) return text;
  }
  return "None";
}

void GlobalEventDispatcher::Init(bool buildRelationship) {
  // The temporary dispatcher is gone after this statement, so the shared one must take over its
  // subscriptions rather than refer to it. Nothing here stops a second call from adding them
  // again; Init belongs to start-up alone.
  ServerConnector::SharedMsgDispatcher() += *GetMessageDispatcher();
  if (buildRelationship) InitEventTypeToMsgId();
}

std::unique_ptr<MessageDispatcher> GlobalEventDispatcher::GetMessageDispatcher() {
  auto dispatcher = std::make_unique<MessageDispatcher>();
  for (const Binding& binding : Bindings()) binding.subscribe(*dispatcher);
  return dispatcher;
}

void GlobalEventDispatcher::InitEventTypeToMsgId() {
  // A filled table is kept, so repeated calls change nothing.
  if (!state->eventTypeToMsgId.empty()) return;
  for (const Binding& binding : Bindings())
    state->eventTypeToMsgId.emplace(binding.bind.EventType, binding.bind.MsgIdEnum);
  Log::Info("InitEventTypeToMsgId count: {}", state->eventTypeToMsgId.size());
}

bool GlobalEventDispatcher::CheckMsgRelationship(GlobalEventType eventType, int16_t msgId) {
  const auto found = state->eventTypeToMsgId.find(eventType);
  // An event that is not in the table, such as None, matches no message.
  return found != state->eventTypeToMsgId.end() && found->second == msgId;
}

GlobalEventDispatcher::Event& GlobalEventDispatcher::OnGlobalEvent() { return state->onGlobalEvent; }

void GlobalEventDispatcher::DOnOnScOperState(const Ptr<SC_OperState>& obj) {
  // The argument is the MsgId field that the message carries, not SC_OperState's own kMsgId.
  if (obj->State == 1) Raise(E::ScOperStateSuccess, obj->MsgId);
}

void GlobalEventDispatcher::DOnOnScBuildingUpgrade(const Ptr<SC_BuildingUpgrade>& obj) {
  // BuildingData is read only after the success check, so a failed reply need not carry it.
  if (obj->RetCode == BuildingUpgradeRetCode::UpSuceess) Raise(E::ScBuildingUpgrade, obj->BuildingData->BuildingType);
}

void GlobalEventDispatcher::DOnOnScBuildingSpeedUp(const Ptr<SC_BuildingSpeedUp>& obj) {
  // Raised without an argument, so the listener learns that a speed-up succeeded but not for which
  // building.
  if (obj->RetCode == BuildingSpeedUpRet::BsuSuccess) Raise(E::ScBuildingSpeedUp);
}

void GlobalEventDispatcher::DOnOnScQuestMainFinishOne(const Ptr<SC_QuestMainFinishOne>& obj) {
  Raise(E::ScQuestMainFinishOne, obj->MainId);
}

void GlobalEventDispatcher::DOnOnScTraining(const Ptr<SC_Training>& obj) {
  // As with the buildings, TrainData is touched only when the result is a success.
  if (obj->Result == 1) Raise(E::ScTraining, obj->TrainData->SoldId);
}

// The content is not looked at: the arrival alone raises the event. The search, army push,
// resource and unlock handlers do the same.
void GlobalEventDispatcher::DOnOnScTrainingResult(const Ptr<SC_TrainingResult>&) { Raise(E::ScTrainingResult); }

void GlobalEventDispatcher::DOnOnScSearch(const Ptr<SC_Search>&) { Raise(E::ScSearch); }

void GlobalEventDispatcher::DOnOnScPushArmyOne(const Ptr<SC_PushArmyOne>&) { Raise(E::ScPushArmyOne); }

void GlobalEventDispatcher::DOnOnScUpgradeResult(const Ptr<SC_UpgradeResult>& obj) {
  if (obj->RetCode == UpgradeResultRetCode::UprSuccess) Raise(E::ScUpgradeResult, obj->BuildingData->BuildingType);
}

void GlobalEventDispatcher::DOnOnScHeroInfoOne(const Ptr<SC_HeroInfoOne>& obj) {
  Raise(E::ScHeroInfoOne, obj->HeroInfoOne->HeroId);
}

void GlobalEventDispatcher::DOnOnScArmyInfoOne(const Ptr<SC_ArmyInfoOne>& obj) {
  Raise(E::ScArmyInfoOne, obj->ArmyInfoOne->TeamId);
}

void GlobalEventDispatcher::DOnOnScQuestsOne(const Ptr<SC_QuestsOne>& obj) { Raise(E::ScQuestsOne, obj->QuestsId); }

void GlobalEventDispatcher::DOnOnScQuestChapterInfo(const Ptr<SC_QuestChapterInfo>& obj) {
  Raise(E::ScQuestChapterInfo, obj->ChapterId);
}

void GlobalEventDispatcher::DOnOnScHandRes(const Ptr<SC_HandRes>&) { Raise(E::ScHandRes); }

void GlobalEventDispatcher::DOnOnScUnlockSpace(const Ptr<SC_UnlockSpace>&) { Raise(E::ScUnlockSpace); }

// Wrapped explicitly to select the IMessage alternative of the argument, so the listener can read
// the whole message.
void GlobalEventDispatcher::DOnOnScRollCard(const Ptr<SC_RollCard>& obj) { Raise(E::ScRollCard, IMessage(obj)); }

void GlobalEventDispatcher::DoOnScBuild(const Ptr<SC_Build>& obj) { Raise(E::ScBuild, IMessage(obj)); }

}  // namespace game
