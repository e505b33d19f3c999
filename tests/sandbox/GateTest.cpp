#include "sandbox/core/Gate.h"

#include <gtest/gtest.h>

#include <set>

#include "protocol/army/Armies.h"
#include "protocol/city/Automation.h"
#include "protocol/social/Chat.h"
#include "sandbox/core/Player.h"
#include "sandbox/core/RuleBook.h"

namespace sandbox {
namespace {

// A new request, or a new field of one, cannot reach its rule unchecked: its declaration must say what it names.
TEST(GateTest, EveryRequestNamesWhatEachOfItsFieldsIs) {
  for (const auto& [id, gate] : RuleBook::Instance().gates) {
    for (const std::string& path : gate.Undeclared())
      ADD_FAILURE() << gate.feature << ": " << gate.Type().name << " does not declare " << path;
  }
}

// What a job holds changes only as the ledger allows: every field that names one of the lord's armies or heroes says
// whether it claims it for a job, edits it or only reads it, and every request that a window sends to change an army,
// a hero or what a hero wears declares an edit, which asks the ledger before its rule runs.
TEST(GateTest, EveryFieldThatNamesAnArmyOrAHeroSaysWhatItDoesWithIt) {
  std::set<std::string> edits;
  for (const auto& [id, gate] : RuleBook::Instance().gates) {
    for (const FieldRule& rule : gate.Rules()) {
      if (rule.ledger == LedgerUse::Edits) edits.insert(std::string(gate.Type().name));
      if ((rule.kind == "army" || rule.kind == "hero") && rule.ledger == LedgerUse::Unsaid)
        ADD_FAILURE() << gate.feature << ": " << gate.Type().name << "." << rule.path
                      << " names an army or a hero and does not say whether it claims, edits or reads it";
    }
  }
  for (const std::string_view edit :
       {"CS_ArmyConf", "CS_WallArmyConf", "CS_AutoAddSold", "CS_ItemDress", "CS_ItemDressAll", "CS_HeroLearnSkill",
        "CS_HeroUpLv", "CS_HeroUpStar", "CS_UseLoyalItem", "CS_UseLoyalBuyQuick", "CS_SkillUpLevel",
        "CS_SkillUpLevelOneKey", "CS_HeroRsest"}) {
    EXPECT_TRUE(edits.contains(std::string(edit))) << edit << " changes an army or a hero without asking the ledger";
  }
}

// A gate of a list-bearing request as a feature would declare it, with a check that counts what it was asked.
struct Probe {
  int asked = 0;
};
Probe probe;

Gate ArmyGate() {
  return Gate(CS_ArmyConf::kMessageType,
              Fields<CS_ArmyConf>{
                  {"TeamId", kind::Count(1, 5)},
                  {"ArmyConf", kind::Entries(3)},
                  {"ArmyConf.HeroId", kind::Choice([](Player&, int64_t id) {
                                        ++probe.asked;
                                        return id != 13;
                                      }).Once()},
                  {"ArmyConf.Pos", kind::Index(0, 8)},
                  {"ArmyConf.SoldId", kind::Unchecked("any kind", 0, 9999)},
                  {"ArmyConf.SoldNum", kind::Count(0, 100)},
                  {"ArmyConf.Power", kind::Unchecked("reckoned by the stand-in")},
                  {"ArmyConf.Level", kind::Unchecked("reckoned by the stand-in")},
              }
                  .rules);
}

CS_ArmyConf Army(std::initializer_list<int> heroes) {
  CS_ArmyConf army{.TeamId = 1};
  int pos = 0;
  for (const int hero : heroes) army.ArmyConf.push_back(New<GroupInfo>(GroupInfo{.Pos = pos++, .HeroId = hero}));
  return army;
}

TEST(GateTest, HoldsNumbersListsAndRepeatsToTheirBoundsBeforeAnyCheckSeesThem) {
  const Gate gate = ArmyGate();
  Player nobody;
  struct Case {
    std::string_view what;
    CS_ArmyConf request;
    bool passes;
  };
  CS_ArmyConf tooFar = Army({1});
  tooFar.ArmyConf[0]->Pos = 9;
  CS_ArmyConf hugeCount = Army({1});
  hugeCount.ArmyConf[0]->SoldNum = std::numeric_limits<int32_t>::max();
  CS_ArmyConf negativeTeam = Army({1});
  negativeTeam.TeamId = -1;
  const Case cases[] = {
      {"three heroes", Army({1, 2, 3}), true},
      {"an empty list, which may be", Army({}), true},
      {"four entries, one more than the list takes", Army({1, 2, 3, 4}), false},
      {"one hero twice", Army({1, 2, 1}), false},
      {"a place past the formation", tooFar, false},
      {"a count past the top", hugeCount, false},
      {"an army numbered -1", negativeTeam, false},
  };
  for (const Case& one : cases) {
    probe = {};
    const Verdict verdict = gate.CheckBounds(one.request);
    EXPECT_EQ(bool(verdict), one.passes) << one.what << ": " << verdict.why;
    if (!one.passes) {
      // Nothing outside the bounds reaches a kind's check, which may then index and multiply freely.
      EXPECT_FALSE(gate.Check(nobody, one.request)) << one.what;
      EXPECT_EQ(probe.asked, 0) << one.what;
    }
  }
}

TEST(GateTest, RunsEachKindsCheckOnEveryEntryOfAList) {
  const Gate gate = ArmyGate();
  Player nobody;
  probe = {};
  EXPECT_TRUE(gate.Check(nobody, Army({1, 2, 3})).passes);
  EXPECT_EQ(probe.asked, 3);
  const Verdict refused = gate.Check(nobody, Army({1, 13}));
  EXPECT_FALSE(refused);
  EXPECT_TRUE(refused.why.starts_with("ArmyConf.HeroId")) << refused.why;
}

TEST(GateTest, SaysWhichFieldsNoDeclarationCovers) {
  const Gate partial(CS_ArmyConf::kMessageType, Fields<CS_ArmyConf>{{"TeamId", kind::Count(1, 5)},
                                                                    {"ArmyConf", kind::Entries(3)},
                                                                    {"ArmyConf.HeroId", kind::Count(1, 10)}}
                                                    .rules);
  EXPECT_EQ(partial.Undeclared(), (std::vector<std::string>{"ArmyConf.Pos", "ArmyConf.SoldId", "ArmyConf.SoldNum",
                                                            "ArmyConf.Power", "ArmyConf.Level"}));
  // A record kind covers what lies under it.
  const Gate whole(CS_ArmyConf::kMessageType,
                   Fields<CS_ArmyConf>{{"TeamId", kind::Count(1, 5)}, {"ArmyConf", kind::Unchecked("a test")}}.rules);
  EXPECT_TRUE(whole.Undeclared().empty());
  EXPECT_THROW(Gate(CS_ArmyConf::kMessageType, Fields<CS_ArmyConf>{{"ArmyConf.Nothing", kind::Count(0, 1)}}.rules),
               KeyError);
  EXPECT_THROW(Gate(CS_ArmyConf::kMessageType,
                    Fields<CS_ArmyConf>{{"TeamId", kind::Count(0, 1)}, {"TeamId", kind::Count(0, 2)}}.rules),
               KeyError);
}

TEST(GateTest, RefusesAnEnumValueWithoutANameAndATextPastItsLetters) {
  const Gate chat(CS_PlayerChat::kMessageType, Fields<CS_PlayerChat>{{"Msg", kind::Text(5)},
                                                                     {"Chanel", kind::Unchecked("any channel")},
                                                                     {"Link", kind::Unchecked("either")}}
                                                   .rules);
  // Letters, not bytes: five of them in twice as many bytes.
  EXPECT_TRUE(chat.CheckBounds(CS_PlayerChat{.Msg = "\u00e9\u00e9\u00e9\u00e9\u00e9"}));
  EXPECT_FALSE(chat.CheckBounds(CS_PlayerChat{.Msg = "six!!!"}));
  EXPECT_FALSE(chat.CheckBounds(CS_PlayerChat{.Msg = "ok", .Chanel = static_cast<ChatChanel>(12345)}));

  const Gate automation(CS_GetAutoToolInfo::kMessageType,
                        Fields<CS_GetAutoToolInfo>{{"Type", kind::Unchecked("any tool")}}.rules);
  EXPECT_TRUE(automation.CheckBounds(CS_GetAutoToolInfo{.Type = AutoConfigType::BuyBuild}));
  EXPECT_FALSE(automation.CheckBounds(CS_GetAutoToolInfo{.Type = static_cast<AutoConfigType>(5)}));
}

}  // namespace
}  // namespace sandbox
