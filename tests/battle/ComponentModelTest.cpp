/*
 * Checks the entity layer of the battle model, from the tables that tie component indices to names
 * and factories, through accessors, contexts and matchers, to the event systems that tell
 * listeners of changes. Group observers hear a change at once, while the event systems gather
 * changes and announce them when Execute runs. Observers and listeners write what they hear as
 * strings, so tests can compare the order and number of calls as well as the values. Some tests
 * work on the shared Contexts instance, which outlives them, and therefore reset its game context
 * so that holders and creation indices do not carry over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "battle/model/Contexts.h"
#include "battle/model/GameEventSystems.h"
#include "battle/model/GameMatcher.h"
#include "battle/model/ListenerBinding.h"

namespace game {
namespace {

using entities::ContextError;
using namespace Gameplay::Data;

/// Every add, replace and remove of one group, as "+Dir 0" and "-Dir 0".
struct Seen : entities::IGroupObserver {
  std::vector<std::string> events;
  void OnEntityAdded(entities::Group&, entities::Entity& e, int index, entities::IComponent*) override {
    events.push_back("+" + GameComponentsLookup::componentNames()[index] + " " + std::to_string(e.creationIndex()));
  }
  void OnEntityRemoved(entities::Group&, entities::Entity& e, int index, entities::IComponent*) override {
    events.push_back("-" + GameComponentsLookup::componentNames()[index] + " " + std::to_string(e.creationIndex()));
  }
  // A replace is reported as a removal, an addition and then this update, so it leaves three
  // entries in the list.
  void OnEntityUpdated(entities::Group&, entities::Entity& e, int index, entities::IComponent*,
                       entities::IComponent*) override {
    events.push_back("~" + GameComponentsLookup::componentNames()[index] + " " + std::to_string(e.creationIndex()));
  }
};

TEST(ComponentModelTest, TheIndexTableFollowsTheClassNames) {
  const auto& names = GameComponentsLookup::componentNames();
  const auto& classes = GameComponentsLookup::componentClassNames();
  ASSERT_EQ(names.Count(), GameComponentsLookup::TotalComponents);
  ASSERT_EQ(GameComponentsLookup::componentTypes().Count(), 110);
  // The table is ordered by class name, not by short name. DirListenerComponent has no namespace
  // and sorts before the classes starting with Gameplay.Data, so DirListener is 6 while ActorArr
  // is 15. StatusListener falls after that block, at 109.
  const std::vector<std::pair<std::string, int>> spots = {
      {"ActionEffectSpeedListener", GameComponentsLookup::ActionEffectSpeedListener},
      {"ActionConfig", GameComponentsLookup::ActionConfig},
      {"DirListener", GameComponentsLookup::DirListener},
      {"ActorArr", GameComponentsLookup::ActorArr},
      {"Actor", GameComponentsLookup::Actor},
      {"Position", GameComponentsLookup::Position},
      {"PositionReversed", GameComponentsLookup::PositionReversed},
      {"PosPushEffect", GameComponentsLookup::PosPushEffect},
      {"ViewNeedGameDeltaTime", GameComponentsLookup::ViewNeedGameDeltaTime},
      {"GroupTotalHpListener", GameComponentsLookup::GroupTotalHpListener},
      {"StatusListener", GameComponentsLookup::StatusListener},
  };
  const std::vector<int> expected = {0, 8, 6, 15, 16, 80, 81, 82, 101, 102, 109};
  for (size_t i = 0; i < spots.size(); ++i) {
    EXPECT_EQ(spots[i].second, expected[i]) << spots[i].first;
    EXPECT_EQ(names[spots[i].second], spots[i].first);
  }
  // Folds case so that the order ignores it. The unsigned char parameter matters because toupper
  // is undefined for negative values other than EOF.
  const auto upper = [](std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
  };
  // Comparing neighbours is enough to prove the whole order, and the strict comparison also rules
  // out two equal class names.
  for (int i = 1; i < names.Count(); ++i) EXPECT_LT(upper(classes[i - 1]), upper(classes[i])) << names[i];
  // A class name can't be built from the short name by one rule: HeroGrade lacks the Component
  // ending, Dir has both namespace and ending, and DirListener has the ending but no namespace.
  EXPECT_EQ(classes[GameComponentsLookup::HeroGrade], "Gameplay.Data.HeroGrade");
  EXPECT_EQ(classes[GameComponentsLookup::Dir], "Gameplay.Data.DirComponent");
  EXPECT_EQ(classes[GameComponentsLookup::DirListener], "DirListenerComponent");

  // Each factory makes its own class, with every field empty.
  const std::unique_ptr<entities::IComponent> dir(GameComponentsLookup::componentTypes()[36]());
  // The pointer form of dynamic_cast gives null on a wrong class, so the assertion stops the test
  // before the static_cast below relies on it.
  ASSERT_TRUE(dynamic_cast<DirComponent*>(dir.get()));
  EXPECT_EQ(static_cast<DirComponent&>(*dir).Angle, 0);
  const std::unique_ptr<entities::IComponent> lerp(GameComponentsLookup::componentTypes()[68]());
  // The reference form throws std::bad_cast if index 68 makes another class, so no null check is
  // needed.
  auto& lerpPos = dynamic_cast<LerpPosComponent&>(*lerp);
  EXPECT_EQ(lerpPos.ToPos, Vec3(0));
  EXPECT_FALSE(lerpPos.LerpPosProcessor);
  const std::unique_ptr<entities::IComponent> listeners(GameComponentsLookup::componentTypes()[109]());
  EXPECT_FALSE(dynamic_cast<StatusListenerComponent&>(*listeners).value);
}

class ComponentModelFixture : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so creation indices start at 0 here and no
  // group is inherited from another test.
  GameContext context;
};

TEST_F(ComponentModelFixture, DataAccessorsAddReplaceAndRemoveByTheFrameworkRules) {
  Seen seen;
  // The observer is attached before the entity exists, so it hears the very first add.
  context.GetGroup(GameMatcher::Dir()).AddObserver(&seen);
  GameEntity& a = context.CreateEntity();
  a.ReplaceDir(10);  // adds
  EXPECT_TRUE(a.hasDir());
  a.ReplaceDir(10);  // same value, still a replace
  // The first call adds one entry; the second, with the same value, adds the three of a replace.
  // Values are thus not compared for components with data, unlike flags.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"+Dir 0", "-Dir 0", "+Dir 0", "~Dir 0"}));
  // The address serves twice: to show that the failed AddDir leaves the instance in place, and
  // that a removed instance is used again.
  DirComponent* kept = &a.dir();
  // Add demands that the component be absent, whereas Replace accepts either state.
  EXPECT_THROW(a.AddDir(20), ContextError);
  EXPECT_EQ(&a.dir(), kept);
  EXPECT_EQ(a.dir().Angle, 10);

  GameEntity& b = context.CreateEntity();
  // Reading a component the entity lacks throws instead of returning an empty one, and so does
  // removing it.
  EXPECT_THROW((void)b.dir(), ContextError);
  EXPECT_THROW(b.RemoveDir(), ContextError);
  a.RemoveDir();
  b.AddDir(30);  // takes a's former instance
  // The instance passes from one entity to another, so a pointer kept across a removal may end up
  // showing someone else's data. AddDir has overwritten the old 10 with 30.
  EXPECT_EQ(&b.dir(), kept);
  EXPECT_EQ(kept->Angle, 30);

  // Several fields, all set; references stored, values copied.
  auto children = New<List<Ref<GameEntity>>>(List<Ref<GameEntity>>{&a, &b});
  // The component shares this list instead of copying it, as the pointer comparison below shows.
  b.AddFormationChildren(&a, children);
  EXPECT_EQ(b.formationChildren().Hero.Get(), &a);
  EXPECT_EQ(b.formationChildren().Children, children);
  b.AddCurAction(ActionEnum::Attack, ActionPlayPriority::Action, true);
  EXPECT_EQ(b.curAction().Action, ActionEnum::Attack);
  EXPECT_TRUE(b.curAction().AutoReturn);

  // The test still holds the list after its component is gone, so the entry for b can be examined.
  b.Destroy();
  EXPECT_FALSE(children->back()) << "a kept reference reads as destroyed";
  // A destroyed entity refuses changes to data components and flags alike.
  EXPECT_THROW(b.ReplaceDir(1), ContextError);
  EXPECT_THROW(b.isPendingDestroy(true), ContextError);
}

TEST_F(ComponentModelFixture, FlagsShareOneInstanceAndRepeatingAValueTellsNobody) {
  Seen seen;
  context.GetGroup(GameMatcher::PendingDestroy()).AddObserver(&seen);
  GameEntity& a = context.CreateEntity();
  GameEntity& b = context.CreateEntity();
  // Four calls give two events: the second true on a repeats the flag it has, and false on b takes
  // away a flag it lacks.
  a.isPendingDestroy(true);
  a.isPendingDestroy(true);
  b.isPendingDestroy(false);
  b.isPendingDestroy(true);
  EXPECT_EQ(seen.events, (std::vector<std::string>{"+PendingDestroy 0", "+PendingDestroy 1"}));
  // Both entities point to one static instance, so a flag component can't hold anything that
  // differs between entities.
  EXPECT_EQ(a.GetComponent(GameComponentsLookup::PendingDestroy), b.GetComponent(GameComponentsLookup::PendingDestroy));
  EXPECT_EQ(a.GetComponent(GameComponentsLookup::PendingDestroy), &GameEntity::pendingDestroyComponent());
  a.isPendingDestroy(false);
  EXPECT_FALSE(a.isPendingDestroy());
}

struct DirLog : IDirListener {
  // Not owned: the vector must outlive the listener, which the test ensures by declaring it first.
  std::vector<std::string>* log;
  std::string name;
  DirLog(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
  void OnDir(GameEntity& entity, float Angle) override {
    log->push_back(name + " " + std::to_string(entity.creationIndex()) + " " + std::to_string(static_cast<int>(Angle)));
  }
};

TEST_F(ComponentModelFixture, ListenerRegistrationsAppendAndRemoveTheFirst) {
  std::vector<std::string> log;
  DirLog x(&log, "x"), y(&log, "y");
  GameEntity& e = context.CreateEntity();
  // Removal depends on the component, not on the listener: without a component it throws, but a
  // listener missing from an existing list is passed over, as with y below.
  EXPECT_THROW(e.RemoveDirListener(&x), ContextError) << "no listener component yet";
  e.AddDirListener(&x);
  const auto list = e.dirListener().value;
  // Duplicates are kept, so the same listener now takes up two entries.
  e.AddDirListener(&x);
  EXPECT_EQ(e.dirListener().value, list) << "the same list, handed on";
  EXPECT_EQ(list->Count(), 2);

  Seen seen;
  context.GetGroup(GameMatcher::DirListener()).AddObserver(&seen);
  e.RemoveDirListener(&y);  // absent: unchanged, still replaced
  EXPECT_EQ(list->Count(), 2);
  // Three entries mean one full replace, even though the list did not change.
  EXPECT_EQ(seen.events.size(), 3U);
  // Passing false keeps the component when its list runs empty. Two calls are needed because one
  // call takes out one entry: the count goes from 2 to 1 to 0.
  e.RemoveDirListener(&x, false);
  e.RemoveDirListener(&x, false);
  EXPECT_TRUE(e.hasDirListener());
  EXPECT_TRUE(e.dirListener().value->Empty());
  e.AddDirListener(&x);
  e.RemoveDirListener(&x);
  EXPECT_FALSE(e.hasDirListener()) << "the empty list goes with its component";
}

TEST(ContextsTest, UniqueComponentsHaveOneHolderAndResetBetweenBoots) {
  Contexts& contexts = Contexts::sharedInstance();
  EXPECT_EQ(&Contexts::sharedInstance(), &contexts);
  EXPECT_EQ(contexts.game().contextInfo().name, "Game");
  EXPECT_EQ(contexts.game().totalComponents(), 110);
  EXPECT_EQ(contexts.input().contextInfo().name, "Input");
  EXPECT_EQ(contexts.input().totalComponents(), 0);
  EXPECT_EQ(contexts.allContexts()[0], &contexts.game());
  GameContext& game = contexts.game();
  // The instance is shared by the whole process, so anything an earlier test left must go before
  // indices and counts are checked from 0.
  game.Reset();
  EXPECT_FALSE(game.hasGameTime());
  EXPECT_EQ(game.gameTimeEntity(), nullptr);
  EXPECT_FALSE(game.isPauseTick());

  // Setting a unique component creates the entity that holds it and returns that entity.
  GameEntity& holder = game.SetGameTime(0);
  EXPECT_EQ(holder.creationIndex(), 0);
  try {
    game.SetGameTime(1);
    // Reached when the line above does not throw. FAIL records the failure and returns from the
    // test.
    FAIL() << "a second holder";
  } catch (const ContextError& error) {
    EXPECT_EQ(error.Message(),
              "Could not set GameTime!\nGame already has an entity with Gameplay.Data.GameTimeComponent!");
    EXPECT_EQ(error.Hint(),
              "You should check if the context already has a gameTimeEntity before setting it or use "
              "context.ReplaceGameTime().");
  }
  try {
    // A null value still counts as set: the first call creates the holder, and the second throws
    // because a holder exists, whatever it holds.
    game.SetActorArr(nullptr);
    game.SetActorArr(nullptr);
    FAIL();
  } catch (const ContextError& error) {
    EXPECT_NE(std::string(error.what()).find("already has a actorArrEntity"), std::string::npos);
  }
  EXPECT_EQ(game.gameTime().Time, 0);
  // The two refused calls left nothing behind; the entities are the holders of GameTime and
  // ActorArr.
  EXPECT_EQ(game.count(), 2);

  game.ReplaceGameEnd(nullptr);  // sets
  // Replacing on a missing holder creates one, and a later replace must keep that same entity.
  GameEntity* end = game.gameEndEntity();
  ASSERT_TRUE(end);
  game.ReplaceGameEnd(New<proto::GameEndEvent>());
  EXPECT_EQ(game.gameEndEntity(), end);
  EXPECT_TRUE(game.gameEnd().GameEnd);

  // With GameTime, ActorArr and GameEnd there are three entities. The flag's first true adds a
  // fourth and its first false destroys it again; the repeats do nothing.
  game.isPauseTick(true);
  game.isPauseTick(true);
  EXPECT_EQ(game.count(), 4);
  game.isPauseTick(false);
  game.isPauseTick(false);
  EXPECT_EQ(game.count(), 3);

  game.ReplaceBattleStage(BattleStage::Ready);
  game.RemoveBattleStage();
  EXPECT_FALSE(game.hasBattleStage());

  RunResets();  // as the client shuts down
  // The reference taken at the start stays usable after the reset, and creation indices begin
  // again at 0.
  EXPECT_EQ(game.count(), 0);
  EXPECT_EQ(game.SetGameTime(5).creationIndex(), 0);
  EXPECT_EQ(Contexts::sharedInstance().game().gameTime().Time, 5);
  // Leaves the shared context empty for whichever test runs next.
  game.Reset();
}

TEST(GameMatcherTest, OneLastingMatcherPerComponent) {
  // Equal addresses show that the matcher is one lasting object, so callers may keep a pointer to
  // it, as AllOf is given below.
  EXPECT_EQ(&GameMatcher::Position(), &GameMatcher::Position());
  EXPECT_EQ(GameMatcher::Position().indices(), std::vector<int>{80});
  EXPECT_EQ(GameMatcher::ActionEffectSpeedListener().indices(), std::vector<int>{0});
  EXPECT_EQ(GameMatcher::StatusListener().indices(), std::vector<int>{109});
  EXPECT_EQ(GameMatcher::ActionConfig().indices(), std::vector<int>{8});
  EXPECT_EQ(GameMatcher::Position().ToString(), "AllOf(Position)");
  const auto combined = GameMatcher::AllOf({&GameMatcher::FormationChildren(), &GameMatcher::Position()});
  EXPECT_EQ(combined.ToString(), "AllOf(FormationChildren, Position)");
  const auto either = GameMatcher::AnyOf({&GameMatcher::PendingDestroy(), &GameMatcher::PendingRemoveIndex()});
  GameContext context;
  GameEntity& e = context.CreateEntity();
  e.AddPendingRemoveIndex(68);
  // The entity has one of the two components that AnyOf names and neither of those AllOf needs. It
  // existed before these groups were asked for, so a new group has to take in entities already
  // present.
  EXPECT_EQ(context.GetGroup(either).count(), 1);
  EXPECT_EQ(context.GetGroup(combined).count(), 0);
  EXPECT_EQ(context.GetGroup(GameMatcher::FormationPushedFlag()).count(), 0);
}

/// Notes what each listener hears, in one log.
struct Hearing : IPositionListener, IHpDeltaListener, IStatusListener, IBattleStageListener {
  std::vector<std::string>& log;
  std::string name;
  // Runs after the position entry is logged, so whatever it breaks comes after its own listener's
  // line. It may stay empty.
  std::function<void()> onHear;
  Hearing(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
  void OnPosition(GameEntity& e, Vec3 Pos) override {
    log.push_back(name + " pos " + std::to_string(e.creationIndex()) + " " + std::to_string(static_cast<int>(Pos.x)));
    if (onHear) onHear();
  }
  // Unlike OnPosition, this runs no hook, so interference in these tests comes from position
  // changes.
  void OnHpDelta(GameEntity&, int32_t Delta, int32_t) override { log.push_back(name + " hp " + std::to_string(Delta)); }
  void OnStatus(GameEntity&, proto::StatusEnum) override { log.push_back(name + " status"); }
  void OnBattleStage(GameEntity&, BattleStage Stage) override {
    log.push_back(name + " stage " + std::to_string(static_cast<int>(Stage)));
  }
};

class EventSystemsTest : public ::testing::Test {
 protected:
  void SetUp() override { Contexts::sharedInstance().game().Reset(); }
  void TearDown() override {
    // The systems go first, so that they are no longer watching when the reset destroys the
    // entities.
    systems.reset();
    Contexts::sharedInstance().game().Reset();
  }
  GameContext& game() { return Contexts::sharedInstance().game(); }
  std::unique_ptr<GameEventSystems> systems;
  std::vector<std::string> log;
};

TEST_F(EventSystemsTest, SixteenSystemsInTableOrder) {
  systems = std::make_unique<GameEventSystems>(Contexts::sharedInstance());
  // The order counts because Execute follows it: the next test hears HpDelta before Position and
  // Position before Status, whichever was replaced first.
  const std::vector<std::string> expected = {"ActionEffectSpeed",
                                             "BattleStage",
                                             "CastAngle",
                                             "CurAction",
                                             "CurrentHeroSkill",
                                             "CurrentTarget",
                                             "Dir",
                                             "Energy",
                                             "GroupTotalHp",
                                             "HeroKillCount",
                                             "HpDelta",
                                             "MissFlag",
                                             "Position",
                                             "Scale",
                                             "SetActiveGameObject",
                                             "Status"};
  ASSERT_EQ(systems->systems().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const auto& system = *systems->systems()[i];
    // The name comes from the dynamic type behind the reference. Its spelling depends on the
    // compiler, so the test looks for a part of it instead of comparing the whole.
    std::string name = typeid(system).name();
    EXPECT_NE(name.find(expected[i] + "EventSystem"), std::string::npos) << i;
  }
}

TEST_F(EventSystemsTest, ListenersHearOncePerRunTheLastValueInOrder) {
  Hearing first(log, "first"), second(log, "second"), late(log, "late");
  // Set before the systems exist: never announced.
  game().SetBattleStage(BattleStage::Ready);
  // With a listener in place, an announcement of the earlier stage would show up in the first log.
  game().battleStageEntity()->AddBattleStageListener(&first);
  systems = std::make_unique<GameEventSystems>(Contexts::sharedInstance());
  GameEntity& e = game().CreateEntity();
  e.AddPositionListener(&first);
  e.AddPositionListener(&second);
  e.AddPositionListener(&first);  // twice, told twice
  // These three changes become one announcement, carrying the value found at the run, which is 3.
  e.ReplacePosition(Vec3(1, 0, 0));
  e.ReplacePosition(Vec3(2, 0, 0));
  e.ReplacePosition(Vec3(3, 0, 0));
  EXPECT_TRUE(log.empty()) << "nobody is told at the replace";
  // Listeners are looked up when the system runs, so one that joins after the change still hears
  // of it.
  e.AddPositionListener(&late);  // between the change and the run
  e.ReplaceStatus(proto::StatusEnum{});
  e.ReplaceHpDelta(-5, 1);
  e.AddStatusListener(&first);
  e.AddHpDeltaListener(&first);
  GameEntity& silent = game().CreateEntity();  // changes with nobody listening
  // An entity without a listener component must be passed over and not cause an error.
  silent.ReplacePosition(Vec3(9));
  systems->Execute();
  // Here e has creation index 1, because the stage's holder took 0.
  EXPECT_EQ(log, (std::vector<std::string>{"first hp -5", "first pos 1 3", "second pos 1 3", "first pos 1 3",
                                           "late pos 1 3", "first status"}));
  log.clear();
  systems->Execute();
  EXPECT_TRUE(log.empty()) << "nothing new";
  // Writing through the reference bypasses ReplacePosition, so no group event is raised and the
  // systems have nothing to gather.
  e.position().Pos.x = 7;  // changed in place, not replaced
  systems->Execute();
  EXPECT_TRUE(log.empty()) << "a field changed in place is no change to announce";

  game().ReplaceBattleStage(BattleStage::Playing);
  e.ReplacePosition(Vec3(4, 0, 0));
  // The change was gathered, but whether the component is still there is judged at the run.
  e.RemovePosition();  // removed before the run: nobody hears
  systems->Execute();
  EXPECT_EQ(log, (std::vector<std::string>{"first stage 1"}));
}

TEST_F(EventSystemsTest, AListenerThatChangesTheListBeingWalkedFails) {
  systems = std::make_unique<GameEventSystems>(Contexts::sharedInstance());
  Hearing meddler(log, "meddler"), other(log, "other");
  GameEntity& e = game().CreateEntity();
  e.AddPositionListener(&meddler);
  // The added listener goes into the very list that is being walked, which the walk must detect
  // instead of going on to other.
  meddler.onHear = [&] { e.AddPositionListener(&other); };
  e.ReplacePosition(Vec3(1));
  EXPECT_THROW(systems->Execute(), StateError);
  EXPECT_EQ(log, std::vector<std::string>{"meddler pos 0 1"});

  // One that empties the list, so that its component goes and another entity takes it from the pool, fails alike.
  GameEntity& thief = game().CreateEntity();
  // Taking other off and adding it again leaves the list as meddler, then other, so the walk has
  // an entry left after meddler.
  e.RemovePositionListener(&other);
  e.AddPositionListener(&other);
  meddler.onHear = [&] {
    e.RemovePositionListener(&other);
    e.RemovePositionListener(&meddler);  // the list is empty and goes with its component
    thief.AddPositionListener(&other);   // the pooled component now holds a new list
  };
  e.ReplacePosition(Vec3(5));
  // The walk has to notice the change in the list it started on, even though the component it came
  // from now belongs to thief with another list.
  EXPECT_THROW(systems->Execute(), StateError);

  // Any other breach is an error too: a listener that takes away what the rest of the run is still to tell.
  e.AddPositionListener(&meddler);
  GameEntity& later = game().CreateEntity();
  later.AddPositionListener(&other);
  // At this point e lists meddler alone, so removing other finds nothing and passes quietly.
  e.RemovePositionListener(&other);
  meddler.onHear = [&] { later.Destroy(); };
  // The order matters: e changes first and is told first, so its listener destroys later while
  // that entity still waits in the same run.
  e.ReplacePosition(Vec3(2));
  later.ReplacePosition(Vec3(3));
  log.clear();
  EXPECT_THROW(systems->Execute(), ContextError);
  EXPECT_EQ(log, std::vector<std::string>{"meddler pos 0 2"}) << "the destroyed entity is never told";
}

TEST_F(EventSystemsTest, BindingsEndWithTheViewAndSurviveAnyOrderOfDestruction) {
  systems = std::make_unique<GameEventSystems>(Contexts::sharedInstance());
  Hearing view(log, "view");
  GameEntity& stage = game().SetBattleStage(BattleStage::Ready);
  GameEntity& listened = game().CreateEntity();
  GameEntity& gone = game().CreateEntity();
  auto binding = std::make_unique<ListenerBinding>();
  // Hearing implements four listener interfaces; the cast names the one that these add, remove and
  // has functions deal with.
  binding->Listen(listened, static_cast<IPositionListener*>(&view), &GameEntity::AddPositionListener,
                  &GameEntity::RemovePositionListener, &GameEntity::hasPositionListener);
  binding->Listen(stage, static_cast<IBattleStageListener*>(&view), &GameEntity::AddBattleStageListener,
                  &GameEntity::RemoveBattleStageListener, &GameEntity::hasBattleStageListener);
  binding->Listen(gone, static_cast<IStatusListener*>(&view), &GameEntity::AddStatusListener,
                  &GameEntity::RemoveStatusListener, &GameEntity::hasStatusListener);
  gone.Destroy();
  // This empties the list and takes its component away, so an unchecked second removal by the
  // binding would throw.
  stage.RemoveBattleStageListener(&view);  // someone else took it off already
  binding.reset();                         // the view is released
  // Releasing the binding removed the one listener, and the emptied list took its component along.
  EXPECT_FALSE(listened.hasPositionListener());
  listened.ReplacePosition(Vec3(1));
  systems->Execute();
  EXPECT_TRUE(log.empty());

  // A reset destroys listened and listening entities in whatever order; views released after it pass over them.
  auto late = std::make_unique<ListenerBinding>();
  late->Listen(listened, static_cast<IPositionListener*>(&view), &GameEntity::AddPositionListener,
               &GameEntity::RemovePositionListener, &GameEntity::hasPositionListener);
  // The systems stop reacting before the reset, so destroying the entities gives them nothing to
  // gather.
  systems->DeactivateReactiveSystems();
  game().Reset();
  // The binding still refers to an entity that the reset has destroyed, and must skip it without
  // calling its removal.
  EXPECT_NO_THROW(late.reset());
  EXPECT_EQ(game().CreateEntity().creationIndex(), 0);
}

}  // namespace
}  // namespace game
