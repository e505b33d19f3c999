/*
 * Opens the two picture guides over the signed-in city and checks what a reader sees. The slide
 * window is opened through UIUtils and moved by its arrows; the book is opened by OpenBook and
 * read by PlayPPT, whose task finishes when the reading ends. A few frames run between an action
 * and its checks, so that the windows can respond first.
 */
#include "config/guide/Guide.h"
#include "engine/scene/Node.h"
#include "guide/book/GuideBookWindow.h"
#include "guide/book/PPTTutorialWindow.h"
#include "support/journey/SandboxClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"

namespace game {
namespace {

constexpr int kRealm = 2, kContest = 3, kTutorialBook = 101, kEdgeKind = 77;

class GuideBookJourney : public test::SignedInOverCityTest {
 protected:
  Ref<GuideBookWindow> OpenBook(int kind) {
    const Ref<GuideBookWindow> book = UIManager::Instance().OpenWindowReturnWin<GuideBookWindow>(kPopUp);
    book->ShowPPT(kind);
    return book;
  }
  int Dots() const { return Find("PPTTutorialWindow/dots")->ChildCount(); }
  bool Marked(int dot) const { return Find("PPTTutorialWindow/dots")->Child(dot)->Find("mark")->ActiveSelf(); }
};

TEST_F(GuideBookJourney, PagesRunFromZeroWithoutGapsAndTakeTheFirstTitleThatHasText) {
  // Kind 77 has pages 0, 1 and 3: the gap at 2 ends the tutorial, so two pages remain and "e" is
  // dropped. Page 0 gathers "a", "c" and "d" in row order, which puts "d" at index 2. Kind 78 has
  // no page 0 and comes out empty.
  UseRows<PPTTutorialDefine>("PPTTutorial",
                             {
                                 {.Kind = kEdgeKind, .Img = "a", .InfoId = 68233, .Page = 0, .TitleId = 404},
                                 {.Kind = kEdgeKind, .Img = "b", .InfoId = 68234, .Page = 1, .TitleId = 68230},
                                 {.Kind = kEdgeKind, .Img = "c", .InfoId = 68235, .Page = 0},
                                 {.Kind = kEdgeKind, .Img = "d", .InfoId = 68236, .Page = 0},
                                 {.Kind = kEdgeKind, .Img = "e", .InfoId = 68237, .Page = 3},
                                 {.Kind = 78, .Img = "f", .InfoId = 68237, .Page = 1},
                             });
  // Title 404 has no text, so an error naming it is expected; the title then comes from 68230 on
  // the next row.
  AllowError("404");
  const auto tutorial = PPTTutorialWindow::ParsePPTCofig(kEdgeKind);
  ASSERT_EQ(tutorial.Pages.Count(), 2);
  EXPECT_EQ(tutorial.Title, "How the realm works");
  ASSERT_EQ(tutorial.Pages[0].Items.Count(), 3);
  EXPECT_EQ(tutorial.Pages[0].Items[2].Img, "d");
  EXPECT_TRUE(PPTTutorialWindow::ParsePPTCofig(78).Pages.empty());
}

TEST_F(GuideBookJourney, TheSlidesPageWithArrowsAndDotsAndCloseAtEitherEnd) {
  UIUtils::ShowPPTTutorial(kRealm);
  Frame(3);
  ASSERT_TRUE(IsShown("PPTTutorialWindow"));
  EXPECT_TRUE(Shows("How the campaign works"));
  EXPECT_TRUE(Shows("Your orders"));
  EXPECT_TRUE(IsShown("PPTTutorialWindow/page/right"));
  EXPECT_FALSE(IsShown("PPTTutorialWindow/previous"));
  EXPECT_EQ(Dots(), 3);
  EXPECT_TRUE(Marked(0));
  Picture("PPTTutorialWindow");

  Tap("PPTTutorialWindow/next");
  Frame(2);
  EXPECT_FALSE(IsShown("PPTTutorialWindow/page/right"));  // one picture on this page
  Tap("PPTTutorialWindow/next");
  Frame(2);
  EXPECT_FALSE(IsShown("PPTTutorialWindow/next"));
  EXPECT_TRUE(Shows("Winning the field"));
  Tap("PPTTutorialWindow/previous");
  Frame(2);
  // Going back moves the mark from dot 2 to dot 1 and adds no dots.
  EXPECT_EQ(Dots(), 3);
  EXPECT_TRUE(Marked(1));
  EXPECT_FALSE(Marked(2));
  Tap("PPTTutorialWindow/next");
  Frame(2);
  EXPECT_FALSE(IsShown("PPTTutorialWindow/next"));
  // The next arrow is hidden on the last page, so its action is called directly; there it closes
  // the window instead of paging.
  UIManager::Instance().FindWindow<PPTTutorialWindow>()->OnClickRight();
  Frame(2);
  EXPECT_FALSE(IsShown("PPTTutorialWindow"));
}

TEST_F(GuideBookJourney, AOnePageTutorialClosesFromEitherArrowAction) {
  UIUtils::ShowPPTTutorial(kContest);
  Frame(3);
  EXPECT_FALSE(IsShown("PPTTutorialWindow/next"));
  EXPECT_FALSE(IsShown("PPTTutorialWindow/previous"));
  // With both arrows hidden the action is called directly; the single page is also the first,
  // where going back closes the window.
  UIManager::Instance().FindWindow<PPTTutorialWindow>()->OnClickLeft();
  Frame(2);
  EXPECT_FALSE(IsShown("PPTTutorialWindow"));
}

TEST_F(GuideBookJourney, TheBookTypesEachPageCompletesOnTheFirstPressAndTurnsOnTheSecond) {
  const Ref<GuideBookWindow> book = OpenBook(kTutorialBook);
  ASSERT_EQ(book->books.Count(), 3);  // its fourth page lies past the end of that book
  const Task<> reading = book->PlayPPT();
  Frame(2);
  EXPECT_EQ(TextOf("GuideBookWindow/frame/down/counter"), "1/3");
  // In each pass the first press writes the page out and the second turns it: page 1 gives way to
  // 2/3, then page 2 to 3/3.
  for (const std::string_view counter : {"2/3", "3/3"}) {
    Tap("GuideBookWindow/frame/down/next");
    Frame(2);
    EXPECT_TRUE(Shows("The hall is the heart of the city.") || Shows("Barracks train soldiers"));
    if (counter == "2/3") Picture("GuideBookWindow");
    Tap("GuideBookWindow/frame/down/next");
    Frame(2);
    EXPECT_EQ(TextOf("GuideBookWindow/frame/down/counter"), counter);
  }
  // The last page is left to type itself out, so a single press is enough to end the reading.
  RunUntil([&] { return Shows("to hunt bandits and to take cities."); });
  Frame(2);
  Tap("GuideBookWindow/frame/down/next");
  Frame(3);
  EXPECT_TRUE(reading.IsDone());
  EXPECT_FALSE(IsShown("GuideBookWindow"));
}

TEST_F(GuideBookJourney, ASkipClosesTheBookOnThePageShownAndAnEmptyBookClosesAtOnce) {
  const Ref<GuideBookWindow> book = OpenBook(kTutorialBook);
  const Task<> reading = book->PlayPPT();
  Frame(2);
  Tap("GuideBookWindow/frame/down/skip");
  Frame(3);
  EXPECT_TRUE(reading.IsDone());
  EXPECT_FALSE(IsShown("GuideBookWindow"));

  // Book 404 has no pages to read, so the task ends without a press.
  const Task<> empty = OpenBook(404)->PlayPPT();
  Frame(2);
  EXPECT_TRUE(empty.IsDone());
  EXPECT_FALSE(IsShown("GuideBookWindow"));
}

}  // namespace
}  // namespace game
