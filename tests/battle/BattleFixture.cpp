/*
 * Sets up a battle from hand-written data and steps it frame by frame. Build must run before Play,
 * which uses the systems it stores, and before Formation, which looks in the shared
 * GameplayContext that the destructor resets.
 */
#include "battle/BattleFixture.h"

#include "battle/logic/GameplayFactory.h"

namespace game::test {

BattleFixture::~BattleFixture() {
  // Reactive systems are switched off before the context they were built on is reset; both guards
  // allow for a test that never called Build or has already reset the context.
  if (systems) systems->DeactivateReactiveSystems();
  if (GameplayContext::IsInit) GameplayContext::ResetContext();
  if (systems) systems->TearDown();
}

Ptr<proto::ActorData> BattleFixture::Actor(int id, int group, int hero, int soldier, int hp, int maxHp, float x,
                                           float z) {
  auto actor = New<proto::ActorData>();
  actor->FormationActorId = id;
  actor->Group = group;
  actor->HeroConfigId = hero;
  actor->SoldierConfigId = soldier;
  actor->SquareHp = hp;
  actor->SquareMaxHp = maxHp;
  actor->PosX = x;
  // The protocol's position is flat, so its Y carries the field's z: actor 2 at (90, 56) has PosY
  // 56.
  actor->PosY = z;
  return actor;
}

Ptr<proto::BattleInitData> BattleFixture::InitData() {
  auto data = New<proto::BattleInitData>();
  // Push order gives the group index that actors refer to: kMe becomes 0, kEnemy 1.
  for (const int64_t player : {kMe, kEnemy}) {
    auto group = New<proto::GroupData>();
    group->PlayerId = player;
    group->Name = player == kMe ? "Aldric" : "Maren";
    data->GroupDatas.push_back(group);
  }
  data->ActorDatas = {Actor(1, 0, 10027, 1001, 1000, 1000, 10, 4), Actor(2, 1, 10054, 2001, 2000, 2000, 90, 56),
                      Actor(3, 0, 0, 1001, 500, 1000, 10, 20)};
  data->TotalTime = 90;
  return data;
}

void BattleFixture::Build(BattleMode mode, int64_t viewer, Ptr<proto::BattleInitData> data) {
  GameplayContext::BattleType = 1;
  systems = GameplayContext::InitBattle(viewer, data, mode, nullptr, nullptr);
  GameplayContext::CreateFormation(*systems, *data);
  GameplayContext::Game().ReplaceBattleStage(BattleStage::Playing);
  GameplayContext::GameRealTime(0);
  GameplayContext::GameTimePaused(false);
}

void BattleFixture::Play(int frames) {
  for (int i = 0; i < frames; ++i) {
    Frame();
    systems->Execute();
    systems->Cleanup();
  }
}

Ptr<proto::TickData> BattleFixture::Tick(int order, List<Ptr<proto::TickEvent>> events) {
  auto tick = New<proto::TickData>();
  tick->Order = order;
  tick->TickEvents = std::move(events);
  return tick;
}

// The lookup is dereferenced unchecked, so actorId must belong to the built battle.
GameEntity& BattleFixture::Formation(int actorId) { return *GameplayContext::GetActorEntityById(actorId); }

}  // namespace game::test
