// The heroes a role owns: four at the start, the whole list at each log-in, one push for each hero gained; and a
// captured hero, who comes home when the ransom is paid.

#include <cmath>
#include <map>

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"

namespace sandbox {
namespace {

constexpr int kStartingHeroes[] = {10027, 10054, 10072, 10086};
constexpr float kStartingLoyalty = 80;

// A new hero's record: its attributes at its level, starting loyalty and no experience, and the skill slots its
// stars open, the main skill first in slot 0.
void Refresh(Player& player, HeroInfoOne& hero) {
  hero.Props.clear();
  hero.Props.push_back(New<Propertys>(Propertys{.Key = static_cast<int>(propKey::Loyalty), .Value = kStartingLoyalty}));
  hero.Props.push_back(New<Propertys>(Propertys{.Key = static_cast<int>(propKey::CurrExp)}));
  SetLevelAttributes(player, hero);
  hero.Skills.clear();
  int highest = -1;
  for (const auto& up : Rows<HeroUpDefine>()) {
    if (up->Id != hero.HeroId || up->UnlockSkillGrid <= highest) continue;
    highest = up->UnlockSkillGrid;
    const int skill = highest == 0 ? RowById<HeroDefine>(hero.HeroId).Skill : 0;
    hero.Skills.push_back(New<HeroSkill>(HeroSkill{.Pos = highest, .SkillId = skill}));
  }
}

Ptr<HeroInfoOne> NewHero(Player& player, int heroId) {
  auto hero = New<HeroInfoOne>(HeroInfoOne{.HeroId = heroId, .Level = 1, .Quality = RowById<HeroDefine>(heroId).Grade});
  Refresh(player, *hero);
  return hero;
}

void StartRole(Player& player) {
  auto& heroes = player.State<SC_HerosInfo>().Props;
  for (const int id : kStartingHeroes) heroes.push_back(NewHero(player, id));
}

void LetIn(Player& player) { player.Send(player.State<SC_HerosInfo>()); }

// "hero 10041" gives that hero, or pushes it again when the role has it.
void GiveHero(Player& player, const List<std::string>& arguments) { AddHero(player, game::ParseInt(arguments.at(0))); }

// "captive 10027 1200 90" has an enemy lord hold that hero for a ransom of 1200 of the ransom item, for 90 seconds
// when a time above 0 is given; "captive 10027 1200 0 captured" has the hero just taken, not yet held for ransom.
void MakeCaptive(Player& player, const List<std::string>& arguments) {
  const auto hero = OwnedHero(player, game::ParseInt(arguments.at(0)));
  if (!hero) return;
  // A fourth argument "captured" leaves the hero just taken, before any ransom is asked.
  const bool justTaken = arguments.size() > 3 && arguments[3] == "captured";
  SetHeroState(
      player, hero, justTaken ? HeroState::Captured : HeroState::Ransom,
      New<HeroEnemyData>(
          HeroEnemyData{.Money = arguments.size() > 1 ? game::ParseInt(arguments[1]) : 1000, .Name = "Baron Harrow"}),
      arguments.size() > 2 && game::ParseInt(arguments[2]) > 0 ? Now() + game::ParseInt(arguments[2]) * kSecond : 0);
}

// The ransom is the captor's price in the ransom item; the hero comes home idle.
bool PayRansom(Player& player, const CS_PayRansom& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  if (!hero || (hero->State != HeroState::Ransom && hero->State != HeroState::Captured) || !hero->EnemyData) {
    return false;
  }
  if (!player.Charge(OnlyRow<GlobalConfigDefine>().CaptiveRansomId, hero->EnemyData->Money)) return false;
  SetHeroState(player, hero, HeroState::Idle);
  return true;
}

// The ransom is offered for a hero whom a captor holds at a price.
bool HeldCaptive(Player& player, int64_t id) {
  const auto hero = HoldsHero(player, id) ? OwnedHero(player, static_cast<int>(id)) : nullptr;
  return hero && (hero->State == HeroState::Ransom || hero->State == HeroState::Captured) && hero->EnemyData;
}

}  // namespace

Ptr<HeroInfoOne> OwnedHero(Player& player, int heroId) {
  return player.State<SC_HerosInfo>().Props.Find([&](const auto& hero) { return hero->HeroId == heroId; });
}

bool HeroInState(Player& player, int64_t heroId, std::initializer_list<HeroState> states) {
  const auto hero = heroId > 0 && heroId <= kInt32Top ? OwnedHero(player, static_cast<int>(heroId)) : nullptr;
  return hero && std::ranges::find(states, hero->State) != states.end();
}

// Taken in battle, the hero is the captor's until it is ransomed or escapes.
const HeroClaim kCaptivityClaim("captivity", [](Player& player, int64_t hero) {
  return HeroInState(player, hero, {HeroState::Captured, HeroState::Ransom});
});

void SetHeroState(Player& player, const Ptr<HeroInfoOne>& hero, HeroState state, Ptr<HeroEnemyData> captor,
                  int64_t stateEnd) {
  hero->State = state;
  hero->EnemyData = std::move(captor);
  hero->StateTimeEnd = stateEnd;
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
}

float LevelNeed(const HeroInfoOne& hero) {
  const auto row = FindRow(&HeroExpDefine::Lv, hero.Level);
  return row ? static_cast<float>(row->ParmB + row->BaseExp * RowById<HeroDefine>(hero.HeroId).ExpRate) : 0.f;
}

void SetLevelAttributes(Player& player, HeroInfoOne& hero) {
  const auto set = [&](int key, float value) {
    if (const auto found = hero.Props.Find([&](const auto& prop) { return prop->Key == key; })) {
      found->Value = value;
    } else {
      hero.Props.push_back(New<Propertys>(Propertys{.Key = key, .Value = value}));
    }
  };
  // The level grows the hero's own attributes; the star reached adds its row's bonus on top, as the star page shows.
  std::map<int, float> values;
  List<int> order;
  for (const auto& pair : game::ParseExcelStringTool::ParseItemStrToListParas(RowById<HeroDefine>(hero.HeroId).Props)) {
    if (values.try_emplace(pair.key, 0.f).second) order.push_back(pair.key);
    values[pair.key] = pair.val * (1 + 0.1f * static_cast<float>(hero.Level - 1));
  }
  const auto star =
      Rows<HeroUpDefine>().Find([&](const auto& up) { return up->Id == hero.HeroId && up->Star == hero.Star; });
  if (star) {
    for (const auto& entry : game::ParseExcelStringTool::ParseItemStrToListParas(star->AddAttr)) {
      if (values.try_emplace(entry.key, 0.f).second) order.push_back(entry.key);
      values[entry.key] += entry.val;
    }
  }
  // The pieces the hero wears keep adding theirs, as they did when put on.
  for (const auto& stack : player.Stacks()) {
    if (stack->HeroId != hero.HeroId || !stack->Equip) continue;
    for (const auto& prop : stack->Equip->Props) {
      if (values.try_emplace(prop->Key, 0.f).second) order.push_back(prop->Key);
      values[prop->Key] += prop->Value;
    }
  }
  float power = 0;
  for (const int key : order) {
    set(key, values[key]);
    if (const auto property = FindRow(&PropertyDefine::Id, key)) power += values[key] * property->CombatRatio;
  }
  // The combat figures follow from the five base attributes by the stand-in's own rule (docs/sandbox.md), on top of
  // what the pieces worn give; the power already counts the base attributes, so it leaves these out.
  const auto base = [&](propKey key) {
    return values.contains(static_cast<int>(key)) ? values[static_cast<int>(key)] : 0.f;
  };
  const float strength = base(propKey::Strength), intellect = base(propKey::Intellect),
              physical = base(propKey::Physical), endurance = base(propKey::Endurance), leader = base(propKey::Leader);
  for (const auto& [key, value] :
       {std::pair{propKey::Attack, 2 * strength}, std::pair{propKey::MagicAttack, 2 * intellect},
        std::pair{propKey::Defense, 1.5f * physical}, std::pair{propKey::MagicResistance, 1.5f * endurance},
        std::pair{propKey::Crit, strength / 10}, std::pair{propKey::Critical, intellect / 10},
        std::pair{propKey::CriticalBreak, endurance / 10}, std::pair{propKey::Block, physical / 10},
        std::pair{propKey::AttackSpeed, 100 + leader / 10}}) {
    set(static_cast<int>(key), std::floor(base(key) + value));
  }
  set(static_cast<int>(propKey::CombatPower), power);
  set(static_cast<int>(propKey::NextExp), LevelNeed(hero));
  hero.Troop = 500 + 50 * hero.Level;
  // The client caps an army's soldiers by this attribute.
  set(static_cast<int>(propKey::Troops), static_cast<float>(hero.Troop));
}

void AddHero(Player& player, int heroId) {
  auto& heroes = player.State<SC_HerosInfo>().Props;
  Ptr<HeroInfoOne> hero = heroes.Find([&](const auto& owned) { return owned->HeroId == heroId; });
  const bool gained = !hero;
  if (gained) heroes.push_back(hero = NewHero(player, heroId));
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  if (gained) player.Did(Deed::Kind::HeroGained, heroId);
}

bool GiveHeroOrItsShards(Player& player, int heroId) {
  if (OwnedHero(player, heroId)) {
    player.Grant(Goods(RowById<HeroDefine>(heroId).VisitConvert));
    return false;
  }
  AddHero(player, heroId);
  return true;
}

SANDBOX_RULES(Heroes) {
  rules.OnCreate(StartRole);
  rules.OnLogin(LetIn, Order::Early);
  rules.OnCommand("hero", GiveHero);
  rules.OnCommand("captive", MakeCaptive);
  rules.On(PayRansom, Fields<CS_PayRansom>{{"HeroId", kind::Choice(HeldCaptive).Named("hero").Reads()}});
}

}  // namespace sandbox
