#include "app/scenes/SceneDirector.h"
#include "app/scenes/SceneLoadingView.h"
#include "common/animate/ProgressiveUpdater.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/widgets/ProgressBars.h"

namespace game {
namespace {

// Holds the loading bar until it is let go.
class HeldHandler : public ISceneLoadingHandler {
 public:
  float HandlePercent() const override { return 0.1f; }
  Task<> StartSceneLoadingHandle(Ptr<ILoadingView>) override {
    co_await WaitUntil({kNoOwner, [this] { return released; }});
  }
  bool released = false;
};

// The city scene reads the managers, so they are there as after a log-in.
class SceneDirectorTest : public test::SandboxClientTest {
 protected:
  SceneDirectorTest() {
    LogIn();
    const Ref<Node> root = Node::Create("Director");
    root->MakePersistent();
    director = root->Add<SceneDirector>();
  }

  template <class T>
  void Await(const Task<T>& task) {
    RunUntil([&] { return !task.IsPending(); });
  }

  Ref<SceneDirector> director;
};

TEST_F(SceneDirectorTest, SwitchesQueueAndTheLoadingViewWaitsForTheHandler) {
  const auto handler = New<HeldHandler>();
  const auto first = director->EnterScene(AC_Scenes::Items::MyCity, true, handler);
  const auto second = director->EnterScene(AC_Scenes::Items::MyCity, true, nullptr);
  RunUntil([&] { return Logged("SceneDirector Start loadingHandler") > 0; });
  EXPECT_TRUE(director->IsLoading);
  EXPECT_FALSE(director->IsInCityScene());  // it changes only after the enter action
  ASSERT_TRUE(IsShown("SceneLoading")) << AllTexts();
  EXPECT_EQ(TextOf("SceneLoading/ProgressTxt"), "90%");
  Picture("SceneLoading");
  handler->released = true;
  Await(first);
  Await(second);
  EXPECT_TRUE(director->IsInCityScene());
  EXPECT_FALSE(director->IsLoading);
  EXPECT_EQ(Logged("SceneDirector Start Enter -> MyCity"), 1);  // the second found the city current
  EXPECT_FALSE(IsShown("SceneLoading"));
}

// The cover comes in before anything has loaded: its bar stands empty at "00%", even when the switch before left it
// full.
TEST_F(SceneDirectorTest, TheCoverStartsAtNoughtPercentWhateverTheLastSwitchLeft) {
  const Ref<SceneLoadingView> view = UICanvasRoot::Instance()->SceneLoading->Get<SceneLoadingView>();
  view->SetProgress(1);
  view->SetComplete();
  const auto open = view->Open();
  Await(open);
  ASSERT_TRUE(IsShown("SceneLoading/ProgressTxt"));
  EXPECT_EQ(TextOf("SceneLoading/ProgressTxt"), "00%");
  EXPECT_EQ(view->ProgressBar->Percent, 0);
  for (const auto& [share, shown] : {std::pair(0.05f, "05%"), {0.5f, "50%"}, {1.f, "100%"}, {1.5f, "150%"}}) {
    view->SetProgress(share);
    EXPECT_EQ(TextOf("SceneLoading/ProgressTxt"), shown);
  }
  view->SetComplete();
}

// The cover is in once its updater stands at its own target, which need not be the end of the bar.
TEST_F(SceneDirectorTest, TheCoverIsInWhenItsUpdaterReachesItsOwnTarget) {
  const Ref<SceneLoadingView> view = UICanvasRoot::Instance()->SceneLoading->Get<SceneLoadingView>();
  view->SetComplete();
  view->Updater->TriggerOnEnable = false;
  view->Updater->InitProgress(0.4f);
  const auto open = view->Open();
  Frame(2);
  EXPECT_TRUE(open.IsDone());
  EXPECT_TRUE(view->Indicators->ActiveSelf());
  view->Updater->TriggerOnEnable = true;
  view->SetComplete();
}

TEST_F(SceneDirectorTest, AFailedSwitchLeavesTheSceneAndLetsTheNextOneRun) {
  // A scene of the catalogue that the sample pack does not have.
  const auto before = director->CurrentScene;
  const auto failed = director->EnterScene(AC_Scenes::Items::zhucheng3D, true, nullptr);
  Await(failed);
  EXPECT_THROW(failed.Result(), std::exception);
  EXPECT_FALSE(director->IsLoading);
  EXPECT_EQ(director->CurrentScene, before);
  EXPECT_FALSE(IsShown("SceneLoading"));

  EXPECT_THROW(director->EnterScene(std::string("Nowhere"), true).Result(), std::exception);
  const auto city = director->EnterScene(AC_Scenes::Items::MyCity, false, nullptr);
  Await(city);
  EXPECT_TRUE(director->IsInCityScene());
}

TEST_F(SceneDirectorTest, ScenesAreToldApartByTheirNames) {
  using S = AC_Scenes::Items;
  for (const S battle : {S::Gameplay_shachang, S::Gameplay3D, S::Gameplay3D_backup, S::GameplaySnow}) {
    EXPECT_TRUE(SceneDirector::IsGameplayScene(battle));
  }
  EXPECT_FALSE(SceneDirector::IsWorldMapScene(S::GuideMap));
  EXPECT_FALSE(SceneDirector::IsWorldMapScene(S::EnemyMap));
  EXPECT_TRUE(SceneDirector::IsCityScene(S::MyCity));
}

}  // namespace
}  // namespace game
