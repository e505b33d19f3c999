#include "city/hud/UnlockBtnWindow.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2StarView.h"
#include "heroes/window/Hero2Window.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {
namespace {

class Hero2StarJourney : public CityJourney {
 protected:
  Hero2StarJourney() {
    LogIn();
    EnterCity();
  }

  static constexpr std::string_view kStarPage = "Hero2Window/mainRoot/body/Row/stage/views/slide/star/";

  // The first hero's star page, in the details.
  Ref<Hero2StarView> OpenStars() {
    const auto window = OpenHeroPage("stars");
    return window ? window->Hero2StarView : nullptr;
  }
};

TEST_F(Hero2StarJourney, AStarChargesItsPriceAndItsResultFreesInputEvenWhenTheWindowGoesFirst) {
  server->RunCommand("grant 10:1000");
  server->RunCommand("grant 11:20000");
  Frame(2);
  const auto view = OpenStars();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->node->ActiveInHierarchy());
  const int heroId = view->ShownHero()->Id();
  const int star = view->ShownHero()->dynamicData()->Star;
  ASSERT_EQ(view->PriceRows().Count(), 2);
  EXPECT_TRUE(view->isEnough);
  EXPECT_FALSE(view->AttrRows().empty());
  // The two portraits preview stars, not levels: no empty level plate lies over their faces.
  for (const auto& portrait : {view->HeroShowWithStar1, view->HeroShowWithStar2}) {
    EXPECT_FALSE(portrait->LvTxt->node->Parent()->ActiveInHierarchy());
  }
  Advance(test::Seconds(0.5));
  Frame(2);
  const int gold = UIUtils::GetItemNumByConfigId(10), silver = UIUtils::GetItemNumByConfigId(11);
  Picture("Hero2StarView");
  // What the page previews is what the rise gives: each attribute ends at its shown next value, and power grows.
  const List<std::pair<int, int>> gains = view->nextStarProps;
  ASSERT_FALSE(gains.empty());
  List<int> before;
  for (const auto& [key, gain] : gains) before.push_back(view->ShownHero()->GetCurrAttrVal(static_cast<propKey>(key)));
  const int powerBefore = view->ShownHero()->GetCurrAttrVal(propKey::CombatPower);
  Tap(Concat(kStarPage, "actions/starUp"));
  RunUntil([&] { return view->HeroUpStarSuccess->node->ActiveSelf(); });
  ASSERT_EQ(server->Received<CS_HeroUpStar>().size(), 1u);
  EXPECT_EQ(server->Received<CS_HeroUpStar>().back()->HeroId, heroId);
  const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId);
  EXPECT_EQ(hero->dynamicData()->Star, star + 1);
  for (int i = 0; i < gains.Count(); ++i) {
    // Both sides round down, so a fraction may move the sum by one.
    EXPECT_NEAR(hero->GetCurrAttrVal(static_cast<propKey>(gains[i].first)), before[i] + gains[i].second, 1)
        << "attribute " << gains[i].first;
  }
  EXPECT_GT(hero->GetCurrAttrVal(propKey::CombatPower), powerBefore);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), gold - 100 * (star + 1));
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(11), silver - 2000 * (star + 1));
  const auto mask = UICanvasRoot::Instance()->MaskGo;
  EXPECT_TRUE(mask->ActiveSelf());
  EXPECT_EQ(view->HeroUpStarSuccess->starDes->Value(), Concat("The hero now stands at ", star + 1, "★."));
  Picture("HeroUpStarSuccess");
  // The widget's own wait lets input through again while it stays up.
  Advance(2s);
  Frame(2);
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_TRUE(view->HeroUpStarSuccess->node->ActiveSelf());
  Tap("Hero2Window/overlay/starResult/frame/close");
  Frame(2);
  EXPECT_FALSE(view->HeroUpStarSuccess->node->ActiveSelf());
  // The star's burst has played out and no longer lies over the pages.
  const Ref<Node> burst = Find("Hero2Window/overlay/starEffect");
  EXPECT_TRUE(!burst->ActiveInHierarchy() || burst->Get<Image>()->GetColor().a < 0.01f);
  // Closing it shows the button that the first star unlocks.
  ASSERT_TRUE(UIManager::Instance().FindWindow<UnlockBtnWindow>());
  UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(3);
  Picture("Hero2StarViewAfterARise");

  // The page now prices the next star. Should the window go while the result still holds input, input comes back.
  EXPECT_EQ(view->PriceRows()[1]->ItemNeedTxt->Value(),
            Concat("<color=#00FF00FF>", UIUtils::ResourceFormatByInt(silver - 2000 * (star + 1)), "</color>/",
                   2000 * (star + 2)));
  Tap(Concat(kStarPage, "actions/starUp"));
  RunUntil([&] { return view->HeroUpStarSuccess->node->ActiveSelf(); });
  EXPECT_TRUE(mask->ActiveSelf());
  UIManager::Instance().FinishWindow<Hero2Window>();
  Frame(2);
  EXPECT_FALSE(mask->ActiveSelf());
  Advance(2s);
  Frame(2);
  EXPECT_FALSE(mask->ActiveSelf());
  EXPECT_EQ(hero->dynamicData()->Star, star + 2);
}

// Two taps 70 ms apart raise one star and take one price, the one the page showed: the button holds its press until
// the reply has come and the page has stood a moment with the next price. Then it answers again.
TEST_F(Hero2StarJourney, TwoQuickTapsRaiseOneStarAndTakeOnePrice) {
  server->RunCommand("grant 10:1000");
  server->RunCommand("grant 11:20000");
  Frame(2);
  const auto view = OpenStars();
  ASSERT_TRUE(view);
  Advance(test::Seconds(0.5));
  Frame(2);
  const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(view->ShownHero()->Id());
  const int star = hero->dynamicData()->Star;
  const int gold = UIUtils::GetItemNumByConfigId(10), silver = UIUtils::GetItemNumByConfigId(11);
  const std::string button = Concat(kStarPage, "actions/starUp");
  const Vec2 at = CenterOf(button);
  Tap(button);
  Advance(test::Seconds(0.07));
  EXPECT_THAT(WhyNotTappable(button), testing::HasSubstr("holds its press"));
  Press(at);
  Release();
  Advance(3s);
  Frame(2);
  EXPECT_EQ(server->Received<CS_HeroUpStar>().size(), 1u);
  EXPECT_EQ(hero->dynamicData()->Star, star + 1);
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(10), gold - 100 * (star + 1));
  EXPECT_EQ(UIUtils::GetItemNumByConfigId(11), silver - 2000 * (star + 1));
  EXPECT_TRUE(view->HeroUpStarSuccess->node->ActiveSelf());
  Tap("Hero2Window/overlay/starResult/frame/close");
  Frame(2);
  if (UIManager::Instance().FindWindow<UnlockBtnWindow>()) UIManager::Instance().FinishWindow<UnlockBtnWindow>();
  Frame(3);
  EXPECT_TRUE(CanTap(button)) << WhyNotTappable(button);
}

TEST_F(Hero2StarJourney, ShortItemsShakeAndABusyHeroIsToldSoWithoutARequest) {
  server->RunCommand("set 10 500");
  server->RunCommand("set 11 300");
  Frame(2);
  const auto view = OpenStars();
  ASSERT_TRUE(view);
  ASSERT_EQ(view->PriceRows().Count(), 2);
  EXPECT_EQ(view->PriceRows()[0]->ItemNeedTxt->Value(), "<color=#00FF00FF>500</color>/100");
  EXPECT_EQ(view->PriceRows()[1]->ItemNeedTxt->Value(), "<color=#FF0000FF>300</color>/2000");
  EXPECT_FALSE(view->isEnough);
  Tap(Concat(kStarPage, "actions/starUp"));
  Frame(2);
  EXPECT_TRUE(Shows("Not enough items for the next star."));
  EXPECT_FALSE(view->PriceRows()[0]->Shaking());
  EXPECT_TRUE(view->PriceRows()[1]->Shaking());
  Advance(1.2s);
  Frame(2);
  EXPECT_FALSE(view->PriceRows()[1]->Shaking());
  EXPECT_EQ(view->PriceRows()[1]->ItemNeedTxt->node->LocalPosition(), (Vec3{0, 0, 0}));

  // Coming back to the page shows the price met, but the hero is held by an enemy lord.
  server->RunCommand("set 11 5000");
  Frame(2);
  Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/attributes");
  Frame(2);
  Tap("Hero2Window/mainRoot/body/Row/stage/viewTabs/stars");
  Frame(2);
  EXPECT_TRUE(view->isEnough);
  server->RunCommand(Concat("captive ", view->ShownHero()->Id()));
  Frame(3);
  Tap(Concat(kStarPage, "actions/starUp"));
  Frame(2);
  EXPECT_TRUE(Shows("The hero is busy and cannot grow now."));
  Advance(2s);
  Frame(2);
  EXPECT_TRUE(server->Received<CS_HeroUpStar>().empty());
  EXPECT_FALSE(view->HeroUpStarSuccess->node->ActiveSelf());
}

TEST_F(Hero2StarJourney, TheShortFormOffersToBuyWhatIsShortAndRisesOnceThePriceIsMet) {
  server->RunCommand("set 11 300");
  Frame(2);
  ASSERT_TRUE(OpenStars());
  const auto window = UIManager::Instance().FindWindow<Hero2Window>();
  const auto panel = window->node->FindDeep("quickStar")->Get<HeroUpStar>();
  const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(10027);
  panel->Show(hero);
  Frame(2);
  EXPECT_FALSE(panel->buyItemButtons[0]->ActiveSelf());
  EXPECT_TRUE(panel->buyItemButtons[1]->ActiveSelf());
  Picture("HeroUpStar");
  Tap("Hero2Window/overlay/quickStar/frame/actions/starUp");
  Frame(2);
  EXPECT_TRUE(Shows("You lack the items this star needs."));
  EXPECT_TRUE(server->Received<CS_HeroUpStar>().empty());

  server->RunCommand("set 11 50000");
  Frame(2);
  panel->Reresh();
  Tap("Hero2Window/overlay/quickStar/frame/actions/starUp");
  RunUntil([&] { return panel->heroUpStarSuccess->node->ActiveSelf(); });
  EXPECT_EQ(hero->dynamicData()->Star, 1);
  // The panel stays for the next star, priced anew.
  EXPECT_TRUE(panel->node->ActiveSelf());
  EXPECT_EQ(panel->uIItems[1]->itemNeedNum, 4000);
}

}  // namespace
}  // namespace game
