/*
 * Feeds sets of bonuses to the client's BuffManager, directly through OnBuff or by sandbox server
 * commands, and reads back the values it works out. A message replaces the whole set held before,
 * so a type it leaves out loses its bonus. Rates travel as whole numbers in ten-thousandths and
 * are read back as fractions: 2500 becomes 0.25.
 */
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"
#include "network/GameDocument.h"
#include "protocol/player/Privileges.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

Ptr<SC_Additives> Set(std::initializer_list<Additive> buffs) {
  auto message = New<SC_Additives>();
  for (const Additive& buff : buffs) message->All.push_back(New<Additive>(buff));
  return message;
}

class BuffsJourney : public test::SandboxClientTest {
 protected:
  BuffsJourney() { LogIn(); }
  // Looked up on each call, so no test keeps a reference across a new log-in.
  BuffManager& Buffs() { return *GameDocument::Instance()->BuffManager; }
};

TEST_F(BuffsJourney, RatesRoundUpBothWaysInSinglePrecision) {
  struct Case {
    int32_t value, flat, rate;
    int32_t added, taken;
  };
  // The first case adds 15% of 1000 and the flat 50 for 1200, or takes both off for 800. Fractions
  // round up either way: 115.5 to 116, 94.5 to 95. In the third, 115 becomes 116 because single
  // precision lands just above the whole number.
  for (const auto& [value, flat, rate, added, taken] : {Case{1000, 50, 1500, 1200, 800},
                                                        {105, 0, 1000, 116, 95},
                                                        {100, 0, 1500, 116, 85},
                                                        {300, 0, 900, 328, 273},
                                                        {500, 0, -1000, 450, 550}}) {
    Buffs().OnBuff(Set({{.Type = AdditiveTypeDefine::TimeBuild, .Value = flat, .ValuePer = rate}}));
    EXPECT_EQ(Buffs().GetCurrentValueByType(value, AdditiveTypeDefine::TimeBuild, true), added) << value << " " << rate;
    EXPECT_EQ(Buffs().GetCurrentValueByType(value, AdditiveTypeDefine::TimeBuild, false), taken)
        << value << " " << rate;
  }
  // The set holds no bonus of this type, so the value comes back unchanged.
  EXPECT_EQ(Buffs().GetCurrentValueByType(500, AdditiveTypeDefine::Produce, true), 500);
}

TEST_F(BuffsJourney, EachSetReplacesTheLastAndIsAnnounced) {
  int announced = 0;
  Buffs().OnBuffChange.Add(kNoOwner, [&] { ++announced; });

  // The server's pushes arrive through the dispatcher.
  server->RunCommand("buff 201 30 0");
  server->RunCommand("buff 5 0 2500");
  Frame(2);
  EXPECT_EQ(announced, 2);
  EXPECT_FLOAT_EQ(Buffs().GetValueByType(AdditiveTypeDefine::ProduceFood), 30.0f);
  EXPECT_FLOAT_EQ(Buffs().GetValueByType(AdditiveTypeDefine::BuildNum), 0.25f);

  // Of two entries of one type the later wins, and type 5 goes because this set lacks it.
  Buffs().OnBuff(Set({{.Type = 201, .Value = 10}, {.Type = 201, .Value = 20}}));
  EXPECT_EQ(Buffs().GetBuffPairByType(201).Value, 20);
  EXPECT_FALSE(Buffs().GetBuffByType(5));

  Buffs().OnBuff(Set({}));
  const BuffData gone = Buffs().GetBuffPairByType(201);
  EXPECT_EQ(gone.Type, 201);
  EXPECT_EQ(gone.Value, 0);
  EXPECT_EQ(gone.ValuePer, 0.0f);
  // Two pushes and two direct calls; the empty set is announced as well.
  EXPECT_EQ(announced, 4);
}

TEST_F(BuffsJourney, AFlatTryOutBonusReplacesTheTypesRate) {
  Buffs().OnBuff(Set({{.Type = 5, .ValuePer = 500}, {.Type = 201, .Value = 7}}));
  // Sets the flat value to 2 and drops the rate of 500, leaving other types alone.
  Buffs().TestChangeBuff(5, 2);
  EXPECT_EQ(Buffs().GetBuffPairByType(5).Value, 2);
  EXPECT_EQ(Buffs().GetBuffPairByType(5).ValuePer, 0.0f);
  EXPECT_EQ(Buffs().GetBuffPairByType(201).Value, 7);
}

TEST_F(BuffsJourney, TheBonusesComeBackAtTheNextLogIn) {
  server->RunCommand("buff 219 0 2000");
  LogOut();
  LogIn();
  EXPECT_FLOAT_EQ(Buffs().GetBuffPairByType(AdditiveTypeDefine::TimeBuild).ValuePer, 0.2f);
}

}  // namespace
}  // namespace game
