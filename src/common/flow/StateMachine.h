#pragma once

#include <any>
#include <optional>
#include <typeinfo>

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"

namespace game {

class StateMachine;

// The name of a class without its namespace.
std::string SimpleClassName(const std::type_info& type);

class IState {
 public:
  virtual ~IState() = default;

  virtual void OnEnter(const std::any& param) = 0;
  virtual void OnExit() = 0;
  virtual void Update() = 0;
  // The machine never calls this; its owner may.
  virtual void FixedUpdate() = 0;
  // The name it is registered under.
  virtual std::string ToString() const = 0;

  Ref<StateMachine> FSM;
};

// A state that is named after its class. `T` is how it holds its owner, such as `Ref<Unit>`.
template <class T>
class State : public IState {
 public:
  explicit State(T owner) : Owner(std::move(owner)) {}

  void OnEnter(const std::any&) override {}
  void OnExit() override {}
  void Update() override {}
  void FixedUpdate() override {}
  std::string ToString() const override { return SimpleClassName(typeid(*this)); }

 protected:
  T Owner;
};

// A fixed set of named states, one of them current. Changing to the current state does nothing; changing to an
// unknown one throws before anything happens.
class StateMachine : public Object {
 public:
  using States = List<Ptr<IState>>;

  explicit StateMachine(bool enableDebug = false, std::string name = "default");

  void Init(States states);
  void Init(States states, const std::string& defaultState, const std::any& defaultStateParam = {});
  template <class T>
  void Init(States states, const std::any& defaultStateParam = {}) {
    Init(std::move(states), SimpleClassName(typeid(T)), defaultStateParam);
  }

  // Changes now and cancels a pending change.
  void ForceChangeState(const std::string& stateName, const std::any& param = {});
  template <class T>
  void ForceChangeState(const std::any& param = {}) {
    ForceChangeState(SimpleClassName(typeid(T)), param);
  }
  // Changes now and leaves a pending change alone.
  void ForceChangeStateByIndex(int index, const std::any& param = {});
  // Changes at the start of the next `Update`; the latest request wins.
  void PendingChangeState(std::string stateName, std::any param = {});
  template <class T>
  void PendingChangeState(std::any param = {}) {
    PendingChangeState(SimpleClassName(typeid(T)), std::move(param));
  }

  void Update();
  // Only runs the current state's exit hook.
  void Destroy();

  Ptr<IState> GetStateByName(const std::string& stateName) const;
  template <class T>
  Ptr<T> GetState() const {
    const Ptr<IState> state = GetStateByName(SimpleClassName(typeid(T)));
    if (state && !state.As<T>()) throw StateError("The state of that name is of another class.");
    return state.As<T>();
  }
  // These two match the class exactly, not its subclasses.
  template <class T>
  int GetStateIndex() const {
    return stateList_.IndexWhere([](const Ptr<IState>& state) { return IsExactly(state, typeid(T)); });
  }
  template <class T>
  bool CheckCurrentState() const {
    return IsExactly(currentState_, typeid(T));
  }
  bool CheckCurrentState(int index) const;
  int GetCurrentStateIndex() const;

  const std::string& Name() const { return name_; }
  Ptr<IState> CurrentState() const { return currentState_; }
  Ptr<IState> PreviousState() const { return previousState_; }
  // "null" when there is none.
  std::string CurrentStateName() const;
  std::string PreviousStateName() const;

  bool EnableDebug;
  // The previous state and the current one, after the enter hook.
  Event<Ptr<IState>, Ptr<IState>> OnStateChanged;

 private:
  static bool IsExactly(const Ptr<IState>& state, const std::type_info& type);
  void ChangeState(const std::string& stateName, const std::any& param);

  std::string name_;
  OrderedMap<std::string, Ptr<IState>> stateDictionary_;
  States stateList_;
  std::optional<std::string> pendingStateChange_;
  std::any pendingStateParam_;
  Ptr<IState> currentState_;
  Ptr<IState> previousState_;
};

}  // namespace game
