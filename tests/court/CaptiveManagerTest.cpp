/*
 * Drives a CaptiveManager directly, with no window or server, and checks what it keeps and what it
 * tells its listeners. Messages go in through Tell, OnCaptiveInfo and OnCaptiveResult; answers
 * come back to a recording view, and the kept list is read through Data. Each test builds its own
 * manager, so registration and captives never carry over from one test to the next.
 */
#include <gtest/gtest.h>

#include "common/time/DateTimeUtils.h"
#include "court/captive/CaptiveManager.h"
#include "protocol/city/Captives.h"

namespace game {
namespace {

// A view that keeps what the manager tells it.
struct Hearing : Object, ISimActor {
  List<std::any> heard;
  void Tell(const std::any& mes, ISimActor*) override { heard.push_back(mes); }
  // Counts by the type held, not by its value: a null list pointer counts as well, which is how
  // the answer given before the first push is seen.
  int Lists() const {
    return static_cast<int>(std::ranges::count_if(
        heard, [](const std::any& mes) { return std::any_cast<Ptr<CaptivDataIfoEntity>>(&mes) != nullptr; }));
  }
};

Ptr<SC_CaptiveInfo> ListOf(std::initializer_list<int64_t> ids) {
  const auto info = New<SC_CaptiveInfo>();
  info->PrisonerMax = 5;
  for (const int64_t id : ids) {
    // The captives differ only in GenerateId, so a test can tell them apart by nothing else.
    info->CaptiveData.push_back(
        New<CaptiveData>(CaptiveData{.EnemyHeroId = 10003, .RunOffTime = 600, .RunTime = 900, .GenerateId = id}));
  }
  return info;
}

TEST(CaptiveManager, RegistersOnceAnswersEveryTimeAndListsOnlyAfterTheFirstPush) {
  CaptiveManager manager;
  Hearing view;
  manager.Tell(MesListener::Of(&view, true), &view);
  manager.Tell(MesListener::Of(&view, true), &view);
  EXPECT_EQ(manager.ListenerCount(), 1);
  ASSERT_EQ(view.heard.Count(), 2);
  for (const auto& mes : view.heard)
    EXPECT_EQ(std::any_cast<CaptiveManager::Mes>(mes), CaptiveManager::Mes::ListenAddSuc);

  manager.Tell(AskCaptiveInfoMes{}, &view);
  ASSERT_EQ(view.Lists(), 1);
  EXPECT_FALSE(std::any_cast<Ptr<CaptivDataIfoEntity>>(view.heard.back())) << "no list before the first push";

  manager.OnCaptiveInfo(ListOf({7, 3, 9}));
  ASSERT_EQ(view.Lists(), 2);
  const auto list = std::any_cast<Ptr<CaptivDataIfoEntity>>(view.heard.back());
  ASSERT_TRUE(list);
  // 7, 3, 9 is neither rising nor falling, so a dictionary sorted by key would give 3, 7, 9 and
  // fail here.
  List<int64_t> order;
  for (const auto& [id, entity] : list->AllDataDic) order.push_back(id);
  EXPECT_EQ(order, (List<int64_t>{7, 3, 9})) << "in the order of the message";
  // The count-down starts from RunOffTime (600), not RunTime (900); the tolerance of 1 allows for
  // a second passing during the test.
  EXPECT_NEAR(list->AllDataDic.at(3)->EscapeSecondsLeft(), 600, 1);

  manager.Tell(MesListener::Of(&view, false), &view);
  manager.OnCaptiveInfo(ListOf({1}));
  EXPECT_EQ(view.Lists(), 2) << "an unregistered view hears nothing";
  EXPECT_THROW(manager.Tell(static_cast<CaptiveManager::Mes>(5), &view), ArgumentError);
}

TEST(CaptiveManager, OnlyAnExecutionResultRemovesItsCaptiveAndTellsTwice) {
  CaptiveManager manager;
  Hearing view;
  manager.OnCaptiveResult(New<SC_CaptiveResult>(SC_CaptiveResult{.GenerateId = 3, .CtrType = 3}));
  EXPECT_FALSE(manager.Data()) << "a result before the first list is dropped";
  manager.Tell(MesListener::Of(&view, true), &view);
  manager.OnCaptiveInfo(ListOf({3, 4}));
  // Drops the registration's answer and the pushed list, so that the emptiness check below sees
  // only what the next result causes.
  view.heard.clear();

  manager.OnCaptiveResult(New<SC_CaptiveResult>(SC_CaptiveResult{.GenerateId = 3, .CtrType = 2}));
  EXPECT_TRUE(view.heard.empty());
  EXPECT_EQ(manager.Data()->AllDataDic.Count(), 2);

  // 3 is in the list and 42 is not, yet both are told as the result first and the list second.
  // Only 3 takes a captive away, so one of the two remains.
  for (const int64_t id : {3, 42}) {
    view.heard.clear();
    manager.OnCaptiveResult(New<SC_CaptiveResult>(SC_CaptiveResult{.GenerateId = id, .CtrType = 3}));
    ASSERT_EQ(view.heard.Count(), 2) << id;
    EXPECT_TRUE(std::any_cast<Ptr<SC_CaptiveResult>>(&view.heard[0])) << id;
    EXPECT_TRUE(std::any_cast<Ptr<CaptivDataIfoEntity>>(&view.heard[1])) << id;
  }
  EXPECT_EQ(manager.Data()->AllDataDic.Count(), 1);
  EXPECT_FALSE(manager.Data()->AllDataDic.contains(3));
}

TEST(CaptiveManager, TheSampleListHoldsEightCaptivesInTheTwoOrderStates) {
  CaptiveManager manager;
  manager.Tell(CaptiveManager::Mes::TestData, nullptr);
  ASSERT_TRUE(manager.Data());
  EXPECT_EQ(manager.Data()->CaptiveDataIfo->PrisonerMax, 10);
  ASSERT_EQ(manager.Data()->AllDataDic.Count(), 8);
  for (const auto& [id, entity] : manager.Data()->AllDataDic) {
    const auto state = entity->CaptiveData->State;
    EXPECT_TRUE(state == CaptiveState::CtNull || state == CaptiveState::CtCutHead) << id;
    EXPECT_LT(entity->CaptiveData->RunOffTime, 3000) << id;
  }
}

}  // namespace
}  // namespace game
