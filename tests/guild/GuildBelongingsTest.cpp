// What belongs to a guild stays with that guild, and what belongs to the lord goes with him: the requests a player's
// windows send, played against the stand-in, with the goods and the lists before and after.

#include "config/guild/Guild.h"
#include "config/store/TableLoaderExtension.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Membership.h"
#include "support/journey/SandboxClientTest.h"

namespace game {
namespace {

constexpr int32_t kDeputy = 2, kMember = 8;

class GuildBelongingsTest : public test::SandboxClientTest {
 protected:
  GuildBelongingsTest() {
    LogIn();
    server->RunCommand("grant 10:1000,13:100000");
  }

  static GangManager& Guild() { return *GameDocument::Instance()->GangManager; }
  sandbox::Player& Me() { return server->CurrentPlayer(); }

  void Found() {
    ASSERT_TRUE(Await(Guild().CreateGang(New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
                                         "Oak Shield", "OAK", "All welcome.")));
    Frame(2);
  }

  // The members as the member list shows them now.
  List<Ptr<GangUnitMsg>> Members() {
    EXPECT_TRUE(Await(Guild().GetMemberList()));
    List<Ptr<GangUnitMsg>> units;
    for (const auto& [id, unit] : Guild().memberList) units.push_back(unit);
    return units;
  }
  Ptr<GangUnitMsg> Member(const std::string& name) {
    for (const auto& unit : Members()) {
      if (unit->Name == name) return unit;
    }
    ADD_FAILURE() << "no member " << name;
    return New<GangUnitMsg>();
  }
};

// A duty takes as many holders as its row has places: a deputy beyond them is refused and keeps the duty held before,
// and a place set free by a change of duty can be filled again.
TEST_F(GuildBelongingsTest, ADutyTakesNoMoreHoldersThanItsPlaces) {
  Found();
  ASSERT_EQ(ToGangDutyDefine(kDeputy)->Num, 2);
  ASSERT_EQ(Member("Aldric Vane")->Duty, kDeputy) << "one of the founding members came as a deputy";
  const int64_t cedric = Member("Cedric Marsh")->PlayerId, dara = Member("Dara Quill")->PlayerId;

  EXPECT_TRUE(Await(Guild().GangSetDuty(cedric, kDeputy)));
  EXPECT_EQ(Member("Cedric Marsh")->Duty, kDeputy);
  EXPECT_FALSE(Await(Guild().GangSetDuty(dara, kDeputy))) << "a third deputy";
  EXPECT_EQ(Member("Dara Quill")->Duty, kMember);
  int deputies = 0;
  for (const auto& unit : Members()) deputies += unit->Duty == kDeputy ? 1 : 0;
  EXPECT_EQ(deputies, 2);

  // Giving a holder the duty again is no new holder; a deputy made a member frees the place.
  EXPECT_TRUE(Await(Guild().GangSetDuty(cedric, kDeputy)));
  EXPECT_TRUE(Await(Guild().GangSetDuty(cedric, kMember)));
  EXPECT_TRUE(Await(Guild().GangSetDuty(dara, kDeputy)));
  EXPECT_EQ(Member("Dara Quill")->Duty, kDeputy);
}

}  // namespace
}  // namespace game
