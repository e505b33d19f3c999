#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/flow/SimActor.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "ui/framework/CoverWhile.h"
#include "ui/lists/ActorListeners.h"

namespace game {

/// The orders the prison gives; the value goes out as `CtrlType` of CS_Captive.
enum class CaptiveMethod : int32_t {
  EnSlave = 1,
  Ransom = 2,
  Excut = 3,
  Release = 4,
  CancelRansom = -2,
  CancelCutHead = -1,
};

/// One captive and the device moment at which its relative times were taken.
class CaptivDataEntity : public Object {
 public:
  Ptr<CaptiveData> CaptiveData;
  /// Device seconds since 1970; every count-down of the prison runs from here.
  double MesGetTime = 0;

  /// Whole seconds left of the escape, negative once it has run out.
  int EscapeSecondsLeft() const;
  /// Whole seconds left of the execution, negative once it has run out.
  int CutHeadSecondsLeft() const;
};

/// One prison list, as one SC_CaptiveInfo brought it.
class CaptivDataIfoEntity : public Object {
 public:
  /// By GenerateId, in the order of the message.
  OrderedMap<int64_t, Ptr<CaptivDataEntity>> AllDataDic;
  Ptr<SC_CaptiveInfo> CaptiveDataIfo;
};

/// Registers or unregisters a view for the manager's broadcasts.
struct MesListener {
  ISimActor* Listener = nullptr;
  /// The life of the object that is the listener: a destroyed view drops out by itself.
  Life ListenerLife;
  bool IsAdd = true;

  template <class U>
    requires std::derived_from<U, Object> && std::derived_from<U, ISimActor>
  static MesListener Of(U* view, bool isAdd) {
    return {.Listener = view, .ListenerLife = view->Lifetime(), .IsAdd = isAdd};
  }
};

/// Asks the manager for its present list.
struct AskCaptiveInfoMes {};

/// The answer to one order.
struct CaptiveMethodBack {
  bool IsSuc = false;
  /// None when no reply came.
  Ptr<SC_Captive> Echo;
  CaptiveMethod MethodType{};
};

/// The enemy heroes held in the prison, and the orders given on them. Views talk to it only through `Tell`; it answers
/// the sender and broadcasts every change of the list to the registered views.
class CaptiveManager : public BaseManager, public ISimActor {
 public:
  enum class Mes : int32_t { ListenAddSuc = 0, TestData = 1 };

  /// None until the first list arrives.
  Ptr<CaptivDataIfoEntity> Data() const { return _data; }
  int ListenerCount() const { return _listeners.Count(); }
  /// True while an order waits for its reply; another order is refused meanwhile, since a reply names no captive.
  bool OrderWaiting() const { return orderWaiting_.IsBusy(); }

  void Tell(const std::any& mes, ISimActor* sender) override;

  void OnCaptiveInfo(const Ptr<SC_CaptiveInfo>& message);
  void OnCaptiveResult(const Ptr<SC_CaptiveResult>& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  Task<> DoSomeThineToHero(CS_Captive mes, Life senderLife, ISimActor* sender);
  void TestNewData();
  void Broadcast(const std::any& mes);

  Ptr<CaptivDataIfoEntity> _data;
  ActorListeners _listeners;
  BusyMark orderWaiting_;  // until the order's reply, or its time-out
};

}  // namespace game
