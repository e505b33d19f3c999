/*
 * Buffers battle ticks that may arrive late, twice or out of order, and plays them back against a
 * game clock. AddTickCache files each tick under its order, moves the gap-free run into a queue
 * and requests the holes. ProcessTicksSystem takes ticks from that queue and raises curMaxGameTime
 * to the end of the tick it played. GameTimeSystem moves gameTime up to that limit, which in turn
 * lets the next tick be played. NetTimeScaleSystem sets the clock's speed from how much stream
 * time lies ahead of it.
 */
#include "battle/logic/CacheTickProcessor.h"

#include <algorithm>
#include <cmath>

#include "battle/data/GameplayConfig.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/TickEventProcessor.h"
#include "battle/model/GameContext.h"
#include "common/scene/OrloUtils.h"
#include "engine/scene/Time.h"
#include "network/ServerConnector.h"
#include "network/connection/MessageProcessor.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Ticks.h"

namespace game {

// ---- TickCache

std::string TickCache::ToString() const {
  std::string text = fmt::format("\nOrder:{0} IsAhead:{1}", TickData->Order, IsAheadTick);
  for (const auto& e : TickData->TickEvents) text += "\n* " + e->ToString();
  return text;
}

// Picks events by searching their dumped text, so it depends on how an event prints its actor id.
// The comma or space after the number keeps actor 7 from matching actor 70.
std::string TickCache::ToStringForActor(int32_t actorId) const {
  const std::string comma = fmt::format("ActorId:{0},", actorId), space = fmt::format("ActorId:{0} ", actorId);
  std::string events;
  for (const auto& e : TickData->TickEvents) {
    const std::string dump = e->ToString();
    if (dump.find(comma) != std::string::npos || dump.find(space) != std::string::npos) events += "\n* " + dump;
  }
  if (events.empty()) return {};
  return fmt::format("\nOrder:{0} IsAhead:{1}", TickData->Order, IsAheadTick) + events;
}

// ---- CacheTickProcessor

CacheTickProcessor::CacheTickProcessor(int32_t maxOrder, RequestSender send)
    : maxOrder_(maxOrder), send_(std::move(send)) {
  // Only room is reserved; the size stays 0, so NewestTickOrder() is -1 until a tick is stored.
  tickCaches_.reserve(TickCacheStartCapacity);
  if (!send_) {
    send_ = [](const proto::CS_TickRequest& request) { ServerConnector::GameSvrMsgSender().Send(request, true); };
  }
}

// Stores a batch, releases what has become contiguous, then requests the remaining holes. The
// order matters: searching for holes before the release would start from an outdated last
// available order.
void CacheTickProcessor::AddTickCache(const List<Ptr<proto::TickData>>& tickDataList, bool hasPreTick) {
  GameContext& game = GameplayContext::Game();
  if (game.hasTickDeltaTime()) {
    const auto now = static_cast<float>(Time::Now());
    game.ReplaceTickDeltaTime(now - game.tickDeltaTime().TimeStamp, now);
  }
  for (const Ptr<proto::TickData>& tick : tickDataList) {
    if (!tick) continue;
    const int32_t order = tick->Order;
    if (order < 0 || order > maxOrder_) {
      if (GameplayContext::LogOnce("tick order", order)) {
        Log::Error("AddTickCache: tick order {0} is outside 0 to {1}, dropped", order, maxOrder_);
      }
      continue;
    }
    // Slots between the old end and this order are appended empty, and an empty slot is what marks
    // a missing tick. With 4 slots and order 7 arriving, slots 4 to 6 stay empty and 7 is filled
    // below.
    while (order >= static_cast<int32_t>(tickCaches_.size())) {
      const bool lastIsLive = !tickCaches_.empty() && tickCaches_.back() && !tickCaches_.back()->IsAheadTick;
      tickCaches_.emplace_back();
      // Growth by a live tick sets the real-time clock to the end of that tick. A batch of past
      // ticks does so only where the slot before the new one holds a live tick.
      if (!hasPreTick || lastIsLive) {
        if (game.hasGamePlayStartTimeStamp()) GameplayContext::GameRealTime(GameplayContext::ToTickOrderTime(order));
      }
    }
    // A tick received again replaces its slot, but the queue holds its own pointers, and an order
    // already released is not queued a second time.
    tickCaches_[static_cast<size_t>(order)] = TickCache{tick, hasPreTick};
  }
  // Releases ticks up to the first empty slot. The last available order starts at 0, so the first
  // tick queued is order 1. With 1, 2, 3 and 7 stored, it stops at 3.
  while (static_cast<size_t>(lastAvailableTickOrder_ + 1) < tickCaches_.size() &&
         tickCaches_[static_cast<size_t>(lastAvailableTickOrder_ + 1)]) {
    const Ptr<proto::TickData>& next = tickCaches_[static_cast<size_t>(lastAvailableTickOrder_ + 1)]->TickData;
    lastAvailableTickOrder_ = next->Order;
    availableTickQueue_.push_back(next);
  }
  // Without a slot beyond the last released order there can be no hole, so nothing is requested.
  if (NewestTickOrder() <= lastAvailableTickOrder_) return;
  proto::CS_TickRequest request;
  for (const int32_t missing : FindMissingTickOrder()) {
    const bool requesting =
        std::ranges::any_of(requestingList_, [missing](const Requesting& r) { return r.order == missing; });
    // An order still cooling down is left out, so frequent batches don't repeat the same request.
    if (requesting) continue;
    requestingList_.push_back({missing, TickRequestCoolDown});
    request.TickOrders.push_back(missing);
  }
  if (!request.TickOrders.empty()) send_(request);
}

Ptr<proto::TickData> CacheTickProcessor::GetNextAvailableTickData() {
  if (availableTickQueue_.empty()) return nullptr;
  Ptr<proto::TickData> next = std::move(availableTickQueue_.front());
  availableTickQueue_.pop_front();
  return next;
}

// Covers only the orders after the last released one, up to the newest slot. With 3 released and 7
// the newest, it yields those of 4, 5 and 6 that are empty.
List<int32_t> CacheTickProcessor::FindMissingTickOrder() const {
  List<int32_t> missing;
  for (int32_t order = lastAvailableTickOrder_ + 1; order <= NewestTickOrder(); ++order) {
    if (!tickCaches_[static_cast<size_t>(order)]) missing.push_back(order);
  }
  return missing;
}

List<TickCache> CacheTickProcessor::GetAllTickCaches() const {
  List<TickCache> all;
  for (const auto& slot : tickCaches_) {
    if (slot) all.push_back(*slot);
  }
  return all;
}

// Expiry sends nothing by itself; it only lets the next AddTickCache call request the order again
// if it is still missing.
void CacheTickProcessor::Update(float deltaTime) {
  for (Requesting& r : requestingList_) r.remaining -= deltaTime;
  std::erase_if(requestingList_, [](const Requesting& r) { return r.remaining <= 0; });
}

// ---- Systems

ProcessTicksSystem::ProcessTicksSystem(GameContext& context)
    : context_(context), processor_(std::make_unique<TickEventProcessor>()) {}

// Defined here, where TickEventProcessor is a complete type, because the unique_ptr member needs
// that to delete it.
ProcessTicksSystem::~ProcessTicksSystem() = default;

void ProcessTicksSystem::Execute() {
  if (context_.isPauseTick()) return;
  ICacheTickProcessor& cache = *context_.cachedTicks().CacheTickProcessor;
  if (!cache.HasNextAvailableTick()) return;
  // Waits until the clock would pass the end of the played ticks within this frame. With that end
  // at 10.0 and a frame of 0.03, the next tick is played once gameTime exceeds 9.97.
  if (!(context_.curMaxGameTime().Time < context_.gameTime().Time + OrloUtils::FrameDeltaTime())) return;
  const Ptr<proto::TickData> tick = cache.GetNextAvailableTickData();
  // An event that fails ends the rest of its tick; the next frame goes on with the next tick.
  for (const Ptr<proto::TickEvent>& e : tick->TickEvents) {
    if (e) processor_->Process(*e);
  }
  // Set after the events, so while they are processed the context still holds the previous tick's
  // order.
  context_.ReplaceTick(tick->Order);
  float maxTime = GameplayContext::ToTickOrderTime(tick->Order);
  // The stage is read after the events, so a change to End made by them already counts. The extra
  // time lets the clock run on past the last tick.
  if (context_.battleStage().Stage == BattleStage::End) maxTime += GameplayConfig::Value()->GameEndTime;
  context_.ReplaceCurMaxGameTime(maxTime);
  if (context_.hasTickOrderEvent() && context_.tickOrderEvent().EventMap) {
    const auto& events = *context_.tickOrderEvent().EventMap;
    if (events.contains(tick->Order)) {
      // The callback is copied out of the map, so it stays alive even if it changes the map while
      // running.
      const std::function<void()> callback = events.at(tick->Order);
      if (callback) callback();
    }
  }
}

void NetTimeScaleSystem::Execute() {
  if (context_.battleStage().Stage == BattleStage::End) {
    context_.ReplaceNetTimeScale(0, 1);
    return;
  }
  const float available =
      GameplayContext::ToTickOrderTime(context_.cachedTicks().CacheTickProcessor->LastAvailableTickOrder());
  // Time that can still be played: up to the real time or the end of the last contiguous tick,
  // whichever is earlier. Ticks behind a hole don't count.
  const float buffered = std::min(GameplayContext::GameRealTime(), available) - context_.gameTime().Time;
  // The curve works in hundredths on both axes: 0.25 seconds buffered is looked up at 25, and a
  // result of 120 means a scale of 1.2.
  const float scale = GameplayConfig::Value()->NetScaleCurve.Evaluate(buffered * 100) * 0.01f;
  context_.ReplaceNetTimeScale(buffered, scale);
}

void GameTimeSystem::Execute() {
  if (context_.gameTimePaused().IsPaused) {
    context_.ReplaceDeltaGameTime(0);
    return;
  }
  if (context_.battleStage().Stage == BattleStage::Ready) return;
  const float step = Time::Delta() * context_.netTimeScale().GameTimeScale;
  const float now = context_.gameTime().Time;
  // The clock stops at the end of the last played tick. From 9.95 with a step of 0.1 and a limit
  // of 10, it moves 0.05 and the other 0.05 is added to the blocking time below.
  const float next = std::min(now + step, context_.curMaxGameTime().Time);
  const float delta = next - now;
  context_.ReplaceDeltaGameTime(delta);
  // Game time is written only when it moves forward, so a limit behind the clock can't turn it
  // back.
  if (delta > 0) context_.ReplaceGameTime(next);
  context_.ReplaceGameBlockingTime(context_.gameBlockingTime().Time + (step - delta));
}

// Takes the cache pointer once, so cachedTicks must be set before this system is built, and a
// cache put in its place later would not be aged here.
UpdateCacheProcessorSystem::UpdateCacheProcessorSystem(GameContext& context)
    : cache_(context.cachedTicks().CacheTickProcessor) {}

void UpdateCacheProcessorSystem::Execute() { cache_->Update(Time::Delta()); }

}  // namespace game
