#include "app/GameController.h"
#include "app/startup/AssetUpdateController.h"
#include "assets/Catalog.h"
#include "config/ConfigInitRuntime.h"
#include "engine/bundle/Bundle.h"
#include "engine/io/Folders.h"
#include "engine/scene/Scene.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

// The client from its first scene, as the program starts it.
class StartupJourney : public test::ClientTest {
 protected:
  StartupJourney() : ClientTest(Unbooted{}) {
    Folders::SetPersistentData(Folder().string());
    Bundle::BuiltIn();
    AssetContainerCollector::Install();
    AssetBundleRefChecker::Install();
    ConfigInitRuntime::Install();
  }
  ~StartupJourney() override { Folders::SetPersistentData({}); }

  void Boot() {
    AllowError("savedApproach:");  // the channel's choice is logged as an error on purpose
    Scenes::Load("GameStart");
  }
};

TEST_F(StartupJourney, TheFirstRunAsksForTheTermsAndLeadsToTheSignIn) {
  Boot();
  ASSERT_TRUE(RunUntil([&] { return IsShown("KoreanProto"); }, 10s)) << AllTexts();
  Picture("KoreanProto");
  Tap("KoreanProto/personalToggle");
  Tap("KoreanProto/protoToggle");
  ASSERT_TRUE(RunUntil([&] { return IsShown("KoreanLoginWindow"); }, 20s)) << AllTexts();
  Picture("KoreanLoginWindow");
  Tap("KoreanLoginWindow/AndriodView/GuestButton");
  ASSERT_TRUE(RunUntil([&] { return IsShown("ServerWindow"); }, 5s)) << AllTexts();
  Picture("ServerWindow");
}

}  // namespace
}  // namespace game
