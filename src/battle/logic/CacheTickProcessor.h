#pragma once

#include <deque>
#include <functional>
#include <string>

#include "battle/model/Types.h"
#include "common/Prelude.h"
#include "engine/entities/Systems.h"

namespace proto {
struct CS_TickRequest;
}

namespace game {

class GameContext;
class TickEventProcessor;

/// One received tick.
struct TickCache {
  Ptr<proto::TickData> TickData;
  /// It came in a batch of ticks of the past, sent to a viewer who joined late.
  bool IsAheadTick = false;

  std::string ToString() const;
  /// Only the events of that actor; empty when it has none.
  std::string ToStringForActor(int32_t actorId) const;
};

/// The battle's tick buffer: ticks by order, released for playing in order without gaps, and the orders still
/// missing asked for again at most once a second. Orders from outside that are negative or beyond the battle's
/// length are logged once and dropped.
class CacheTickProcessor final : public ICacheTickProcessor {
 public:
  static constexpr int TickCacheStartCapacity = 512;
  static constexpr float TickRequestCoolDown = 1.0f;

  using RequestSender = std::function<void(const proto::CS_TickRequest&)>;
  /// `maxOrder` caps the orders kept; `send` sends a request of missing ticks (the game server's by default).
  explicit CacheTickProcessor(int32_t maxOrder, RequestSender send = {});

  void AddTickCache(const List<Ptr<proto::TickData>>& tickDataList, bool hasPreTick) override;
  int32_t LastAvailableTickOrder() const override { return lastAvailableTickOrder_; }
  int32_t ExpectTickOrder() const { return lastAvailableTickOrder_ + 1; }
  int32_t NewestTickOrder() const override { return static_cast<int32_t>(tickCaches_.size()) - 1; }
  bool HasNextAvailableTick() const override { return !availableTickQueue_.empty(); }
  Ptr<proto::TickData> GetNextAvailableTickData() override;
  List<int32_t> FindMissingTickOrder() const override;
  List<TickCache> GetAllTickCaches() const;
  void Update(float deltaTime) override;

 private:
  struct Requesting {
    int32_t order;
    float remaining;
  };

  int32_t maxOrder_;
  RequestSender send_;
  std::vector<std::optional<TickCache>> tickCaches_;
  std::deque<Ptr<proto::TickData>> availableTickQueue_;
  std::vector<Requesting> requestingList_;
  int32_t lastAvailableTickOrder_ = 0;
};

/// Plays at most one queued tick a frame, once the clock has come within a frame of the ticks already played.
class ProcessTicksSystem final : public entities::IExecuteSystem {
 public:
  explicit ProcessTicksSystem(GameContext& context);
  ~ProcessTicksSystem() override;
  void Execute() override;

 private:
  GameContext& context_;
  std::unique_ptr<TickEventProcessor> processor_;
};

/// Live battles: speeds the clock up or slows it down with the buffered stream time.
class NetTimeScaleSystem final : public entities::IExecuteSystem {
 public:
  explicit NetTimeScaleSystem(GameContext& context) : context_(context) {}
  void Execute() override;

 private:
  GameContext& context_;
};

/// Advances the replay clock, never beyond the end of the last played tick.
class GameTimeSystem final : public entities::IExecuteSystem {
 public:
  explicit GameTimeSystem(GameContext& context) : context_(context) {}
  void Execute() override;

 private:
  GameContext& context_;
};

/// Ages the tick cache's requested orders by the frame time.
class UpdateCacheProcessorSystem final : public entities::IExecuteSystem {
 public:
  explicit UpdateCacheProcessorSystem(GameContext& context);
  void Execute() override;

 private:
  Ptr<ICacheTickProcessor> cache_;
};

}  // namespace game
