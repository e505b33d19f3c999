#include "common/text/Format.h"
#include "config/app/Notices.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Screen.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/GameNetworkSetting.h"
#include "player/profile/PlayerLevelUpWindow.h"
#include "player/titles/TitleWindow.h"
#include "protocol/app/Session.h"
#include "support/NetworkTest.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/tips/MsgManager.h"
#include "ui/tips/TipsMsg.h"

namespace game {
namespace {

using namespace UIUtils;

class TipsJourney : public test::ClientTest {
 protected:
  TipsJourney() {
    GameNetworkSetting::SetSetting(&network, kNoOwner);
    ServerConnector::Init({});
  }

  static Ref<TipsMsg> Tips() { return UICanvasRoot::Instance()->TipsMsg; }
  static Ref<TipsItemMsg> ItemTips() { return UICanvasRoot::Instance()->TipsItemMsg; }
  static Ref<ScrollTips> Marquee() { return UICanvasRoot::Instance()->ScrollTips; }
  static List<Ref<Node>> ShownTips() {
    List<Ref<Node>> shown;
    for (const Ref<Node>& tip : Tips()->node->Children()) {
      if (tip->ActiveSelf()) shown.push_back(tip);
    }
    return shown;
  }

  test::NetworkSettings network;
};

TEST_F(TipsJourney, TextTipsStartApartFadeAndDriftUp) {
  SimpleTips("The granary is full.");
  SimpleTips("Scouts have returned.");
  SimpleTips("A merchant waits at the gate.");
  Frame();
  EXPECT_TRUE(Shows("The granary is full."));
  EXPECT_FALSE(Shows("Scouts have returned."));
  Advance(450ms);
  EXPECT_TRUE(Shows("Scouts have returned."));
  // The tip still up makes room above the new one: neither covers the other.
  const auto shown = ShownTips();
  ASSERT_EQ(shown.Count(), 2);
  const Rect first = CanvasSpace::ScreenRect(shown[0]), second = CanvasSpace::ScreenRect(shown[1]);
  EXPECT_LE(first.Intersection(second).height, 0.5f);
  Picture("TipsMsg");
  Advance(450ms);
  EXPECT_TRUE(Shows("A merchant waits at the gate."));
  EXPECT_FALSE(Tips()->IsRunning() && Tips()->Waiting() > 0);
  Advance(3s);
  EXPECT_FALSE(Shows("The granary is full."));
  EXPECT_FALSE(Tips()->IsRunning());
}

TEST_F(TipsJourney, AWindowThatOpensSendsAwayTheTipsStillUp) {
  SimpleTips("The granary is full.");
  SimpleItemTips(13, 100, ItemTipsInterval, ItemTipsFadeTime);
  Advance(700ms);
  ASSERT_FALSE(Tips()->IsRunning());
  ASSERT_TRUE(Shows("The granary is full."));
  ASSERT_TRUE(Shows(" 100"));
  UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kPopUp)->Show("Royal Decree", "Rest.");
  Frame();
  EXPECT_FALSE(Shows("The granary is full."));
  EXPECT_FALSE(Shows(" 100"));

  // The tips after it show as before.
  SimpleTips("Scouts have returned.");
  Advance(1s);
  EXPECT_TRUE(Shows("Scouts have returned."));
}

// A tip rises while it fades: over a window it starts where its whole way up crosses none of the window's buttons.
TEST_F(TipsJourney, ATipOverAWindowNeverCoversItsButtons) {
  const auto asked = MsgWindowAskAwait("Send the caravan now?");
  Advance(1s);  // past its opening bounce
  const auto box = UIManager::Instance().FindWindow<MsgWindow>();
  ASSERT_TRUE(box);
  List<Rect> buttons;
  for (const Ref<Button>& button : box->node->GetAllInChildren<Button>()) {
    if (button->Interactable()) buttons.push_back(CanvasSpace::ScreenRect(button->node));
  }
  ASSERT_FALSE(buttons.empty());
  SimpleTips("The granary is full.");
  SimpleTips("Scouts have returned.");
  bool seen = false;
  for (int frame = 0; frame < 150; ++frame) {
    Frame();
    for (const Ref<Node>& tip : ShownTips()) {
      seen = true;
      const Rect at = CanvasSpace::ScreenRect(tip);
      for (const Rect& button : buttons) EXPECT_FALSE(at.Overlaps(button)) << "frame " << frame;
    }
  }
  EXPECT_TRUE(seen);
  Picture("TipsOverAWindow");
  Tap("MsgWindow/CancelBtn");
  Frame();
  EXPECT_EQ(asked.Result(), false);
}

// While a tip is read, as it shows and through the first half of its fade, it lies whole on the screen and clear of the
// top window's buttons and words: over a notice it kept to the notice's title ("New feature unlocked") and to its line
// below; over a window whose buttons reach up to its title bar it was lifted to the screen's top and cut there.
TEST_F(TipsJourney, ATipIsReadWholeOnTheScreenAndClearOfTheWindowsWords) {
  const auto asked = MsgWindowAskAwait("New feature unlocked: the Academy. Open it now?");
  Advance(1s);  // past its opening bounce
  const auto notice = UIManager::Instance().FindWindow<MsgWindow>();
  ASSERT_TRUE(notice);
  List<Rect> inTheWay;
  for (const Ref<Text>& words : notice->node->GetAllInChildren<Text>()) {
    if (!words->Value().empty()) inTheWay.push_back(CanvasSpace::ScreenRect(words->node));
  }
  for (const Ref<Button>& button : notice->node->GetAllInChildren<Button>())
    inTheWay.push_back(CanvasSpace::ScreenRect(button->node));
  ASSERT_GE(inTheWay.size(), 3u);
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  SimpleTips("Your guild has been asked for help.");
  int seen = 0;
  for (float read = 0; read < TipsShowTime + TipsFadeTime / 2; read += 1 / 30.f) {
    Advance(std::chrono::milliseconds(33));
    for (const Ref<Node>& tip : ShownTips()) {
      ++seen;
      const Rect at = CanvasSpace::ScreenRect(tip);
      EXPECT_EQ(screen.Intersection(at), at) << read << " s";
      for (const Rect& thing : inTheWay) EXPECT_FALSE(at.Overlaps(thing)) << read << " s";
    }
  }
  EXPECT_GT(seen, 20);
  Picture("TipsOverANotice");
  Tap("MsgWindow/CancelBtn");
  Frame();
  EXPECT_EQ(asked.Result(), false);
}

// A reward, a new level, a new title or a notice often opens in the same moment as a tip ("Reward claimed"): the tip
// is placed while the window is still on its way, and the reward's and the title's screens take a tap anywhere, so that
// no place looked free of buttons. Read whole on the screen, the tip keeps off the window's title, a new title's badge
// and its "tap anywhere" line, and off its buttons, at every shape.
TEST_F(TipsJourney, ATipRaisedAsAWindowOpensKeepsOffItsTitleAndItsTapLine) {
  struct Case {
    std::string_view name;
    std::function<void()> open;
    List<std::string_view> keepClear;
  };
  // The level-up window draws the lord's figure, which this client without a lord lacks.
  AllowError("PlayerLevelUpWindow::OnEnable");
  std::optional<Task<bool>> asked;
  const Case cases[] = {
      {"rewards",
       [] { ShowItemGotWindow("10:500,13:20000,3001001:1", ',', ':'); },
       {"ItemsGainWindow/mainRoot/normalTitleImg", "ItemsGainWindow/mainRoot/_clickText"}},
      {"level",
       [] {
         if (const auto window = UIManager::Instance().OpenWindowReturnWin<PlayerLevelUpWindow>(kPopUp))
           window->Show(5);
       },
       {"PlayerLevelUpWindow/mainRoot/header/title", "PlayerLevelUpWindow/mainRoot/footer/ok"}},
      {"title",
       [] {
         if (const auto window = UIManager::Instance().OpenWindowReturnWin<TitleGetNewWindow>({}))
           window->ShowNewTitle(1);
       },
       {"TitleGetNewWindow/stage/heading", "TitleGetNewWindow/stage/badge", "TitleGetNewWindow/stage/prompt"}},
      {"notice",
       [&] { asked.emplace(MsgWindowAskAwait("New feature unlocked: the Academy. Open it now?")); },
       {"MsgWindow/mainRoot/header/title", "MsgWindow/ConfirmBtn", "MsgWindow/CancelBtn"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    SimpleTips("Reward claimed.");
    int seen = 0;
    for (float read = 0; read < TipsShowTime + TipsFadeTime / 2; read += 1 / 30.f) {
      Advance(std::chrono::milliseconds(33));
      for (const Ref<Node>& tip : ShownTips()) {
        ++seen;
        const Rect at = CanvasSpace::ScreenRect(tip);
        for (const std::string_view part : c.keepClear) {
          // The new title's line shows once its badge is in.
          const Ref<Text> text = IsShown(part) ? Find(part)->Get<Text>() : Ref<Text>();
          if (!IsShown(part) || (text && text->GetColor().a == 0)) continue;
          const Rect words = CanvasSpace::ScreenRect(Find(part));
          EXPECT_FALSE(at.Overlaps(words)) << part << " at " << read << " s";
        }
      }
      if (read > 1 && read < 1 + 1 / 30.f) Picture(Concat("TipsAsAWindowOpens-", c.name));
    }
    EXPECT_GT(seen, 20);
    UIManager::Instance().FinishAllWindow();
    Advance(1s);
  }
}

// Tips are not merged: the same words asked twice wait and play twice, each in its own place, beside other words.
TEST_F(TipsJourney, TheSameWordsAskedTwicePlayTwice) {
  SimpleTips("The granary is full.");
  SimpleTips("The granary is full.");
  SimpleTips("Scouts have returned.");
  EXPECT_EQ(Tips()->Waiting(), 3);
  Advance(900ms);
  List<Ref<Node>> granaries;
  for (const Ref<Node>& tip : ShownTips()) {
    if (tip->Find("Content")->Get<Text>()->Value() == "The granary is full.") granaries.push_back(tip);
  }
  ASSERT_EQ(granaries.Count(), 2);
  EXPECT_FALSE(CanvasSpace::ScreenRect(granaries[0]).Overlaps(CanvasSpace::ScreenRect(granaries[1])));
  EXPECT_TRUE(Shows("Scouts have returned."));
}

// A tip that its source raises again and again (a field's check at each keystroke) stands once for its reason: asked
// again while it waits it is still one, while it stays it is renewed with the new words and its whole time, and while
// it fades the new one takes its place. Another reason, and tips of no reason, stand beside it.
TEST_F(TipsJourney, ATipRaisedAgainForItsReasonIsRenewedNotStacked) {
  const auto count = [](std::string_view words) {
    int shown = 0;
    for (const Ref<Node>& tip : ShownTips()) shown += tip->Find("Content")->Get<Text>()->Value() == words;
    return shown;
  };
  SimpleTipsFor("name", "Too long.");
  SimpleTipsFor("name", "Too long.");
  SimpleTipsFor("name", "No spaces.");
  EXPECT_EQ(Tips()->Waiting(), 1);
  Frame();
  EXPECT_EQ(count("No spaces."), 1);
  EXPECT_EQ(count("Too long."), 0);
  // Renewed in its stay: the words change in place and it stays its whole time from the renewal.
  Advance(500ms);
  SimpleTipsFor("name", "Too long.");
  EXPECT_EQ(Tips()->Waiting(), 0);
  EXPECT_EQ(count("Too long."), 1);
  EXPECT_EQ(count("No spaces."), 0);
  Advance(500ms);
  const auto stays = ShownTips();
  ASSERT_EQ(stays.Count(), 1);
  EXPECT_EQ(stays[0]->Find("Content")->Get<Graphic>()->GetColor().a, 1.f);  // not yet fading
  // While it fades, the new one takes its place.
  Advance(500ms);
  SimpleTipsFor("name", "Too long.");
  Advance(100ms);
  EXPECT_EQ(count("Too long."), 1);
  // Other reasons, and tips of no reason, stand beside it.
  SimpleTipsFor("city", "Too long.");
  SimpleTips("Too long.");
  Advance(900ms);
  EXPECT_EQ(count("Too long."), 3);
  Advance(4s);
  EXPECT_TRUE(ShownTips().empty());
}

TEST_F(TipsJourney, ItemTipsQueueTenPauseAndResume) {
  for (int i = 0; i < 11; ++i) SimpleItemTips(13, 100 + i, ItemTipsInterval, ItemTipsFadeTime);
  EXPECT_EQ(ItemTips()->Waiting(), 10);
  Advance(300ms);
  Picture("TipsItemMsg");
  EXPECT_TRUE(Shows(" 100"));
  ItemTips()->Stop();

  PauseItemTips(true);
  SimpleItemTips(13, 1, ItemTipsInterval, ItemTipsFadeTime);
  EXPECT_EQ(ItemTips()->Waiting(), 0);
  ItemTips()->ShowAndIgnorePause(13, 2, 0.2f, 2);
  EXPECT_EQ(ItemTips()->Waiting(), 1);
  ResumeItemTips();
  SimpleItemTipsResList({{13, 5}, {3001001, 1}});
  EXPECT_EQ(ItemTips()->Waiting(), 2);
}

TEST_F(TipsJourney, ServerTipsBecomeTipsOrMarqueeLines) {
  Marquee()->ScrollSpeed = 2'000;
  const Ptr<MsgManager> manager = New<MsgManager>();
  List<std::string> heard;
  manager->MsgEvent.Add(kNoOwner, [&](const std::string& text) { heard.push_back(text); });
  manager->OnTipMsg(SC_TipMsg{.MsgId = 20022, .Param = {"Lady Wynne"}});
  manager->OnTipMsg(SC_TipMsg{.MsgId = 20023, .Param = {"Ann", "Ravenpass"}});
  manager->OnTipMsg(SC_TipMsg{.MsgId = 20024, .Position = 5, .Param = {"Ashby"}});
  manager->OnTipMsg(SC_TipMsg{.MsgId = 20022});
  ExpectError("字符串格式化错误 ID = 20023 content:【{0} has taken the pass at {1}!】 param:1");
  manager->OnTipMsg(SC_TipMsg{.MsgId = 20023, .Param = {"only one"}});
  manager->OnTipMsg(SC_TipMsg{.MsgId = 777});
  EXPECT_THAT(heard, testing::ElementsAre("Lady Wynne has joined your guild.", "Ann has taken the pass at Ravenpass!",
                                          "The granaries of Ashby are open to all.", "{0} has joined your guild.",
                                          "{0} has taken the pass at {1}!"));
  Frame();
  EXPECT_TRUE(Shows("Lady Wynne has joined your guild."));
  // The first line scrolls at once; the one at position 5 goes ahead of the one that came before it.
  EXPECT_TRUE(Shows("Ann has taken the pass at Ravenpass!"));
  EXPECT_EQ(Marquee()->Waiting(), 2);
  Picture("ScrollTips");
  Advance(500ms);
  EXPECT_TRUE(Shows("{0} has joined your guild."));
  EXPECT_TRUE(Shows("SC_TipMsg, msg id 777 not defined"));
  ASSERT_TRUE(RunUntil([this] { return Shows("The granaries of Ashby are open to all."); }));
  EXPECT_EQ(Marquee()->Waiting(), 1);
  ASSERT_TRUE(RunUntil([this] { return Shows("{0} has taken the pass at {1}!"); }));
  RunUntil([this] { return !IsShown("ScrollTips"); });
  EXPECT_FALSE(IsShown("ScrollTips"));
}

TEST_F(TipsJourney, ALongMarqueeQueueScrollsFasterUntilItIsShort) {
  Marquee()->ScrollSpeed = 20'000;
  for (int i = 0; i < 20; ++i) Marquee()->AddTask(Format("Line {0}", i), false);
  EXPECT_EQ(Marquee()->CurState(), ScrollTips::State::Normal);
  Marquee()->Show("Line 20", false);
  EXPECT_EQ(Marquee()->CurState(), ScrollTips::State::Fast);
  RunUntil([] { return Marquee()->Waiting() == 4; });
  EXPECT_EQ(Marquee()->CurState(), ScrollTips::State::Fast);
  RunUntil([] { return Marquee()->Waiting() == 3; });
  EXPECT_EQ(Marquee()->CurState(), ScrollTips::State::Normal);
}

TEST_F(TipsJourney, TipTableTexts) {
  EXPECT_EQ(GetTipsById(20022), "{0} has joined your guild.");
  EXPECT_EQ(GetTipsById(5), "");
  EXPECT_EQ(ToTipsContent(20023, {"Ann"}), "{0} has taken the pass at {1}!");
  EXPECT_EQ(Logged("Tips Format Error, tips:{0} has taken the pass at {1}!,obj:1"), 1);
  EXPECT_EQ(ToTipsContent(20023, {"Ann", "Ravenpass"}), "Ann has taken the pass at Ravenpass!");
  EXPECT_EQ(GetTipMsgDefineById(20024)->Pos, 5);
  const Ref<Node> labels = InstantiateXml(R"(<Column>
      <Text name="known" component="TipsWithID" TipsID="20022" tipsTxt="known" text="Before"/>
      <Text name="unknown" component="TipsWithID" TipsID="5" tipsTxt="unknown" text="Before"/></Column>)",
                                          UICanvasRoot::Instance()->FrontUI);
  Frame();
  EXPECT_EQ(labels->Find("known")->Get<Text>()->PlainText(), "{0} has joined your guild.");
  EXPECT_EQ(labels->Find("unknown")->Get<Text>()->PlainText(), "Before");

  ExpectError("TipsMsg;【5】没有配置数据！");
  Text label;
  SetText(&label, 5);
}

TEST_F(TipsJourney, AskingAwaitsTheAnswer) {
  const auto yes = MsgWindowAskAwait("Send the caravan now?");
  Tap("MsgWindow/ConfirmBtn");
  Frame();
  EXPECT_EQ(yes.Result(), true);

  const auto no = MsgWindowAskAwait("Dismiss the guard?", "Do not ask again", {});
  Picture("MsgWindowAsk");
  Tap("MsgWindow/CancelBtn");
  Frame();
  EXPECT_EQ(no.Result(), false);

  const auto gone = MsgWindowAskAwait("Recall the army?");
  UIManager::Instance().FindWindow<MsgWindow>()->FinishWindow();
  Frame(2);
  EXPECT_EQ(gone.Result(), false);

  List<std::string> heard;
  const auto told = MsgWindowConfirmAwait("The bridge is repaired.", {kNoOwner, [&] { heard.push_back("ok"); }});
  Frame();
  EXPECT_TRUE(told.IsPending());
  Tap("MsgWindow/ConfirmBtn");
  Frame();
  EXPECT_FALSE(told.IsPending());
  EXPECT_THAT(heard, testing::ElementsAre("ok"));
}

TEST_F(TipsJourney, ConfirmationsRefillTheBoxOnTop) {
  List<std::string> heard;
  const auto first = MsgWindowAsk("Raise taxes?", {kNoOwner, [&] { heard.push_back("first"); }}, {});
  const auto second = MsgWindowConfirm("The harvest is in.", {kNoOwner, [&] { heard.push_back("second"); }});
  EXPECT_EQ(first.Result(), second.Result());
  EXPECT_TRUE(Shows("The harvest is in."));
  EXPECT_TRUE(IsShown("MsgWindow/CancelBtn"));  // The earlier request's button stays.
  Tap("MsgWindow/ConfirmBtn");
  EXPECT_THAT(heard, testing::ElementsAre("second"));
  EXPECT_EQ(UIManager::Instance().WindowCount(), 0);

  ShowMessageBox("Decree", "Let the people rest.");
  EXPECT_TRUE(Shows("Let the people rest."));
}

// While the tutorial runs a notice rises above its layers, and stays above every window when many are open.
TEST_F(TipsJourney, ANoticeDuringTheTutorialStandsAboveEveryWindow) {
  GameDocument::Init();
  GameDocument::Instance()->GuideManager->mustId = 0;
  for (int i = 0; i < 14; ++i) UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>(kPopUp);
  const auto box = MsgWindowConfirm("The gates are closing.", {});
  ASSERT_TRUE(box.Result());
  EXPECT_GE(box.Result()->canvas->SortingOrder(), MaxSortingOrder);
  EXPECT_TRUE(CanTap("MsgWindow/ConfirmBtn")) << WhyNotTappable("MsgWindow/ConfirmBtn");
  UIManager::Instance().FinishAllWindow();
  GameDocument::Init();
}

TEST_F(TipsJourney, ACountDownFollowsTheServerClockAndCompletesOnce) {
  const Ref<Text> label = Node::Create("countDown", UICanvasRoot::Instance()->FrontUI)->Add<Text>();
  int completed = 0;
  SetCountDownTimeWithDuration(label, 2'500, {kNoOwner, [&] { ++completed; }});
  EXPECT_EQ(label->PlainText(), "00:00:02");
  Advance(1s);
  EXPECT_EQ(label->PlainText(), "00:00:01");
  Advance(1s);
  EXPECT_EQ(label->PlainText(), "00:00:00");
  EXPECT_EQ(completed, 0);
  Advance(1s);
  EXPECT_EQ(completed, 1);
  Advance(3s);
  EXPECT_EQ(completed, 1);

  SetCountDownTimeWithEndCh(label, ClientTimeMillisecond() - 1, {kNoOwner, [&] { ++completed; }});
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(label->PlainText(), "0s");
}

}  // namespace
}  // namespace game
