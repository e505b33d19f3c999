/*
 * Drives the hero selection window through its interface and its model: a list of configuration
 * rows becomes entries, one of which is marked, and the rows on screen must show the same mark as
 * the entries behind them.
 */
#include "config/heroes/Heroes.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroShow.h"
#include "heroes/window/HeroSelectWindow.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class HeroSelectJourney : public test::ClientTest {
 protected:
  // Returns null when the window has not opened within the two frames, so callers check the result
  // before using it.
  Ref<HeroSelectWindow> Open(const RowList<HeroDefine>& rows, std::string title) {
    Ref<HeroSelectWindow> window;
    UIManager::Instance().OpenWindow<HeroSelectWindow>(
        [&](Ref<HeroSelectWindow> opened) {
          // Keeps the window for the caller and fills it in the same callback, so it has its
          // heroes before the frames run.
          window = opened;
          opened->ShowHeros(rows, title);
        },
        kPopUp);
    Frame(2);
    return window;
  }

  static List<bool> Marks(const HeroSelectWindow& window) {
    List<bool> marks;
    for (const auto& entry : window.Heros()) marks.push_back(entry->IsSelected);
    return marks;
  }
};

TEST_F(HeroSelectJourney, ThePoolListShowsEveryHeroAndMarksTheOneTapped) {
  const auto& heroes = TableLoader::Config().Hero();
  const auto window = Open(heroes, "武将列表");
  ASSERT_TRUE(window);
  // The title passed in is a key that is shown translated; the one in the next test has no
  // translation and appears as given.
  EXPECT_EQ(window->Tittle->Value(), "Heroes");
  EXPECT_TRUE(Shows("Aldric the Bold"));
  EXPECT_TRUE(Shows("Lv.1"));
  Picture("HeroSelectWindow");
  ASSERT_GE(window->Heros().size(), 12u);
  EXPECT_TRUE(window->Heros()[0]->IsSelected);

  const auto rows = FindAll("HeroSelectWindow/row");
  ASSERT_GE(rows.size(), 2u);
  Tap(rows[1]);
  EXPECT_FALSE(window->Heros()[0]->IsSelected);
  EXPECT_TRUE(window->Heros()[1]->IsSelected);
  EXPECT_TRUE(rows[1]->Get<HeroVisitListViewItem>()->heroShow->vSelectedBG->ActiveSelf());
  EXPECT_FALSE(rows[0]->Get<HeroVisitListViewItem>()->heroShow->vSelectedBG->ActiveSelf());
  Tap(rows[1]);  // tapping it again keeps it the only one
  EXPECT_EQ(std::ranges::count(Marks(*window), true), 1);

  Tap("HeroSelectWindow/close");
  EXPECT_FALSE(IsShown("HeroSelectWindow"));
}

TEST_F(HeroSelectJourney, TwoEntriesOfOneHeroAreMarkedApart) {
  const auto aldric = ToHeroDefine(10027);
  const auto window = Open({aldric, aldric, ToHeroDefine(10054)}, "The party's heroes");
  EXPECT_EQ(window->Tittle->Value(), "The party's heroes");
  // The first two entries come from the same row, so a mark kept by hero id would light both. The
  // mark belongs to the entry.
  window->SelectHero(window->Heros()[1]);
  EXPECT_EQ(Marks(*window), (List<bool>{false, true, false}));
}

TEST_F(HeroSelectJourney, AnEmptyPortraitShowsTheBlankHead) {
  ASSERT_TRUE(Open({ToHeroDefine(10086)}, "One"));
  const auto show = FindAll("HeroSelectWindow/row")[0]->Get<HeroVisitListViewItem>()->heroShow;
  show->SetNull();
  EXPECT_EQ(show->vLevel->Value(), " ");
  EXPECT_EQ(show->vName->Value(), "");
  EXPECT_FALSE(show->Hero);
}

}  // namespace
}  // namespace game
