#include "network/GameDocument.h"

#include "common/containers/OrderedMap.h"
#include "protocol/app/Session.h"
#include "support/NetworkTest.h"

// This program does not link the game, so three of its managers' names are free to borrow.
namespace game {
namespace {
std::string story;
}

class CountyManager : public BaseManager {
  void AddListener(MessageDispatcher& d) override {
    d.On<SC_Tips>(this, [] { story += "county "; });
  }
};
REGISTER_MANAGER(CountyManager);

class WorldDeploymentManager : public BaseManager {
  void AddListener(MessageDispatcher&) override { throw StateError("cannot listen"); }
  // CountyManager comes last in the build order, so "init " proves that this hook runs once all
  // three exist, even after AddListener threw.
  void OnGameDocInit() override { story += GameDocument::Instance()->CountyManager ? "init " : "too early "; }
  void OnGameDocRemove() override { story += "remove "; }
};
REGISTER_MANAGER_AS(WorldDeploymentManager, DeploymentManager);

class LoginManager : public BaseManager {
  void AddListener(MessageDispatcher& d) override {
    d.On<SC_Tips>(this, &LoginManager::OnTips);
    d.On<SC_Kickout>(this, &LoginManager::OnKickout);
  }
  bool InitCompleted() override { return greeted_; }

  void OnTips() {
    story += "login ";
    greeted_ = true;
  }
  void OnKickout() {
    GameDocument::Init();
    // Writes to the manager after the rebuild has replaced it, so it must stay alive until its
    // handler returns.
    greeted_ = false;
  }

  bool greeted_ = false;
};
REGISTER_MANAGER(LoginManager);

namespace {

class GameDocumentTest : public test::NetworkTest {
 protected:
  GameDocumentTest() {
    // The string outlives each test, and must be emptied before Init, which already adds "init ".
    story.clear();
    ExpectError("WorldDeploymentManager在InitMessageDispatcher方法内报错，报错详见:");
    ExpectError("cannot listen");
    ServerConnector::Init({});
    GameDocument::Init();
  }

  template <class T>
  static void Dispatch() {
    ServerConnector::GameSvrMsgSender().MessageDispatch(T::kMsgId, New<T>());
  }
};

TEST_F(GameDocumentTest, BuildsTheManagersInOrderWhateverOneOfThemDoes) {
  EXPECT_THAT(GameDocument::Managers().Keys(),
              testing::ElementsAre("LoginManager", "WorldDeploymentManager", "CountyManager"));
  EXPECT_FALSE(GameDocument::AllManagerInitCompleted());
  Dispatch<SC_Tips>();
  EXPECT_EQ(story, "init login county ");
  EXPECT_TRUE(GameDocument::AllManagerInitCompleted());
  EXPECT_THROW(GameDocument::Register("CountyManager", New<BaseManager>()), Error);
}

TEST_F(GameDocumentTest, AManagersHandlerMayRebuildIt) {
  const Ref<LoginManager> old = GameDocument::Instance()->LoginManager;
  Dispatch<SC_Kickout>();
  EXPECT_FALSE(old);
  Frame();
  Dispatch<SC_Tips>();
  // The fixture gives "init ", the rebuild "remove init ", and the tips one "login county "; a
  // listener left from the old managers would repeat a word.
  EXPECT_EQ(story, "init remove init login county ");
  EXPECT_EQ(ServerConnector::MsgDispatcher().HandlerCount(SC_Kickout::kMsgId), 1);
}

}  // namespace
}  // namespace game
