#include "common/containers/OrderedMap.h"
#include "network/GameDocument.h"
#include "protocol/guild/Membership.h"
#include "tests/sandbox/SandboxTest.h"

// This program links none of the game's managers, so it borrows two of their names. GangManager is registered first
// and still comes second, as its field does.
namespace game {
namespace {
std::string story;
}

class GangManager : public BaseManager {
 public:
  Task<> LevelUp() {
    const auto reply = co_await ServerConnector::SendToGameSvr(CS_GangLvUp{}).WithAwaiter<SC_GangMain>();
    story += reply.IsSuccess() ? "caller " : "failed ";
  }

  Ptr<GangBaseInfo> gang;

 private:
  void AddListener(MessageDispatcher& d) override { d.On<SC_GangMain>(this, &GangManager::OnGangMain); }

  // It fails after it has stored the reply, which ends the managers' turn but not the shared handlers' or the caller's.
  void OnGangMain(const Ptr<SC_GangMain>& message) {
    story += "gang ";
    gang = message->Gang;
    throw StateError("a broken handler");
  }
};
REGISTER_MANAGER(GangManager);

class PlayerManager : public BaseManager {
  void AddListener(MessageDispatcher& d) override {
    d.On<SC_GangMain>(this, [] { story += "player "; });
  }
};
REGISTER_MANAGER(PlayerManager);

namespace {

class ManagerTest : public test::SandboxTest {
 protected:
  ManagerTest() {
    story.clear();
    onMessageMask = [](bool on) { story += on ? "mask " : "unmask "; };
    ServerConnector::SharedMsgDispatcher().On<SC_GangMain>(kNoOwner, [] { story += "shared "; });
    GameDocument::Init();
    LogIn();
    Frame();
    story.clear();
  }

  static Ref<GangManager> Gang() { return GameDocument::Instance()->GangManager; }

  static SC_GangMain GangOfLevel(int level) { return {.Gang = New<GangBaseInfo>(GangBaseInfo{.Level = level})}; }
};

TEST_F(ManagerTest, AReplyGoesToTheManagersInOrderThenToTheSharedHandlersThenToTheCaller) {
  EXPECT_THAT(GameDocument::Managers().Keys(), testing::ElementsAre("PlayerManager", "GangManager"));
  server->Answer<CS_GangLvUp>(GangOfLevel(2));
  ExpectError("a broken handler");
  Await(Gang()->LevelUp());
  EXPECT_EQ(story, "mask player gang shared caller unmask ");
  EXPECT_EQ(server->Received<CS_GangLvUp>().Count(), 1);

  // What a manager keeps is its own: the next message of the class does not reuse it.
  const Ptr<GangBaseInfo> kept = Gang()->gang;
  server->Push(GangOfLevel(3));
  Frame(2);
  EXPECT_EQ(kept->Level, 2);
  EXPECT_EQ(Gang()->gang->Level, 3);
}

TEST_F(ManagerTest, ARebuildWithARequestUnderWayLeavesOneSubscriptionPerHandler) {
  server->Withhold<CS_GangLvUp>();
  const Ref<GangManager> old = Gang();
  const Task<> request = old->LevelUp();
  Frame();
  GameDocument::Init();
  GameDocument::Init();
  EXPECT_FALSE(old);
  EXPECT_EQ(ServerConnector::MsgDispatcher().HandlerCount(SC_GangMain::kMsgId), 2);

  ExpectError("a broken handler");
  story.clear();
  server->Push(GangOfLevel(4));
  RunUntil([&] { return request.IsDone(); });
  EXPECT_EQ(story, "player gang shared caller unmask ");
  EXPECT_EQ(Gang()->gang->Level, 4);
}

}  // namespace
}  // namespace game
