#include <set>

#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "army/window/GeneralEdit.h"
#include "battle/hud/GameplayHud.h"
#include "battle/result/GameEndWindow.h"
#include "battle/result/PlayerLevelBar.h"
#include "battle/view/GameplayController.h"
#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "items/market/ItemMarketManager.h"
#include "items/market/ItemMarketWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/rankings/RankingBoard.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/pve/Arena.h"
#include "protocol/shop/Market.h"
#include "pve/arena/PvpManager.h"
#include "pve/arena/PvpRecordWindow.h"
#include "pve/arena/PvpWindow.h"
#include "pve/arena/WorshipWindow.h"
#include "reliability/LoggedInJourney.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Player.h"
#include "tests/battle/LevelBarSteps.h"
#include "tests/city/CityJourney.h"
#include "tests/pve/ArmyPickerSteps.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

// The arena's steps, over a client in the city (or, for a battle, one booted all the way).
template <class Base>
class ArenaSteps : public ArmyPickerSteps<Base> {
 protected:
  using Base::Frame, Base::Picture, Base::Tap;
  using ArmyPickerSteps<Base>::PickArmy;

  Ref<PvpWindow> OpenArena() {
    constexpr std::string_view kButton = "MainCityWindow/Right/arena/button/icon";
    this->RunUntil([&] { return this->IsShown(kButton) && this->CanTap(kButton); }, 20s);
    Tap(kButton);
    Frame(3);
    return UIManager::Instance().FindWindow<PvpWindow>();
  }

  template <class Row>
  static List<Ref<Row>> Rows(const UIGridCount& grid) {
    List<Ref<Row>> rows;
    for (const auto& copy : grid.ItemUsed) {
      if (const auto row = copy->Get<Row>(); row && copy->ActiveSelf()) rows.push_back(row);
    }
    return rows;
  }
};

class ArenaJourney : public ArenaSteps<CityJourney> {
 protected:
  ArenaJourney() {
    LogIn();
    EnterCity();
  }
};

class ArenaBattleJourney : public ArenaSteps<LoggedInJourney> {
 protected:
  void SetUp() override { BootIntoTheCity(); }
};

TEST_F(ArenaBattleJourney, AnAttackIsFoughtAndTheArenaComesBackWithTheCoolDownAndTheRecord) {
  const auto arena = OpenArena();
  ASSERT_TRUE(arena);
  EXPECT_EQ(arena->rankNum->Value(), "500");
  EXPECT_EQ(arena->currentNum->Value(), "5/5");
  EXPECT_FALSE(arena->resetObj->ActiveSelf());
  const auto targets = Rows<PvpChallengeItem>(*arena->pvpGrid);
  ASSERT_EQ(targets.Count(), 4);
  // Four opponents, each on a rank of its own.
  {
    std::set<int32_t> ranks;
    for (const auto& row : targets) ranks.insert(row->target->Rank);
    EXPECT_EQ(ranks.size(), 4u);
  }
  EXPECT_TRUE(targets[0]->canFight);
  EXPECT_EQ(targets[0]->name->Value(), "Petra Stonebridge");  // the lord of rank 499
  // Nothing to buy with every attack in hand; the defence stands empty.
  EXPECT_FALSE(CanTap(arena->buyBtn->node));
  const auto slots = Rows<PvpHeadItem>(*arena->heroGrid);
  ASSERT_EQ(slots.Count(), 5);
  EXPECT_EQ(slots[0]->select->index, 2);
  Picture("PvpWindow");

  // The defence army is set through the picker, and its first slot shows the hero.
  Tap(arena->armyBtn->node);
  Frame(3);
  auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->_confirmName->Value(), "Take part");
  std::string shownPower;
  PickArmy(picker, "PvpDefencePicker", 0, &shownPower);
  ASSERT_EQ(server->Received<CS_SetDefArmy>().size(), 1u);
  ASSERT_TRUE(IsShown("PvpWindow"));
  EXPECT_EQ(Rows<PvpHeadItem>(*arena->heroGrid)[0]->select->index, 1);
  // The defence's power is the one that the picker showed: its soldiers' and its hero's.
  EXPECT_NE(shownPower, "0");
  EXPECT_EQ(arena->power->Value(), shownPower);

  // The attack: picker, start, battle, result, and the arena again with a fresh panel.
  const int64_t target = targets[1]->target->Id;
  auto lord = [] {
    const auto& data = *GameDocument::Instance()->PlayerManager->mPlayerData;
    return std::pair{data.PlayerLevel, data.Experience};
  };
  const auto lordBefore = lord();
  // The heroes who lead each side into the battle.
  std::set<int32_t> mine, theirs;
  const int64_t me = GameDocument::Instance()->PlayerManager->mPlayerData->Id;
  const auto watch =
      ServerConnector::MsgDispatcher().On<SC_BattleInitData>(kNoOwner, [&](const Ptr<SC_BattleInitData>& message) {
        if (!message || !message->InitData) return;
        for (const auto& actor : message->InitData->ActorDatas) {
          if (actor->HeroConfigId != 0) (actor->MasterId == me ? mine : theirs).insert(actor->HeroConfigId);
        }
      });
  Tap(targets[1]->figntBtn->node);
  Frame(3);
  picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->_confirmName->Value(), "Attack");
  PickArmy(picker, "PvpAttackPicker");
  ASSERT_TRUE(RunUntil([&] { return !server->Received<CS_PvpStart>().empty(); }, 5s));
  EXPECT_EQ(server->Received<CS_PvpStart>()[0]->Id, target);
  // The lord fights under the portrait chosen, as the city's panel shows it.
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(GameplayHud::Find()); }, 60s)) << AllTexts();
  const Ref<Image> face = GameplayHud::Find()->MyHudPlayerInfo->PlayerHeadImg;
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(face->GetSprite()); }, 10s));
  EXPECT_EQ(face->GetSprite()->name, GameDocument::Instance()->PlayerManager->mPlayerData->Avatar);
  Picture("PvpBattle");
  ServerConnector::MsgDispatcher().Off(watch);
  // No unit of the opponent's bears the name of one of the lord's own heroes.
  ASSERT_FALSE(theirs.empty());
  for (const int32_t hero : theirs) {
    EXPECT_FALSE(mine.contains(hero)) << hero;
    for (const int32_t starter : {10027, 10054, 10072, 10086}) EXPECT_NE(hero, starter);
  }
  ASSERT_TRUE(RunUntil([&] { return IsShown("GameEndWindow/tapTip"); }, 240s)) << AllTexts();
  EXPECT_TRUE(GameDocument::Instance()->PvpManager->shouldOpen);
  const Ref<GameEndWindow> result = UIManager::Instance().FindWindow<GameEndWindow>();
  ASSERT_TRUE(result);
  // The bar shows where the lord then stands.
  test::ExpectTheLevelBarWhereTheLordStands(*result->LevelBar, lordBefore.first, server->CurrentPlayer());
  const std::string shownGain = result->LevelBar->AddExpText->PlainText();
  ASSERT_TRUE(shownGain.starts_with("+"));
  const int gain = std::stoi(shownGain.substr(1));
  EXPECT_GT(gain, 0);
  const size_t panels = server->Received<CS_OpenPvpPanel>().size();
  Tap("GameEndWindow/mask");
  RunUntil([&] { return InCity(); }, 60s);
  EXPECT_EQ(server->Received<CS_OpenPvpPanel>().size(), panels + 1);
  ASSERT_TRUE(RunUntil([&] { return IsShown("PvpWindow") && !GameplayController::IsInBattle(); }, 60s)) << AllTexts();
  EXPECT_EQ(server->Received<CS_OpenPvpPanel>().size(), panels + 1);
  EXPECT_FALSE(GameDocument::Instance()->PvpManager->shouldOpen);
  // The experience that the result showed was granted: the lord stands where the result's bar ended, at the level
  // it reached with what was left over, as his page then says.
  {
    const auto bar = PlayerManager::CalculatePlayerLevelOutput(lordBefore.first, lordBefore.second, gain);
    int64_t left = lordBefore.second + gain;
    for (int32_t level = lordBefore.first; level < bar.EndLevel; ++level) left -= PlayerManager::GetLevelExp(level);
    EXPECT_EQ(lord(), std::pair(bar.EndLevel, left));
    EXPECT_GT(lord(), lordBefore);
  }
  const auto back = UIManager::Instance().FindWindow<PvpWindow>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->currentNum->Value(), "4/5");
  // The cool-down greys every fight button and offers its reset.
  EXPECT_TRUE(back->resetObj->ActiveSelf());
  for (const auto& row : Rows<PvpChallengeItem>(*back->pvpGrid)) EXPECT_FALSE(row->canFight);
  Picture("PvpWindowCoolingDown");
  Tap(Rows<PvpChallengeItem>(*back->pvpGrid)[0]->node);
  Frame();

  // The record tells of the fight.
  Tap("PvpWindow/mainRoot/body/tools/record");
  Frame(3);
  ASSERT_TRUE(IsShown("PvpRecordWindow"));
  EXPECT_TRUE(Shows("You challenged")) << AllTexts();
  Picture("PvpRecordWindow");
  Tap("PvpRecordWindow/mainRoot/header/close");
  Frame(2);

  // A bought attack and a reset cool-down open the fights again.
  Tap(back->buyBtn->node);
  Frame(3);
  EXPECT_EQ(back->currentNum->Value(), "5/5");
  Tap("PvpWindow/mainRoot/body/top/standing/reset/resetBtn");
  Frame(3);
  ASSERT_EQ(server->Received<CS_ResetPvpTime>().size(), 1u);
  EXPECT_FALSE(back->resetObj->ActiveSelf());
  for (const auto& row : Rows<PvpChallengeItem>(*back->pvpGrid)) EXPECT_TRUE(row->canFight);
}

// A newcomer who has recruited the heroes the stand-ins lead meets, in the arena, none of his own heroes on the other
// side: the check is made when the fight starts.
TEST_F(ArenaBattleJourney, AnOpponentLeadsNoHeroThePlayerHasRecruited) {
  for (const int hero : {10035, 10041, 10048, 10063}) server->RunCommand(fmt::format("hero {}", hero));
  Frame(5);
  const auto arena = OpenArena();
  ASSERT_TRUE(arena);
  const auto targets = Rows<PvpChallengeItem>(*arena->pvpGrid);
  ASSERT_FALSE(targets.empty());
  std::set<int32_t> theirs;
  const int64_t me = GameDocument::Instance()->PlayerManager->mPlayerData->Id;
  const auto watch =
      ServerConnector::MsgDispatcher().On<SC_BattleInitData>(kNoOwner, [&](const Ptr<SC_BattleInitData>& message) {
        if (!message || !message->InitData) return;
        for (const auto& actor : message->InitData->ActorDatas) {
          if (actor->HeroConfigId != 0 && actor->MasterId != me) theirs.insert(actor->HeroConfigId);
        }
      });
  Tap(targets[0]->figntBtn->node);
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  PickArmy(picker, "PvpAttackPickerRecruited");
  ASSERT_TRUE(RunUntil([] { return static_cast<bool>(GameplayHud::Find()); }, 60s)) << AllTexts();
  ASSERT_TRUE(RunUntil([&] { return !theirs.empty(); }, 30s)) << AllTexts();
  ServerConnector::MsgDispatcher().Off(watch);
  const auto& owned = server->CurrentPlayer().State<SC_HerosInfo>().Props;
  for (const int32_t hero : theirs) {
    EXPECT_FALSE(owned.Find([&](const auto& one) { return one->HeroId == hero; })) << hero << " is the player's";
  }
}

// A newcomer at rank 500 is offered challengers just above his own rank, each on a rank of its own, at every opening.
TEST_F(ArenaJourney, ANewcomerIsOfferedChallengersJustAboveHisRank) {
  for (int opening = 0; opening < 3; ++opening) {
    const auto arena = OpenArena();
    ASSERT_TRUE(arena);
    ASSERT_EQ(arena->rankNum->Value(), "500");
    std::set<int32_t> ranks;
    for (const auto& row : Rows<PvpChallengeItem>(*arena->pvpGrid)) {
      const int32_t rank = row->target->Rank;
      EXPECT_LT(rank, 500);
      EXPECT_GE(rank, 450) << "a challenger stands near the player";
      ranks.insert(rank);
    }
    EXPECT_EQ(ranks.size(), 4u);
    if (opening == 0) Picture("PvpWindowChallengers");
    Tap("PvpWindow/mainRoot/header/close");
    Frame(3);
  }
}

// The arena's shop lists the city's Market among its tabs: that tab is locked as the Market building is, with its
// reason and no goods, and the stand-in sells, locks and refreshes nothing there until the Town Hall opens it.
TEST_F(ArenaJourney, TheArenaShopsMarketTabIsLockedAsTheCitysMarketIs) {
  constexpr int kGold = 10;
  server->RunCommand("set 10 100");
  server->RunCommand("set 12 5000");
  ASSERT_TRUE(OpenArena());
  ASSERT_TRUE(IsShown("PvpWindow/mainRoot/body/tools/shop")) << AllTexts();
  Tap("PvpWindow/mainRoot/body/tools/shop");
  Frame(3);
  auto market = UIManager::Instance().FindWindow<ItemMarketWindow>();
  ASSERT_TRUE(market);
  EXPECT_EQ(market->SelectedMarketType(), MarketType::MktpJingji);
  EXPECT_FALSE(market->Entries().empty());
  ASSERT_GE(market->LeftToggles->Items.size(), 3u);
  Tap(market->LeftToggles->Items.at(0)->node);
  Frame(4);
  EXPECT_EQ(market->SelectedMarketType(), MarketType::MktpGrocery);
  EXPECT_TRUE(Shows("The Market opens at Town Hall level 3.")) << AllTexts();
  EXPECT_TRUE(market->Entries().empty());
  EXPECT_FALSE(market->View->Page1->ActiveSelf());
  Picture("ArenaShopMarketLocked");
  // What the locked tab does not offer, the stand-in does not take.
  const int64_t gold = server->CurrentPlayer().Count(kGold);
  EXPECT_EQ(Await(GameDocument::Instance()->ItemMarketManager->GoldRequestData(MarketType::MktpGrocery)), 0);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold);
  market->OnClose();
  Frame(3);

  server->RunCommand("buildlv 1001 3");
  Frame(3);
  Tap("PvpWindow/mainRoot/body/tools/shop");
  Frame(3);
  market = UIManager::Instance().FindWindow<ItemMarketWindow>();
  ASSERT_TRUE(market);
  Tap(market->LeftToggles->Items.at(0)->node);
  Frame(4);
  EXPECT_FALSE(market->Entries().empty()) << "the Market opens with the third level of the hall";
  EXPECT_EQ(Await(GameDocument::Instance()->ItemMarketManager->GoldRequestData(MarketType::MktpGrocery)), 1);
  EXPECT_EQ(server->CurrentPlayer().Count(kGold), gold - 10);
}

TEST_F(ArenaJourney, ARefusedAttackOrOneDuringTheCoolDownIsToldAndRefreshes) {
  const auto arena = OpenArena();
  ASSERT_TRUE(arena);
  // No fight yet: the record says so. Entries from the epoch's start, one short of
  // its sentence's blanks.
  Tap("PvpWindow/mainRoot/body/tools/record");
  Frame(3);
  const auto record = UIManager::Instance().FindWindow<PvpRecordWindow>();
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->noObjTip->ActiveSelf());
  Picture("PvpRecordWindowEmpty");
  const auto entry = [](int32_t id, List<std::string> params) {
    return New<PvpFightInfo>(PvpFightInfo{.Id = id, .Params = std::move(params), .Time = 0});
  };
  record->ShowData(New<SC_PvpFightLog>(
      SC_PvpFightLog{.Logs = {entry(8130003, {"Marshal Godwin", "501"}), entry(8130004, {"Lady Wynne"})}}));
  Frame(2);
  EXPECT_FALSE(record->noObjTip->ActiveSelf());
  EXPECT_TRUE(Shows("Marshal Godwin challenged you and won; you fell to rank 501.")) << AllTexts();
  EXPECT_TRUE(Shows("Lady Wynne challenged you and was beaten back; you hold rank .")) << AllTexts();
  EXPECT_TRUE(Shows(DateTimeUtils::ToMilliDateTimeStrFormat(0, "MM/dd HH:mm"))) << AllTexts();

  // A long sentence takes a taller row, at the text's own size and whole; the rows after it move down.
  const std::string longName =
      "Marshal Godwin of the Western Marches, Warden of the Three Rivers and the High Pass, Keeper of the Old "
      "Watchtower and Lord of Stone Bridge";
  record->ShowData(New<SC_PvpFightLog>(SC_PvpFightLog{
      .Logs = {entry(8130004, {"Lady Wynne"}), entry(8130003, {longName, "501"}), entry(8130004, {"Lady Wynne"})}}));
  Frame(2);
  List<Ref<PvpRecordItem>> rows;
  for (const Ref<PvpRecordItem>& row : record->listView->node->GetAllInChildren<PvpRecordItem>()) {
    if (row->node->ActiveInHierarchy() && row->data) rows.push_back(row);
  }
  std::ranges::sort(rows, {}, [](const Ref<PvpRecordItem>& row) { return row->index; });
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_GT(rows[1]->node->Size().y, rows[0]->node->Size().y);
  EXPECT_EQ(rows[0]->node->Size().y, rows[2]->node->Size().y);
  const TextLayout& words = rows[1]->content->CurrentLayout();
  EXPECT_FALSE(words.truncated);
  EXPECT_EQ(words.fontSize, rows[0]->content->CurrentLayout().fontSize);
  EXPECT_GT(words.lines.size(), 2u);
  for (int i = 0; i + 1 < rows.Count(); ++i) {
    EXPECT_FALSE(CanvasSpace::ScreenRect(rows[i]->node).Overlaps(CanvasSpace::ScreenRect(rows[i + 1]->node))) << i;
  }
  EXPECT_TRUE(Shows(longName + " challenged you and won; you fell to rank 501.")) << AllTexts();
  Picture("PvpRecordWindowLongEntry");
  Tap("PvpRecordWindow/mainRoot/header/close");
  Frame(2);

  // A defence of three groups: three heroes, two empty slots, and stars only where the panel gives them.
  auto panel = *arena->Panel();
  const auto group = [](int32_t pos, int32_t hero) {
    return New<GroupInfo>(GroupInfo{.Pos = pos, .HeroId = hero, .SoldId = 1001, .SoldNum = 100});
  };
  panel.ArmyInfo =
      New<ArmyInfoOne>(ArmyInfoOne{.ArmyInfo = {group(2003, 10027), group(2005, 10054), group(4003, 10086)}});
  panel.DefAmrys = {New<DefArmyInfo>(DefArmyInfo{.HeroId = 10027, .Start = 3}),
                    New<DefArmyInfo>(DefArmyInfo{.HeroId = 10054, .Start = 0})};
  server->Push(panel);
  Frame(2);
  const auto slots = Rows<PvpHeadItem>(*arena->heroGrid);
  ASSERT_EQ(slots.Count(), 5);
  const List<int> looks = {slots[0]->select->index, slots[1]->select->index, slots[2]->select->index,
                           slots[3]->select->index, slots[4]->select->index};
  EXPECT_EQ(looks, (List<int>{1, 1, 1, 2, 2}));
  EXPECT_TRUE(slots[0]->starBg->ActiveSelf());
  EXPECT_EQ(slots[0]->starGrid->ItemUsed.Count(), 3);
  for (int i = 1; i < 5; ++i) EXPECT_FALSE(slots[i]->starBg->ActiveSelf()) << i;
  Picture("PvpWindowDefence");

  // A pushed panel in the cool-down with no attacks left: each tap says which, and nothing is sent.
  panel.PvpNum = 0;
  panel.Rank = 0;
  server->Push(panel);
  Frame(2);
  EXPECT_TRUE(Shows("Not ranked"));
  EXPECT_FALSE(CanTap(arena->armyBtn->node));
  arena->Challenge(panel.Targets[0]->Rank, panel.Targets[0]->Id);
  Frame();
  EXPECT_TRUE(Shows("You have no attacks left today."));
  Advance(3s);  // the first tip has gone
  panel.PvpNum = 3;
  panel.NextPvpTime = ServerConnector::GameSvrTime().ClientTimeMillisecond() + 60'000;
  server->Push(panel);
  Frame(2);
  arena->Challenge(panel.Targets[0]->Rank, panel.Targets[0]->Id);
  Frame();
  EXPECT_TRUE(Shows("The arena is cooling down. Wait or reset the time."));
  EXPECT_FALSE(IsShown("DrillGroundWindow"));
  // The count-down ends without a new panel and the fights open.
  Advance(61s);
  EXPECT_FALSE(arena->resetObj->ActiveSelf());
  for (const auto& row : Rows<PvpChallengeItem>(*arena->pvpGrid)) EXPECT_TRUE(row->canFight);

  // A refused start asks for the panel again and stays in the city.
  server->Answer<CS_PvpStart>(SC_OperState{.State = 0});
  const size_t panels = server->Received<CS_OpenPvpPanel>().size();
  Await(arena->StartFight(New<ArmyInfoOne>(), panel.Targets[0]->Rank, panel.Targets[0]->Id));
  Frame(2);
  EXPECT_FALSE(GameDocument::Instance()->PvpManager->shouldOpen);
  EXPECT_EQ(server->Received<CS_OpenPvpPanel>().size(), panels + 1);
  EXPECT_EQ(arena->currentNum->Value(), "5/5");
}

// An attack with no hero, or with a hero who leads no soldiers, is refused in words in the picker, which stays open,
// and the arena is asked for no fight.
TEST_F(ArenaJourney, TheDefencePowerIsThePowerThatThePickerShowedForIt) {
  const auto arena = OpenArena();
  ASSERT_TRUE(arena);
  EXPECT_EQ(arena->power->Value(), "0");
  Tap(arena->armyBtn->node);
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  // A hero at the head of more soldiers than the first pick gives, so that their kind's power counts.
  PickArmy(picker, "PvpDefencePickerPower", 5);
  ASSERT_EQ(server->Received<CS_SetDefArmy>().size(), 1u);
  ASSERT_TRUE(arena->Panel() && arena->Panel()->ArmyInfo);
  const auto& groups = arena->Panel()->ArmyInfo->ArmyInfo;
  ASSERT_EQ(groups.size(), 1u);
  ASSERT_GT(groups[0]->SoldNum, 0);
  const std::string shown = New<ArmyFormation>(arena->Panel()->ArmyInfo)->ActualPower();
  EXPECT_EQ(arena->power->Value(), shown);
  Picture("PvpWindowDefencePower");

  // The arena opened again shows the same figure.
  Tap("PvpWindow/mainRoot/header/close");
  Frame(3);
  const auto again = OpenArena();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->power->Value(), shown);
}

TEST_F(ArenaJourney, AnAttackWithAnEmptyArmyIsRefusedWithWords) {
  const auto arena = OpenArena();
  ASSERT_TRUE(arena);
  const auto targets = Rows<PvpChallengeItem>(*arena->pvpGrid);
  ASSERT_FALSE(targets.empty());
  Tap(targets[0]->figntBtn->node);
  Frame(3);
  const auto picker = UIManager::Instance().FindWindow<DrillGroundWindow>();
  ASSERT_TRUE(picker);
  const auto attack = [&] {
    Tap(picker->_confirmName->node->Parent());
    Frame(2);
  };
  attack();
  EXPECT_TRUE(Shows("This army has no heroes yet.")) << AllTexts();
  Advance(3s);
  EXPECT_TRUE(IsShown("DrillGroundWindow"));

  Ref<Node> hero;
  for (const auto& child : picker->_genList->Root->Children()) {
    if (child->Get<DrillGroundListItem>() && child->ActiveSelf()) hero = child;
  }
  ASSERT_TRUE(hero);
  DragTo(hero->Find("icon"), picker->_grid->Find("slot2004"));
  Frame(2);
  ASSERT_EQ(GameDocument::Instance()->DrillGroundManager->GetSelectTeam()->GetTeamData()->ArmyInfo.size(), 1u);
  attack();
  EXPECT_TRUE(Shows("Every hero needs soldiers before the army can march.")) << AllTexts();
  Advance(3s);
  EXPECT_TRUE(IsShown("DrillGroundWindow"));
  EXPECT_TRUE(server->Received<CS_PvpStart>().empty());
  EXPECT_FALSE(GameDocument::Instance()->PvpManager->shouldOpen);
}

TEST_F(ArenaJourney, TheShopAndTheLeaderboardOpenOverTheArena) {
  const auto arena = OpenArena();
  ASSERT_TRUE(arena);
  Tap("PvpWindow/mainRoot/body/tools/shop");
  Frame(3);
  EXPECT_TRUE(IsShown("ItemMarketWindow")) << AllTexts();
  Picture("PvpShop");
  // The goods' names read whole under their icons, the longest ones on two lines.
  EXPECT_THAT(CutTexts("ItemMarketWindow"), testing::IsEmpty());
  UIManager::Instance().FindWindow("ItemMarketWindow")->FinishWindow();
  Frame(2);
  const std::string rank = arena->rankNum->Value();
  Tap("PvpWindow/mainRoot/body/tools/rank");
  Frame(3);
  EXPECT_TRUE(IsShown("RankingBoard")) << AllTexts();
  // One ladder: the board's own place is the rank that the arena shows, also below the places listed.
  const auto board = UIManager::Instance().FindWindow<RankingBoard>();
  ASSERT_TRUE(board);
  EXPECT_EQ(rank, "500");
  EXPECT_EQ(board->MyRankText->Value(), rank);
  Picture("PvpLeaderboard");
}

TEST_F(ArenaJourney, WorshipSendsTheMailAndGreysEveryRowOnceNoneIsLeft) {
  const auto arena = OpenArena();
  ASSERT_TRUE(arena);
  Tap("PvpWindow/mainRoot/body/tools/worship");
  Frame(3);
  const auto worship = UIManager::Instance().FindWindow<WorshipWindow>();
  ASSERT_TRUE(worship);
  ASSERT_EQ(worship->Rows().Count(), 6);
  // Five badges, then a number.
  const auto row = [&](int index) { return worship->showList->ContentAt(index)->Get<WorshipListItem>(); };
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(row(i)->rankImage->node->ActiveSelf()) << i;
    EXPECT_FALSE(row(i)->rank->node->ActiveSelf()) << i;
  }
  EXPECT_EQ(row(5)->rank->Value(), "6");
  EXPECT_FALSE(row(5)->rankImage->node->ActiveSelf());
  Picture("WorshipWindow");

  const int before = worship->Rows()[1]->Num;
  Tap(row(1)->mobaiBtn->node);
  Frame(2);
  ASSERT_TRUE(worship->mailWindow->ActiveSelf());
  EXPECT_EQ(worship->inputTitle->Text(), "Homage to a champion");
  EXPECT_EQ(worship->inputContent->Text(), "Ann pays homage to your prowess in the arena.");
  // The labels are dark on the parchment, as ink on paper.
  for (const char* label : {"titleLabel", "contentLabel"}) {
    const Color ink = Find(Concat("WorshipWindow/mail/panel/", label))->Get<Text>()->GetColor();
    EXPECT_LT(0.299f * ink.r + 0.587f * ink.g + 0.114f * ink.b, 0.3f) << label;
  }
  Picture("WorshipMail");
  Type(worship->inputTitle->node, "For the champion");
  Tap("WorshipWindow/mail/panel/buttons/send");
  Frame(3);
  ASSERT_EQ(server->Received<CS_Mobai>().size(), 1u);
  EXPECT_EQ(server->Received<CS_Mobai>()[0]->Rank, 2);
  EXPECT_EQ(server->Received<CS_Mobai>()[0]->MailTitle, "For the champion");
  EXPECT_FALSE(worship->mailWindow->ActiveSelf());
  EXPECT_EQ(worship->Rows()[1]->Num, before + 1);
  EXPECT_EQ(row(1)->count->Value(), std::to_string(before + 1));

  // A refusal changes nothing and keeps the mail open.
  ExpectError("数据错误，请重新请求");
  server->Answer<CS_Mobai>(SC_Mobai{.Rank = 0});
  Tap(row(0)->mobaiBtn->node);
  Frame(2);
  Tap("WorshipWindow/mail/panel/buttons/send");
  Frame(3);
  EXPECT_TRUE(worship->mailWindow->ActiveSelf());
  EXPECT_EQ(worship->data->CanMobaiNum, 2);
  Tap("WorshipWindow/mail/panel/buttons/cancel");
  Frame(2);
  server->Restore<CS_Mobai>();

  // The last two worships leave none: every row turns grey, and a tap says so.
  for (int i = 0; i < 2; ++i) {
    Tap(row(0)->mobaiBtn->node);
    Frame(2);
    Tap("WorshipWindow/mail/panel/buttons/send");
    Frame(3);
  }
  EXPECT_EQ(worship->data->CanMobaiNum, 0);
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(CanTap(row(i)->mobaiBtn->node)) << i;
  worship->OpenMailWindow();
  Frame();
  EXPECT_TRUE(Shows("You have no worships left today."));
  EXPECT_FALSE(worship->mailWindow->ActiveSelf());
}

// The day's worships are back after midnight: the window, opened again on the new day, lets every row worship.
TEST_F(ArenaJourney, TheDaysWorshipsComeBackAfterMidnight) {
  ASSERT_TRUE(OpenArena());
  const auto openWorship = [&] {
    Tap("PvpWindow/mainRoot/body/tools/worship");
    Frame(3);
    return UIManager::Instance().FindWindow<WorshipWindow>();
  };
  auto worship = openWorship();
  ASSERT_TRUE(worship);
  const auto row = [&](int index) { return worship->showList->ContentAt(index)->Get<WorshipListItem>(); };
  EXPECT_EQ(worship->data->CanMobaiNum, 3);
  for (int i = 0; i < 3; ++i) {
    Tap(row(0)->mobaiBtn->node);
    Frame(2);
    Tap("WorshipWindow/mail/panel/buttons/send");
    Frame(3);
  }
  ASSERT_EQ(server->Received<CS_Mobai>().size(), 3u);
  EXPECT_FALSE(CanTap(row(0)->mobaiBtn->node));

  // Past midnight, online: the window open across it shows what it shows opened again.
  PlayOnToMidnight();
  Frame(5);
  EXPECT_EQ(TopAgainstAfresh([&] { openWorship(); }), "");
  worship = UIManager::Instance().FindWindow<WorshipWindow>();
  ASSERT_TRUE(worship);
  EXPECT_EQ(worship->data->CanMobaiNum, 3);
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(CanTap(row(i)->mobaiBtn->node)) << i;
  Picture("WorshipWindowNextDay");
  const int64_t copper = server->CurrentPlayer().Count(12);
  Tap(row(0)->mobaiBtn->node);
  Frame(2);
  Tap("WorshipWindow/mail/panel/buttons/send");
  Frame(3);
  EXPECT_EQ(server->Received<CS_Mobai>().size(), 4u);
  EXPECT_EQ(worship->data->CanMobaiNum, 2);
  EXPECT_GE(server->CurrentPlayer().Count(12) - copper, 2000) << "the worship's copper is paid on the new day too";
}

}  // namespace
}  // namespace game
