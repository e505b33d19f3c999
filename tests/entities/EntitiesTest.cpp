/*
 * Drives the entity framework through a small context of three component slots and checks its
 * bookkeeping. A change to an entity's component updates the groups that match it, groups tell
 * their observers, and collectors remember entities for reactive systems to handle when they next
 * run. Recorder turns group events into text so that their order can be compared. The tests also
 * pin what happens at the edges: destroyed entities, pooled components, retained references,
 * resets and lists changed during a walk.
 */
#include <gtest/gtest.h>

#include "engine/entities/Context.h"
#include "engine/entities/ListenerList.h"
#include "engine/entities/Systems.h"

namespace engine::entities {
namespace {

struct Value : IComponent {
  int value = 0;
};
struct Tag : IComponent {};

// These indices are positions in kNames and kTypes as well, so the three must stay in step, and
// kTotal must equal the length of both lists.
enum : int { A = 0, B = 1, C = 2, kTotal = 3 };

const List<std::string> kNames = {"A", "B", "C"};
// A and B share one type on purpose: slots and pools go by index, not by type, which the pool test
// relies on.
const List<ComponentFactory> kTypes = {&MakeComponent<Value>, &MakeComponent<Value>, &MakeComponent<Tag>};

class TestEntity : public Entity {
 public:
  // The value is written before the component is put in place, so observers called by the
  // replacement already see it. The component may come from the pool with an old value, which this
  // overwrites.
  void Set(int index, int value) {
    auto* component = CreateComponent<Value>(index);
    component->value = value;
    ReplaceComponent(index, component);
  }
  int Get(int index) const { return static_cast<Value*>(GetComponent(index))->value; }
};

class TestContext : public Context {
 public:
  // The context is given pointers to the name and type lists, which therefore have to outlive it.
  // Constants at namespace scope do.
  TestContext()
      : Context(kTotal, 0, ContextInfo{"Test", &kNames, &kTypes},
                [] -> std::shared_ptr<Entity> { return std::make_shared<TestEntity>(); }) {}
  // The cast holds because the factory given to the constructor makes only TestEntity objects.
  TestEntity& Create() { return static_cast<TestEntity&>(CreateEntity()); }
};

/// Notes every group event as text: "+A 3" is entity 3 entering through a change of A.
struct Recorder : IGroupObserver {
  std::vector<std::string> seen;
  void OnEntityAdded(Group&, Entity& e, int index, IComponent*) override {
    seen.push_back("+" + kNames[index] + " " + std::to_string(e.creationIndex()));
  }
  void OnEntityRemoved(Group&, Entity& e, int index, IComponent*) override {
    seen.push_back("-" + kNames[index] + " " + std::to_string(e.creationIndex()));
  }
};

// Each case runs on a fresh context with one entity, numbered 0. A failing case is held to the
// same checks of events and value as the others, which shows that a refused change leaves no
// trace.
TEST(EntitiesTest, ComponentRulesTable) {
  struct Case {
    const char* name;
    std::function<void(TestEntity&)> act;
    bool fails;
    std::vector<std::string> events;
    int valueAfter;  // of A, or -1 when absent
  };
  const std::vector<Case> cases = {
      {"replace adds a missing component", [](TestEntity& e) { e.Set(A, 5); }, false, {"+A 0"}, 5},
      {"replace of equal value still notifies",
       [](TestEntity& e) {
         e.Set(A, 1);
         // The replacement is reported as a removal followed by an addition, without comparing
         // values. A system can therefore be triggered by setting the same value again.
         e.Set(A, 1);
       },
       false,
       {"+A 0", "-A 0", "+A 0"},
       1},
      {"add on a full slot fails and keeps the value",
       [](TestEntity& e) {
         e.Set(A, 1);
         // Adding never overwrites: the slot keeps its 1, and the only event is the one from the
         // Set before it.
         e.AddComponent(A, e.CreateComponent(A));
       },
       true,
       {"+A 0"},
       1},
      {"remove of an empty slot fails", [](TestEntity& e) { e.RemoveComponent(A); }, true, {}, -1},
      {"get of an empty slot fails", [](TestEntity& e) { (void)e.GetComponent(A); }, true, {}, -1},
      {"remove notifies",
       [](TestEntity& e) {
         e.Set(A, 1);
         e.RemoveComponent(A);
       },
       false,
       {"+A 0", "-A 0"},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestContext context;
    Recorder recorder;
    // The observer has to be in place before the action runs, as the events are delivered while
    // the change is made.
    context.GetGroup(Matcher::AllOf({A})).AddObserver(&recorder);
    TestEntity& e = context.Create();
    if (c.fails) {
      EXPECT_THROW(c.act(e), ContextError);
    } else {
      c.act(e);
    }
    EXPECT_EQ(recorder.seen, c.events);
    EXPECT_EQ(e.HasComponent(A) ? e.Get(A) : -1, c.valueAfter);
  }
}

TEST(EntitiesTest, DestroyedEntityRefusesEveryChangeAndItsReferencesReadAsGone) {
  TestContext context;
  TestEntity& first = context.Create();
  first.Set(A, 1);
  const Ref<TestEntity> ref = &first;
  std::vector<std::string> order;
  // The context's handlers run before the entity's own callbacks, and both can still read the
  // components, which are taken away only afterwards.
  context.OnEntityWillBeDestroyed.push_back([&](Context&, Entity& e) {
    order.push_back("context " + std::to_string(e.creationIndex()) + (e.HasComponent(A) ? " with A" : ""));
  });
  first.OnDestroy([&](Entity& e) { order.push_back(std::string("callback") + (e.HasComponent(A) ? " with A" : "")); });
  first.Destroy();
  EXPECT_EQ(order, (std::vector<std::string>{"context 0 with A", "callback with A"}));
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref.WasDestroyed());
  EXPECT_EQ(context.count(), 0);

  // The destroyed entity is kept in memory by nobody here; make one that is, and change it.
  TestEntity& second = context.Create();
  // Shares ownership so that the object outlives its destruction. Without it the calls below would
  // use freed memory.
  const Ptr<Entity> held = std::static_pointer_cast<Entity>(second.shared_from_this());
  second.Destroy();
  // Destroying twice counts as a refused change too.
  for (const auto& change : std::vector<std::function<void()>>{
           [&] { second.Set(A, 1); }, [&] { second.AddComponent(B, second.CreateComponent(B)); },
           [&] { second.RemoveComponent(A); }, [&] { second.Destroy(); }}) {
    EXPECT_THROW(change(), ContextError);
  }
  EXPECT_TRUE(second.GetComponentIndices().empty());

  // A later entity never answers to the old reference, even in reused memory.
  TestEntity& third = context.Create();
  // Numbers go on counting past destroyed entities: 0 and 1 are used up, so the third gets 2.
  EXPECT_EQ(third.creationIndex(), 2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(ref.Get(), nullptr);
}

TEST(EntitiesTest, PoolsAreLastInFirstOutPerIndex) {
  TestContext context;
  TestEntity& a = context.Create();
  TestEntity& b = context.Create();
  a.Set(A, 1);
  IComponent* first = a.GetComponent(A);
  // The new component is made while the old one still fills the slot, so it can't be the same
  // object. Only after the exchange is the old one pooled.
  a.Set(A, 2);  // `first` goes to the pool
  EXPECT_EQ(context.GetComponentPool(A).size(), 1U);
  b.Set(A, 7);
  // The pool belongs to the context, so what one entity gave up serves another. The same address
  // now holds 7, and a component pointer kept across a replacement would show another entity's
  // data.
  EXPECT_EQ(b.GetComponent(A), first);
  EXPECT_EQ(static_cast<Value*>(first)->value, 7);
  b.Set(B, 3);  // B's pool is its own: a fresh instance
  EXPECT_NE(b.GetComponent(B), first);
}

TEST(EntitiesTest, GroupsAllOfAnyOfNoneOfAndSafeWalks) {
  TestContext context;
  Group& all = context.GetGroup(Matcher::AllOf({A, B}));
  Group& any = context.GetGroup(Matcher::AnyOf({A, B}));
  Matcher aNotC = Matcher::AllOf({A});
  aNotC.NoneOf(std::vector<int>{C});
  Group& noneOf = context.GetGroup(aNotC);
  // The order of the indices doesn't matter, and asking again returns the existing group.
  EXPECT_EQ(&context.GetGroup(Matcher::AllOf({B, A})), &all) << "one group per distinct matcher";

  std::vector<TestEntity*> entities;
  // After the changes below, 0 holds A, 1 holds B, 2 holds A and B, 3 holds A and C, and 4 and 5
  // are empty. So all has one member, any has four.
  for (int i = 0; i < 6; ++i) entities.push_back(&context.Create());
  entities[0]->Set(A, 0);
  entities[1]->Set(B, 0);
  entities[2]->Set(A, 0);
  entities[2]->Set(B, 0);
  entities[3]->Set(A, 0);
  entities[3]->AddComponent(C, entities[3]->CreateComponent(C));
  EXPECT_EQ(all.count(), 1);
  EXPECT_EQ(any.count(), 4);
  EXPECT_EQ(noneOf.count(), 2);  // 0 and 2; 3 has C

  // A walk that makes entities leave and enter sees the snapshot it began with.
  int walked = 0;
  for (const Ptr<Entity>& e : *any.GetEntities()) {
    ++walked;
    // The snapshot can still contain entities destroyed since it was taken, so a walk that
    // destroys has to ask before using one.
    if (!e->isEnabled()) continue;
    entities[4]->Set(A, 0);
    if (e->creationIndex() == 1) e->Destroy();
  }
  // Entity 4 joined during the walk without being visited, and the destruction of 1 didn't cut the
  // walk short.
  EXPECT_EQ(walked, 4);
  EXPECT_EQ(any.count(), 4);  // lost 1, gained 4
  EXPECT_TRUE(any.ContainsEntity(*entities[4]));

  // A group made late finds the entities already there.
  EXPECT_EQ(context.GetGroup(Matcher::AllOf({C})).count(), 1);
  // Asking for the single entity is an error when the group holds several.
  EXPECT_THROW((void)any.GetSingleEntity(), ContextError);
  EXPECT_EQ(all.GetSingleEntity(), entities[2]);
}

TEST(EntitiesTest, CheckingReferenceCounter) {
  TestContext context;
  TestEntity& e = context.Create();
  int owner1 = 0, owner2 = 0;
  e.Retain(&owner1);
  // Owners are told apart by address: one can't retain twice, and one that never retained can't
  // release.
  EXPECT_THROW(e.Retain(&owner1), ContextError);
  EXPECT_THROW(e.Release(&owner2), ContextError);
  e.Retain(&owner2);
  EXPECT_EQ(e.retainCount(), 2);
  e.Destroy();
  // A destroyed entity stays with the context as retained until its last owner lets go.
  EXPECT_EQ(context.retainedEntitiesCount(), 1);
  e.Release(&owner1);
  e.Release(&owner2);
  EXPECT_EQ(context.retainedEntitiesCount(), 0);
}

TEST(EntitiesTest, ResetDestroysAllRestartsNumberingAndDropsHandlers) {
  TestContext context;
  Recorder recorder;
  context.GetGroup(Matcher::AllOf({A})).AddObserver(&recorder);
  int created = 0;
  context.OnEntityCreated.push_back([&](Context&, Entity&) { ++created; });
  context.Create().Set(A, 1);
  context.Create().Set(A, 2);
  // Forgets the additions, so that only the events of the reset remain to be compared.
  recorder.seen.clear();
  context.Reset();
  // The observer still hears the removals, from the newest entity to the oldest, before handlers
  // are dropped.
  EXPECT_EQ(recorder.seen, (std::vector<std::string>{"-A 1", "-A 0"}));
  EXPECT_EQ(context.count(), 0);
  EXPECT_EQ(context.Create().creationIndex(), 0);
  EXPECT_EQ(created, 2) << "the reset dropped the handler";
}

// Collects entities as they enter the group of A and notes their value of A when it runs. Whether
// B is present is asked at the run, not at the change.
struct CountingSystem : ReactiveSystem<TestEntity> {
  explicit CountingSystem(TestContext& context)
      : ReactiveSystem(std::make_unique<Collector>(context.GetGroup(Matcher::AllOf({A})), GroupEvent::Added)) {}
  bool Filter(TestEntity& e) override { return e.HasComponent(B); }
  void Execute(std::span<TestEntity* const> entities) override {
    for (TestEntity* e : entities) seen.push_back(e->Get(A));
  }
  std::vector<int> seen;
};

TEST(EntitiesTest, ReactiveSystemsCollectOnceFilterAtTheRunAndDeactivateInTrees) {
  TestContext context;
  auto system = New<CountingSystem>(context);
  auto inner = New<Systems>("inner");
  inner->Add(system);
  Systems root;
  root.Add(inner);

  TestEntity& e = context.Create();
  // B is set first, then A three times. Each Set of A reports an addition, but the collector holds
  // an entity once, and the run reads the value of that moment, 3.
  e.Set(B, 0);
  e.Set(A, 1);
  e.Set(A, 2);
  e.Set(A, 3);
  TestEntity& withoutB = context.Create();
  withoutB.Set(A, 9);
  TestEntity& destroyed = context.Create();
  destroyed.Set(B, 0);
  destroyed.Set(A, 5);
  // Destroyed after being collected, it is still counted among the three below, and the run then
  // leaves it out.
  destroyed.Destroy();
  EXPECT_EQ(system->collector().count(), 3);
  root.Execute();
  EXPECT_EQ(system->seen, std::vector<int>{3}) << "once, with the last value, and only what passes the filter";
  // The collector retains what it gathers, and the run lets go of everything, including entities
  // that the filter turned away. Otherwise the destroyed one would stay retained.
  EXPECT_EQ(e.retainCount(), 0);
  EXPECT_EQ(context.retainedEntitiesCount(), 0);

  root.DeactivateReactiveSystems();
  // Changed while the system is off, so it isn't made up for later: after reactivation only the 6
  // is seen.
  e.Set(A, 4);
  root.Execute();
  EXPECT_EQ(system->seen.size(), 1U) << "deactivated through the nested list";
  root.ActivateReactiveSystems();
  e.Set(A, 6);
  root.Execute();
  EXPECT_EQ(system->seen.back(), 6);
}

// Each phase goes through all systems before the next is called, and tearing down keeps the order
// of addition too instead of reversing it.
TEST(EntitiesTest, SystemPhasesRunInOrderOfAddition) {
  struct Phased : IInitializeSystem, IExecuteSystem, ICleanupSystem, ITearDownSystem {
    Phased(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
    void Initialize() override { log.push_back("init " + name); }
    void Execute() override { log.push_back("execute " + name); }
    void Cleanup() override { log.push_back("cleanup " + name); }
    void TearDown() override { log.push_back("teardown " + name); }
    std::string name;
    std::vector<std::string>& log;
  };
  std::vector<std::string> log;
  Systems systems;
  systems.Add(New<Phased>("1", log)).Add(New<Phased>("2", log));
  systems.Initialize();
  systems.Execute();
  systems.Cleanup();
  systems.TearDown();
  EXPECT_EQ(log, (std::vector<std::string>{"init 1", "init 2", "execute 1", "execute 2", "cleanup 1", "cleanup 2",
                                           "teardown 1", "teardown 2"}));
}

TEST(EntitiesTest, ListenerListDetectsChangesDuringAWalk) {
  struct Listener {
    std::function<void()> act;
  };
  ListenerList<Listener> list;
  Listener quiet{[] {}};
  Listener adding{[&] { list.Add(&quiet); }};
  list.Add(&quiet);
  list.Add(&adding);  // the last one: the change is still seen
  // Changing the list from inside a walk is an error even when no listener remains to be called.
  EXPECT_THROW(list.ForEach([](Listener& l) { l.act(); }), StateError);
  ListenerList<Listener> calm;
  // Adding the same listener twice is allowed, and it is then told twice.
  calm.Add(&quiet);
  calm.Add(&quiet);
  int told = 0;
  calm.ForEach([&](Listener&) { ++told; });
  EXPECT_EQ(told, 2);
}

TEST(EntitiesTest, ErrorsCarryMessageAndHint) {
  TestContext context;
  TestEntity& e = context.Create();
  try {
    e.RemoveComponent(B);
    // Reached only if nothing was thrown, in which case the test fails instead of passing
    // silently.
    FAIL();
  } catch (const ContextError& error) {
    // The message names the component by its entry in kNames, and what() joins message and hint
    // with a line break.
    EXPECT_EQ(error.Message(), "Cannot remove component 'B' from Entity_0()!");
    EXPECT_EQ(std::string(error.what()), error.Message() + "\n" + error.Hint());
  }
}

}  // namespace
}  // namespace engine::entities
