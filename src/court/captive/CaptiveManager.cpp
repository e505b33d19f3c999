/*
 * Keeps the list of held captives and carries out the orders given on them. Server messages
 * replace or trim the list, and each such change is broadcast to the registered listeners. Views
 * come in through `Tell`: they register, ask for the list or hand over an order. An order runs as
 * a coroutine that waits for the server's reply, edits the held record, broadcasts the list and
 * then answers the sender. Times are kept relative to the moment a record was taken, so a record's
 * seconds and its `MesGetTime` must be changed together.
 */
#include "court/captive/CaptiveManager.h"

#include <cmath>

#include "common/time/DateTimeUtils.h"
#include "common/value/RandomUtils.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/city/Captives.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(CaptiveManager);

namespace {

constexpr TextId kRansomRefused{10395};
constexpr TextId kExecutionRefused{10396};
constexpr TextId kOrderRefused{10397};
// The one `Result` of a reply that counts as carried out; any other value is treated as a refusal.
constexpr int32_t kDone = 1;
constexpr int32_t kExecutionOver = 3;

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id)); }

int SecondsLeft(double from, int32_t seconds) {
  // Truncation drops the started second: from 1000 with 60 seconds, a clock at 1030.4 leaves 29.6
  // and gives 29. For less than a second past the end it still gives 0, and only then negative
  // numbers.
  return static_cast<int>(std::trunc(from + seconds - DateTimeUtils::NowDateTimestampInSec()));
}

}  // namespace

int CaptivDataEntity::EscapeSecondsLeft() const { return SecondsLeft(MesGetTime, CaptiveData->RunOffTime); }

int CaptivDataEntity::CutHeadSecondsLeft() const { return SecondsLeft(MesGetTime, CaptiveData->CtrlTime); }

void CaptiveManager::AddListener(MessageDispatcher& d) {
  d.On<SC_CaptiveInfo>(this, &CaptiveManager::OnCaptiveInfo);
  d.On<SC_CaptiveResult>(this, &CaptiveManager::OnCaptiveResult);
}

// The type held in `mes` picks the branch. An empty message or an unknown type is ignored, while a
// `Mes` value outside the two handled ones throws.
void CaptiveManager::Tell(const std::any& mes, ISimActor* sender) {
  if (!mes.has_value()) return;
  if (const auto* listener = std::any_cast<MesListener>(&mes)) {
    if (!listener->Listener) return;
    if (!listener->IsAdd) {
      _listeners.Remove(listener->Listener);
      return;
    }
    _listeners.Add(listener->Listener, listener->ListenerLife);
    // The confirmation runs inside the registering call, so a view may already ask for the list
    // and receive it before its own `Tell` returns.
    if (sender) sender->Tell(Mes::ListenAddSuc, this);
  } else if (std::any_cast<AskCaptiveInfoMes>(&mes)) {
    if (sender) sender->Tell(_data, this);
  } else if (const auto* order = std::any_cast<CS_Captive>(&mes)) {
    // The order outlives this call, so the sender's life is taken along to check before answering.
    // A sender that is not an `Object` has no life to ask for and counts as alive throughout.
    const auto* owner = dynamic_cast<Object*>(sender);
    DoSomeThineToHero(*order, owner ? owner->Lifetime() : Life::Endless(), sender);
  } else if (const auto* value = std::any_cast<Mes>(&mes)) {
    switch (*value) {
      case Mes::ListenAddSuc: return;
      case Mes::TestData: TestNewData(); return;
    }
    throw ArgumentError("The captive manager hears no such message.");
  }
}

// Builds a whole new list instead of editing the old one, with a single clock reading for all its
// records. Null records are skipped.
void CaptiveManager::OnCaptiveInfo(const Ptr<SC_CaptiveInfo>& message) {
  const auto list = New<CaptivDataIfoEntity>();
  list->CaptiveDataIfo = message;
  const double now = DateTimeUtils::NowDateTimestampInSec();
  for (const auto& record : message->CaptiveData) {
    if (!record) continue;
    const auto entity = New<CaptivDataEntity>();
    entity->CaptiveData = record;
    entity->MesGetTime = now;
    list->AllDataDic.Set(record->GenerateId, entity);
  }
  _data = list;
  Broadcast(_data);
}

void CaptiveManager::OnCaptiveResult(const Ptr<SC_CaptiveResult>& message) {
  // Results of other kinds, and results that come before the first list, change nothing.
  if (message->CtrType != kExecutionOver || !_data) return;
  _data->AllDataDic.erase(message->GenerateId);
  // Listeners hear the result before the shortened list, so they can report the execution before
  // they redraw.
  Broadcast(message);
  Broadcast(_data);
}

Task<> CaptiveManager::DoSomeThineToHero(CS_Captive mes, Life senderLife, ISimActor* sender) {
  CaptiveMethodBack back{.MethodType = static_cast<CaptiveMethod>(mes.CtrlType)};
  // Captures `back` by reference, so it sends whatever has been filled in by the time it is
  // called. A sender destroyed during the wait gets no answer.
  const auto answer = [&] {
    if (sender && senderLife.Alive()) sender->Tell(back, this);
  };
  // A reply names neither the captive nor the order, so a second order would take the first one's reply.
  if (orderWaiting_.IsBusy()) {
    answer();
    co_return;
  }
  // Held until the coroutine ends, on the early returns too. An order given from inside a
  // broadcast or the answer below is therefore still turned away.
  const BusyMark::Held waiting = orderWaiting_.Hold();
  const auto reply = co_await SendWithAwaiter<SC_Captive>(this, mes, true);
  if (!reply.IsSuccess()) {
    answer();
    co_return;
  }
  back.Echo = reply.Result;
  const bool done = reply.Result->Result == kDone;
  // Looked up only after the wait, because a new list may have replaced the old one meanwhile. The
  // entry is null if the captive is no longer listed.
  const auto entry = _data ? _data->AllDataDic.Get(mes.GenerateId) : Ptr<CaptivDataEntity>();
  const auto change = [&](auto edit) {
    if (entry) edit(*entry->CaptiveData);
    Broadcast(_data);
    back.IsSuc = true;
  };
  switch (back.MethodType) {
    case CaptiveMethod::Ransom:
      if (!done) {
        Tip(kRansomRefused);
        break;
      }
      change([](CaptiveData& data) { data.State = CaptiveState::CtRansom; });
      break;
    case CaptiveMethod::Excut:
      if (!done) {
        Tip(kExecutionRefused);
        break;
      }
      if (entry) {
        // The escape keeps counting: what passed since the record came is taken off before the moment moves.
        const double now = DateTimeUtils::NowDateTimestampInSec();
        const auto elapsed = static_cast<int32_t>(std::trunc(now - entry->MesGetTime));
        entry->CaptiveData->RunOffTime -= elapsed;
        // `CtrlTime` set below counts from this moment as well. With a record from 1000, 500
        // seconds to the escape and a reply at 1060, the escape becomes 440 from 1060 and still
        // falls at 1500, while an execution of 300 seconds ends at 1360 and not at 1300.
        entry->MesGetTime = now;
      }
      change([&](CaptiveData& data) {
        data.State = CaptiveState::CtCutHead;
        data.CtrlTime = reply.Result->NeedTime;
        data.CtrlWholeTime = reply.Result->NeedTime;
      });
      break;
    case CaptiveMethod::Release:
      if (!done) {
        Tip(kOrderRefused);
        break;
      }
      if (_data) _data->AllDataDic.erase(mes.GenerateId);
      // The captive is already off the list, so the empty edit serves only to broadcast and mark
      // success.
      change([](CaptiveData&) {});
      break;
    case CaptiveMethod::CancelRansom:
      if (done) change([](CaptiveData& data) { data.State = CaptiveState::CtNull; });
      break;
    case CaptiveMethod::CancelCutHead:
      if (!done) {
        Tip(kOrderRefused);
        break;
      }
      change([](CaptiveData& data) { data.State = CaptiveState::CtNull; });
      break;
    case CaptiveMethod::EnSlave: break;
  }
  answer();
}

void CaptiveManager::TestNewData() {
  const auto message = New<SC_CaptiveInfo>();
  message->PrisonerMax = 10;
  for (int i = 0; i < 8; ++i) {
    message->CaptiveData.push_back(New<CaptiveData>(CaptiveData{
        .EnemyId = 121223 + i,
        .EnemyHeroId = 10001 + i,
        .CtrlTime = 100,
        .State = RandomUtils::RandomHit() ? CaptiveState::CtCutHead : CaptiveState::CtNull,
        .RunOffTime = static_cast<int32_t>(RandomUtils::Range(0.0f, 1.0f) * 3000.0f),
        .RunTime = 3000,
        .CtrlWholeTime = 200,
        .GenerateId = i + 1,
    }));
  }
  // Goes the same way as a server list, so listeners cannot tell the difference.
  OnCaptiveInfo(message);
}

void CaptiveManager::Broadcast(const std::any& mes) { _listeners.TellAll(mes, this); }

}  // namespace game
