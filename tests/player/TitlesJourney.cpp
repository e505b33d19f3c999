/*
 * Checks the title manager without any window: the order of its list, the worn title, and what a
 * panel push or a lapse changes. The list holds every row of the table, held or not, and tests
 * read it by position, so the expected order decides which title an index means. Grants come from
 * sandbox commands and reach the manager through the server's pushes.
 */
#include "config/player/Player.h"
#include "player/titles/TitleSystemManager.h"
#include "protocol/app/Session.h"
#include "protocol/player/Privileges.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

class TitlesJourney : public test::SandboxClientTest {
 protected:
  TitlesJourney() {
    // Ids and qualities run in different orders, so a list sorted by id cannot pass: by quality,
    // best first, it is 2, 4, 3, 1.
    UseRows<PlayerTitleDefine>(
        "PlayerTitle",
        {{.Id = 1, .Quality = 2}, {.Id = 2, .Quality = 5}, {.Id = 3, .Quality = 3}, {.Id = 4, .Quality = 4}});
  }
  static TitleSystemManager& Titles() { return *GameDocument::Instance()->TitleSystemManager; }
  List<int32_t> Order() const {
    List<int32_t> ids;
    for (const auto& title : Titles().titleDatas) ids.push_back(title->Id);
    return ids;
  }
};

TEST_F(TitlesJourney, HeldTitlesComeFirstByQualityAndTheWornOneIsMarked) {
  LogIn();
  EXPECT_EQ(Order(), (List<int32_t>{2, 4, 3, 1}));  // asked for at log-in; nothing held yet
  EXPECT_EQ(Titles().UseId, 0);

  server->RunCommand("title 1");
  server->RunCommand("title 3 60");
  ASSERT_TRUE(Await(Titles().Send_CS_UsePlayerTitle(3)));
  // Held titles 3 and 1 lead, by quality 3 and 2, although the titles not held, 2 and 4, have
  // qualities 5 and 4.
  EXPECT_EQ(Order(), (List<int32_t>{3, 1, 2, 4}));
  EXPECT_EQ(Titles().UseId, 3);
  EXPECT_TRUE(Titles().titleDatas[0]->Adron);
  EXPECT_FALSE(Titles().titleDatas[1]->Adron);
  // A grant without a duration is held for good, which reads as -1.
  EXPECT_EQ(Titles().titleDatas[1]->Time, -1);
  EXPECT_GT(Titles().titleDatas[0]->Time, 0);
  EXPECT_FALSE(Titles().titleDatas[2]->UnLocked);

  EXPECT_FALSE(Await(Titles().Send_CS_UsePlayerTitle(2)));  // not held
  EXPECT_EQ(Titles().UseId, 3);
  // Id 0 takes the worn title off.
  ASSERT_TRUE(Await(Titles().Send_CS_UsePlayerTitle(0)));
  EXPECT_EQ(Titles().UseId, 0);
}

TEST_F(TitlesJourney, APanelKeepsTheFirstRecordOfATitleAndMarksAWornTitleItDoesNotList) {
  LogIn();
  int changes = 0;
  Titles().OnDataReceive.Add(kNoOwner, [&] { ++changes; });
  const auto title = [](int id, int64_t time) { return New<PlayerTitleData>(PlayerTitleData{.Id = id, .Time = time}); };
  // Title 1 is listed twice and keeps the first time, 5. Title 99 has no row and adds no entry.
  // Title 4 is worn but not listed, so it is marked and stays locked at index 2.
  server->Push(SC_PlayerTitlePanel{.Title = {title(1, 5), title(1, 9), title(99, 1)}, .UseId = 4});
  Frame(2);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(Order(), (List<int32_t>{1, 2, 4, 3}));
  EXPECT_EQ(Titles().titleDatas[0]->Time, 5);
  EXPECT_TRUE(Titles().titleDatas[2]->Adron);
  EXPECT_FALSE(Titles().titleDatas[2]->UnLocked);
}

TEST_F(TitlesJourney, ALapseUnlocksInPlaceAndTakesTheWornTitleOff) {
  LogIn();
  server->RunCommand("title 1");
  server->RunCommand("title 3");
  ASSERT_TRUE(Await(Titles().Send_CS_UsePlayerTitle(3)));
  // Counted from here, so the grants and the wearing above are left out.
  int changes = 0;
  Titles().OnDataReceive.Add(kNoOwner, [&] { ++changes; });
  Titles().TitleTimeOut(3);
  EXPECT_EQ(Titles().UseId, 0);
  // Title 3 is no longer held but keeps its first place, since a lapse does not sort the list
  // again.
  EXPECT_EQ(Order(), (List<int32_t>{3, 1, 2, 4}));
  EXPECT_FALSE(Titles().titleDatas[0]->UnLocked);
  // An id that is not in the list still raises the event, which makes the second change.
  Titles().TitleTimeOut(42);
  EXPECT_EQ(changes, 2);
  // The one request is the wearing above; the lapse takes the title off without sending another.
  EXPECT_EQ(server->Received<CS_UsePlayerTitle>().Count(), 1);
}

TEST_F(TitlesJourney, ATitleWhoseTimeRanOutCannotBeWorn) {
  LogIn();
  server->RunCommand("title 1 10");
  // Twice the 10 seconds granted.
  Advance(20s);
  EXPECT_FALSE(Await(Titles().Send_CS_UsePlayerTitle(1)));
  // A panel request that gets no answer ends as false.
  server->Withhold<CS_PlayerTitlePanel>();
  EXPECT_FALSE(Await(Titles().Send_CS_PlayerTitlePanel()));
}

}  // namespace
}  // namespace game
