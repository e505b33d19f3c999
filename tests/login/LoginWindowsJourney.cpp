#include "app/startup/AssetUpdateController.h"
#include "common/text/Format.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/io/ProtectedStorage.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/text/Text.h"
#include "login/LoginManager.h"
#include "login/windows/AccountFormWindow.h"
#include "login/windows/CreateRoleWindow.h"
#include "login/windows/KoreanLoginWindow.h"
#include "login/windows/LoginWindow.h"
#include "login/windows/ServerWindow.h"
#include "login/windows/StoreAccountWindows.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "platform/webapi/PlatformAPISetting.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

// The log-in windows by themselves. Nothing answers on the platform's addresses, so every platform request is
// refused as a network issue.
class LoginWindowsJourney : public test::ClientTest {
 protected:
  LoginWindowsJourney() {
    AllowError("Init Leaderboard");
    AllowError("current Logged");
    // Nothing listens there, whatever else runs on this machine.
    PlatformAPISetting::SetServers("https://127.0.0.1:1/account", "https://127.0.0.1:1/login",
                                   "https://127.0.0.1:1/service", "https://127.0.0.1:1/pay");
    ServerConnector::Init({.ToLanguage = [](int id) { return LanguageManager::ToLanguage(id); }});
    GameDocument::Init();
    // The log-in windows open over the log-in backdrop.
    for (const std::string& bundle : AssetUpdateController::ConstBundleList()) OpenBundle(bundle);
    LoadScene(AC_Scenes::Items::Login);
  }
  ~LoginWindowsJourney() override { GameDocument::Init(); }

  template <class T>
  static Ref<T> Open() {
    return UIManager::Instance().OpenWindowReturnWin<T>(kFullScreen);
  }
  static Ref<LoginManager> Login() { return GameDocument::Instance()->LoginManager; }
  bool Tipped(TextId id) const { return Logged("tip: " + LanguageManager::ToLanguage(id)) > 0; }
  bool Requested(std::string_view path) const { return Logged(fmt::format("[{}] Post:", path)) > 0; }

  /// The dimming under a panel darkens the whole screen, to its very edges: a shade drawn with a sprite whose ends
  /// fade left bright bands at both sides of a wide screen.
  static void ExpectDimsTheWholeScreen(const Ref<Node>& shade) {
    const Rect rect = CanvasSpace::ScreenRect(shade);
    EXPECT_TRUE(rect.x <= 1 && rect.y <= 1 && rect.Max().x >= Screen::Width() - 1 &&
                rect.Max().y >= Screen::Height() - 1)
        << shade->Path();
    const Ref<Sprite> sprite = shade->Get<Image>()->GetSprite();
    if (!sprite || !sprite->texture) return;
    const Texture& texture = *sprite->texture.Get();
    const int middle = static_cast<int>(sprite->rect.y + sprite->rect.height / 2);
    for (const float x : {sprite->rect.x, sprite->rect.Max().x - 1})
      EXPECT_GE(texture.GetPixel(static_cast<int>(x), middle).a, 0.99f) << shade->Path() << " fades at its ends";
  }
};

TEST_F(LoginWindowsJourney, TheServerListGroupsAndChoosesAndTheStartChecksTheTerms) {
  // The servers are chosen over the log-in backdrop, as log-in opens them.
  const auto window = UIManager::Instance().OpenWindowReturnWin<ServerWindow>(OpenFlags{});
  Frame(2);  // nobody is signed in: no list comes
  EXPECT_EQ(TextOf("ServerWindow/nameLbl"), LanguageManager::ToLanguage(12072));
  Login()->platformData = {.last = "", .servers = {"2"}};
  Login()->AnalysisServerList(List<LoginManager::ServerInfo>{
      {.serverIndex = "1", .zoneName = "S1", .serverName = "Ashford", .serverState = "3", .recommend = "7"},
      {.serverIndex = "2", .zoneName = "S2", .serverName = "Brackenmoor", .serverState = "1", .recommend = "0"},
      {.serverIndex = "3",
       .zoneName = "S3",
       .serverName = "Cinderfell",
       .serverState = "6",
       .recommend = "1",
       .retDes = R"(["关闭","Closed for repairs","维护","閉鎖","점검"])"}});
  const Ref<ServerView> view = Find("ServerWindow/serverView")->Get<ServerView>();
  view->EnableBtn(true);
  view->SetServerInfo();
  Picture("ServerWindow");

  Tap("ServerWindow/serverListBtn");
  ExpectDimsTheWholeScreen(Find("ServerWindow/serverListView/shade"));
  Picture("ServerWindowList");
  Tap("ServerWindow/serverListView/all");
  EXPECT_THAT(AllTexts(), testing::HasSubstr("S3 Cinderfell"));
  // The chosen tab's label has the selected colour, the others the normal one.
  const auto& labels = Find("ServerWindow/serverListView")->Get<ServerListView>()->data.toggleLbl;
  ASSERT_EQ(labels.Count(), 3);
  EXPECT_EQ(labels[2]->GetColor(), UIUtils::GetToggleLableColor(false));
  EXPECT_EQ(labels[0]->GetColor(), UIUtils::GetToggleLableColor(true));
  EXPECT_NE(UIUtils::GetToggleLableColor(false), UIUtils::GetToggleLableColor(true));
  Picture("ServerWindowListAll");
  // A row's marks, and the new server's word beside the chosen name, are in the common green.
  const std::string marks = ServerListViewItem::StateText("7");
  EXPECT_EQ(marks, ColorUtils::withColor(Concat(LoginManager::RecommendString(), "•", LoginManager::NewString(), "•",
                                                LoginManager::HotString()),
                                         ColorUtils::GREEN));
  EXPECT_EQ(ServerListViewItem::StateText("0"), "");
  Tap(FindAll("ServerWindow/serverListView/list/row").back());  // the list runs 3, 2, 1
  EXPECT_EQ(Login()->server()->serverIndex, "1");
  EXPECT_FALSE(IsShown("ServerWindow/serverListView"));

  Tap("ServerWindow/protocolToggle");
  Tap("ServerWindow/startBtn");
  EXPECT_TRUE(Tipped(11219));

  Login()->set_server({.serverIndex = "3",
                       .serverName = "Cinderfell",
                       .serverState = "6",
                       .retDes = R"(["关闭","Closed for repairs","维护","閉鎖","점검"])"});
  Tap("ServerWindow/startBtn");
  EXPECT_EQ(Logged("tip: \"Closed for repairs\""), 1);  // the maintenance check runs first

  Tap("ServerWindow/protocolBtn");
  ExpectDimsTheWholeScreen(Find("ServerWindow/noticeView/shade"));
  Picture("ServerWindowTerms");
  EXPECT_THAT(AllTexts(), testing::HasSubstr("By playing this game"));
  Tap("ServerWindow/noticeView/closeBtn");
  EXPECT_FALSE(IsShown("ServerWindow/noticeView"));

  // The notices come from the platform, which cannot be reached here.
  Tap("ServerWindow/noticeBtn");
  ASSERT_TRUE(RunUntil([&] { return !IsShown("ServerWindow/noticeView"); }, 10s));
  EXPECT_EQ(Logged("tip: The notices could not be fetched: "), 1);
  (void)window;
}

// The title screen's top bar, with Back at its left and Notices at its right, stays at the top of the screen whatever
// shape the window is given after it opened.
TEST_F(LoginWindowsJourney, TheTitleScreensBackAndNoticesKeepToTheTopAtEveryShape) {
  ASSERT_TRUE(UIManager::Instance().OpenWindowReturnWin<ServerWindow>(OpenFlags{}));
  Frame(2);
  for (const Vec2& shape : {Vec2(1024, 768), Vec2(2400, 1080), Vec2(1280, 720)}) {
    Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
    Advance(1s);
    const std::string at = Format("{0}x{1}", shape.x, shape.y);
    const Rect bar = CanvasSpace::ScreenRect(Find("ServerWindow/topBar"));
    EXPECT_NEAR(bar.y + bar.height, shape.y, 1) << at;
    EXPECT_NEAR(bar.width, shape.x, 1) << at;
    const Rect back = CanvasSpace::ScreenRect(Find("ServerWindow/logoutBtn"));
    const Rect notices = CanvasSpace::ScreenRect(Find("ServerWindow/noticeBtn"));
    for (const Rect& button : {back, notices}) {
      EXPECT_GE(button.y, bar.y) << at;
      EXPECT_LE(button.y + button.height, bar.y + bar.height) << at;
    }
    EXPECT_LT(back.x, shape.x / 10) << at;
    EXPECT_GT(notices.x + notices.width, shape.x * 9 / 10) << at;
    Picture(Concat("ServerWindowAt", at));
  }
}

// No panel that opens over the backdrop cuts its title off, at any shape of screen: the title stands clear of the
// panel's frame or gives way to it, and stands again once the panel has closed. The title screen keeps it.
TEST_F(LoginWindowsJourney, EveryPanelOverTheBackdropLeavesItsTitleWhole) {
  const Ref<Node> title = Find("LoginCanvas/gameTitle");
  ASSERT_TRUE(title);
  const auto check = [&]<class T>(std::string_view name) {
    Open<T>();
    for (const Vec2& shape : {Vec2(1280, 720), Vec2(2400, 1080), Vec2(1024, 768)}) {
      Screen::SetSize(static_cast<int>(shape.x), static_cast<int>(shape.y));
      Advance(1s);
      const std::string at = Format("{0} at {1}x{2}", name, shape.x, shape.y);
      if (!title->ActiveInHierarchy()) continue;
      const Rect words = CanvasSpace::ScreenRect(title);
      // Its line, as tall as the text it holds.
      const float scale = words.width / title->Size().x;
      const Rect line{words.x, words.y, words.width, title->Get<Text>()->PreferredHeight() * scale};
      EXPECT_FALSE(line.Overlaps(CanvasSpace::ScreenRect(Find(Concat(name, "/mainRoot"))))) << at;
    }
    UIManager::Instance().FinishAllWindow();
    Frame(2);
    EXPECT_TRUE(title->ActiveInHierarchy()) << "the title stands again once " << name << " has closed";
  };
  check.operator()<FirebaseLoginWindow>("FirebaseLoginWindow");
  check.operator()<KoreanLoginWindow>("KoreanLoginWindow");
  check.operator()<LoginWindow>("LoginWindow");
  check.operator()<RegisterView>("RegisterView");
  check.operator()<BindAcountWindow>("BindAcountWindow");
  check.operator()<KoreaBindWindow>("KoreaBindWindow");
  check.operator()<FirebaseBindWindow>("FirebaseBindWindow");
  Open<ServerWindow>();
  Frame(2);
  EXPECT_TRUE(title->ActiveInHierarchy()) << "the title screen shows the title";
}

TEST_F(LoginWindowsJourney, TheTermsAreCutIntoParagraphs) {
  const std::vector<std::pair<int, std::vector<size_t>>> cases{
      {12000, {5000, 5000, 2000}}, {10000, {5000, 5000}}, {1, {1}}, {0, {0}}};
  for (const auto& [length, pieces] : cases) {
    std::vector<size_t> lengths;
    for (const std::string& piece : NoticeView::SubStrToList(std::string(length, 'a'), 5000))
      lengths.push_back(piece.size());
    EXPECT_EQ(lengths, pieces) << length;
  }
  // Characters, not bytes.
  EXPECT_EQ(NoticeView::SubStrToList("가나다", 2), (List<std::string>{"가나", "다"}));
}

TEST_F(LoginWindowsJourney, TheAccountWindowsCheckTheirFormsAndAFailedBindLetsTheCodeBeAskedAgain) {
  const auto login = Open<LoginWindow>();
  login->ShowLogin();
  Picture("LoginWindow");
  Tap("LoginWindow/loginBtn");
  EXPECT_TRUE(Tipped(11180));
  Tap("LoginWindow/registerBtn");
  ASSERT_TRUE(IsShown("RegisterView"));
  Picture("RegisterView");
  Type("RegisterView/accountInput", "13800000000");
  Type("RegisterView/vertifyCodeInput", "000");
  Type("RegisterView/pwdInput", "secret");
  Tap("RegisterView/registerBtn");
  EXPECT_TRUE(Tipped(11211));  // a code of zeros is no code
  // A code typed with leading zeros goes out without them.
  Type("RegisterView/vertifyCodeInput", "0042");
  Tap("RegisterView/registerBtn");
  ASSERT_TRUE(RunUntil([&] { return Logged(R"(\"verifyCode\":42,)") > 0; }, 10s));
  EXPECT_EQ(Logged(R"(\"verifyCode\":0042)"), 0);
  Tap("RegisterView/close");

  const auto bind = Open<BindAcountWindow>();
  bind->ShowBind();
  Type("BindAcountWindow/accountInput", "12800000000");
  Type("BindAcountWindow/pwdInput", "hunter2");
  Tap("BindAcountWindow/registerBtn");
  EXPECT_TRUE(Tipped(11174));
  EXPECT_FALSE(Requested("updateUserAccount"));

  bind->StartCountDown();
  Advance(3500ms);
  EXPECT_EQ(TextOf("BindAcountWindow/VertifyCountDown"), "New code in 117 s");
  Picture("BindAcountWindow");
  Type("BindAcountWindow/accountInput", "13800000000");
  Tap("BindAcountWindow/registerBtn");
  ASSERT_TRUE(RunUntil([&] { return IsShown("BindAcountWindow/vertifyCodeBtn"); }, 10s));
  EXPECT_FALSE(IsShown("BindAcountWindow/VertifyCountDown"));

  EXPECT_EQ(BindAcountWindow::BoundMessage("13800000000"),
            "Your account is now bound.\nAccount: 13800000000\nPassword: ******");
}

TEST_F(LoginWindowsJourney, AFailedStoreSignInIsNoAccountToBind) {
  const auto window = Open<KoreaBindWindow>();
  Picture("KoreaBindWindow");
  const auto failed = New<AccountInfo>();
  failed->UserId = "g-1";
  failed->Token = "-1";
  const auto binding = window->DoBindAccount(failed, "Google");
  Frame();
  EXPECT_TRUE(Tipped(13159));
  EXPECT_FALSE(Requested("touristsBindAccount"));
  EXPECT_FALSE(IsShown("KoreaBindWindow/GameCenterButton"));
  Tap("KoreaBindWindow/GoogleButton");
  EXPECT_FALSE(Requested("touristsBindAccount"));
}

TEST_F(LoginWindowsJourney, TheSignInWindowsRecordTheChoice) {
  Open<KoreanLoginWindow>();
  Tap("KoreanLoginWindow/AndriodView/FacebookButton");
  EXPECT_TRUE(Login()->HasKoreanLoginInput);
  EXPECT_EQ(Login()->KoreanLoginApproach_, KoreanLoginApproach::Facebook);
  UIManager::Instance().FinishAllWindow();

  Open<FirebaseLoginWindow>();
  Picture("FirebaseLoginWindow");
  EXPECT_FALSE(IsShown("FirebaseLoginWindow/GameCenterButton"));
  Tap("FirebaseLoginWindow/GuestButton");
  EXPECT_EQ(Login()->FirebaseLoginApproach_, FirebaseLoginApproach::ZorvGuest);
  UIManager::Instance().FinishAllWindow();

  Open<FirebaseBindWindow>();
  Picture("FirebaseBindWindow");
}

}  // namespace
}  // namespace game
