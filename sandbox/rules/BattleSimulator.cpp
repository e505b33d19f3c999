// A small battle simulator: formations close in on the nearest enemy, trade blows once a second, build up energy
// that their heroes spend on a skill, flee when nearly broken, and fall. Its only aim is a battle that looks like one.

#include "sandbox/rules/BattleSimulator.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "protocol/battle/LiveBattle.h"
#include "protocol/battle/Results.h"
#include "protocol/battle/Ticks.h"

namespace sandbox {
namespace {

using namespace proto;
using engine::List;
using engine::New;
using engine::Ptr;

constexpr float kMeleeReach = 6;
constexpr float kBowReach = 24;
constexpr float kMarchSpeed = 7;
constexpr float kFleeSpeed = 9;
// Counted in ticks, not seconds, so the rate of blows changes with the tick length that the caller
// gives.
constexpr int kTicksPerBlow = 5;
// Eight blows give 96 and the ninth reaches the cap of 100, so a led formation's skill comes after
// nine blows.
constexpr float kEnergyPerBlow = 12;
constexpr float kMaxEnergy = 100;
constexpr int kChargingTicks = 3;
constexpr float kSkillTime = 1.2f;
constexpr float kFleeBelow = 0.18f;
constexpr int kFleeTicks = 12;

// The factor that a bonus makes of a figure; a penalty takes at most nine tenths of it.
float Factor(float bonus) { return std::max(0.1f, 1 + bonus); }

// The running state of one formation. `data` is shared with the battle's opening data and is only
// read here; losses go to `hp`, so the opening figures stay as they were sent.
struct Fighter {
  Ptr<ActorData> data;
  SimBonus bonus;
  float x = 0, z = 0;
  int hp = 0;
  float energy = 0;
  // An actor id, not an index; 0 stands for no target, which is why `LayOutBattle` numbers from 1.
  int target = 0;
  bool moving = false;
  bool dead = false;
  int fleeing = 0;  // ticks left until off the field; -1 once gone
  int charging = 0;
  bool rallied = false;
  bool charged = false;
  int lastAttacker = 0;

  // A formation that flees or has fled can no longer be chosen as a target and no longer counts as
  // standing for its side.
  bool InBattle() const { return !dead && fleeing == 0; }
  // The thousands of the soldier id: 3012 gives kind 3, which strikes from the longer reach, and
  // 4001 gives kind 4, which charges.
  int Kind() const { return data->SoldierConfigId / 1000; }
  float Reach() const { return Kind() == 3 ? kBowReach : kMeleeReach; }
};

class Simulation {
 public:
  // Bonuses are matched to actors by position alone, so `sides` must hold the formations in the
  // order in which `LayOutBattle` made the actors. An actor beyond the last bonus fights with the
  // default one.
  Simulation(Ptr<BattleInitData> initData, float tickTime, uint32_t seed, const std::vector<SimSide>& sides)
      : tickTime_(tickTime), random_(seed) {
    std::vector<SimBonus> bonuses;
    for (const SimSide& side : sides) {
      for (const SimFormation& formation : side.formations) bonuses.push_back(formation.bonus);
    }
    for (const auto& actor : initData->ActorDatas) {
      Fighter f;
      f.data = actor;
      if (fighters_.size() < bonuses.size()) f.bonus = bonuses[fighters_.size()];
      f.x = actor->PosX;
      f.z = actor->PosY;
      f.hp = actor->SquareHp;
      fighters_.push_back(f);
    }
    groups_ = initData->GroupDatas.Count();
    // 60 seconds at 0.5 a tick make 120 ticks. At least one tick is run, so that `Decide` is
    // reached with the time up and gives a result. The tick length must be above 0.
    ticks_ = std::max(1, static_cast<int>(static_cast<float>(initData->TotalTime) / tickTime));
  }

  // Each tick is opened before anything acts, because every event goes to `tick_`. The last tick
  // always yields an end, so `end` is set on return. The fighters are used up by it: one
  // simulation runs one battle.
  List<Ptr<TickData>> Run(Ptr<GameEndEvent>& end) {
    List<Ptr<TickData>> ticks;
    for (int order = 1; order <= ticks_; ++order) {
      tick_ = New<TickData>();
      tick_->Order = order;
      if (order == 1) Open();
      Step(order);
      end = Decide(order == ticks_);
      if (end) {
        auto e = New<TickEvent>();
        e->GameEnd = end;
        tick_->TickEvents.push_back(e);
      }
      ticks.push_back(tick_);
      if (end) break;
    }
    return ticks;
  }

 private:
  Ptr<TickEvent> Add() {
    auto e = New<TickEvent>();
    tick_->TickEvents.push_back(e);
    return e;
  }
  void Status(Fighter& f, StatusEnum status, int skill = 0, int target = 0) {
    auto e = Add();
    e->Status = New<StatusChangeEvent>();
    e->Status->ActorId = f.data->FormationActorId;
    e->Status->Status = status;
    if (skill != 0) {
      e->Status->SkillEventInfo = New<SkillEventInfo>();
      e->Status->SkillEventInfo->SkillId = skill;
      e->Status->SkillEventInfo->SkillTarget = target;
      e->Status->SkillEventInfo->SkillTime = kSkillTime;
    }
  }
  /// A velocity in units a second; the client is sent the displacement of one tick, which it keeps adding each tick
  /// until the next move.
  void Move(Fighter& f, float vx, float vz) {
    // Sending and moving go together: `Step` calls this on each tick of a march to keep the
    // position here level with the one that the client adds up.
    auto e = Add();
    e->Move = New<MovingSpeedEvent>();
    e->Move->ActorId = f.data->FormationActorId;
    e->Move->Speed = New<ActorVector>();
    e->Move->Speed->X = vx * tickTime_;
    e->Move->Speed->Y = vz * tickTime_;
    f.x += vx * tickTime_;
    f.z += vz * tickTime_;
  }
  void Command(Fighter& f, const std::string& name, bool on, int from = 0) {
    auto e = Add();
    e->DisplayCmd = New<DisplayCmdEvent>();
    e->DisplayCmd->ActorId = f.data->FormationActorId;
    e->DisplayCmd->OptionCmd = on ? 1 : 0;
    e->DisplayCmd->CmdName = name;
    e->DisplayCmd->UseId = from;
  }
  void Energy(Fighter& f, float energy) {
    f.energy = std::min(energy, kMaxEnergy);
    auto e = Add();
    e->Energy = New<EnergyEvent>();
    e->Energy->ActorId = f.data->FormationActorId;
    e->Energy->Num = f.energy;
  }
  // The pointer stays good for the whole run, since `fighters_` does not grow after the
  // constructor.
  Fighter* ById(int id) {
    for (Fighter& f : fighters_) {
      if (f.data->FormationActorId == id) return &f;
    }
    return nullptr;
  }
  // Both ends are included. All chance comes from this one seeded generator, so adding, dropping
  // or reordering a roll changes everything that follows it in a battle of the same seed.
  int Roll(int lowest, int highest) { return std::uniform_int_distribution<int>(lowest, highest)(random_); }
  static float Distance(const Fighter& a, const Fighter& b) { return std::hypot(a.x - b.x, a.z - b.z); }

  void Open() {
    for (Fighter& f : fighters_) {
      Status(f, StatusEnum::SIdle);
      Energy(f, 0);
    }
  }

  // Formations act in list order and their blows count at once: one that falls or breaks early in
  // a tick does not strike later in that tick.
  void Step(int order) {
    for (Fighter& f : fighters_) {
      if (f.dead) continue;
      if (f.fleeing > 0) {
        Flee(f);
        continue;
      }
      if (f.fleeing < 0) continue;
      Fighter* target = Choose(f);
      if (!target) {
        if (f.moving) Halt(f);
        continue;
      }
      const float distance = Distance(f, *target);
      // Past this test the distance is above the reach and so above 0, which makes the divisions
      // by it below sound.
      if (distance > f.Reach()) {
        if (!f.moving) {
          Status(f, StatusEnum::SRun);
          f.moving = true;
          if (f.Kind() == 4 && !f.charged) {
            Command(f, "qibing_chongfeng", true);
            f.charged = true;
          }
        }
        // The last step is shortened to end at four fifths of the reach instead of overshooting.
        // For a reach of 6, a distance of 6.1 and ticks of 0.2, the speed is 1.3 / 0.2 = 6.5
        // rather than 7, and the march ends 4.8 away.
        const float step = std::min(kMarchSpeed, (distance - f.Reach() * 0.8f) / tickTime_);
        Move(f, (target->x - f.x) / distance * step, (target->z - f.z) / distance * step);
        continue;
      }
      if (f.moving) Halt(f);
      Fight(f, *target, order);
    }
  }

  void Halt(Fighter& f) {
    // The client keeps adding the last displacement until another comes, so a zero move is needed
    // to stop it.
    Move(f, 0, 0);
    Status(f, StatusEnum::SIdle);
    f.moving = false;
    if (f.charged) Command(f, "qibing_chongfeng", false);
  }

  // Keeps the present target while it is in battle, even if another is nearer by now; otherwise
  // takes the nearest of another side, the earlier in the list on a tie. The client hears of a
  // target only when it changes, with id 0 once no enemy is left.
  Fighter* Choose(Fighter& f) {
    Fighter* current = ById(f.target);
    if (current && current->InBattle()) return current;
    Fighter* nearest = nullptr;
    for (Fighter& other : fighters_) {
      if (!other.InBattle() || other.data->Group == f.data->Group) continue;
      if (!nearest || Distance(f, other) < Distance(f, *nearest)) nearest = &other;
    }
    const int id = nearest ? nearest->data->FormationActorId : 0;
    if (id != f.target) {
      f.target = id;
      auto e = Add();
      e->FormationTarget = New<FormationTargetEvent>();
      e->FormationTarget->ActorId = f.data->FormationActorId;
      e->FormationTarget->FormationTargetId = id;
    }
    return nearest;
  }

  void Fight(Fighter& f, Fighter& target, int order) {
    // Without both a hero and a skill the energy still rises, but stays at its cap unspent.
    const bool hasHero = f.data->HeroConfigId != 0 && f.data->SquareSkillId != 0;
    // A charging formation strikes no blows. The count set to 3 drops to 2, then 1, and the skill
    // goes off on the third tick in reach, against whichever target it has by then.
    if (f.charging > 0) {
      if (--f.charging > 0) return;
      Status(f, StatusEnum::SSkill, f.data->SquareSkillId, target.data->FormationActorId);
      Hit(f, target, DamageEnum::Skill, f.data->SquareSkillId, 3);
      Command(target, "Push", true, f.data->FormationActorId);
      Energy(f, 0);
      return;
    }
    // The id staggers the blows so that the formations do not all strike in one tick: actor 1
    // strikes on ticks 4, 9 and 14, actor 2 on 3, 8 and 13.
    if ((order + f.data->FormationActorId) % kTicksPerBlow != 0) return;
    if (Roll(1, 10) == 1) {
      auto e = Add();
      e->Miss = New<MissEvent>();
      e->Miss->ActorId = target.data->FormationActorId;
    } else {
      Hit(f, target, Roll(1, 5) == 1 ? DamageEnum::Critical : DamageEnum::Att, 0, 1);
    }
    // A miss earns energy as a hit does.
    Energy(f, f.energy + kEnergyPerBlow);
    if (hasHero && f.energy >= kMaxEnergy) {
      Status(f, StatusEnum::SCharging);
      f.charging = kChargingTicks;
    }
  }

  // With no bonuses, a full formation of 1000 health deals 60 with a blow, 90 with a critical one
  // and 180 with a skill of strength 3. The ratio falls with its losses but not below 0.3, so when
  // nearly broken it still deals 18.
  void Hit(Fighter& from, Fighter& target, DamageEnum type, int skill, int strength) {
    const float ratio = std::clamp(static_cast<float>(from.hp) / std::max(1, from.data->SquareMaxHp), 0.3f, 1.f);
    // A blow is as strong as the men behind it: the health bonus adds none of its own.
    const float men = static_cast<float>(from.data->SquareMaxHp) / Factor(from.bonus.health);
    // Bonuses are fractions: attack 0.2 against defence 0.5 gives 1.2 / 1.5 = 0.8 of the damage.
    // `Factor` is at least 0.1, so the divisor is never 0.
    const float edge = Factor(from.bonus.attack) / Factor(target.bonus.defence);
    int damage = static_cast<int>(men * 0.06f * ratio * static_cast<float>(strength) * edge);
    if (type == DamageEnum::Critical) damage = damage * 3 / 2;
    damage = std::max(damage, 1);
    // One time in eight a led formation's shield takes a quarter: of 90 damage, 22 go to the
    // shield and 68 to its health.
    const int shield = target.data->HeroConfigId != 0 && Roll(1, 8) == 1 ? damage / 4 : 0;
    auto e = Add();
    e->Damage = New<RaiseDamageEvent>();
    e->Damage->ActorId = target.data->FormationActorId;
    e->Damage->Num = damage - shield;
    e->Damage->HudunNum = shield;
    e->Damage->Type = type;
    e->Damage->SkillId = skill;
    e->Damage->UseId = from.data->FormationActorId;
    target.hp = std::max(0, target.hp - (damage - shield));
    // Must be set before `Fall`, which names this attacker as the killer.
    target.lastAttacker = from.data->FormationActorId;
    // Measured before any rally, and only one branch is taken: a led formation struck from 55%
    // down to 10% rallies on that blow and can flee only from a later one.
    const float left = static_cast<float>(target.hp) / std::max(1, target.data->SquareMaxHp);
    if (target.hp == 0) {
      Fall(target);
    } else if (left < 0.5f && !target.rallied && target.data->HeroConfigId != 0) {
      // A hero rallies his men once, when half of them are down.
      target.rallied = true;
      const int heal = target.data->SquareMaxHp / 12;
      target.hp = std::min(target.data->SquareMaxHp, target.hp + heal);
      auto h = Add();
      h->Heal = New<HealEvent>();
      h->Heal->ActorId = target.data->FormationActorId;
      h->Heal->Num = heal;
    } else if (left < kFleeBelow && Roll(1, 3) == 1) {
      target.fleeing = kFleeTicks;
      target.moving = false;
      Status(target, StatusEnum::SRun);
    }
  }

  void Fall(Fighter& f) {
    f.dead = true;
    if (f.charged) Command(f, "qibing_chongfeng", false);
    Status(f, StatusEnum::SDeath);
    auto e = Add();
    e->Killer = New<KillEvent>();
    e->Killer->ActorId = f.data->FormationActorId;
    e->Killer->KillerId = f.lastAttacker;
  }

  void Flee(Fighter& f) {
    // Away from the field's middle row, toward the side's own edge.
    const float away = f.data->Group == 0 ? -kFleeSpeed : kFleeSpeed;
    Move(f, 0, away);
    if (--f.fleeing == 0) {
      // 0 would mean in battle again, so a formation that has left the field is set to -1, which
      // `Step` skips.
      f.fleeing = -1;
      Move(f, 0, 0);
    }
  }

  Ptr<GameEndEvent> Decide(bool timeUp) {
    // Room for two sides at least, since the time-up case reads the health of sides 0 and 1.
    std::vector<int> standing(static_cast<size_t>(std::max(groups_, 2)), 0), fled(standing.size(), 0);
    std::vector<int> hp(standing.size(), 0);
    for (const Fighter& f : fighters_) {
      const auto g = static_cast<size_t>(f.data->Group);
      if (g >= standing.size()) continue;
      if (f.InBattle()) standing[g]++;
      if (f.fleeing != 0 && !f.dead) fled[g]++;
      if (!f.dead && f.fleeing == 0) hp[g] += f.hp;
    }
    int loser = -1;
    // The battle ends as soon as a side has no formation standing, whether its formations fell or
    // fled.
    for (size_t g = 0; g < standing.size(); ++g) {
      if (standing[g] == 0) loser = static_cast<int>(g);
    }
    if (loser < 0 && !timeUp) return nullptr;
    auto end = New<GameEndEvent>();
    if (loser < 0) {
      // When time runs out, the side with more health left among its standing formations wins, and
      // side 0 wins a tie.
      end->Winer = hp[0] >= hp[1] ? 0 : 1;
      end->Run = 1;
    } else {
      end->Winer = loser == 0 ? 1 : 0;
      end->Run = fled[static_cast<size_t>(loser)] > 0 ? 1 : 0;
    }
    return end;
  }

  float tickTime_;
  std::mt19937 random_;
  std::vector<Fighter> fighters_;
  int groups_ = 2;
  int ticks_ = 0;
  Ptr<TickData> tick_;
};

}  // namespace

// Bonuses add up and do not multiply: 0.1 and 0.2 make 0.3, a factor of 1.3.
SimBonus& SimBonus::operator+=(const SimBonus& other) {
  attack += other.attack;
  defence += other.defence;
  health += other.health;
  return *this;
}

Ptr<BattleInitData> LayOutBattle(const std::vector<SimSide>& sides, int totalSeconds, float width, float height) {
  auto data = New<BattleInitData>();
  data->TotalTime = totalSeconds;
  int id = 1;
  for (size_t s = 0; s < sides.size(); ++s) {
    const SimSide& side = sides[s];
    auto group = New<GroupData>();
    group->PlayerId = side.playerId;
    group->Name = side.name;
    group->HeadImg = side.headImg;
    data->GroupDatas.push_back(group);
    const int count = static_cast<int>(side.formations.size());
    // Two ranks at most, the front count rounded up: five formations stand as three and two.
    const int perRank = std::max(1, (count + 1) / 2);
    for (int i = 0; i < count; ++i) {
      const SimFormation& f = side.formations[static_cast<size_t>(i)];
      auto actor = New<ActorData>();
      actor->FormationActorId = id++;
      actor->Group = static_cast<int>(s);
      actor->HeroConfigId = f.hero;
      actor->SoldierConfigId = f.soldier;
      actor->SquareSkillId = f.skill;
      const float health = static_cast<float>(f.hp) * Factor(f.bonus.health);
      // Capped below the largest int, because converting a float beyond that range is undefined.
      actor->SquareHp = actor->SquareMaxHp = static_cast<int>(std::min(health, 2e9f));
      actor->MasterId = f.master != 0 ? f.master : side.playerId;
      const int rank = i / perRank, file = i % perRank;
      // Evenly spaced with a margin at both ends: three files on a width of 100 stand at 25, 50
      // and 75.
      actor->PosX = width * static_cast<float>(file + 1) / static_cast<float>(perRank + 1);
      const float depth = height * (0.12f + 0.12f * static_cast<float>(rank));
      // On a height of 100 the first side's ranks stand at 12 and 24, the other side's at 88 and
      // 76, so the two face each other from opposite edges.
      actor->PosY = s == 0 ? depth : height - depth;
      data->ActorDatas.push_back(actor);
    }
  }
  return data;
}

// `sides` must be those that `initData` was laid out from, as only the bonuses are read from them.
// The same arguments give the same battle again.
Ptr<BattleRecord> SimulateBattle(Ptr<BattleInitData> initData, int battleType, float tickTime, uint32_t seed,
                                 const std::vector<SimSide>& sides) {
  auto record = New<BattleRecord>();
  record->InitData = initData;
  record->BattleType = battleType;
  Ptr<GameEndEvent> end;
  record->Ticks = Simulation(initData, tickTime, seed, sides).Run(end);
  record->End = New<FightEnd>();
  record->End->Win = end ? end->Winer : 0;
  return record;
}

}  // namespace sandbox
