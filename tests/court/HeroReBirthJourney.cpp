/*
 * Plays the loss and return of a hero through the client's own screens. The sandbox server loses
 * the heroes by command, taps lead from the city to the hero page and on to the rebirth window,
 * and the checks read both that window and the CS_HeroBack messages the server received. Both
 * tests start from OpenRebirthOfALostHero, which needs the city that SetUp has entered.
 */
#include "court/captive/HeroReBirthWindow.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/window/Hero2Window.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/core/Player.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class HeroReBirthJourney : public CityJourney {
 protected:
  // UIManager is a singleton and outlives the test, so its windows are closed here, while the
  // CityJourney part of the fixture still exists.
  ~HeroReBirthJourney() override { UIManager::Instance().FinishAllWindow(); }

  void SetUp() override {
    LogIn();
    EnterCity();
  }

  // Every hero of the role is lost the same way, so whichever the page selects first is one.
  Ref<HeroReBirthWindow> OpenRebirthOfALostHero(std::string_view how) {
    for (const auto& hero : server->CurrentPlayer().State<SC_HerosInfo>().Props) {
      server->RunCommand(fmt::format("lose {} {} 600", hero->HeroId, how));
    }
    Advance(1s);
    Tap("MainCityWindow/Bottom/heroes");
    Frame(3);
    Tap("Hero2Window/mainRoot/body/Row/stage/actions/rebirth");
    Advance(1s);
    return UIManager::Instance().FindWindow<HeroReBirthWindow>();
  }
};

TEST_F(HeroReBirthJourney, AnExecutedHeroComesBackForItsPriceAndAShortPriceSendsNothing) {
  const auto rebirth = OpenRebirthOfALostHero("cuthead");
  ASSERT_TRUE(rebirth);
  EXPECT_TRUE(Shows("Executed by the enemy"));
  EXPECT_EQ(rebirth->ButtonText->Value(), "Revive");
  ASSERT_EQ(rebirth->CostRows().Count(), 2) << "food and wood";
  // The 600 of the lose command runs down in seconds: 10:00 less the few spent on the way here
  // leaves 09:5x. The last digit is left open for that reason, and the hours may or may not be
  // drawn.
  EXPECT_TRUE(Shows("0:09:5") || Shows("09:5")) << AllTexts();
  Picture("HeroReBirthWindow");

  // Short of wood: the tip, and nothing is sent.
  server->RunCommand("set 14 0");
  Advance(1s);
  rebirth->Show(rebirth->_hero, 1);
  Tap("HeroReBirthWindow/mainRoot/footer/buttons/bringBack");
  Advance(1s);
  EXPECT_TRUE(Shows("You do not hold enough items."));
  EXPECT_TRUE(server->Received<CS_HeroBack>().empty());

  server->RunCommand("grant 13:900000,14:900000");
  Advance(1s);
  rebirth->Show(rebirth->_hero, 1);
  Tap("HeroReBirthWindow/mainRoot/footer/buttons/bringBack");
  Advance(1s);
  // The count covers the whole test, so exactly one also proves that the earlier tap, short of
  // wood, sent nothing late.
  ASSERT_EQ(server->Received<CS_HeroBack>().Count(), 1);
  EXPECT_FALSE(IsShown("HeroReBirthWindow"));
  // The page chose the hero, so its id is taken from the message itself.
  const int heroId = server->Received<CS_HeroBack>().back()->HeroId;
  const auto hero = server->CurrentPlayer().State<SC_HerosInfo>().Props.Find(
      [heroId](const Ptr<HeroInfoOne>& h) { return h->HeroId == heroId; });
  ASSERT_TRUE(hero);
  EXPECT_EQ(hero->State, HeroState::Idle) << "back home";
}

TEST_F(HeroReBirthJourney, AnExiledHeroAsksForItsOwnPriceAndAHeroAtHomeClosesTheWindow) {
  const auto rebirth = OpenRebirthOfALostHero("exile");
  ASSERT_TRUE(rebirth);
  EXPECT_EQ(rebirth->ButtonText->Value(), "Bring back");
  EXPECT_EQ(rebirth->CostRows().Count(), 1);
  Picture("HeroReBirthWindow-exiled");
  // The hero comes home by code, which tells the hero list under it nothing.
  AllowStale("Hero2Window");
  rebirth->_hero->dynamicData()->State = HeroState::Idle;
  rebirth->Show(rebirth->_hero, 2);
  Advance(1s);
  EXPECT_FALSE(IsShown("HeroReBirthWindow"));
}

}  // namespace
}  // namespace game
