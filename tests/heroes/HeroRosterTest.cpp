/*
 * Checks the client's hero roster, its heroes and the army and red-dot state that depend on them,
 * against a sandbox game server. Data reaches the client by two paths. Commands and pushed
 * messages go through the server and need frames to run before their effect is read, while
 * handmade records go straight into a Hero or a listener and can be checked at once. A hero joins
 * two sources: the record gives its current values and the configuration row its base ones. The
 * managers hang on one shared document, so a changed player level, queue or army shows in what the
 * roster answers.
 */
#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "city/queues/FuncQueueManager.h"
#include "config/heroes/Heroes.h"
#include "config/records/HeroRelation.h"
#include "config/store/TableLoaderExtension.h"
#include "heroes/RosterTest.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "items/ItemManager.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/city/Queues.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "protocol/player/Player.h"
#include "sandbox/GameServer.h"
#include "sandbox/core/Player.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Descriptions.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"

namespace game {
namespace {

// Builds a hero record as the server would send it, holding just the attributes listed, so a test
// can see what an absent one reads as. Skills are filled at positions 1 to 3 with ids 901 to 903,
// which keeps the missing-skills error away; position 0, the main skill, is left for the test to
// add.
Ptr<HeroInfoOne> Record(int heroId, List<std::pair<propKey, float>> props, HeroState state = HeroState::Idle,
                        int level = 1, int star = 0) {
  auto record = New<HeroInfoOne>(HeroInfoOne{.HeroId = heroId, .Level = level, .Star = star, .State = state});
  for (const auto& [key, value] : props) {
    record->Props.push_back(New<Propertys>(Propertys{.Key = static_cast<int>(key), .Value = value}));
  }
  for (const int pos : {1, 2, 3}) record->Skills.push_back(New<HeroSkill>(HeroSkill{.Pos = pos, .SkillId = 900 + pos}));
  return record;
}

// Keeps the order of the list, so comparing the result with a literal list checks the sorting as
// well as the membership.
List<int> Ids(const List<Ptr<Hero>>& heroes) {
  List<int> ids;
  for (const auto& hero : heroes) ids.push_back(hero->dynamicData()->HeroId);
  return ids;
}

class HeroRosterTest : public test::RosterTest {
 protected:
  // The login happens in the constructor, before a test body runs, so each test starts with the
  // starting heroes already in the roster.
  HeroRosterTest() { LogIn(); }

  // Looks the manager up through the document on each call. A reference kept from an earlier call
  // would not follow a document that is set up anew.
  static HeroTrainManager& Roster() { return *Document().HeroTrainManager; }
};

TEST_F(HeroRosterTest, LogInBringsTheStartingHeroesAndArmyWithoutATimeOut) {
  // Grade 5 before grade 4, then the stronger hero first.
  EXPECT_EQ(Ids(Roster().heroList), (List<int>{10027, 10054, 10072, 10086}));
  const auto aldric = Roster().GetHeroById(10027);
  ASSERT_TRUE(aldric);
  EXPECT_GT(aldric->GetCurrAttrVal(propKey::CombatPower), 0);
  EXPECT_EQ(aldric->Name(), "Aldric the Bold");
  EXPECT_EQ(aldric->IsInWar(), 1);  // the first army stands at home with him
  EXPECT_TRUE(Roster().CanHeroGrow(*aldric));
  EXPECT_FALSE(Roster().GetHeroById(10041));

  auto& army = *Document().DrillGroundManager;
  EXPECT_EQ(army.AttackArmyNum, 2);
  EXPECT_EQ(army.GetTeamCount(TeamType::Regular), 1);
  EXPECT_TRUE(army.regularTeams[0]->Contain(10027));
  EXPECT_EQ(army.regularTeams[0]->GetTeamName(), "Aldric the Bold's Army");
}

TEST_F(HeroRosterTest, AHeroWhoseArmyMarchesIsAtWarAndBusy) {
  const auto aldric = Roster().GetHeroById(10027);
  const int32_t army = Document().DrillGroundManager->regularTeams[0]->GetTeamId();
  // The queue is tied to the hero only through the army: TypeId and ArmyId both carry the team's
  // id, and that team contains hero 10027. This turns his IsInWar from 1, standing at home, to 2,
  // marching, which also stops him from growing.
  auto march = New<Queue>(Queue{.State = QueueState::QsMarch, .TypeId = army, .Type = QueueType::QtArmy});
  march->ArmyQueueData = New<ArmyQueueData>(ArmyQueueData{.ArmyId = army, .State = 4});
  Document().FuncQueueManager->OnQueues(
      New<SC_Queues>(SC_Queues{.Queues = {march}, .Info = {New<QueueInfo>(QueueInfo{.Id = 21})}}));
  EXPECT_EQ(aldric->IsInWar(), 2);
  EXPECT_FALSE(Roster().CanHeroGrow(*aldric));

  // Home again: the slot is empty.
  Document().FuncQueueManager->OnQueues(
      New<SC_Queues>(SC_Queues{.Type = 1, .Info = {New<QueueInfo>(QueueInfo{.Id = 21})}}));
  EXPECT_EQ(aldric->IsInWar(), 1);
  EXPECT_TRUE(Roster().CanHeroGrow(*aldric));
}

TEST_F(HeroRosterTest, HeroesMayStandAFewLevelsAboveThePlayerUpToTheTop) {
  // The level is changed directly on the client's player data, with no message sent, and the hero
  // limit is worked out again on each call.
  const Ptr<PlayerData> player = Document().PlayerManager->mPlayerData;
  ASSERT_EQ(player->PlayerLevel, 1);
  EXPECT_EQ(Hero::ToCanLevelUpMaxLevel(), 6);  // five above, from the global settings
  player->PlayerLevel = 30;
  EXPECT_EQ(Hero::ToCanLevelUpMaxLevel(), 35);
  // Five above 98 would be 103, past the top, so here the cap decides and not the sum.
  player->PlayerLevel = 98;
  EXPECT_EQ(Hero::ToCanLevelUpMaxLevel(), Hero::MaxLevel);
}

TEST_F(HeroRosterTest, AHeroKeepsItsObjectWhileTheRosterChanges) {
  // Holding the hero by Ptr keeps the object alive during the test, so an equal address later
  // proves it is the same object and not a new one placed where a freed one stood.
  const Ptr<Hero> maren = Roster().GetHeroById(10054);
  const Hero* address = maren.Get();
  List<int> heard;
  Roster().oneHeroEvent.Add(kNoOwner, [&](const Ptr<Hero>& hero) { heard.push_back(hero->dynamicData()->HeroId); });

  // Hero 10041 is new and 10054 is already owned. Both are announced, but only the first makes the
  // list longer, from four heroes to five.
  server->RunCommand("hero 10041");
  server->RunCommand("hero 10054");
  Frame(2);
  EXPECT_EQ(heard, (List<int>{10041, 10054}));
  EXPECT_EQ(Roster().heroList.size(), 5u);
  EXPECT_EQ(Roster().GetHeroById(10054).Get(), address);

  // A full list updates in place, removes nobody and tells nobody.
  heard.clear();
  // The list names one hero out of five. The other four must stay, and 10054 must move to the
  // front by its new power while remaining the same object.
  server->Push(SC_HerosInfo{.Props = {Record(10054, {{propKey::CombatPower, 99'999}})}});
  Frame(2);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Roster().heroList.size(), 5u);
  EXPECT_EQ(Roster().GetHeroById(10054).Get(), address);
  EXPECT_EQ(maren->GetCurrAttrVal(propKey::CombatPower), 99'999);
  EXPECT_EQ(Roster().heroList[0].Get(), address);  // grade 5 and now the strongest
}

TEST_F(HeroRosterTest, TheRosterSortsByGradeThenPowerThenId) {
  // The records arrive out of order, and the two with 3000 power tie within their grade, so only
  // the id can put 10019 before 10063.
  auto message = New<SC_HerosInfo>();
  // 10041 and 10027 are grade 5, 10019 and 10063 grade 4.
  message->Props = {Record(10019, {{propKey::CombatPower, 3000}}), Record(10041, {{propKey::CombatPower, 9000}}),
                    Record(10063, {{propKey::CombatPower, 3000}}), Record(10027, {{propKey::CombatPower, 12000}})};
  // A roster of its own, fed directly through its listener, keeps the heroes from the login out of
  // the result.
  HeroTrainManager roster;
  roster.SC_HeroesInfo_Listen(message);
  EXPECT_EQ(Ids(roster.heroList), (List<int>{10027, 10041, 10019, 10063}));
}

TEST_F(HeroRosterTest, RecordsSetTheCurrentAttributesAndTheRowTheBaseOnes) {
  // The power of 1234.7 reads as 1234, since the fraction is cut off and not rounded. Strength 5
  // in the record leaves the base value at the row's 132, and Attack, which the record lacks,
  // reads 0.
  Hero hero(Record(10027, {{propKey::Loyalty, 0}, {propKey::CombatPower, 1234.7f}, {propKey::Strength, 5}}));
  EXPECT_EQ(hero.GetCurrAttrVal(propKey::Loyalty), 0);
  EXPECT_EQ(hero.GetCurrAttrVal(propKey::CombatPower), 1234);
  EXPECT_EQ(hero.GetCurrAttrVal(propKey::Attack), 0);
  EXPECT_EQ(hero.GetBaseAttrVal(propKey::Strength), 132);

  // A new record replaces the old one as a whole. Strength is absent from it, so the current value
  // falls to 0 and does not stay at 5, while the base value still comes from the row.
  hero.Set(Record(10027, {{propKey::CombatPower, 10}}));
  EXPECT_EQ(hero.GetCurrAttrVal(propKey::Strength), 0);
  EXPECT_EQ(hero.GetBaseAttrVal(propKey::Strength), 132);
  EXPECT_FALSE(hero.isMaxLoyal());
  EXPECT_EQ(Hero::GetHeroTypeString(*hero.staticData()), "Warrior Melee");
  EXPECT_EQ(Hero::GetHeroTypeSprite(*hero.staticData()), "TB0382_IconWu");
  EXPECT_EQ(hero.NameWithColor(), "<color=#e8b64a>Aldric the Bold</color>");
}

TEST_F(HeroRosterTest, SkillSlotsOpenByStar) {
  // The sample rows hold the main skill in slot 0 from the start and open slot 1 at star 1, 2 at star 3, 3 at star 5.
  auto record = Record(10054, {}, HeroState::Idle, 1, 3);
  // The helper's record starts at position 1, so the main skill is put in front by hand, matching
  // the order in which the server sends its skills.
  record->Skills.insert(record->Skills.begin(), New<HeroSkill>(HeroSkill{.Pos = 0, .SkillId = 20201}));
  Hero hero(record);
  const auto& skills = hero.Skills();
  ASSERT_EQ(skills.size(), 4u);
  EXPECT_EQ((std::tuple{skills[0].pos, skills[0].unlockStar, skills[0].unlock, skills[0].skillId}),
            (std::tuple{0, 0, true, 20201}));
  EXPECT_EQ((std::tuple{skills[1].pos, skills[1].unlockStar, skills[1].unlock, skills[1].skillId}),
            (std::tuple{1, 1, true, 901}));
  // At star 3 the slot that asks for exactly 3 is open, so the limit is inclusive; the one that
  // asks for 5 is still shut.
  EXPECT_EQ((std::tuple{skills[2].pos, skills[2].unlockStar, skills[2].unlock}), (std::tuple{2, 3, true}));
  EXPECT_EQ((std::tuple{skills[3].pos, skills[3].unlockStar, skills[3].unlock}), (std::tuple{3, 5, false}));

  // A record that carries no skills is reported, and its slots stay empty.
  auto bare = New<HeroInfoOne>(HeroInfoOne{.HeroId = 10054});
  ExpectError("的技能数据没有推送");
  Hero empty(bare);
  EXPECT_EQ(empty.Skills()[0].skillId, 0);
}

TEST_F(HeroRosterTest, EveryRecordOfTheServerCarriesTheHeroValuesAndTheMainSkillFirst) {
  for (const auto& hero : Roster().heroList) {
    SCOPED_TRACE(hero->Name());
    const HeroInfoOne& record = *hero->dynamicData();
    for (const propKey key : {propKey::Loyalty, propKey::CombatPower, propKey::CurrExp, propKey::NextExp}) {
      EXPECT_TRUE(record.Props.Find([&](const auto& prop) { return prop->Key == static_cast<int>(key); }))
          << static_cast<int>(key);
    }
    // Ties the number sent by the server to the one the client works out from its own tables for
    // the same level. If the two drifted apart, the experience shown would not match the level-ups
    // granted.
    EXPECT_EQ(hero->GetCurrAttrVal(propKey::NextExp), static_cast<int>(hero->HeroUpLevelExp(record.Level)));
    // Must stop the test when the list is empty, because the next line reads the first entry.
    ASSERT_FALSE(record.Skills.empty());
    EXPECT_EQ(record.Skills[0]->Pos, 0);
    EXPECT_EQ(hero->Skills().at(0).skillId, hero->staticData()->Skill);
    EXPECT_TRUE(ToSkillConfig(hero->staticData()->Skill));
  }
}

TEST_F(HeroRosterTest, ExperienceArithmetic) {
  Hero hero(Record(10027, {}, HeroState::Idle, 10));
  Document().PlayerManager->mPlayerData->PlayerLevel = 98;  // heroes may reach the top level
  // Row 10: BaseExp 240, ParmB 200; the hero's ExpRate is 4.
  EXPECT_EQ(hero.HeroUpLevelExp(10), 200 + 240 * 4);
  // A target equal to the current level counts as the next level, so 10 to 10 costs the same as 10
  // to 11: 1160 less the 100 already gained, which is 1060.
  EXPECT_EQ(hero.ToTargetLevelNeedExp(10, 10, 100), hero.ToTargetLevelNeedExp(10, 11, 100));
  // The experience already gained is taken off once, from the first level: 1060 for level 10, plus
  // the full price of level 11.
  EXPECT_EQ(hero.ToTargetLevelNeedExp(10, 12, 100), hero.HeroUpLevelExp(10) - 100 + hero.HeroUpLevelExp(11));
  EXPECT_EQ(hero.HeroUpLevelToLevel(10, 100, 0), 10);
  // The two functions are inverses at the boundary: exactly the experience for level 13 reaches
  // 13, and one point less stops at 12.
  EXPECT_EQ(hero.HeroUpLevelToLevel(10, 100, hero.ToTargetLevelNeedExp(10, 13, 100)), 13);
  EXPECT_EQ(hero.HeroUpLevelToLevel(10, 100, hero.ToTargetLevelNeedExp(10, 13, 100) - 1), 12);
  EXPECT_EQ(hero.HeroUpLevelToTargetLevelNeedItemNum(10, 11, 0, 500), 3);  // 1160 / 500, rounded up
  // Levels beyond the table ask for nothing more and are never reached for free.
  EXPECT_EQ(hero.HeroUpLevelToLevel(98, 0, 1e9f), 100);

  // Loyalty: the cap is 100.
  EXPECT_EQ(Hero::HeroAddLoyalGetMaxNum(100, 5, 10), 1);
  EXPECT_EQ(Hero::HeroAddLoyalGetMaxNum(60, 0, 10), 1);
  // Loyalty 60 lacks 40 points, which is four items of 10. The result here is the second argument
  // plus one, held to that four: 0 gives 1, 3 gives 4 and 9 still gives 4. At full loyalty the
  // answer is 1, not 0.
  EXPECT_EQ(Hero::HeroAddLoyalGetMaxNum(60, 3, 10), 4);
  EXPECT_EQ(Hero::HeroAddLoyalGetMaxNum(60, 9, 10), 4);
  EXPECT_EQ(Hero::HeroLevelAndExp(3, *hero.staticData()), 36);
}

// A hero that rises a level in its equipment keeps what the pieces add, and taken off afterwards holds just what its
// new level gives, as a hero of that level who never wore them.
TEST_F(HeroRosterTest, ALevelGainedInEquipmentKeepsWhatThePiecesAdd) {
  constexpr int kHero = 10027, kSword = 3101001, kTome = 3003001;
  server->RunCommand(fmt::format("additem {} 1", kSword));
  server->RunCommand(fmt::format("grant {}:5", kTome));
  Frame(2);
  // The stack is looked up by its model, but dressing needs the id of this very stack, which is
  // known only once the server has created it.
  const Ptr<SC_ItemAddUpdate> sword =
      server->CurrentPlayer().Stacks().Find([&](const auto& stack) { return stack->ModelId == kSword; });
  ASSERT_TRUE(sword && sword->Equip && !sword->Equip->Props.empty());
  // Fetches the hero and its record anew on each call, because a record may be replaced between
  // two readings. An attribute the record lacks counts as 0.
  const auto value = [&](int key) {
    const Ptr<Propertys> prop =
        Roster().GetHeroById(kHero)->dynamicData()->Props.Find([&](const auto& held) { return held->Key == key; });
    return prop ? prop->Value : 0.f;
  };
  // The order matters: first the sword's attributes in the order of its own list, then the combat
  // power. The loop below pairs entries by index, and back() is the power.
  const auto values = [&] {
    List<float> found;
    for (const auto& prop : sword->Equip->Props) found.push_back(value(prop->Key));
    found.push_back(value(static_cast<int>(propKey::CombatPower)));
    return found;
  };
  ASSERT_TRUE(Await(Document().ItemManager->DressItem(sword->Id, kHero)));
  Frame(2);
  const auto rose = Await(ServerConnector::SendToGameSvr(CS_HeroUpLv{.HeroId = kHero}).WithAwaiter<SC_OperState>(true));
  ASSERT_TRUE(rose.Result && rose.Result->State == 1);
  Frame(2);
  // The level reached is read back and not assumed, since the request may raise the hero by more
  // than one. The same level is given to herogrow below.
  const int level = Roster().GetHeroById(kHero)->dynamicData()->Level;
  ASSERT_GT(level, 1);
  const List<float> worn = values();
  ASSERT_TRUE(Await(Document().ItemManager->DressItem(sword->Id, 0)));
  Frame(2);
  const List<float> bare = values();
  // Sets the hero to the level it already has, now without the sword, which gives the reference
  // values. If taking the sword off had left something behind or removed too much, they would
  // differ from the bare ones.
  server->RunCommand(fmt::format("herogrow {} {}", kHero, level));
  Frame(2);
  EXPECT_EQ(values(), bare);
  // The difference must be the sword's own value exactly once; a bonus lost in the level-up would
  // give 0, and one added again would give double.
  for (int i = 0; i < sword->Equip->Props.Count(); ++i) {
    EXPECT_FLOAT_EQ(worn[i] - bare[i], sword->Equip->Props[i]->Value) << sword->Equip->Props[i]->Key;
  }
  EXPECT_GT(worn.back(), bare.back()) << "power";
}

TEST_F(HeroRosterTest, StatesDecideWhoMayGrowAndChangeEquipment) {
  struct Case {
    HeroState state;
    bool grow, dress;
  };
  // Idle is the one state in this table that allows both. Heroes sent out or on defence may grow
  // but not change equipment, and those captured, exiled or joined to an army may do neither.
  for (const auto [state, grow, dress] :
       {Case{HeroState::Idle, true, true}, Case{HeroState::Dispatch, true, false},
        Case{HeroState::Visiting, true, false}, Case{HeroState::Waididef, true, false},
        Case{HeroState::Gangcitydef, true, false}, Case{HeroState::Captured, false, false},
        Case{HeroState::Exile, false, false}, Case{HeroState::JoinArmy, false, false}}) {
    Hero hero(Record(10072, {}, state));
    EXPECT_EQ(Roster().CanHeroGrow(hero), grow) << static_cast<int>(state);
    EXPECT_EQ(Roster().CanDress(hero), dress) << static_cast<int>(state);
  }
  // At war, but in no regular army: neither.
  Hero lost(Record(10072, {}, HeroState::JoinWar));
  EXPECT_EQ(lost.IsInWar(), 0);
  EXPECT_FALSE(Roster().CanHeroGrow(lost));
  // A captured hero always shows the dot, and lights the heroes' button.
  Hero captive(Record(10072, {}, HeroState::Ransom));
  EXPECT_TRUE(captive.IsNew());
  server->RunCommand("set 10 0");  // with no gold no hero of the roster can rise a star
  Frame(2);
  // The captive above is a loose object that never entered the roster, so the button is still
  // dark. It lights only when the captured record arrives through the server, and darkening it
  // first is what makes that change visible.
  EXPECT_FALSE(Document().RedPointManager->GetRedPointEnable(RedPointTypeUtils::HeroMainBtn));
  server->Push(SC_HeroInfoOne{.HeroInfoOne = Record(10072, {}, HeroState::Captured)});
  Frame(2);
  EXPECT_TRUE(Document().RedPointManager->GetRedPointEnable(RedPointTypeUtils::HeroMainBtn));
}

TEST_F(HeroRosterTest, DescriptionsReadAnOwnedHerosCurrentValues) {
  // Strength 132 in the row; the sandbox's level-1 record adds star 0's 6, a pushed one says 200.
  EXPECT_EQ(UIUtils::GetHeroPropById(propKey::Strength, 10027, true), 138);
  server->Push(SC_HeroInfoOne{.HeroInfoOne = Record(10027, {{propKey::Strength, 200}}, HeroState::JoinWar)});
  Frame(2);
  EXPECT_EQ(UIUtils::GetHeroPropById(propKey::Strength, 10027, true), 200);
  // With the last argument false the row's value is returned even though the player owns the hero
  // and its record says 200.
  EXPECT_EQ(UIUtils::GetHeroPropById(propKey::Strength, 10027, false), 132);
  EXPECT_EQ(UIUtils::GetHeroPropById(propKey::Strength, 10041, true), 72);  // not owned: the row
}

TEST_F(HeroRosterTest, PowerOfARowWeighsItsAttributes) {
  // 10027: 132 + 64 + 118 + 96 + 120 = 530, each with ratio 2.
  EXPECT_EQ(Roster().GetFight(*ToHeroDefine(10027), nullptr), 1060);
  EXPECT_EQ(Roster().GetBaseAttrVal(*ToHeroDefine(10027), propKey::Leader), 120);
  // Given an owned hero, the power is the one its record carries and is not summed from the row's
  // attributes.
  EXPECT_EQ(Roster().GetFight(*ToHeroDefine(10027), Roster().GetHeroById(10027)),
            Roster().GetHeroById(10027)->GetCurrAttrVal(propKey::CombatPower));
}

TEST_F(HeroRosterTest, TheLevelUpPopUpShowsOnlyAfterARise) {
  auto& roster = Roster();
  roster.SC_HeroInfoOne_Listen(New<SC_HeroInfoOne>(SC_HeroInfoOne{
      .HeroInfoOne = Record(10086, {{propKey::Strength, 120}, {propKey::Leader, 80}}, HeroState::Idle, 9)}));
  // Arms the pop-up by keeping the hero's data as it was before the rise. The level is set
  // separately on the next line, and both are needed to tell later whether the hero has risen.
  roster.SetStartLvupHeroId(10086);
  roster.startLvupHeroLv = 9;
  ASSERT_TRUE(roster.startLvupHeroData);
  // Key 1 finds the 120 sent as Strength, not the 80 sent as Leader.
  EXPECT_EQ(HeroTrainManager::GetPropOfHero(*roster.startLvupHeroData, 1), 120);

  roster.TryShowHeroLvAttriPanale(10086);  // still level 9: stays armed
  EXPECT_EQ(roster.startLvupHeroId(), 10086);
  roster.SC_HeroInfoOne_Listen(New<SC_HeroInfoOne>(SC_HeroInfoOne{
      .HeroInfoOne = Record(10086, {{propKey::Strength, 126}, {propKey::Leader, 80}}, HeroState::Idle, 11)}));
  roster.TryShowHeroLvAttriPanale(10054);  // another hero: nothing
  EXPECT_EQ(roster.startLvupHeroId(), 10086);
  // The armed hero now stands at 11 against the remembered 9, so the pop-up is used up and the id,
  // the data and the level are all reset.
  roster.TryShowHeroLvAttriPanale(10086);
  EXPECT_EQ(roster.startLvupHeroId(), -1);
  EXPECT_FALSE(roster.startLvupHeroData);
  EXPECT_EQ(roster.startLvupHeroLv, 0);
}

TEST_F(HeroRosterTest, ALogOutWithTheRosterInUseLeavesHeldHeroesReadable) {
  const Ptr<Hero> held = Roster().GetHeroById(10027);
  // A Ref does not keep its target alive, unlike the Ptr above, so it turns false once the
  // document has dropped the old roster. The held hero outlives that roster.
  const Ref<HeroTrainManager> old = Document().HeroTrainManager;
  GameDocument::Init();
  Frame();
  EXPECT_FALSE(old);
  EXPECT_TRUE(Document().HeroTrainManager->heroList.empty());
  EXPECT_EQ(held->Name(), "Aldric the Bold");
  EXPECT_EQ(held->IsInWar(), 0);  // the new army roster has no army with him yet
}

TEST_F(HeroRosterTest, TheSampleBondsHoldForTheirHeroes) {
  const auto swordAndShield = ToJiBanData(1);
  ASSERT_TRUE(swordAndShield);
  EXPECT_EQ(swordAndShield->selfHeroIdLists, (List<int>{10027, 10072}));
  // The order of the heroes and an extra one among them do not matter, but both members must stand
  // in the first list; one found in the second does not count.
  EXPECT_TRUE(swordAndShield->RelationExisit({10072, 10054, 10027}, {}));
  EXPECT_FALSE(swordAndShield->RelationExisit({10027}, {10072}));
  const auto rivals = ToJiBanData(3);
  // This bond is the opposite kind: its two heroes must stand on different sides, so having both
  // in the first list does not fulfil it.
  EXPECT_TRUE(rivals->RelationExisit({10019}, {10003}));
  EXPECT_FALSE(rivals->RelationExisit({10019, 10003}, {}));
  for (const auto& hero : Roster().heroList) {
    // A 0 in the row marks no bond and is passed over; any other number must lead to an existing
    // bond.
    for (const int bond : hero->staticData()->Jiban) EXPECT_TRUE(bond == 0 || ToJiBanData(bond)) << bond;
  }
}

TEST_F(HeroRosterTest, AnArmyIsCheckedAgainstThePlayersOwnHeroesAndSoldiers) {
  const auto& army = *Document().DrillGroundManager->regularTeams[0];
  ASSERT_FALSE(army.GetTeamData()->ArmyInfo.empty());
  // The soldier kind is taken from the player's real army, so the check below works with a kind
  // that army already uses.
  const auto kept = army.GetTeamData()->ArmyInfo[0];
  const int soldier = kept->SoldId;
  const auto group = [](int hero, int kind, int count) {
    return New<GroupInfo>(GroupInfo{.HeroId = hero, .SoldId = kind, .SoldNum = count});
  };
  // A hero the player lacks drops out; the one the player has leads no more than it may and than there are.
  const auto checked = UIUtils::CheckArmy(
      New<ArmyInfoOne>(ArmyInfoOne{.ArmyInfo = {group(10041, soldier, 10), group(10027, soldier, 1 << 20)}}));
  // The hero not owned came first in the army, so after its removal index 0 belongs to 10027.
  ASSERT_EQ(checked->ArmyInfo.Count(), 1);
  const int troops = Roster().GetHeroById(10027)->GetCurrAttrVal(propKey::Troops);
  // The group asked for 1,048,576 soldiers, meant to exceed both limits, so the smaller of the
  // hero's troops and the soldiers at hand decides.
  EXPECT_EQ(checked->ArmyInfo[0]->SoldNum,
            std::min(troops, Document().PlayerManager->GetActiveSoldierNumById(soldier)));
}

}  // namespace
}  // namespace game
