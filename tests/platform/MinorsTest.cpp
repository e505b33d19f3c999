/*
 * Drives the flow that checks a player's identity and age at entry, and the purchase limits that
 * go with it, against the web sandbox. The fixture signs a guest in and puts a fake in place of
 * the game's dialogs; a test sets the sandbox's record for the account, runs the flow or a
 * refresh, then checks the result and the dialogs shown. The controller is static, so the tests
 * switch it on themselves, before the flow or refresh they examine.
 */
#include "platform/PlatformTest.h"
#include "platform/minors/AntiAddictController.h"

namespace game {
namespace {

using Controller = AntiAddictController::RetCode;

/// The game's dialogs: the player's answers are queued.
class FakeDialogs : public Object, public IAntiAddictHandler {
 public:
  Task<BindIdCardResult> StartBindIdCard() override {
    shown.push_back("bind");
    // With nothing queued the player cancels, so a flow that asks again after each refusal still
    // comes to an end.
    const BindIdCardResult next = answers.empty() ? BindIdCardResult{.CancelBind = true} : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    co_return next;
  }
  void ShowBindCardTip(const EmptyOutput& reply) override {
    shown.push_back(PlatformInterface::IsSuccess(reply) ? "bound" : "refused " + std::to_string(reply.RetCode()));
  }
  Task<> ShowAntiAddictTouristBox() override {
    shown.push_back("guest box");
    co_return;
  }
  Task<> ShowAntiAddictEffectBox() override {
    shown.push_back("minor box");
    co_return;
  }

  List<BindIdCardResult> answers;
  List<std::string> shown;
};

class Minors : public test::PlatformTest {
 protected:
  Minors() {
    dialogs = New<FakeDialogs>();
    AntiAddictController::SetAntiAddictHandler(dialogs);
    account = SignInAsGuest();
  }

  /// The same account, as one signed in through an outside provider: no guest any more.
  void BecomeRegistered() {
    // The bind login alone settles nothing: EndBind(true) keeps the new approach, while
    // EndBind(false) would make the account a guest again.
    const auto channel = SDKManager::SDKChannelAs<KoreanChannel>();
    Await(channel->LoginOneChanelForBind(KoreanLoginApproach::Facebook));
    channel->EndBind(true);
  }

  bool Flow() { return Await(AntiAddictController::StartAntiAddictFlow()); }

  Ptr<FakeDialogs> dialogs;
  Ptr<AccountInfo> account;
};

TEST_F(Minors, SwitchedOffTheyAskNothingAndAllowEverything) {
  EXPECT_TRUE(Flow());
  EXPECT_TRUE(web->Received("anti/getAntiInfo").empty());
  EXPECT_EQ(AntiAddictController::CanPurchase(), Controller::Success);
  EXPECT_EQ(AntiAddictController::CanPurchaseThisItem(1e6f), Controller::Success);
  AntiAddictController::SetEnabled(true);
  // Switched on but never refreshed, the controller refuses rather than allows.
  EXPECT_EQ(AntiAddictController::CanPurchase(), Controller::CantPurchase);  // No record yet.
}

TEST_F(Minors, PurchasesOverTheLimitsAreRefused) {
  AntiAddictController::SetEnabled(true);
  web->SetAntiInfo(account->UserId,
                   R"({"antiPayInfo":{"payLock":1,"canPay":1,"paySum":350,"singlePay":100,"limitPay":400}})");
  // SetAntiInfo changes only what the sandbox answers; the controller judges by the record it
  // fetched last.
  Await(AntiAddictController::Refresh());
  // 350 already paid plus 100 is 450, over the month's 400, while 100 itself does not exceed the
  // single limit. Next, 350 plus 50 is exactly 400 and still passes. Last, 100.5 breaks both
  // limits and is reported as the single one.
  EXPECT_EQ(AntiAddictController::CanPurchaseThisItem(100), Controller::BeyondMonthPurchaseLimit);
  EXPECT_EQ(AntiAddictController::CanPurchaseThisItem(50), Controller::Success);
  EXPECT_EQ(AntiAddictController::CanPurchaseThisItem(100.5f), Controller::BeyondSinglePurchaseLimit);
  web->SetAntiInfo(account->UserId, R"({"antiPayInfo":{"canPay":0}})");
  Await(AntiAddictController::Refresh());
  EXPECT_EQ(AntiAddictController::CanPurchase(), Controller::CantPurchase);
  EXPECT_EQ(AntiAddictController::CanPurchaseThisItem(1), Controller::CantPurchase);

  // A failed refresh keeps the record.
  ExpectError("AntiAddictRefreshFailed!");
  web->Refuse("anti/getAntiInfo", 99);
  Await(AntiAddictController::Refresh());
  EXPECT_EQ(AntiAddictController::CanPurchase(), Controller::CantPurchase);
}

TEST_F(Minors, AGuestSeesTheGuestNoticeAndEnters) {
  AntiAddictController::SetEnabled(true);
  EXPECT_TRUE(Flow());
  EXPECT_THAT(dialogs->shown, testing::ElementsAre("guest box"));
  EXPECT_EQ(LastData("anti/getAntiInfo")["userId"], account->UserId);
}

TEST_F(Minors, AnAccountWithoutIdentityMustRegisterOneOrStayOut) {
  AntiAddictController::SetEnabled(true);
  BecomeRegistered();
  // No answer is queued, so the dialog is cancelled after one showing and the player stays out.
  EXPECT_FALSE(Flow());
  EXPECT_THAT(dialogs->shown, testing::ElementsAre("bind"));

  dialogs->shown.clear();
  // The ten-digit number is refused with 607 and the flow asks again. The 18-digit form holds the
  // birth date in digits 7 to 14, here 19900101, an adult's.
  dialogs->answers = {{.IdCard = "1234567890", .RealName = "Kim"}, {.IdCard = "110101199001011234", .RealName = "Kim"}};
  EXPECT_TRUE(Flow());
  EXPECT_THAT(dialogs->shown, testing::ElementsAre("bind", "refused 607", "bind", "bound"));
  EXPECT_TRUE(AntiAddictController::HasBindIdCard());
  EXPECT_FALSE(AntiAddictController::HasUnderageEffect());
  // The logged text says that the identity is an adult's.
  EXPECT_EQ(Logged("StartAntiAddictFlow:身份为成年人"), 1);
}

TEST_F(Minors, AMinorSeesTheMinorsNotice) {
  AntiAddictController::SetEnabled(true);
  BecomeRegistered();
  // Same number but for the birth year, 2015 in place of 1990: the bind succeeds, the notice
  // follows, and the minor is still let in.
  dialogs->answers = {{.IdCard = "110101201501011234", .RealName = "Lee"}};
  EXPECT_TRUE(Flow());
  EXPECT_THAT(dialogs->shown, testing::ElementsAre("bind", "bound", "minor box"));
}

TEST_F(Minors, ARecordThatSwitchesThemOffStillAsksForTheIdentity) {
  AntiAddictController::SetEnabled(true);
  BecomeRegistered();
  web->SetAntiInfo(account->UserId, R"({"antiUnderageInfo":{"underageEnable":0}})");
  // The cancelled dialog keeps the player out, even though the record fetched has overruled
  // SetEnabled(true) by then.
  EXPECT_FALSE(Flow());
  EXPECT_FALSE(AntiAddictController::Enabled());
  EXPECT_THAT(dialogs->shown, testing::ElementsAre("bind"));
}

}  // namespace
}  // namespace game
