/*
 * Feeds single tick events to the event processor and checks what they change on formations,
 * heroes, soldiers and side totals. The event helpers build a message with one part filled, and
 * Apply hands it over directly, without the tick cache or the replay clock. Some effects are there
 * as soon as the event is processed; the number of standing soldiers is read after frames have
 * been played. The last tests build battles of their own, to check actor ids, sides and the view
 * from the second group.
 */
#include "battle/BattleFixture.h"
#include "battle/logic/DisplayCmdsProcessor.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/logic/TickEventProcessor.h"
#include "battle/model/GameEntity.h"

namespace game::test {
namespace {

// Builds the standard battle before each test, so the numbers below start from the fixture's own
// actors: formation 1 at 1000 health and the first side at a total of 1500.
class TickEventsTest : public BattleFixture {
 protected:
  TickEventsTest() { Build(); }

  // The shield part is a number of its own and is not included in num. The type is Critical
  // throughout, so that a test can find the kind again in the shown delta.
  static Ptr<proto::TickEvent> Damage(int actor, int num, int shield = 0, int from = 0, int skill = 0, int index = 0) {
    auto e = New<proto::TickEvent>();
    e->Damage = New<proto::RaiseDamageEvent>();
    e->Damage->ActorId = actor;
    e->Damage->Num = num;
    e->Damage->HudunNum = shield;
    e->Damage->Type = proto::DamageEnum::Critical;
    e->Damage->UseId = from;
    e->Damage->SkillId = skill;
    e->Damage->ActionEventIndex = index;
    return e;
  }
  static Ptr<proto::TickEvent> Status(int actor, proto::StatusEnum status, int skill = 0, float time = 0) {
    auto e = New<proto::TickEvent>();
    e->Status = New<proto::StatusChangeEvent>();
    e->Status->ActorId = actor;
    e->Status->Status = status;
    // Without a skill the event carries no skill info at all, rather than an info with id 0.
    if (skill != 0) {
      e->Status->SkillEventInfo = New<proto::SkillEventInfo>();
      e->Status->SkillEventInfo->SkillId = skill;
      e->Status->SkillEventInfo->SkillTime = time;
    }
    return e;
  }
  static Ptr<proto::TickEvent> Target(int actor, int target) {
    auto e = New<proto::TickEvent>();
    e->FormationTarget = New<proto::FormationTargetEvent>();
    e->FormationTarget->ActorId = actor;
    e->FormationTarget->FormationTargetId = target;
    return e;
  }
  static Ptr<proto::TickEvent> Energy(int actor, float num) {
    auto e = New<proto::TickEvent>();
    e->Energy = New<proto::EnergyEvent>();
    e->Energy->ActorId = actor;
    e->Energy->Num = num;
    return e;
  }
  // The name selects the command, on is its option value, and from is the actor that causes it,
  // which a push needs to find its direction.
  static Ptr<proto::TickEvent> Command(int actor, int on, std::string name, int from = 0) {
    auto e = New<proto::TickEvent>();
    e->DisplayCmd = New<proto::DisplayCmdEvent>();
    e->DisplayCmd->ActorId = actor;
    e->DisplayCmd->OptionCmd = on;
    e->DisplayCmd->CmdName = std::move(name);
    e->DisplayCmd->UseId = from;
    return e;
  }
  void Apply(const Ptr<proto::TickEvent>& e) { processor.Process(*e); }
  // Dereferenced without a check, so the index must name a side of the battle that was built.
  static GameEntity& Group(int index) { return *GameplayContext::GetGroupEntityByIndex(index); }
  static GameEntity& Hero(int actor) { return GameplayContext::GetHeroFromFormation(Formation(actor)); }

  TickEventProcessor processor;
};

TEST_F(TickEventsTest, DamageAndHealingMoveTheFormationTheShownDeltaAndTheGroupTotal) {
  EXPECT_EQ(Group(0).groupTotalHp().Hp, 1500);
  // A 300 hp formation hit for 500 behind a 200 shield: it falls to 0, shows −700, and its side loses 300.
  Formation(3).ReplaceHp(300);
  // The total is set by hand because ReplaceHp changes the formation alone: 1000 of formation 1
  // and 300 of formation 3 make 1300.
  Group(0).ReplaceGroupTotalHp(1300);
  Apply(Damage(3, 500, 200));
  EXPECT_EQ(Formation(3).hp().Hp, 0);
  // The shown delta is the whole blow, 500 and the 200 on the shield, although the formation had
  // only 300 to lose.
  EXPECT_EQ(Formation(3).hpDelta().Delta, -700);
  EXPECT_EQ(Formation(3).hpDelta().Kind, static_cast<int>(proto::DamageEnum::Critical));
  // The side loses the health that was really taken: 1300 - 300 = 1000.
  EXPECT_EQ(Group(0).groupTotalHp().Hp, 1000);
  EXPECT_TRUE(GameplayContext::IsWipeout() == false);

  Formation(1).ReplaceHp(900);
  auto heal = New<proto::TickEvent>();
  heal->Heal = New<proto::HealEvent>();
  heal->Heal->ActorId = 1;
  heal->Heal->Num = 500;
  Apply(heal);
  // 900 + 500 stops at the formation's maximum of 1000, while the shown delta keeps the full 500.
  EXPECT_EQ(Formation(1).hp().Hp, 1000);
  EXPECT_EQ(Formation(1).hpDelta().Delta, 500);
  // The total grows by the 100 that was really healed, from 1000 to 1100. Setting formation 1 to
  // 900 by hand had not lowered it.
  EXPECT_EQ(Group(0).groupTotalHp().Hp, 1100);
}

TEST_F(TickEventsTest, UnknownActorsAreSkippedAndLoggedOnceAndActorZeroSilently) {
  // The unknown id comes up six times, as the one hit and as a target, and is still logged a
  // single time.
  ExpectError("GetActorEntity 77 not found");
  for (int i = 0; i < 3; ++i) {
    Apply(Damage(77, 10));
    Apply(Target(1, 77));
  }
  EXPECT_EQ(Logged("GetActorEntity 77 not found"), 1);
  // A target that names no formation is no target.
  EXPECT_EQ(Formation(1).currentTarget().TargetActorId, 0);
  Apply(Energy(0, 30));
  // An action index of -1 does not keep the damage from counting: 1000 - 100 = 900.
  Apply(Damage(1, 100, 0, 2, 20201, -1));
  EXPECT_EQ(Formation(1).hp().Hp, 900);
  EXPECT_EQ(Logged("GetActorEntity 0 not found"), 0);
}

TEST_F(TickEventsTest, EnergyIsTruncatedAndTheGameEndMovesTheStage) {
  Apply(Energy(1, 37.9f));
  // The fraction is cut off, not rounded: 37.9 gives 37, not 38.
  EXPECT_EQ(Formation(1).energy().Energy, 37);
  auto end = New<proto::TickEvent>();
  end->GameEnd = New<proto::GameEndEvent>();
  end->GameEnd->Winer = 1;
  end->GameEnd->Run = 1;
  Apply(end);
  EXPECT_EQ(GameplayContext::Stage(), BattleStage::End);
  // The event itself stays on the game entity, where its fields can still be read after the tick.
  EXPECT_EQ(GameplayContext::Game().gameEnd().GameEnd->Run, 1);
}

TEST_F(TickEventsTest, StatusesDriveTheHeroAndTheSoldiers) {
  struct Case {
    proto::StatusEnum status;
    ActionEnum hero;
    ActionEnum soldiers;
  };
  const List<Case> cases = {
      {proto::StatusEnum::SIdle, ActionEnum::Idle, ActionEnum::Idle},
      {proto::StatusEnum::SRun, ActionEnum::Run, ActionEnum::Run},
      {proto::StatusEnum::SControlled, ActionEnum::None, ActionEnum::None},
      // The sample heroes have no charging action: they stand.
      {proto::StatusEnum::SCharging, ActionEnum::Idle, ActionEnum::Idle},
  };
  // The cases run one after another on the same formation, so each status must replace the action
  // that the one before it left behind.
  for (const Case& c : cases) {
    Apply(Status(1, c.status));
    EXPECT_EQ(Formation(1).status().Status, c.status);
    EXPECT_EQ(Hero(1).curAction().Action, c.hero) << static_cast<int>(c.status);
    for (const auto& soldier : *Formation(1).soldierProxy().Soldiers) {
      EXPECT_EQ(soldier->curAction().Action, c.soldiers) << static_cast<int>(c.status);
    }
  }
  // With a target the soldiers attack it.
  Apply(Status(1, proto::StatusEnum::SIdle));
  // The target alone turns the standing soldiers to the attack; no new status is sent after it.
  Apply(Target(1, 2));
  for (const auto& soldier : *Formation(1).soldierProxy().Soldiers) {
    EXPECT_EQ(soldier->curAction().Action, ActionEnum::Attack);
    EXPECT_EQ(soldier->currentTarget().TargetActorId, 2);
  }
  // A skill of 2.4 s stretches the hero's 1.2 s skill action to it.
  Apply(Status(1, proto::StatusEnum::SSkill, 20101, 2.4f));
  EXPECT_EQ(Hero(1).curAction().Action, ActionEnum::Skill);
  // Speed is the action's own length over the skill's time, 1.2 / 2.4 = 0.5, kept in a list
  // indexed by the action's enum value.
  EXPECT_FLOAT_EQ((*Hero(1).actionSpeed().ActionSpeed)[static_cast<int>(ActionEnum::Skill)], 0.5f);
  EXPECT_EQ(Hero(1).currentHeroSkill().SkillId, 20101);

  ExpectError("UpdateHeroStatus StatusEnum 7 is not defined");
  Apply(Status(1, static_cast<proto::StatusEnum>(7)));
  // An undefined status is logged and leaves the hero in the action he had.
  EXPECT_EQ(Hero(1).curAction().Action, ActionEnum::Skill);

  Apply(Status(1, proto::StatusEnum::SDeath));
  EXPECT_EQ(Hero(1).curAction().Action, ActionEnum::Death);
  // Death flags the hero for removal from the formation's children.
  EXPECT_TRUE(Hero(1).isFormationChildRemoveFlag());
}

TEST_F(TickEventsTest, AKillRaisesTheLoseTextOnlyOverAHero) {
  // Static, so that the hook's lambda can reach it without a capture. It outlives the test, hence
  // the clear before use.
  static List<std::string> raised;
  raised.clear();
  RaiseLoseText = [](GameEntity&, const std::string& text) { raised.push_back(text); };
  for (const int actor : {1, 3}) {
    auto kill = New<proto::TickEvent>();
    kill->Killer = New<proto::KillEvent>();
    kill->Killer->ActorId = actor;
    kill->Killer->KillerId = 2;
    Apply(kill);
    // The kill is counted on the formation named by ActorId, not on the one named by KillerId,
    // whether or not a text is raised.
    EXPECT_EQ(Formation(actor).heroKillCount().KillData->Count(), 1);
  }
  // The hook is shared beyond this test, so an empty one is put back before the check.
  RaiseLoseText = [](GameEntity&, const std::string&) {};
  EXPECT_EQ(raised, List<std::string>{"Routed!"});
}

TEST_F(TickEventsTest, FallingHealthLetsSoldiersFallOrFleeAndHealingBringsNoneBack) {
  GameEntity& formation = Formation(1);
  // A full square of blades is twenty figures; 70 % of its health is 14 of them.
  EXPECT_EQ(formation.displaySoldierAliveCount().Count, 20);
  EXPECT_EQ(formation.soldierProxy().Soldiers->Count(), 20);
  Apply(Damage(1, 300));
  Play();
  EXPECT_EQ(formation.displaySoldierAliveCount().Count, 14);
  // 700 of 1000 health leaves 0.7 * 20 = 14 figures, both in the count and in the list of
  // soldiers.
  EXPECT_EQ(formation.soldierProxy().Soldiers->Count(), 14);
  int removed = 0;
  for (const auto& child : *formation.formationChildren().Children) removed += child->isFormationChildRemoveFlag();
  // The six are flagged but still among the children, so the layout keeps their places for now.
  EXPECT_EQ(removed, 6);
  auto heal = New<proto::TickEvent>();
  heal->Heal = New<proto::HealEvent>();
  heal->Heal->ActorId = 1;
  heal->Heal->Num = 200;
  Apply(heal);
  Play();
  EXPECT_EQ(formation.displaySoldierAliveCount().Count, 18);
  // 900 health asks for 0.9 * 20 = 18 figures, yet the list stays at 14: the count may rise above
  // the soldiers that really stand.
  EXPECT_EQ(formation.soldierProxy().Soldiers->Count(), 14);
  // The fallen leave the layout when the formation next runs.
  Apply(Status(1, proto::StatusEnum::SRun));
  // 14 soldiers and the hero; the six flagged children are gone.
  EXPECT_EQ(formation.formationChildren().Children->Count(), 15);
  EXPECT_FALSE(formation.hasFormationChildrenDirty());
}

TEST_F(TickEventsTest, DisplayCommandsChargeSilenceAndPush) {
  GameEntity& formation = Formation(1);
  const std::string charge(DisplayCmdsProcessor::ChongfengKeyword());
  const std::string silence(DisplayCmdsProcessor::SilentKeyword());
  Apply(Command(1, 1, charge));
  Apply(Command(1, 1, silence));
  EXPECT_TRUE(formation.isRushFlag());
  EXPECT_TRUE(Hero(1).isRushFlag());
  EXPECT_TRUE(formation.isSilentFlag());
  // One call takes back both commands, on the formation and on its hero.
  DisplayCmdsProcessor::RemoveAllDisplayCmds(formation);
  EXPECT_FALSE(formation.isRushFlag());
  EXPECT_FALSE(Hero(1).isRushFlag());
  EXPECT_FALSE(formation.isSilentFlag());

  // A push needs a pusher that exists; an unknown one pushes nothing.
  AllowError("GetActorEntity 99 not found");
  Apply(Command(1, 1, "Push", 99));
  EXPECT_FALSE(formation.hasPosPushEffect());
  Apply(Command(1, 1, "Push", 2));
  ASSERT_TRUE(formation.hasPosPushEffect());
  EXPECT_TRUE(Hero(1).hasPosPushEffect());
  EXPECT_EQ(Hero(1).curAction().Action, ActionEnum::Hit);
  // Formation 2 stands up and to the right of formation 1: the push goes the other way.
  EXPECT_LT(formation.posPushEffect().TargetOffsetPos.x, 0);
  // On the same spot the push has no direction, and none is made up.
  Formation(2).ReplacePosition(formation.position().Pos);
  Apply(Command(1, 1, "Push", 2));
  // The new push replaces the offset of the one before. A zero difference has no length to divide
  // by, so the offset must come out as zero and not as NaN.
  EXPECT_EQ(formation.posPushEffect().TargetOffsetPos, Vec3(0));
}

TEST_F(TickEventsTest, TheFactoryCountsFiguresAndMirrorsTheSecondSide) {
  // Arguments are health, maximum health and full figure count. 1 / 1000 * 20 is 0.02, but a
  // formation with any health shows at least one figure.
  EXPECT_EQ(GameplayContext::CalculateDisplaySoldierCount(1, 1000, 20), 1);
  EXPECT_EQ(GameplayContext::CalculateDisplaySoldierCount(0, 1000, 20), 0);
  // Health above the maximum would give 30 figures and is held at the full 20.
  EXPECT_EQ(GameplayContext::CalculateDisplaySoldierCount(1500, 1000, 20), 20);
  // A maximum of 0 gives no figures instead of a division by zero.
  EXPECT_EQ(GameplayContext::CalculateDisplaySoldierCount(10, 0, 20), 0);
  EXPECT_EQ(Formation(3).soldierProxy().Soldiers->Count(), 10);
  EXPECT_FALSE(GameplayContext::IsReversePosition());
  EXPECT_EQ(Formation(1).dir().Angle, 0);
  EXPECT_EQ(Formation(2).dir().Angle, 180);
  EXPECT_FLOAT_EQ(Hero(1).skillCD().CD, 11.5f);
  // The debug line names the figure's kind in words.
  EXPECT_TRUE(Hero(1).debugInfo().Info.starts_with("Hero 1 ")) << Hero(1).debugInfo().Info;
}

// Builds nothing by itself, since these tests differ in mode, viewer and actors.
class MirroredBattleTest : public BattleFixture {};

TEST_F(MirroredBattleTest, ActorIdsOutsideTheCapAreDroppedAndAGroupThatNamesNoSideKeepsNoTotal) {
  // Announced before Build, because the ids are checked while the battle is being built.
  ExpectError("actor id 70000 is outside");
  ExpectError("actor id -4 is outside");
  AllowError("GetGroupByIndex 5 not found");
  auto data = InitData();
  data->ActorDatas.push_back(Actor(70000, 0, 0, 1001, 500, 1000, 30, 20));
  data->ActorDatas.push_back(Actor(-4, 0, 0, 1001, 500, 1000, 30, 20));
  data->ActorDatas.push_back(Actor(9, 5, 0, 1001, 500, 1000, 50, 30));
  Build(BattleMode::Test, kMe, data);
  // Ten entries cover the ids 0 to 9, so neither dropped id has widened the array.
  EXPECT_EQ(GameplayContext::Game().actorArr().ActorArr->Count(), 10);
  EXPECT_EQ(Logged("actor id 70000 is outside"), 1);
  // Formation 9 fights for a side that is not in the battle: it is hit, and no side's total moves.
  TickEventProcessor processor;
  auto hit = New<proto::TickEvent>();
  hit->Damage = New<proto::RaiseDamageEvent>();
  hit->Damage->ActorId = 9;
  hit->Damage->Num = 100;
  processor.Process(*hit);
  EXPECT_EQ(Formation(9).hp().Hp, 400);
  EXPECT_EQ(GameplayContext::GetGroupEntityByIndex(0)->groupTotalHp().Hp, 1500);
  EXPECT_EQ(GameplayContext::GetGroupEntityByIndex(1)->groupTotalHp().Hp, 2000);
}

TEST_F(MirroredBattleTest, AViewerInTheSecondGroupSeesTheFieldTurned) {
  Build(BattleMode::Record, kEnemy);
  EXPECT_TRUE(GameplayContext::IsReversePosition());
  EXPECT_EQ(GameplayContext::MyGroupIndex(), 1);
  // Seen from the other side, x becomes 100 - x and z becomes 60 - z, a half turn about (50, 30):
  // (10, 4) goes to (90, 56).
  EXPECT_EQ(GameplayContext::GetCorrectedPosition(Vec3(10, 0, 4)), Vec3(90, 0, 56));
  // The half turn is added without wrapping, so the angle is 360 and not 0.
  EXPECT_FLOAT_EQ(GameplayContext::GetCorrectedDir(Formation(1)), 180 + 180);
  EXPECT_EQ(Formation(2).dir().Angle, 0);
}

}  // namespace
}  // namespace game::test
