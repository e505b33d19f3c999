#include <algorithm>

#include "city/buildings/CityBuildBase.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine//canvas/Canvas.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroAndItemReward.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "heroes/recruit/HeroVisitReward.h"
#include "heroes/recruit/RoleCardWindow.h"
#include "heroes/recruit/RollTigerWindow.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "protocol/shop/Market.h"
#include "sandbox/core/Player.h"
#include "support/journey/LineDrop.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr int32_t kTavern = 124;
constexpr int kCommonCard = 1, kGoldenCard = 2;

class TavernJourney : public CityJourney {
 protected:
  ~TavernJourney() override { UIManager::Instance().FinishAllWindow(); }

  void SetUp() override {
    LogIn();
    EnterCity();
  }

  // The tavern's own function, third on its ring.
  void VisitTavern() {
    const auto tavern = CitySceneManager::Instance()->GetCityBuildBase(kTavern);
    ASSERT_TRUE(tavern);
    const Vec3 at = tavern->node->Position();
    CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
    Frame(2);
    Tap(tavern->node);
    Advance(1s);
    Tap("tipMenu/slot2");
    Frame(3);
  }

  void SkipSlotRoll() {
    server->CurrentPlayer().Data().TiggerVisitState = 2;
    server->Push(SC_PlayerBaseInfo{.PlayerData = New<PlayerData>(server->CurrentPlayer().Data())});
    Frame(3);
  }

  static Ref<RoleCardItem> Card(const Ref<RoleCardWindow>& window, int type) {
    return window->RoleCards.Find([type](const auto& card) { return card->RoleCardType == type; });
  }
};

TEST_F(TavernJourney, TheSlotRollDealsFiveHeroesOneByOneAndTakingThemOpensTheCardDraws) {
  Picture("CityWithTavern");
  VisitTavern();
  // Until the slot roll is over the tavern gives way to it, and asks nothing of its cards.
  EXPECT_FALSE(IsShown("RoleCardWindow"));
  ASSERT_TRUE(IsShown("RollTigerWindow"));
  EXPECT_TRUE(server->Received<CS_RollCardInfo>().empty());
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_EQ(roll->Cards().size(), 5u);
  EXPECT_TRUE(roll->state0FollowObj->ActiveSelf());
  EXPECT_FALSE(roll->state1FollowObj->ActiveSelf());
  for (const auto& card : roll->Cards()) EXPECT_FALSE(card->isFront);
  EXPECT_EQ(roll->heroHeadMod->node->Parent()->ChildCount() - 1, 3) << "the three featured heroes";
  Picture("RollTigerWindow");

  // The first roll: the cards turn up one after another; the stage's hero flies to the middle and is presented.
  Tap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll");
  Advance(0.5s);
  EXPECT_EQ(server->Received<CS_TiggerHeroRoll>().size(), 1u);
  EXPECT_TRUE(roll->BtnMask->ActiveSelf());
  RunUntil([&] { return IsShown("HeroGainWindow"); }, 5s);
  ASSERT_TRUE(IsShown("HeroGainWindow"));
  const int presented = UIManager::Instance().FindWindow<HeroGainWindow>()->HeroId();
  EXPECT_NE(RollTigerWindow::GetTaskIdOfHero(presented), -1000);
  Advance(10s);
  EXPECT_FALSE(IsShown("HeroGainWindow")) << "it closes by itself";
  for (const auto& card : roll->Cards()) EXPECT_TRUE(card->isFront);
  EXPECT_FALSE(roll->BtnMask->ActiveSelf());
  EXPECT_TRUE(roll->state1FollowObj->ActiveSelf());
  EXPECT_TRUE(roll->TaskTxt->node->ActiveSelf());
  EXPECT_TRUE(roll->TaskTxt->Value().starts_with("Heroes of the stage: ")) << roll->TaskTxt->Value();
  Picture("RollTigerWindowDealt");

  // A failed roll puts the dealt five back, face up, with live buttons.
  List<int> dealt;
  for (const auto& card : roll->Cards()) dealt.push_back(card->currentHeroId);
  server->Answer<CS_TiggerHeroRoll>(SC_TiggerHeroRoll{.Result = 0});
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/roll");
  Advance(1s);
  EXPECT_TRUE(Shows("That did not go through. Please try again."));
  EXPECT_FALSE(roll->BtnMask->ActiveSelf());
  EXPECT_TRUE(roll->state1FollowObj->ActiveSelf());
  for (const auto& card : roll->Cards()) EXPECT_TRUE(card->isFront);
  // So does a roll that deals fewer than five.
  List<Ptr<TiggerHeroShow>> three;
  for (int i = 0; i < 3; ++i) three.push_back(New<TiggerHeroShow>(TiggerHeroShow{.Pos = i, .HeroId = dealt[i]}));
  server->Answer<CS_TiggerHeroRoll>(SC_TiggerHeroRoll{.Result = 1, .Show = three});
  ExpectError("抽取的武将数量不是5个");
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/roll");
  Advance(1s);
  EXPECT_FALSE(roll->BtnMask->ActiveSelf());
  EXPECT_TRUE(roll->state1FollowObj->ActiveSelf());
  for (const auto& card : roll->Cards()) EXPECT_TRUE(card->isFront);
  for (size_t i = 0; i < roll->Cards().size(); ++i) EXPECT_EQ(roll->Cards()[i]->currentHeroId, dealt[i]);
  server->Restore<CS_TiggerHeroRoll>();

  // Rolling again deals a new five.
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/roll");
  RunUntil([&] { return !roll->BtnMask->ActiveSelf(); }, 20s);
  EXPECT_EQ(server->Received<CS_TiggerHeroRoll>().size(), 4u);

  // Taking them asks with their five names first; cancelling keeps the window.
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/take");
  Frame(3);
  ASSERT_TRUE(IsShown("MsgWindow"));
  EXPECT_TRUE(Shows("into your service?"));
  Picture("RollTigerWindowAsk");
  Tap("MsgWindow/CancelBtn");
  Frame(3);
  EXPECT_TRUE(server->Received<CS_GetAllTiggerHero>().empty());
  dealt.clear();
  for (const auto& card : roll->Cards()) dealt.push_back(card->currentHeroId);
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/take");
  Frame(3);
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_GetAllTiggerHero>().size(), 1u);
  EXPECT_FALSE(IsShown("RollTigerWindow"));
  for (const int hero : dealt) EXPECT_TRUE(GameDocument::Instance()->HeroTrainManager->GetHeroById(hero)) << hero;
  EXPECT_EQ(GameDocument::Instance()->PlayerManager->mPlayerData->TiggerVisitState, 2);

  // Now the tavern shows its cards.
  BackToCity();
  VisitTavern();
  EXPECT_TRUE(IsShown("RoleCardWindow"));
  EXPECT_EQ(server->Received<CS_RollCardInfo>().size(), 1u);
}

// A roll that the server answers after the time-out: the cover over the buttons goes at the time-out, and the late
// answer still deals the five, once.
TEST_F(TavernJourney, ARollAnsweredAfterItsTimeOutLiftsItsCoverThenStillDealsOnce) {
  AllowError("");  // the time-out is logged
  VisitTavern();
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  server->SetMood(sandbox::GameServer::Mood::Late, 8s);
  Tap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll");
  Advance(1s);
  EXPECT_TRUE(roll->BtnMask->ActiveSelf());
  Advance(5.5s);
  EXPECT_FALSE(roll->BtnMask->ActiveSelf()) << "the cover went at the time-out";
  EXPECT_FALSE(IsShown("HeroGainWindow"));
  server->SetMood(sandbox::GameServer::Mood::Normal);
  RunUntil([&] { return IsShown("HeroGainWindow"); }, 8s);
  EXPECT_TRUE(IsShown("HeroGainWindow")) << "the late answer dealt the five";
  EXPECT_EQ(server->Received<CS_TiggerHeroRoll>().size(), 1u);
  Advance(12s);
  for (const auto& card : roll->Cards()) EXPECT_TRUE(card->isFront);
  EXPECT_TRUE(roll->state1FollowObj->ActiveSelf());
}

// The roll turns its cards face down, then asks: a press that went on to send is never pressed again as the window is
// read again on the line's return, and the five dealt stay as dealt.
TEST_F(TavernJourney, ARollIsNotRolledAgainWhenTheLineComesBack) {
  VisitTavern();
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  Tap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll");
  ASSERT_TRUE(RunUntil([&] { return IsShown("HeroGainWindow"); }, 5s));
  Advance(10s);
  ASSERT_FALSE(IsShown("HeroGainWindow"));
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/roll");
  ASSERT_TRUE(RunUntil([&] { return !roll->BtnMask->ActiveSelf(); }, 20s));
  Advance(10s);
  ASSERT_EQ(server->Received<CS_TiggerHeroRoll>().size(), 2u);
  List<int> dealt;
  for (const auto& card : roll->Cards()) dealt.push_back(card->currentHeroId);

  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server));
  Advance(6s);
  EXPECT_EQ(server->Received<CS_TiggerHeroRoll>().size(), 2u);
  ASSERT_EQ(roll->Cards().size(), dealt.size());
  for (size_t i = 0; i < dealt.size(); ++i) EXPECT_EQ(roll->Cards()[i]->currentHeroId, dealt[i]);
}

// A roll tapped while the line is down turns its cards and then finds no line to ask on: it acted as far as it could,
// so the line's return reads the window again without rolling for the player.
TEST_F(TavernJourney, ARollTappedWhileTheLineIsDownIsNotRolledByTheLinesReturn) {
  VisitTavern();
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  ASSERT_NO_FATAL_FAILURE(test::DropTheLineAndBringItBack(*this, *server, {.beforeItComesBack = [&] {
    Tap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll");
    Advance(2s);
    ASSERT_TRUE(server->Received<CS_TiggerHeroRoll>().empty());
  }}));
  Advance(6s);
  EXPECT_TRUE(server->Received<CS_TiggerHeroRoll>().empty());
  EXPECT_FALSE(IsShown("HeroGainWindow"));
}

TEST_F(TavernJourney, TheDevelopersTestRollDealsFiveHeroesOfTheTableWhateverItsLength) {
  VisitTavern();
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  const auto& heroes = TableLoader::Config().Hero();
  ASSERT_LT(heroes.size(), 88u) << "the sample table is shorter than the rows a fixed range would pick";
  for (int round = 0; round < 40; ++round) {
    const auto shown = roll->TestGetHeroId();
    ASSERT_EQ(shown.size(), 5u);
    for (const auto& hero : shown) {
      EXPECT_TRUE(std::ranges::any_of(heroes, [&](const auto& row) { return row->Id == hero->HeroId; }))
          << hero->HeroId;
    }
  }
}

TEST_F(TavernJourney, AFinishedSlotRollClosesAndAFailedOpeningShowsNothing) {
  server->Answer<CS_GetTiggerHeroVisitPanle>(SC_GetTiggerHeroVisitPanle{.State = 2});
  VisitTavern();
  EXPECT_TRUE(Shows("finished"));
  EXPECT_FALSE(IsShown("RollTigerWindow"));
  BackToCity();
  server->Withhold<CS_GetTiggerHeroVisitPanle>();
  VisitTavern();
  Advance(20s);
  EXPECT_FALSE(IsShown("RollTigerWindow"));
}

TEST_F(TavernJourney, AFreeDrawNeedsNoQuestionAndItsCountDownTurnsItFreeAgainWithoutAsking) {
  SkipSlotRoll();
  VisitTavern();
  ASSERT_TRUE(IsShown("RoleCardWindow"));
  const auto tavern = UIManager::Instance().FindWindow<RoleCardWindow>();
  const auto common = Card(tavern, kCommonCard);
  const auto once = common->Button1;
  // Three free single draws, the first due now.
  EXPECT_TRUE(once->FreeText->node->ActiveSelf());
  EXPECT_FALSE(once->ItemNum->node->Parent()->ActiveSelf());
  EXPECT_EQ(once->TimeText->Value(), "Free draws left: 3");
  EXPECT_EQ(once->NameText->Value(), "Recruit Once");
  EXPECT_EQ(common->Button2->NameText->Value(), "Recruit Ten");
  EXPECT_EQ(tavern->TopItems.size(), 4u);
  Picture("RoleCardWindow");

  Tap("RoleCardWindow/mainRoot/body/cards/common/buttons/once/button");
  Frame(4);
  EXPECT_FALSE(IsShown("MsgWindow"));
  ASSERT_EQ(server->Received<CS_RollCard>().size(), 1u);
  EXPECT_EQ(server->Received<CS_RollCard>()[0]->Type, kCommonCard);
  EXPECT_EQ(server->Received<CS_RollCard>()[0]->Ten, 0);
  ASSERT_TRUE(IsShown("HeroVisitReward"));
  const auto result = UIManager::Instance().FindWindow<HeroVisitReward>();
  EXPECT_EQ(result->rewardView->Cards().size(), 1u);
  EXPECT_EQ(result->Button->NameText->Value(), "Recruit Again");
  Tap("HeroVisitReward/reward/skip");
  RunUntil([&] { return !result->rewardView->isShowing(); }, 30s);

  // The tavern's button behind follows the draw: the next free draw is ten minutes away and the writ or silver pays.
  EXPECT_FALSE(once->FreeText->node->ActiveSelf());
  EXPECT_TRUE(once->ItemNum->node->Parent()->ActiveSelf());
  EXPECT_TRUE(once->TimeText->Value().starts_with("Free in ")) << once->TimeText->Value();
  Tap("HeroVisitReward/reward/buttons/confirm/button");
  Frame(2);

  const size_t asked = server->Received<CS_RollCardInfo>().size();
  Advance(601s);
  EXPECT_TRUE(once->FreeText->node->ActiveSelf());
  EXPECT_EQ(once->TimeText->Value(), "Free draws left: 2");
  EXPECT_EQ(server->Received<CS_RollCardInfo>().size(), asked) << "the count-down asks nothing";
  EXPECT_FALSE(once->useGold);
}

TEST_F(TavernJourney, DrawingAgainFromTheResultAsksAsTheTavernDoesAndShowsTheNewDraw) {
  SkipSlotRoll();
  server->RunCommand("grant 150:30");
  VisitTavern();
  const auto tavern = UIManager::Instance().FindWindow<RoleCardWindow>();
  ASSERT_TRUE(tavern);
  // The ten draw of the common card is paid with ten writs, after asking.
  const auto ten = Card(tavern, kCommonCard)->Button2;
  EXPECT_EQ(ten->ItemNum->Value(), "10");
  EXPECT_EQ(ten->ItemNum->GetColor(), ColorUtils::GREEN);
  Tap("RoleCardWindow/mainRoot/body/cards/common/buttons/ten/button");
  Frame(3);
  ASSERT_TRUE(IsShown("MsgWindow"));
  EXPECT_TRUE(Shows("Spend 10 Recruit Writ to recruit?"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  ASSERT_TRUE(IsShown("HeroVisitReward"));
  const auto result = UIManager::Instance().FindWindow<HeroVisitReward>();
  EXPECT_EQ(result->rewardView->Cards().size(), 10u);
  EXPECT_EQ(result->TimeType(), 1);
  // The title comes in from the right, faint at first, and sparks only once it stands at its place.
  const Ref<Node> title = Find("HeroVisitReward/reward/header");
  const Ref<Node> place = Find("HeroVisitReward/reward/headerPlace");
  const auto slide = title->Get<HeroVisitAnimation>();
  const Ref<Node> sparkle = title->FindDeep("sparkle", true);
  ASSERT_TRUE(slide);
  EXPECT_GT(title->Position().x, place->Position().x);
  EXPECT_LT(title->Get<engine::Graphic>()->GetColor().a, 1.f);
  EXPECT_FALSE(sparkle->ActiveSelf());
  RunUntil([&] { return slide->State() == HeroVisitAnimation::MoveState::end; }, 5s);
  EXPECT_FLOAT_EQ(title->Position().x, place->Position().x);
  EXPECT_FLOAT_EQ(title->Get<engine::Graphic>()->GetColor().a, 1.f);
  EXPECT_TRUE(sparkle->ActiveSelf());

  // Asked to draw again while the cards still come in, it tips and sends nothing.
  ASSERT_TRUE(result->rewardView->isShowing());
  result->OnTenButtonClick();
  Frame(2);
  EXPECT_TRUE(Shows("Wait until every reward is shown."));
  EXPECT_EQ(server->Received<CS_RollCard>().size(), 1u);
  Tap("HeroVisitReward/reward/skip");
  RunUntil([&] { return !result->rewardView->isShowing(); }, 30s);
  Advance(2s);
  Picture("HeroVisitReward");
  Tap("HeroVisitReward/reward/buttons/again/button");
  Frame(3);
  ASSERT_TRUE(IsShown("MsgWindow"));
  Tap("MsgWindow/ConfirmBtn");
  Frame(4);
  EXPECT_EQ(server->Received<CS_RollCard>().size(), 2u);
  EXPECT_EQ(server->Received<CS_RollCard>()[1]->Ten, 1);
  EXPECT_EQ(result->rewardView->Cards().size(), 10u) << "the new draw, in the same window";
  EXPECT_FLOAT_EQ(title->Position().x, place->Position().x) << "the title came in once, for the window";
}

TEST_F(TavernJourney, AGoldenCardShortOfWritsAsksForGoldAndFailedDrawsShowTheirTips) {
  SkipSlotRoll();
  VisitTavern();
  const auto tavern = UIManager::Instance().FindWindow<RoleCardWindow>();
  ASSERT_TRUE(tavern);
  const auto golden = Card(tavern, kGoldenCard);
  // The golden card's ten draw without writs: red, and paid with gold after asking.
  EXPECT_EQ(golden->Button2->ItemNum->GetColor(), ColorUtils::RED);
  EXPECT_TRUE(golden->Button2->useGold);
  Tap("RoleCardWindow/mainRoot/body/cards/golden/buttons/ten/button");
  Frame(3);
  EXPECT_TRUE(Shows("Recruits to hire: 10. Pay 2700 gold?"));
  Tap("MsgWindow/CancelBtn");
  Frame(2);
  EXPECT_TRUE(server->Received<CS_RollCard>().empty());
  // The common card's ten draw without writs is short and not gold-paid: a tip only.
  Tap("RoleCardWindow/mainRoot/body/cards/common/buttons/ten/button");
  Frame(2);
  EXPECT_TRUE(Shows("You do not hold enough items."));

  struct Case {
    std::optional<int> result;
    std::string_view tip;
  };
  for (const Case& failure :
       {Case{0, "Not available right now."}, Case{1, "The recruit did not go through. Please try again."},
        Case{std::nullopt, "The recruit did not go through. Please try again."}}) {
    if (failure.result) {
      server->Answer<CS_RollCard>(SC_RollCard{.Result = *failure.result});
    } else {
      server->Withhold<CS_RollCard>();
    }
    Tap("RoleCardWindow/mainRoot/body/cards/golden/buttons/once/button");
    RunUntil([&] { return Shows(failure.tip); }, 30s);
    EXPECT_TRUE(Shows(failure.tip)) << failure.tip;
    EXPECT_FALSE(IsShown("HeroVisitReward"));
    server->Restore<CS_RollCard>();
    Advance(3s);
  }
}

TEST_F(TavernJourney, AReopenedTavernFollowsItsDrawsAndAFreeDrawIsNeverPaidInGold) {
  SkipSlotRoll();
  VisitTavern();
  Tap("RoleCardWindow/mainRoot/header/close");
  Frame(3);
  ASSERT_FALSE(IsShown("RoleCardWindow"));
  VisitTavern();
  const auto tavern = UIManager::Instance().FindWindow<RoleCardWindow>();
  ASSERT_TRUE(tavern);
  const auto once = Card(tavern, kGoldenCard)->Button1;
  ASSERT_TRUE(once->FreeText->node->ActiveSelf());

  // The golden card's free draw, answered with the next free draw five seconds away: the reopened tavern's button
  // follows the draw and, with no writ, the draw would now cost gold.
  server->Answer<CS_RollCard>(SC_RollCard{
      .Result = 2, .Info = New<RollTypeInfo>(RollTypeInfo{.Type = kGoldenCard, .FreeTime = 1, .NextFreeTime = 5})});
  Tap("RoleCardWindow/mainRoot/body/cards/golden/buttons/once/button");
  Frame(4);
  ASSERT_EQ(server->Received<CS_RollCard>().size(), 1u);
  server->Restore<CS_RollCard>();
  // An empty result waits for the skip.
  Tap("HeroVisitReward/reward/skip");
  Frame(2);
  Tap("HeroVisitReward/reward/buttons/confirm/button");
  Frame(2);
  EXPECT_FALSE(once->FreeText->node->ActiveSelf());
  EXPECT_TRUE(once->useGold);

  // Once the count-down runs out the draw is free again: no gold, no question.
  Advance(6s);
  EXPECT_TRUE(once->FreeText->node->ActiveSelf());
  EXPECT_FALSE(once->useGold);
  Tap("RoleCardWindow/mainRoot/body/cards/golden/buttons/once/button");
  Frame(4);
  EXPECT_FALSE(IsShown("MsgWindow"));
  EXPECT_EQ(server->Received<CS_RollCard>().size(), 2u);
}

TEST_F(TavernJourney, TheTavernShopOpensTheMarketOnItsOwnTab) {
  SkipSlotRoll();
  VisitTavern();
  ASSERT_TRUE(IsShown("RoleCardWindow"));
  Tap("RoleCardWindow/top/shop");
  ASSERT_TRUE(RunUntil([&] { return IsShown("ItemMarketWindow"); }, 5s));
  Frame(3);
  ASSERT_FALSE(server->Received<CS_NewMarketInfo>().empty());
  EXPECT_EQ(server->Received<CS_NewMarketInfo>().back()->MarketType, MarketType::MktpJifen);
  EXPECT_TRUE(Shows("Tavern Shop"));
  EXPECT_FALSE(Shows("Guild Shop")) << "only the tavern's market is offered";
}

TEST_F(TavernJourney, HeroesOfTheMusterAlreadyOwnedComeAsTheirShardsAndTheirCardsSaySo) {
  VisitTavern();
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  Tap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll");
  RunUntil([&] { return IsShown("HeroGainWindow"); }, 5s);
  Advance(10s);
  ASSERT_TRUE(RunUntil([&] { return !roll->BtnMask->ActiveSelf(); }));
  // Once the cards have turned, the five are of one size.
  for (const auto& card : roll->Cards()) {
    EXPECT_TRUE(card->isFront);
    EXPECT_FLOAT_EQ(CanvasSpace::ScreenRect(card->node).width, CanvasSpace::ScreenRect(roll->Cards()[0]->node).width);
  }

  // The stage's heroes are among the new lord's: their cards say what they come as.
  const HeroTrainManager& heroes = *GameDocument::Instance()->HeroTrainManager;
  List<int> owned;
  for (const auto& card : roll->Cards()) {
    const bool mine = heroes.GetHeroById(card->currentHeroId) != nullptr;
    EXPECT_EQ(card->ownedMark->ActiveSelf(), mine) << card->currentHeroId;
    if (mine) owned.push_back(card->currentHeroId);
    // The tag leaves the portrait and the name whole.
    if (mine) {
      const Rect tag = CanvasSpace::ScreenRect(card->ownedMark);
      for (const Ref<Node>& part : {card->heroHeadImg->node, card->colorBgImg->node, card->nameTxt->node}) {
        EXPECT_FALSE(tag.Overlaps(CanvasSpace::ScreenRect(part))) << card->currentHeroId << " " << part->Name();
      }
    }
  }
  ASSERT_FALSE(owned.empty());
  const auto shards = [](int hero) {
    const std::string convert = TableLoaderExtension::ToHeroDefine(hero)->VisitConvert;
    return std::pair{ParseInt(Split(convert, ':')[0]), ParseInt(Split(convert, ':')[1])};
  };
  // A hero drawn again comes as its own shards: the ones that gather into that very hero.
  for (const int hero : owned) {
    const auto item = TableLoaderExtension::ToItemDefine(shards(hero).first);
    ASSERT_TRUE(item) << hero;
    EXPECT_EQ(ParseInt(Split(item->Data, ':')[0]), hero) << ToLanguage(item->NameId);
  }
  EXPECT_EQ(roll->Cards().Find([&](const auto& card) { return card->currentHeroId == owned[0]; })->ownedTxt->Value(),
            Format("Owned: {0} shards instead", shards(owned[0]).second));
  Picture("RollTigerWindowOwned");

  std::map<int, int64_t> expected;
  for (const int hero : owned) expected[shards(hero).first] += shards(hero).second;
  for (auto& [item, count] : expected) count += server->CurrentPlayer().Count(item);
  const int roster = heroes.heroList.Count();
  Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/take");
  Frame(3);
  EXPECT_TRUE(Shows("Already yours, so they come as shards:"));
  Picture("RollTigerWindowAskOwned");
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_FALSE(IsShown("RollTigerWindow"));
  for (const auto& [item, count] : expected) EXPECT_EQ(server->CurrentPlayer().Count(item), count) << item;
  EXPECT_EQ(heroes.heroList.Count(), roster + 5 - owned.Count());
}

// The reveal played frame by frame, the muster again after a frame that outlasts the turn down (a device busy for a
// third of a second): every card turns up, and a card that is not turned is never narrower than the others.
TEST_F(TavernJourney, EveryCardOfTheMusterTurnsUpWholeEvenAfterALongFrame) {
  VisitTavern();
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  const float resting = CanvasSpace::ScreenRect(roll->Cards()[0]->node).width;
  const auto reveal = [&](const std::string& picture) {
    bool pictured = false;
    for (int frame = 0; frame < 60 * 30 && roll->BtnMask->ActiveSelf(); ++frame) {
      for (const auto& card : roll->Cards()) {
        if (card->node->LocalEuler() != Vec3(0.f)) {
          if (!pictured && !IsShown("HeroGainWindow")) Picture(picture + "-turning");
          pictured = true;
          continue;
        }
        EXPECT_GE(CanvasSpace::ScreenRect(card->node).width, resting - 0.5f)
            << "card " << card->pos << ", frame " << frame;
      }
      Step(1.f / 60);
    }
    ASSERT_FALSE(roll->BtnMask->ActiveSelf());
    for (const auto& card : roll->Cards()) {
      EXPECT_TRUE(card->isFront && card->front->ActiveSelf() && !card->back->ActiveSelf()) << "card " << card->pos;
      EXPECT_NEAR(CanvasSpace::ScreenRect(card->node).width, resting, 0.5f) << "card " << card->pos;
    }
    Picture(picture);
  };
  Tap("RollTigerWindow/mainRoot/body/table/state0/buttons/roll");
  reveal("RollTigerWindowReveal");
  for (const float longFrame : {0.2f, 0.33f}) {
    Tap("RollTigerWindow/mainRoot/body/table/state1/buttons/roll");
    Step(longFrame);
    reveal(Format("RollTigerWindowAgain{0}", static_cast<int>(longFrame * 100)));
  }
}

// On a busy client the frames come a third of a second apart, and a roll tapped there deals its five over them: the
// deal takes about its own time however long the frames are, so the cover over the window's buttons, close among them,
// goes once the last card is up, and the close then answers.
TEST_F(TavernJourney, ARollDealtOnABusyClientLiftsItsCoverInItsOwnTimeAndTheCloseAnswers) {
  VisitTavern();
  const auto roll = UIManager::Instance().FindWindow<RollTigerWindow>();
  ASSERT_TRUE(roll);
  // The stage's hero last, so that four cards turn up before its flight.
  List<Ptr<TiggerHeroShow>> five;
  int main = 0;
  for (const auto& row : TableLoader::Config().Hero()) {
    const bool staged = RollTigerWindow::GetTaskIdOfHero(row->Id) != -1000;
    if (staged && main == 0) main = row->Id;
    if (!staged && five.Count() < 4)
      five.push_back(New<TiggerHeroShow>(TiggerHeroShow{.Pos = static_cast<int>(five.Count()), .HeroId = row->Id}));
  }
  ASSERT_EQ(five.Count(), 4u);
  ASSERT_NE(main, 0);
  five.push_back(New<TiggerHeroShow>(TiggerHeroShow{.Pos = 4, .HeroId = main}));
  server->Answer<CS_TiggerHeroRoll>(SC_TiggerHeroRoll{.Result = 1, .Show = five});
  QuickTaps("RollTigerWindow/mainRoot/body/table/state0/buttons/roll", {70ms, 70ms}, 0.6s);
  EXPECT_EQ(server->Received<CS_TiggerHeroRoll>().size(), 1u);
  // The busy client's frames, as long as the clock lets one be: the flight's hero is presented and closes by itself.
  double covered = 0;
  for (int frame = 0; frame < 60 && roll->BtnMask->ActiveSelf(); ++frame) {
    Step(Time::kMaxDelta);
    if (!IsShown("HeroGainWindow")) covered += Time::kMaxDelta;
  }
  EXPECT_FALSE(roll->BtnMask->ActiveSelf());
  EXPECT_LT(covered, 5.0) << "four flips of 0.45 s, the flight's 1.6 s and the turn down before them";
  for (const auto& card : roll->Cards()) EXPECT_TRUE(card->isFront) << card->pos;
  EXPECT_EQ(roll->Cards()[4]->currentHeroId, main);
  EXPECT_EQ(WhyTheTopDoesNotAnswer(), "");
  Tap("RollTigerWindow/mainRoot/header/close");
  Frame(3);
  EXPECT_FALSE(IsShown("RollTigerWindow"));
}

}  // namespace
}  // namespace game
