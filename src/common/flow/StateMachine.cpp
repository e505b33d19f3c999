/*
 * Runs a set of named states. Initialising fills a list, for access by index, and a dictionary,
 * for access by name; every change then goes through one private method that runs the exit hook,
 * swaps the states, runs the enter hook and raises the event. Forced changes take effect within
 * the call, while a pending one waits for the next update.
 */
#include "common/flow/StateMachine.h"

#include <cxxabi.h>

#include <cstdlib>

namespace game {
namespace {

std::string NameOr(const Ptr<IState>& state, const char* none) { return state ? state->ToString() : none; }

}  // namespace

std::string SimpleClassName(const std::type_info& type) {
  // The demangler allocates its result with malloc, hence the release through free. If it fails,
  // the raw name is used.
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                         std::free);
  const std::string name = demangled ? demangled.get() : type.name();
  // Searching backwards from the first '<' ignores colons in template arguments:
  // "game::A<game::B>" gives "A<game::B>". With no colon, npos + 1 wraps to 0 and the whole name
  // stays.
  return name.substr(name.rfind(':', name.find('<')) + 1);
}

StateMachine::StateMachine(bool enableDebug, std::string name) : EnableDebug(enableDebug), name_(std::move(name)) {}

void StateMachine::Init(States states) {
  stateList_ = std::move(states);
  stateDictionary_.clear();
  for (const Ptr<IState>& state : stateList_) {
    // Set before any state is entered, so that hooks can already reach the machine.
    state->FSM = this;
    stateDictionary_.Add(state->ToString(), state);
  }
}

void StateMachine::Init(States states, const std::string& defaultState, const std::any& defaultStateParam) {
  Init(std::move(states));
  ChangeState(defaultState, defaultStateParam);
}

void StateMachine::ForceChangeState(const std::string& stateName, const std::any& param) {
  ChangeState(stateName, param);
  // Cleared after the change, so a request made by the exit or enter hook is dropped too. If the
  // name is unknown, the throw comes first and the pending change survives.
  pendingStateChange_.reset();
}

void StateMachine::ForceChangeStateByIndex(int index, const std::any& param) {
  ChangeState(stateList_[index]->ToString(), param);
}

void StateMachine::PendingChangeState(std::string stateName, std::any param) {
  pendingStateChange_ = std::move(stateName);
  pendingStateParam_ = std::move(param);
}

void StateMachine::Update() {
  // The request is taken out before it is carried out, so one made by a hook during the change is
  // kept for the next update.
  if (const auto stateName = std::exchange(pendingStateChange_, std::nullopt)) {
    ChangeState(*stateName, std::exchange(pendingStateParam_, {}));
  }
  // A state entered just above is updated in this same call. The local pointer holds on to the
  // state even if its update switches to another.
  if (const Ptr<IState> state = currentState_) state->Update();
}

void StateMachine::Destroy() {
  if (const Ptr<IState> state = currentState_) state->OnExit();
}

Ptr<IState> StateMachine::GetStateByName(const std::string& stateName) const { return stateDictionary_.Get(stateName); }

bool StateMachine::CheckCurrentState(int index) const { return stateList_[index] == currentState_; }

int StateMachine::GetCurrentStateIndex() const { return stateList_.IndexOf(currentState_); }

std::string StateMachine::CurrentStateName() const { return NameOr(currentState_, "null"); }

std::string StateMachine::PreviousStateName() const { return NameOr(previousState_, "null"); }

bool StateMachine::IsExactly(const Ptr<IState>& state, const std::type_info& type) {
  const IState* raw = state.Get();
  // Dereferencing gives the object's actual class rather than the interface. The null test must
  // come first, as typeid of a dereferenced null pointer throws.
  return raw && typeid(*raw) == type;
}

void StateMachine::ChangeState(const std::string& stateName, const std::any& param) {
  if (currentState_ && currentState_->ToString() == stateName) return;
  const Ptr<IState> target = GetStateByName(stateName);
  if (!target) throw KeyError("fsm: Invalid state name " + stateName);

  if (const Ptr<IState> leaving = currentState_) leaving->OnExit();
  // The swap sits between the hooks: the exit hook still sees the old state as current, and the
  // enter hook sees the new one.
  previousState_ = std::exchange(currentState_, target);
  if (EnableDebug) Log::Info("{0} Change state from {1} to {2}", name_, NameOr(previousState_, ""), stateName);
  target->OnEnter(param);
  OnStateChanged.RaiseUnguarded(previousState_, currentState_);
}

}  // namespace game
