/*
 * Checks the way of a tick from its arrival to the frame that plays it. The first tests drive the
 * cache alone: it sorts batches, drops repeats and orders out of range, releases ticks without
 * gaps and asks for missing ones. The later tests drive the whole battle clock, which runs up to
 * the end of the last played tick, waits there for the next, speeds up on a live backlog and runs
 * on after the game's end.
 */
#include "battle/BattleFixture.h"
#include "battle/data/GameplayConfig.h"
#include "battle/logic/CacheTickProcessor.h"
#include "common/scene/OrloUtils.h"
#include "config/battle/Battle.h"
#include "protocol/battle/LiveBattle.h"

namespace game::test {
namespace {

/// The cache alone, with the requests it would send kept.
class TickCacheTest : public BattleFixture {
 protected:
  // 600 is the cap on tick orders; 601 is already refused.
  TickCacheTest() : cache(600, [this](const proto::CS_TickRequest& r) { requests.push_back(r.TickOrders); }) {
    Build();
  }

  void Add(List<int> orders, bool ahead = false) {
    List<Ptr<proto::TickData>> batch;
    for (const int order : orders) batch.push_back(Tick(order));
    cache.AddTickCache(batch, ahead);
  }
  // Stops at the first gap as well as at the end, so ticks behind a missing one stay in the cache.
  List<int> Drain() {
    List<int> played;
    while (const auto tick = cache.GetNextAvailableTickData()) played.push_back(tick->Order);
    return played;
  }

  // Declared before the cache, so it is built first and destroyed last, and the cache's callback
  // has a list to write to for as long as the cache lives.
  List<List<int32_t>> requests;
  CacheTickProcessor cache;
};

TEST_F(TickCacheTest, TicksPlayOnceInOrderAndGapsAreAskedForWhenTheNextBatchComes) {
  struct Case {
    const char* name;
    List<List<int>> batches;
    List<int> played;
    List<List<int32_t>> requested;
  };
  // In "a gap in one batch" the batch {1, 4} plays 1, holds 4 back, and asks for 2 and 3 together
  // in one request.
  const List<Case> cases = {
      {"in order", {{1, 2}, {3}}, {1, 2, 3}, {}},
      {"out of order", {{1}, {3}, {2}}, {1, 2, 3}, {{2}}},
      {"repeated", {{1, 2}, {2, 1}, {3}}, {1, 2, 3}, {}},
      {"a gap in one batch", {{1, 4}}, {1}, {{2, 3}}},
      {"tick 0 never plays", {{0, 1}}, {1}, {}},
      {"only released ticks send nothing", {{1, 2}, {1}}, {1, 2}, {}},
  };
  for (const Case& c : cases) {
    CacheTickProcessor fresh(600, [this](const proto::CS_TickRequest& r) { requests.push_back(r.TickOrders); });
    requests.clear();
    List<int> played;
    for (const auto& batch : c.batches) {
      List<Ptr<proto::TickData>> ticks;
      for (const int order : batch) ticks.push_back(Tick(order));
      // Drained after every batch, so a repeated order meets a tick that has already been
      // released, not just one that is waiting.
      fresh.AddTickCache(ticks, false);
      while (const auto tick = fresh.GetNextAvailableTickData()) played.push_back(tick->Order);
    }
    EXPECT_EQ(played, c.played) << c.name;
    EXPECT_EQ(requests, c.requested) << c.name;
  }
}

TEST_F(TickCacheTest, AMissingTickIsAskedForAtMostOnceASecond) {
  Add({1, 3});
  Add({4});
  EXPECT_EQ(requests, (List<List<int32_t>>{{2}}));
  cache.Update(0.6f);
  Add({5});
  // 0.6 s after the first request tick 2 is still missing, but it is too early to ask again; at
  // 1.1 s the second request goes out.
  EXPECT_EQ(requests.Count(), 1);
  cache.Update(0.5f);
  Add({6});
  EXPECT_EQ(requests, (List<List<int32_t>>{{2}, {2}}));
  EXPECT_EQ(cache.FindMissingTickOrder(), List<int32_t>{2});
  Add({2});
  // 3 to 6 had been waiting behind the gap, and the late tick 2 sets them free in order.
  EXPECT_EQ(Drain(), (List<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(cache.LastAvailableTickOrder(), 6);
}

TEST_F(TickCacheTest, OrdersOutsideTheBattleAreLoggedOnceAndDropped) {
  ExpectError("tick order -3 is outside");
  ExpectError("tick order 601 is outside");
  Add({1, -3, 601, 2});
  Add({-3});
  EXPECT_EQ(Drain(), (List<int>{1, 2}));
  EXPECT_EQ(cache.NewestTickOrder(), 2);
  // Had 601 been kept, 3 to 600 would count as missing and be asked for.
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Logged("tick order -3 is outside"), 1);
}

TEST_F(TickCacheTest, AheadTicksAnchorTheRealClockOnlyAfterALiveTick) {
  // Far from the time of any tick used here, so that a moved clock shows at once.
  GameplayContext::GameRealTime(50);
  Add({1, 2}, true);
  EXPECT_NEAR(GameplayContext::GameRealTime(), 50, 0.01f);
  Add({3});
  EXPECT_NEAR(GameplayContext::GameRealTime(), GameplayContext::ToTickOrderTime(3), 0.01f);
}

class ReplayClockTest : public BattleFixture {};

TEST_F(ReplayClockTest, OneTickAFrameOnceTheClockIsWithinAFrameOfTheLastOne) {
  Build();
  GameplayContext::AddTickCache({Tick(1), Tick(2), Tick(3)}, false);
  Play();
  EXPECT_EQ(GameplayContext::CurTickOrder(), 1);
  const float tickTime = GameplayConfig::BattleConfigDefine()->TickTime;
  EXPECT_FLOAT_EQ(GameplayContext::Game().curMaxGameTime().Time, 2 * tickTime);
  // Tick 1 ends at two tick times; the next one plays only in the frame that starts within one frame of that end.
  float before = 0;
  // The limit on the game time ends the loop if tick 2 never plays; the check after it then fails.
  while (GameplayContext::CurTickOrder() == 1 && GameplayContext::GameTime() < 1) {
    before = GameplayContext::GameTime();
    EXPECT_LE(before, 2 * tickTime + 1e-4f);
    Play();
  }
  EXPECT_EQ(GameplayContext::CurTickOrder(), 2);
  EXPECT_GT(before + OrloUtils::FrameDeltaTime(), 2 * tickTime);
  // One frame earlier the clock could not yet reach the end of tick 1, so tick 2 came in the first
  // frame that could play it.
  EXPECT_LE(before - kFrameSeconds + OrloUtils::FrameDeltaTime(), 2 * tickTime + 1e-4f);
}

TEST_F(ReplayClockTest, TheClockStandsWhilePausedAndAtTheLastPlayedTick) {
  Build();
  GameplayContext::AddTickCache({Tick(1)}, false);
  Play(30);
  const float end = GameplayContext::ToTickOrderTime(1);
  EXPECT_FLOAT_EQ(GameplayContext::GameTime(), end);
  // With nothing left to play, the time spent waiting is counted as blocking time.
  EXPECT_GT(GameplayContext::Game().gameBlockingTime().Time, 0.5f);
  const float blocking = GameplayContext::Game().gameBlockingTime().Time;
  GameplayContext::GameTimePaused(true);
  Play(5);
  EXPECT_EQ(GameplayContext::GameDeltaTime(), 0);
  // A pause is not a wait: the blocking time stands still too.
  EXPECT_FLOAT_EQ(GameplayContext::Game().gameBlockingTime().Time, blocking);

  GameplayContext::GameTimePaused(false);
  // This holds back the ticks and not the clock: tick 2 lies ready in the cache and is not played
  // until ResumeTick.
  GameplayContext::PauseTick();
  GameplayContext::AddTickCache({Tick(2)}, false);
  Play(10);
  EXPECT_EQ(GameplayContext::CurTickOrder(), 1);
  GameplayContext::ResumeTick();
  Play();
  EXPECT_EQ(GameplayContext::CurTickOrder(), 2);
}

TEST_F(ReplayClockTest, ALiveBacklogSpeedsTheClockUpAlongTheCurve) {
  Build(BattleMode::Live);
  const auto& curve = GameplayConfig::Value()->NetScaleCurve;
  // The curve is read in hundredths of a second of buffer: a fifth of a second plays at normal speed.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.2f * 100) * 0.01f, 1);
  List<Ptr<proto::TickData>> backlog;
  for (int order = 1; order <= 30; ++order) backlog.push_back(Tick(order));
  GameplayContext::AddTickCache(backlog, false);
  Play();
  const auto& scale = GameplayContext::Game().netTimeScale();
  EXPECT_GT(scale.BufferTime, 5);
  // More than 5 s of buffer lies beyond 500 on the curve, where the scale has reached its maximum.
  EXPECT_FLOAT_EQ(scale.GameTimeScale, GameplayConfig::NetScaleCurveMax());
  EXPECT_GT(scale.GameTimeScale, 1.5f);
}

TEST_F(ReplayClockTest, AfterTheGameEndTheClockRunsOnForTheEndPresentation) {
  Build();
  auto end = New<proto::TickEvent>();
  end->GameEnd = New<proto::GameEndEvent>();
  end->GameEnd->Winer = 0;
  GameplayContext::AddTickCache({Tick(1, {end}), Tick(2)}, false);
  Play();
  EXPECT_EQ(GameplayContext::Stage(), BattleStage::End);
  EXPECT_TRUE(GameplayContext::IsRunningTillEndTime());
  // The end adds its presentation time; the tick after it waits for the clock to get there.
  const float endTime = GameplayContext::ToTickOrderTime(1) + GameplayConfig::Value()->GameEndTime;
  EXPECT_FLOAT_EQ(GameplayContext::Game().curMaxGameTime().Time, endTime);
  // Tick 2 is already in the cache, yet thirty frames do not bring the clock to the end of the
  // presentation.
  Play(30);
  EXPECT_EQ(GameplayContext::CurTickOrder(), 1);
  EXPECT_TRUE(RunUntil([this] {
    Play();
    return GameplayContext::CurTickOrder() == 2;
  }));
  EXPECT_GE(GameplayContext::GameTime(), endTime - 0.1f);
  // The presentation time is added to tick 2's own end, not on top of the earlier limit, so it
  // does not pile up with each tick.
  EXPECT_FLOAT_EQ(GameplayContext::Game().curMaxGameTime().Time,
                  GameplayContext::ToTickOrderTime(2) + GameplayConfig::Value()->GameEndTime);
  EXPECT_TRUE(RunUntil([this] {
    Play();
    return !GameplayContext::IsRunningTillEndTime();
  }));
}

}  // namespace
}  // namespace game::test
