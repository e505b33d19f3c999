// A hero's skills and what it can hand back: the main skill levels with the items of its level's price, skill books
// teach passive skills or are composed two into one, of the grade that a roll on the compose panel's shares names, a
// reset returns what the hero took in, and an army may free a captured hero. The hero's record and the bag are pushed
// before each reply.

#include <algorithm>
#include <map>

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Skills.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "protocol/app/Session.h"
#include "protocol/city/Captives.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Fields.h"
#include "sandbox/rules/Heroes.h"
#include "sandbox/rules/WorldMap.h"

namespace sandbox {
namespace {

// "This hero cannot learn skills now.": the skills page's tip for a hero who may not grow now.
constexpr int kCannotLearnTip = 11251;
// "This slot opens when the hero rises to a higher star.": the page's words for a locked slot, told for a book
// that finds every one of the hero's book slots locked.
constexpr int kSlotsLockedTip = 11440;

constexpr int kSkillBookKind = 12;
// Experience comes back as the lesser tome, at its worth.
constexpr int kExpTome = 3003001;

Ptr<SkillConifgDefine> Skill(int id) { return FindRow(&SkillConifgDefine::Id, id); }

Ptr<SkillConifgDefine> SkillAtLevel(const SkillConifgDefine& skill, int level) {
  return FindRow<SkillConifgDefine>(
      [&](const SkillConifgDefine& row) { return row.Groupid == skill.Groupid && row.Skilllevel == level; });
}

Ptr<HeroSkill> Slot(const HeroInfoOne& hero, int pos) {
  return hero.Skills.Find([&](const auto& slot) { return slot->Pos == pos; });
}

// The star from which a slot is open: the first star row that opens it.
int UnlockStar(int heroId, int pos) {
  for (const auto& up : Rows<HeroUpDefine>()) {
    if (up->Id == heroId && up->UnlockSkillGrid >= pos) return up->Star;
  }
  return 1 << 20;
}

Goods PriceOf(const SkillConifgDefine& row) {
  return row.LvCost.find_first_not_of(" \r") == std::string::npos ? Goods{} : Goods(row.LvCost);
}

// One level of the main skill, when the hero's level allows it and the bag pays for it.
bool RaiseMainSkill(Player& player, HeroInfoOne& hero) {
  const auto slot = Slot(hero, 0);
  const auto row = slot ? Skill(slot->SkillId) : nullptr;
  if (!row || row->Skilllevel >= hero.Level) return false;
  const auto next = SkillAtLevel(*row, row->Skilllevel + 1);
  if (!next || !player.Charge(PriceOf(*row))) return false;
  slot->SkillId = next->Id;
  return true;
}

SC_SkillUpLevel LevelSkill(Player& player, const CS_SkillUpLevel& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  if (!hero || !RaiseMainSkill(player, *hero)) return {};
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return {.Success = true};
}

SC_SkillUpLevelOneKey LevelSkillAtOnce(Player& player, const CS_SkillUpLevelOneKey& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  if (!hero || !RaiseMainSkill(player, *hero)) return {};
  while (RaiseMainSkill(player, *hero)) {
  }
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return {.Success = true};
}

int TaughtSkill(const SC_ItemAddUpdate& stack) {
  return game::TryParseInt(RowById<ItemDefine>(stack.ModelId).Data).value_or(0);
}

// The book's skill goes to the first open empty passive slot, or replaces the skill of the last open one. The panel
// lists the books for a hero whose slots are all locked too, and shows nothing of a refusal: the tip says why.
bool LearnSkill(Player& player, const CS_HeroLearnSkill& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  const auto stack = player.FindStack(request.ItemId);
  if (!hero || !stack || stack->HeroId != 0 || RowById<ItemDefine>(stack->ModelId).Kind != kSkillBookKind) return false;
  const int skill = TaughtSkill(*stack);
  if (!Skill(skill) || hero->Skills.Find([&](const auto& slot) { return slot->SkillId == skill; })) return false;
  Ptr<HeroSkill> target, lastOpen;
  for (const auto& slot : hero->Skills) {
    if (slot->Pos == 0 || hero->Star < UnlockStar(hero->HeroId, slot->Pos)) continue;
    if (!target && slot->SkillId == 0) target = slot;
    if (!lastOpen || slot->Pos > lastOpen->Pos) lastOpen = slot;
  }
  if (!target) target = lastOpen;
  if (!target) {
    player.Send(SC_TipMsg{.MsgId = kSlotsLockedTip});
    return false;
  }
  if (!player.TakeFromStack(stack->Id, 1)) return false;
  target->SkillId = skill;
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
  return true;
}

// The skill qualities that books teach, from the lowest up.
List<int> BookQualities() {
  List<int> qualities;
  for (const auto& book : Rows<ItemDefine>()) {
    if (book->Kind != kSkillBookKind) continue;
    const auto taught = Skill(game::TryParseInt(book->Data).value_or(0));
    if (taught && !qualities.Contains(taught->Quality)) qualities.push_back(taught->Quality);
  }
  std::ranges::sort(qualities);
  return qualities;
}

constexpr int kLesser = 1, kSameGrade = 2, kFiner = 3;

// The outcome's shares for two books of these qualities in the order chosen, as the compose panel shows them: the last
// `SkillEvolve` row of the pair, each outcome (lesser, same grade, finer) with the last share its rate gives it.
std::map<int, int> OutcomeShares(int first, int second) {
  Ptr<SkillEvolveDefine> row;
  for (const auto& each : Rows<SkillEvolveDefine>()) {
    if (each->QualityOne == first && each->QualityTwo == second) row = each;
  }
  std::map<int, int> shares;
  const auto pairs = row ? game::ParseExcelStringTool::GetIntVec2(row->Rate, ',', ':') : nullptr;
  if (!pairs) return shares;
  for (const game::IntPair& pair : *pairs) {
    if (pair.x >= kLesser && pair.x <= kFiner) shares[pair.x] = pair.y;
  }
  std::erase_if(shares, [](const auto& share) { return share.second <= 0; });
  return shares;
}

// The quality that the outcome names, against the better of the two books; a lesser book than the lowest grade is of
// the lowest, a finer one than the highest of the highest. A pair without shares makes one of the same grade.
int MadeQuality(Player& player, int first, int second) {
  const int grade = std::max(first, second);
  const std::map<int, int> shares = OutcomeShares(first, second);
  int outcome = kSameGrade;
  if (!shares.empty()) {
    int total = 0;
    for (const auto& [kind, share] : shares) total += share;
    int pick = player.Roll(1, total);
    for (const auto& [kind, share] : shares) {
      outcome = kind;
      if ((pick -= share) <= 0) break;
    }
  }
  const List<int> qualities = BookQualities();
  const int at = qualities.IndexOf(grade);
  if (at < 0 || outcome == kSameGrade) return grade;
  const int moved = std::clamp(at + (outcome == kFiner ? 1 : -1), 0, qualities.Count() - 1);
  return qualities[moved];
}

// Two books make one of the grade that the roll on their shares names: the first book of that grade that teaches
// neither of the two, or the first of that grade.
SC_HeroSkillUp ComposeBooks(Player& player, const CS_HeroSkillUp& request) {
  const auto first = player.FindStack(request.ItemId1), second = player.FindStack(request.ItemId2);
  // The panel takes a book picked again back, so a bind names two stacks.
  if (!first || !second || first->Id == second->Id || first->Count < 1 || second->Count < 1) return {};
  const auto a = Skill(TaughtSkill(*first)), b = Skill(TaughtSkill(*second));
  if (RowById<ItemDefine>(first->ModelId).Kind != kSkillBookKind ||
      RowById<ItemDefine>(second->ModelId).Kind != kSkillBookKind || !a || !b) {
    return {};
  }
  const int quality = MadeQuality(player, a->Quality, b->Quality);
  Ptr<ItemDefine> made, fallback;
  for (const auto& book : Rows<ItemDefine>()) {
    if (book->Kind != kSkillBookKind) continue;
    const auto taught = Skill(game::TryParseInt(book->Data).value_or(0));
    if (!taught || taught->Quality != quality) continue;
    if (!fallback) fallback = book;
    if (!made && taught->Id != a->Id && taught->Id != b->Id) made = book;
  }
  if (!made) made = fallback;
  if (!made) return {};
  if (!player.TakeFromStack(first->Id, 1) || !player.TakeFromStack(second->Id, 1)) return {};
  player.Grant(made->Id, 1);
  return {.ItemId = made->Id, .Result = 1};
}

// What a reset gives back: the experience as tomes, the price of every star and of every skill level taken.
Goods Returned(const HeroInfoOne& hero) {
  Goods back;
  float exp = 0;
  HeroInfoOne walk = hero;
  for (walk.Level = 1; walk.Level < hero.Level; ++walk.Level) exp += LevelNeed(walk);
  if (const auto held =
          hero.Props.Find([](const auto& prop) { return prop->Key == static_cast<int>(propKey::CurrExp); }))
    exp += held->Value;
  const auto tome = FindRow(&ItemDefine::Id, kExpTome);
  const int worth = tome ? game::TryParseInt(tome->Data).value_or(0) : 0;
  if (worth > 0 && exp >= static_cast<float>(worth)) back.push_back({kExpTome, static_cast<int64_t>(exp) / worth});
  for (const auto& up : Rows<HeroUpDefine>()) {
    if (up->Id == hero.HeroId && up->Star < hero.Star) back = back + Goods(up->Consume);
  }
  if (const auto main = Slot(hero, 0); main && Skill(main->SkillId)) {
    const auto row = Skill(main->SkillId);
    for (int level = 1; level < row->Skilllevel; ++level) {
      if (const auto at = SkillAtLevel(*row, level)) back = back + PriceOf(*at);
    }
  }
  // One entry an item.
  Goods merged;
  for (const auto& amount : back) {
    const auto found = std::ranges::find(merged, amount.item, &Amount::item);
    if (found == merged.end()) {
      merged.push_back(amount);
    } else {
      found->count += amount.count;
    }
  }
  return merged;
}

SC_HeroRsestView PreviewReset(HeroInfoOne& hero) {
  SC_HeroRsestView view;
  for (const auto& amount : Returned(hero)) {
    view.Items.push_back(New<Propertys>(Propertys{.Key = amount.item, .Value = static_cast<float>(amount.count)}));
  }
  return view;
}

// The hero starts again at level 1 and its first star with its main skill's first level, for its row's price.
bool ResetHero(Player& player, HeroInfoOne& hero) {
  const Goods back = Returned(hero);
  if (back.empty()) return false;
  const auto& row = RowById<HeroDefine>(hero.HeroId);
  if (!row.Rsest.empty() && !player.Charge(Goods(row.Rsest))) return false;
  player.Grant(back);
  hero.Level = 1;
  hero.Star = 0;
  for (const auto& prop : hero.Props) {
    if (prop->Key == static_cast<int>(propKey::CurrExp)) prop->Value = 0;
  }
  if (const auto main = Slot(hero, 0)) main->SkillId = row.Skill;
  SetLevelAttributes(player, hero);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = OwnedHero(player, hero.HeroId)});
  return true;
}

void Reset(Player& player, const CS_HeroRsest& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  if (request.IsView == 0) {
    player.Send(hero ? PreviewReset(*hero) : SC_HeroRsestView{});
    return;
  }
  player.Send(SC_OperState{.MsgId = CS_HeroRsest::kMsgId, .State = hero && ResetHero(player, *hero) ? 1 : 0});
}

// The army beats the captor and brings the hero home.
bool Revenge(Player& player, const CS_Revenge& request) {
  const auto hero = OwnedHero(player, request.HeroId);
  if (!hero || request.ArmyId <= 0 || !ArmyAtHome(player, request.ArmyId)) return false;
  if (hero->State != HeroState::Ransom && hero->State != HeroState::Captured) return false;
  SetHeroState(player, hero, HeroState::Idle);
  return true;
}

// "herogrow 10027 12 2" puts that hero at level 12 and, when given, at star 2.
void Grow(Player& player, const List<std::string>& arguments) {
  const auto hero = OwnedHero(player, game::ParseInt(arguments.at(0)));
  if (!hero) return;
  const auto& row = RowById<HeroDefine>(hero->HeroId);
  hero->Level = std::clamp(game::ParseInt(arguments.at(1)), 1, row.MaxLv);
  if (arguments.size() > 2) hero->Star = std::clamp(game::ParseInt(arguments[2]), 0, row.MaxStar);
  SetLevelAttributes(player, *hero);
  player.Send(SC_HeroInfoOne{.HeroInfoOne = hero});
}

bool IsSkillBook(const ItemDefine& row) { return row.Kind == kSkillBookKind; }

// The compose panel takes a book picked again back, so its second book is another stack.
bool AnotherBook(Player& player, const CS_HeroSkillUp& request, int64_t id) {
  const auto stack = player.FindStack(id);
  return id != request.ItemId1 && stack && stack->HeroId == 0 && IsSkillBook(RowById<ItemDefine>(stack->ModelId));
}

// A hero whom the lord's captor holds: the rescue is offered for him alone.
bool CaptiveHero(Player& player, int64_t id) {
  const auto hero = HoldsHero(player, id) ? OwnedHero(player, static_cast<int>(id)) : nullptr;
  return hero && (hero->State == HeroState::Ransom || hero->State == HeroState::Captured);
}

}  // namespace

SANDBOX_RULES(HeroSkills) {
  rules.On(LevelSkill, Fields<CS_SkillUpLevel>{{"HeroId", kind::HeroWhoseSkillsRise()}});
  rules.On(LevelSkillAtOnce, Fields<CS_SkillUpLevelOneKey>{{"HeroId", kind::HeroWhoseSkillsRise()}});
  rules.On(LearnSkill, Fields<CS_HeroLearnSkill>{
                           {"HeroId", kind::HeroToGrow(kCannotLearnTip)},
                           {"ItemId", kind::HeldStack(IsSkillBook)},
                       });
  rules.On(ComposeBooks,
           Fields<CS_HeroSkillUp>{
               {"ItemId1", kind::HeldStack(IsSkillBook)},
               {"ItemId2", kind::Choice(AnotherBook, 1, std::numeric_limits<int64_t>::max()).Named("item")},
           });
  rules.On(Reset, Fields<CS_HeroRsest>{
                      {"IsView", kind::OneOf({0, 1})},
                      {"HeroId", kind::HeroWhoseSkillsRise()},
                  });
  rules.On(Revenge, Fields<CS_Revenge>{
                        {"HeroId", kind::Choice(CaptiveHero).Named("hero").Reads()},
                        {"ArmyId", kind::ArmyAtHomeWithSoldiers()},
                    });
  rules.OnCommand("herogrow", Grow);
}

}  // namespace sandbox
