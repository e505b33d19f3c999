/*
 * Drives the task activity page through a signed-in client and compares what its rows show with
 * what the server holds. The fixture loads the activity list before each journey, and Open and
 * Rows then hand over the page and the rows it has drawn. The journeys train on the server first
 * where they need a claimable task, open the page, tap a claim or hold back an answer, and read
 * the result from the page, its sorted data and the item counts. The last test needs no client and
 * checks the sort order and the progress text alone.
 */
#include "engine/canvas/Image.h"
#include "engine/text/Text.h"
#include "events/activities/ActivityManager.h"
#include "events/activities/CommonActivityManager.h"
#include "events/activities/CommonActivityPage.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Activities.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

// Serves as the tab that Open asks for and as the ActivityId that the page must send with its
// request.
constexpr int kDrills = 40;

class TaskActivityJourney : public test::SignedInOverCityTest {
 protected:
  TaskActivityJourney() {
    TabPageHub::Init();
    // Awaited here so that the list is in before a test body calls Open.
    Await(GameDocument::Instance()->ActivityManager->RequestActivityList());
  }

  // Gives an empty Ref when the window is not found, so callers assert the result before they use
  // it. The frames and the 1.2 seconds let the page fill, as the tests read its rows straight
  // afterwards.
  Ref<CommonActivityPage> Open() {
    TabPageHub::Open(kDrills);
    Frame(4);
    Advance(1.2s);
    const auto window = UIManager::Instance().FindWindow<OpeningActivityWindow>();
    return window ? window->GetPage<CommonActivityPage>() : Ref<CommonActivityPage>();
  }
  // Skips entries for which the list has no content, so the result can be shorter than DataCount,
  // and an index matches the list's only while no earlier entry was skipped.
  List<Ref<CommonActivityListItem>> Rows(const CommonActivityPage& page) {
    List<Ref<CommonActivityListItem>> rows;
    for (int i = 0; i < page.taskList->DataCount(); ++i) {
      if (const auto row = page.taskList->ContentAt(i)) rows.push_back(row->Get<CommonActivityListItem>());
    }
    return rows;
  }
};

TEST_F(TaskActivityJourney, TheClaimableTasksComeFirstAndAClaimIsGrantedOnce) {
  // Runs before Open, so the page's first load already counts the training.
  server->RunCommand("deed train 0 50");
  const Ref<CommonActivityPage> page = Open();
  ASSERT_TRUE(page);
  EXPECT_EQ(server->Received<CS_TaskActivityInfo>().back()->ActivityId, kDrills);
  // Logged in and trained: two to claim, ahead of the three still to do.
  auto rows = Rows(*page);
  ASSERT_EQ(page->taskList->DataCount(), 5);
  ASSERT_GE(rows.Count(), 3);
  EXPECT_EQ(rows[0]->data->State, 2);
  EXPECT_EQ(rows[1]->data->State, 2);
  EXPECT_EQ(rows[2]->data->State, 1);
  EXPECT_TRUE(rows[0]->getState->ActiveSelf());
  EXPECT_FALSE(rows[0]->gotoState->ActiveSelf());
  EXPECT_TRUE(rows[2]->gotoState->ActiveSelf());
  EXPECT_EQ(rows[2]->progress->Value(), "(<color=#ff3b3b>0</color> / 10000)");
  EXPECT_TRUE(page->helpBtn->node->ActiveSelf());
  EXPECT_EQ(page->helpBtn->TipMssgId, 20040);
  EXPECT_TRUE(page->countdown->node->Parent()->ActiveSelf());
  Picture("CommonActivityPage");
  // The order of the two claimable tasks is left open, so the trained one is picked by TaskId. Its
  // Id is what finds it again after the claim has moved it.
  const int64_t taskId = (rows[0]->data->TaskId == 4002 ? rows[0] : rows[1])->data->Id;

  const int64_t gold = server->CurrentPlayer().Count(10);
  const auto trained = rows[0]->data->TaskId == 4002 ? rows[0] : rows[1];
  Tap(trained->getState);
  Frame(4);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 5);
  const auto order = CommonActivityPage::Sorted(*page->data);
  EXPECT_EQ(order[0]->State, 2);        // the other one, still to claim
  EXPECT_EQ(order.back()->Id, taskId);  // delivered, last
  EXPECT_EQ(order.back()->State, 3);
  // An entry out of view may have no content, so the list is scrolled to its end before entry 4 is
  // read.
  page->taskList->SetScrollPercent(1);
  Frame(2);
  EXPECT_TRUE(page->taskList->ContentAt(4)->Get<CommonActivityListItem>()->completeState->ActiveSelf());
  Advance(3s);
  Picture("CommonActivityPageClaimed");

  // The same claim again is answered with the delivered task and grants nothing.
  Await(GameDocument::Instance()->CommonActivityManager->Send_GetRewardItem(taskId, 4002));
  // Still 5 above the count before the first claim, not 10.
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 5);
}

TEST_F(TaskActivityJourney, AClaimAnsweredAfterItsWaitGaveUpShowsTheTaskClaimedAndPaysOnce) {
  server->RunCommand("deed train 0 50");
  const Ref<CommonActivityPage> page = Open();
  ASSERT_TRUE(page);
  const auto rows = Rows(*page);
  ASSERT_GE(rows.Count(), 2);
  const Ref<CommonActivityListItem> first = rows[0]->data->TaskId == 4002 ? rows[0] : rows[1];
  ASSERT_EQ(first->data->TaskId, 4002);
  ASSERT_EQ(first->data->State, 2);
  const int64_t taskId = first->data->Id;
  const int64_t gold = server->CurrentPlayer().Count(10);
  // The client's own count, kept beside the server's so that the end can show both rose by the
  // same 5.
  const int64_t held = UIUtils::GetItemNumByConfigId(10);
  server->Withhold<CS_TaskActivityAward>();
  Tap(first->getState);
  const Ref<TipsItemMsg> tips = UICanvasRoot::Instance()->TipsItemMsg;
  ASSERT_TRUE(tips);
  const auto waiting = [] { return ServerConnector::GameSvrMsgSender().IsWaiting(); };
  // The wait has to end before the answer is let through, or this would be an ordinary claim.
  ASSERT_TRUE(RunUntil([&] { return !waiting(); }, 10s)) << "the wait gives up";
  Advance(1s);
  EXPECT_FALSE(tips->IsRunning()) << "no goods shown before they come";
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold);
  EXPECT_TRUE(first->getState->ActiveSelf()) << "nothing is claimed yet";

  // The server pays only now, and answers: the row turns claimed without the page being opened again, and the
  // goods that came are shown once.
  server->Restore<CS_TaskActivityAward>();
  // Hands over the request that the tap sent, so the payment comes from that one claim and not
  // from a second tap.
  ASSERT_TRUE(server->Receive(server->LastReceived("CS_TaskActivityAward")));
  int shown = 0;
  bool running = false;
  // Counts starts, not samples: 60 looks, 100 ms apart, where only a change from idle to running
  // adds one. Idle, running, running, idle gives 1.
  for (auto at = 0ms; at < 6s; at += 100ms) {
    Advance(100ms);
    if (tips->IsRunning() && !running) ++shown;
    running = tips->IsRunning();
  }
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 5);
  const auto claimed = page->data->Infos.Find([&](const auto& task) { return task && task->Id == taskId; });
  ASSERT_TRUE(claimed);
  EXPECT_EQ(claimed->State, 3);
  EXPECT_EQ(CommonActivityPage::Sorted(*page->data).back()->Id, taskId);
  page->taskList->SetScrollPercent(1);
  Frame(2);
  const auto last = page->taskList->ContentAt(page->taskList->DataCount() - 1)->Get<CommonActivityListItem>();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->data->Id, taskId);
  EXPECT_TRUE(last->completeState->ActiveSelf());
  EXPECT_FALSE(last->getState->ActiveSelf());
  Picture("CommonActivityPageClaimedLate");

  // The goods came once, on both sides.
  EXPECT_EQ(server->CurrentPlayer().Count(10), gold + 5);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), held + 5);
}

TEST_F(TaskActivityJourney, AReloadWithoutAnswerKeepsThePageAndAnActivityWithoutRowDrawsNoPictureOrHelp) {
  const Ref<CommonActivityPage> page = Open();
  ASSERT_TRUE(page);
  // Back on top after another window: the tasks load again.
  const auto loads = server->Received<CS_TaskActivityInfo>().size();
  const Ref<WindowBase> over = UIManager::Instance().OpenWindowReturnWin("QuestsWindow", kPopUp);
  ASSERT_TRUE(over);
  Frame(3);
  over->FinishWindow();
  Frame(4);
  EXPECT_EQ(server->Received<CS_TaskActivityInfo>().size(), loads + 1);
  // And after a full-screen window that hid it.
  const Ref<WindowBase> cover = UIManager::Instance().OpenWindowReturnWin("QuestsWindow", kFullScreen);
  ASSERT_TRUE(cover);
  Frame(3);
  cover->FinishWindow();
  Frame(4);
  EXPECT_EQ(server->Received<CS_TaskActivityInfo>().size(), loads + 2);
  const auto shown = page->data;
  server->Withhold<CS_TaskActivityInfo>();
  // Announced before the request, since the error is logged while SendData is awaited.
  ExpectError("返回数据为空,刷新失败");
  Await(page->SendData());
  EXPECT_EQ(page->data, shown);

  server->Restore<CS_TaskActivityInfo>();
  // The id arrives as text and is parsed. 4040 is a number but has no definition, so define stays
  // empty and SetData must hide icon, hint and help.
  page->OnAddPage(0, std::any(std::string("4040")));
  EXPECT_EQ(page->activityId, 4040);
  EXPECT_FALSE(page->define);
  page->SetData(New<SC_TaskActivityInfo>());
  EXPECT_FALSE(page->icon->node->ActiveSelf());
  EXPECT_FALSE(page->hint->node->ActiveSelf());
  EXPECT_FALSE(page->helpBtn->node->ActiveSelf());
  // Text that is not a number gives id 0 instead of keeping 4040.
  page->OnAddPage(0, std::any(std::string("drills")));
  EXPECT_EQ(page->activityId, 0);
}

// State 2 goes first and the rest ascend, so 1, 2, 3, 0, 2, 4 becomes 2, 2, 0, 1, 3, 4. That is
// also why a claimed task, state 3, drops below those in state 1.
TEST(TaskActivityOrder, ClaimableFirstThenByState) {
  SC_TaskActivityInfo info;
  for (const int state : {1, 2, 3, 0, 2, 4}) info.Infos.push_back(New<TaskOneInfo>(TaskOneInfo{.State = state}));
  List<int> states;
  for (const auto& task : CommonActivityPage::Sorted(info)) states.push_back(task->State);
  EXPECT_EQ(states, (List<int>{2, 2, 0, 1, 3, 4}));
  // The count turns green once it reaches the goal, as 7 of 7 does; 3 of 7 stays red.
  EXPECT_EQ(CommonActivityListItem::ProgressText(7, 7), "(<color=#00ff00>7</color> / 7)");
  EXPECT_EQ(CommonActivityListItem::ProgressText(3, 7), "(<color=#ff3b3b>3</color> / 7)");
}

}  // namespace
}  // namespace game
