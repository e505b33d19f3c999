#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/io/Clock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroPartyWindow.h"
#include "heroes/window/Hero2Window.h"
#include "protocol/app/Session.h"
#include "protocol/city/Party.h"
#include "sandbox/core/Player.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

constexpr int32_t kTavern = 124;
constexpr int kToken = 2003001, kWine = 2003101, kSilk = 2003102;

class HeroPartyJourney : public CityJourney {
 protected:
  ~HeroPartyJourney() override { UIManager::Instance().FinishAllWindow(); }

  void SetUp() override {
    LogIn();
    EnterCity();
  }

  // The tavern's party, fourth on its ring.
  Ref<HeroPartyWindow> OpenParty() {
    const auto tavern = CitySceneManager::Instance()->GetCityBuildBase(kTavern);
    const Vec3 at = tavern->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(tavern->node);
    Advance(1s);
    Tap("tipMenu/slot3");
    Advance(1s);
    return UIManager::Instance().FindWindow<HeroPartyWindow>();
  }

  void Push(int hero, int feel, int offers) {
    server->Push(
        SC_PartyHeroInfo{.Info = New<PartyHeroInfo>(PartyHeroInfo{.HeroId = hero, .Feel = feel, .CostTime = offers})});
    Frame(3);
  }
};

TEST(HeroPartyWindow, TheRecruitChanceGrowsFromTwentyToAHundred) {
  struct Case {
    int feel, chance;
  };
  for (const Case& each : {Case{500, 20}, Case{750, 60}, Case{999, 99}, Case{1000, 100}, Case{1200, 100}}) {
    EXPECT_EQ(HeroPartyWindow::RecruitChance(each.feel, 1000), each.chance) << each.feel;
  }
}

TEST_F(HeroPartyJourney, GiftsWinFavourAndAFullFavourRecruitsWithoutAsking) {
  server->RunCommand("grant 2003101:5,2003102:30");
  const auto party = OpenParty();
  ASSERT_TRUE(party);
  EXPECT_EQ(server->Received<CS_Party>().size(), 1u);
  ASSERT_EQ(party->LeftList().size(), 4u);
  int hero = party->SelectedHeroID();
  EXPECT_EQ(hero, party->LeftList()[0]->HeroConfig->Id) << "the first hero is chosen";
  EXPECT_EQ(party->vFeelNumText->Value(), Concat("0/", party->LeftList()[0]->HeroConfig->NeedFeel));
  EXPECT_FALSE(party->GiftRows().empty());
  EXPECT_GT(party->RefreshTimeSpan(), 0);
  Advance(2s);
  Picture("HeroPartyWindow");
  // Each hero's name and level read whole under the face, inside the row and clear of its favour.
  EXPECT_THAT(CutTexts("HeroPartyWindow"), testing::IsEmpty());
  const auto rows = party->node->GetAllInChildren<PartyHeroSelectListViewItem>();
  ASSERT_EQ(rows.Count(), 4);
  for (const auto& row : rows) {
    const Rect name = CanvasSpace::ScreenRect(row->heroShow->vName->node);
    EXPECT_EQ(name.Intersection(CanvasSpace::ScreenRect(row->node)), name) << row->heroShow->vName->PlainText();
    EXPECT_FALSE(name.Overlaps(CanvasSpace::ScreenRect(row->pointTxt->node))) << row->heroShow->vName->PlainText();
  }
  // The rest plays a hero new to the lord (one who serves already comes as shards: the next journey).
  const auto fresh = std::ranges::find_if(rows, [](const auto& row) {
    return !GameDocument::Instance()->HeroTrainManager->GetHeroById(row->data->HeroConfig->Id);
  });
  ASSERT_NE(fresh, rows.end());
  (*fresh)->OnClick();
  Frame(2);
  hero = party->SelectedHeroID();
  ASSERT_EQ(hero, (*fresh)->data->HeroConfig->Id);

  // Recruiting below 500 favour is refused before anything is sent.
  Tap(party->RescuitButton);
  Frame(2);
  EXPECT_TRUE(Shows("A hero needs 500 favour before you can ask them to join."));
  EXPECT_TRUE(server->Received<CS_GetPartyHero>().empty());

  // A gift of silk: one item, and the favour the push brings.
  const auto silk = party->GiftRows().Find([](const auto& row) { return row->itemConfigID == kSilk; });
  ASSERT_TRUE(silk);
  Tap(silk->giveButtonEffect->node);
  Advance(1s);
  ASSERT_EQ(server->Received<CS_PartyHeroGift>().size(), 1u);
  EXPECT_EQ(server->Received<CS_PartyHeroGift>()[0]->ItemNum, 1);
  EXPECT_EQ(server->Received<CS_PartyHeroGift>()[0]->HeroId, hero);
  EXPECT_NE(party->GetHeroFeel(hero), 0);

  // Between 500 and full favour the recruit asks with its chance; at full favour it sends at once and presents the
  // hero.
  const int need = (*fresh)->data->HeroConfig->NeedFeel;
  Push(hero, 750, 3);
  Tap(party->RescuitButton);
  Frame(3);
  ASSERT_TRUE(IsShown("MsgWindow"));
  EXPECT_TRUE(Shows(Concat("a chance of ", HeroPartyWindow::RecruitChance(750, need), "%")));
  Tap("MsgWindow/CancelBtn");
  Frame(2);
  EXPECT_TRUE(server->Received<CS_GetPartyHero>().empty());
  server->RunCommand("partyfavour " + std::to_string(hero) + " " + std::to_string(need));
  Push(hero, need, 3);
  Tap(party->RescuitButton);
  Advance(1s);
  EXPECT_FALSE(IsShown("MsgWindow"));
  ASSERT_EQ(server->Received<CS_GetPartyHero>().size(), 1u);
  EXPECT_TRUE(IsShown("HeroGainWindow"));
  EXPECT_TRUE(GameDocument::Instance()->HeroTrainManager->GetHeroById(hero));
  EXPECT_TRUE(party->GetHeroIsInvited(hero));
  EXPECT_TRUE(party->isHeroInvited);
}

TEST_F(HeroPartyJourney, NoOffersLeftRefusesGiftsAndATokenCallsANewParty) {
  server->RunCommand("grant 2003101:5");
  const auto party = OpenParty();
  ASSERT_TRUE(party);
  const int hero = party->SelectedHeroID();
  // Without a token the buy button stands in for the refresh, and the count is red.
  EXPECT_FALSE(party->ViewInviteButton->ActiveSelf());
  EXPECT_TRUE(party->ViewInviteItemBuy->ActiveSelf());
  EXPECT_EQ(party->vInviteCardNum->Value(), "0/1");
  EXPECT_EQ(party->vInviteCardNum->GetColor(), ColorUtils::RED);

  Push(hero, 100, 0);
  EXPECT_EQ(party->vCostText->Value(), "0");
  EXPECT_EQ(party->vCostText->GetColor(), ColorUtils::RED);
  party->GiveItemToHero(kWine);
  Frame(2);
  EXPECT_TRUE(Shows("This hero takes no more gifts or offers today."));
  EXPECT_TRUE(server->Received<CS_PartyHeroGift>().empty());

  server->RunCommand("grant 2003001:1");
  Frame(3);
  ASSERT_TRUE(party->ViewInviteButton->ActiveSelf());
  Tap(party->ViewInviteButton);
  Advance(1s);
  if (IsShown("MsgWindow")) {
    Tap("MsgWindow/ConfirmBtn");
    Advance(1s);
  }
  ASSERT_EQ(server->Received<CS_RefreshPartyList>().size(), 1u);
  EXPECT_EQ(server->Received<CS_RefreshPartyList>()[0]->ItemId, kToken);
  EXPECT_EQ(server->CurrentPlayer().Count(kToken), 0);
  EXPECT_EQ(party->LeftList().size(), 4u);

  // An empty party closes the window with its tip.
  server->Push(SC_PartyInfo{});
  Frame(3);
  EXPECT_TRUE(Shows("No heroes are at the party now."));
  EXPECT_FALSE(IsShown("HeroPartyWindow"));
}

// London kept summer time all through 1970, so an offset read at that date is an hour off today's.
TEST_F(HeroPartyJourney, TheInviteCountDownRunsToTheTrueLocalMidnight) {
  engine::Clock::SetTimeZone("Europe/London");
  const auto party = OpenParty();
  ASSERT_TRUE(party);
  constexpr int64_t kDay = 24 * 3600;
  const int64_t now = engine::Clock::UnixMilliseconds() / 1000;
  const int64_t midnight = (now / kDay + 1) * kDay;  // Winter: London's midnight is the universal one.
  EXPECT_EQ(party->RefreshTimeSpan(), midnight);
  Frame(2);
  const std::string left = party->vInviteTime->Value();
  EXPECT_FALSE(left.empty());
  EXPECT_EQ(left.find('-'), std::string::npos) << left;
  engine::Clock::SetTimeZone("UTC");
}

TEST_F(HeroPartyJourney, AHeroWhoServesAlreadyComesAsItsShards) {
  const auto party = OpenParty();
  ASSERT_TRUE(party);
  const int hero = party->SelectedHeroID();
  const int need = party->LeftList()[0]->HeroConfig->NeedFeel;
  // The lord has the party's first hero already (the rare list holds the four that every lord starts with), and
  // wins its full favour.
  server->RunCommand("hero " + std::to_string(hero));
  server->RunCommand("partyfavour " + std::to_string(hero) + " " + std::to_string(need));
  Push(hero, need, 3);
  const List<std::string> convert = Split(TableLoaderExtension::ToHeroDefine(hero)->VisitConvert, ':');
  const int shards = ParseInt(convert[0]), count = ParseInt(convert[1]);
  const int64_t before = server->CurrentPlayer().Count(shards);
  const int roster = GameDocument::Instance()->HeroTrainManager->heroList.Count();
  Tap(party->RescuitButton);
  Advance(1s);
  ASSERT_EQ(server->Received<CS_GetPartyHero>().size(), 1u);
  EXPECT_EQ(server->CurrentPlayer().Count(shards), before + count);
  EXPECT_EQ(GameDocument::Instance()->HeroTrainManager->heroList.Count(), roster);
  // No hero is presented as new: a tip names the shards that came.
  EXPECT_FALSE(IsShown("HeroGainWindow"));
  EXPECT_TRUE(Shows("serves you already: " + std::to_string(count) + " "));
  Picture("HeroPartyWindowShards");
}

TEST_F(HeroPartyJourney, TheHeroWindowsFigureStaysOutOfTheParty) {
  // The hero window, closed, is kept for its next opening with its figure on its stage.
  Tap("MainCityWindow/Bottom/heroes");
  Advance(2s);
  const auto heroes = UIManager::Instance().FindWindow<Hero2Window>();
  ASSERT_TRUE(heroes);
  const Ref<Node> kept = heroes->renderTextureTool->Root;
  ASSERT_TRUE(kept);
  ASSERT_GT(kept->ChildCount(), 0) << "the hero window shows a figure";
  Tap("Hero2Window/mainRoot/header/close");
  Advance(1s);
  ASSERT_TRUE(kept) << "the closed window keeps its stage";
  const auto party = OpenParty();
  ASSERT_TRUE(party);
  Advance(2s);
  const auto& tool = *party->renderTextureTool;
  ASSERT_GT(tool.Root->ChildCount(), 0) << "the party shows its own figure";
  // The party's camera sees its own figure and not the one the hero window left on its stage.
  const auto inView = [&](const Ref<Node>& figure) {
    const Vec3 at = tool.RenderCamera->WorldToViewportPoint(figure->Position());
    return at.z > 0 && at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1;
  };
  EXPECT_TRUE(inView(tool.Root));
  EXPECT_FALSE(inView(kept));
  Picture("HeroPartyWindowAfterHeroes");
}

}  // namespace
}  // namespace game
