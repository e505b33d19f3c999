// Binding two skill books as the compose panel sends it: the book made is of the grade that the panel's chances for
// the pair name, in those shares, against the better of the two books.

#include <map>

#include "config/app/Notices.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/Heroes.h"
#include "tests/sandbox/SandboxTest.h"

namespace sandbox {
namespace {

// The books of each skill quality: two teach quality 3 skills, two quality 5 and two quality 7.
constexpr int kLesserBook = 3012001, kMiddleBook = 3012003, kFinestBook = 3012005;

int QualityOf(int book) { return book <= 3012002 ? 3 : book <= 3012004 ? 5 : 7; }

class SkillBooksTest : public test::SandboxTest {
 protected:
  SkillBooksTest() {
    LogIn();
    Frame();
  }

  int64_t StackOf(int book) {
    const auto stack = server->CurrentPlayer().Stacks().Find([&](const auto& each) { return each->ModelId == book; });
    return stack ? stack->Id : 0;
  }
};

TEST_F(SkillBooksTest, TwoBooksBindIntoTheGradesThatThePanelsChancesNameInThoseShares) {
  constexpr int kBinds = 400;
  struct Case {
    int first, second;
    std::map<int, double> percentByQuality;  // the pair's row: lesser, same grade and finer than the better book
  };
  const Case cases[] = {
      {kLesserBook, kLesserBook + 1, {{3, 80}, {5, 20}}},  // two books of the same grade
      {kMiddleBook, kMiddleBook + 1, {{3, 10}, {5, 70}, {7, 20}}},
      {kFinestBook, kMiddleBook, {{5, 25}, {7, 75}}},  // a finer book than the finest is of the finest
  };
  for (const Case& each : cases) {
    server->RunCommand(fmt::format("grant {}:{},{}:{}", each.first, 2 * kBinds, each.second, 2 * kBinds));
    Frame();
    std::map<int, int> made;
    // Every book of the six, which a bind moves by two taken and one made.
    const auto books = [&] {
      int64_t all = 0;
      for (int book = kLesserBook; book <= kFinestBook + 1; ++book) all += server->CurrentPlayer().Count(book);
      return all;
    };
    for (int i = 0; i < kBinds; ++i) {
      const int64_t before = books();
      const auto bound =
          Ask<SC_HeroSkillUp>(CS_HeroSkillUp{.ItemId1 = StackOf(each.first), .ItemId2 = StackOf(each.second)});
      ASSERT_TRUE(bound && bound->Result == 1) << each.first << " bind " << i;
      ++made[QualityOf(static_cast<int>(bound->ItemId))];
      ASSERT_EQ(books(), before - 1) << each.first << " bind " << i;
    }
    for (const auto& [quality, count] : made) {
      EXPECT_TRUE(each.percentByQuality.contains(quality)) << each.first << " made quality " << quality;
    }
    // Three and a half standard deviations of the least likely share either way.
    for (const auto& [quality, percent] : each.percentByQuality) {
      EXPECT_NEAR(made[quality] * 100.0 / kBinds, percent, 7.0)
          << each.first << " + " << each.second << ": " << quality;
    }
  }
}

// The learning panel lists the books for any hero and shows nothing of a refusal: one whose book slots are all still
// locked is told so in the skills page's words, and keeps the book until a star opens a slot.
TEST_F(SkillBooksTest, ABookForAHeroWhoseBookSlotsAreAllLockedIsRefusedInThePagesWordsAndKept) {
  constexpr int kSlotsLocked = 11440;  // "This slot opens when the hero rises to a higher star."
  Keep({SC_TipMsg::kMsgId});
  Player& me = server->CurrentPlayer();
  ASSERT_FALSE(me.State<SC_HerosInfo>().Props.empty());
  const int hero = me.State<SC_HerosInfo>().Props[0]->HeroId;
  const int taught = 22001;  // the lesser book's skill
  const auto knows = [&] {
    return OwnedHero(me, hero)->Skills.Find([&](const auto& slot) { return slot->SkillId == taught; }) != nullptr;
  };
  server->RunCommand(fmt::format("grant {}:1", kLesserBook));
  server->RunCommand(fmt::format("herogrow {} 5 0", hero));
  Frame();
  EXPECT_FALSE(Await(game::SendOperation(CS_HeroLearnSkill{.HeroId = hero, .ItemId = StackOf(kLesserBook)})));
  Frame(2);
  ASSERT_TRUE(Last<SC_TipMsg>()) << "told why";
  EXPECT_EQ(Last<SC_TipMsg>()->MsgId, kSlotsLocked);
  EXPECT_TRUE(FindRow(&TipMsgDefine::Id, kSlotsLocked)) << "in words that the client's tip table holds";
  EXPECT_EQ(me.Count(kLesserBook), 1) << "the book kept";
  EXPECT_FALSE(knows());

  server->RunCommand(fmt::format("herogrow {} 5 1", hero));
  Frame();
  EXPECT_TRUE(Await(game::SendOperation(CS_HeroLearnSkill{.HeroId = hero, .ItemId = StackOf(kLesserBook)})));
  Frame(2);
  EXPECT_EQ(me.Count(kLesserBook), 0);
  EXPECT_TRUE(knows()) << "learnt once a star opens the slot";
}

}  // namespace
}  // namespace sandbox
