#include "HostileMessages.h"
#include "LoggedInJourney.h"
#include "battle/logic/GameplayContext.h"
#include "battle/view/GameplayController.h"
#include "engine/scene/FrameLoop.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/battle/LiveBattle.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

// Every message that the server may send, pushed at a client in its city with windows open: empty, then with hostile
// values, and under ids that the client does not know. The kick-out, which ends the session, comes last.
class HostileServerJourney : public LoggedInJourney {
 protected:
  void OpenWindows() {
    for (const char* window : {"BackPackWindow", "HospitalWindow", "FurnaceWindow", "AuxiliaryToolWindow"})
      UIManager::Instance().OpenWindowByStrAndParam(window, {}, kPopUp);
    Frame(5);
  }

  // Pushes one body of that class, under its own id or another.
  void Push(const proto::MessageType& type, const std::string& body, int16_t id) {
    const proto::IMessage message = proto::ParseMessage(type, AsBytes(body));
    proto::MessageType renamed = type;
    renamed.id = id;
    server->Push(proto::MessageView(renamed, message.View().Address()));
    Frame();
  }

  // Each message that the server may send, empty and three times hostile; the kick-out, which ends the session, is
  // left out. Returns how many were pushed.
  int PushEveryMessage() {
    int pushed = 0;
    for (const proto::MessageType* type : proto::AllMessageTypes()) {
      if (type->id < 0 || !type->name.starts_with("SC_") || type->name == "SC_Kickout") continue;
      for (int round = 0; round < 4; ++round) {
        Push(*type, round == 0 ? std::string() : hostile.Body(*type), type->id);
        ++pushed;
      }
      EXPECT_FALSE(FrameLoop::QuitRequested()) << "after " << type->name;
      EXPECT_EQ(ServerConnector::GameSvrConnector().ServerState(), ServerState::Verified) << "after " << type->name;
      if (HasFailure()) break;
    }
    return pushed;
  }

  HostileMessages hostile{HostileMessages::Seed("HOSTILE_SEED", 20261228)};
};

TEST_F(HostileServerJourney, EveryMessageEmptyOrHostileLeavesAClientThatRunsOn) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  BootIntoTheCity();
  OpenWindows();

  const int pushed = PushEveryMessage();
  ASSERT_FALSE(HasFailure());
  EXPECT_GT(pushed, 400);

  // Ids that the client does not know, with the bodies of real classes.
  const auto& all = proto::AllMessageTypes();
  int unknown = 0;
  for (int16_t id : {int16_t{0}, int16_t{999}, int16_t{12345}, int16_t{30001}, int16_t{32767}}) {
    if (std::ranges::any_of(all, [id](const proto::MessageType* type) { return type->id == id; })) continue;
    const proto::MessageType& type = *all[hostile.Below(static_cast<uint32_t>(all.size()))];
    Push(type, hostile.Body(type), id);
    ++unknown;
  }
  EXPECT_GT(unknown, 2);
  Frame(30);
  ASSERT_FALSE(FrameLoop::QuitRequested());

  // Then the server sends the player away; the box leads back to the sign-in, and from there into the city again.
  server->Push(SC_Kickout{.Reason = KickoutEnum::KoeLoginOther});
  // A box that a hostile message opened may already stand there: wait for the one that says why.
  ASSERT_TRUE(RunUntil(
      [&] { return IsShown("MsgWindow/ConfirmBtn") && Shows("Your account has signed in on another device."); }, 10s))
      << AllTexts();
  Tap("MsgWindow/ConfirmBtn");
  ASSERT_TRUE(RunUntil([&] { return Director() && Director()->CurrentScene == AC_Scenes::Items::Login; }, 30s));
  EnterFromTheSignIn();
  EXPECT_TRUE(InCity());
}

// The same in a live battle: the client runs on, keeps its line and finds its way back to the city.
TEST_F(HostileServerJourney, EveryMessageInABattleLeavesAClientThatRunsOn) {
  AllowError("");  // errors may be logged; crashes, sanitizer reports and hangs fail
  BootIntoTheCity();
  server->RunCommand("battle");
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsUpdating() && GameplayContext::IsInit; }, 30s)) << AllTexts();
  EXPECT_GT(PushEveryMessage(), 400);
  ASSERT_FALSE(HasFailure());
  // As a player would, the battle is left by its exit or its end, and the city comes back.
  for (int attempt = 0; attempt < 60 && !(InCity() && !GameplayController::IsInBattle()); ++attempt) {
    for (const char* button : {"GameEndWindow/mask", "MsgWindow/ConfirmBtn", "GameplayHud/exit"})
      if (IsShown(button) && CanTap(button)) Tap(button);
    Advance(3s);
  }
  EXPECT_TRUE(InCity() && !GameplayController::IsInBattle()) << AllTexts();
}

// An invitation into a battle whose figures cannot be set up still leaves the player a way back to the city: the
// scene that was loaded is the one that the way back leaves.
TEST_F(HostileServerJourney, ABattleThatCannotBeSetUpIsLeftByItsExit) {
  AllowError("");  // the missing figures are logged
  BootIntoTheCity();
  auto preview = New<BattlePreview>();
  preview->Soldiers = {273};  // no such soldier
  server->Push(SC_ReadyJoinBattle{.Id = 9, .Preview = preview, .BattleType = 1});
  ASSERT_TRUE(RunUntil([] { return GameplayController::IsInBattle() && !Director()->IsLoading; }, 30s));
  for (int attempt = 0; attempt < 20 && !(InCity() && !GameplayController::IsInBattle()); ++attempt) {
    for (const char* button : {"MsgWindow/ConfirmBtn", "GameplayHud/exit"})
      if (IsShown(button) && CanTap(button)) Tap(button);
    Advance(1s);
  }
  EXPECT_TRUE(InCity() && !GameplayController::IsInBattle()) << AllTexts();
}

}  // namespace
}  // namespace game
