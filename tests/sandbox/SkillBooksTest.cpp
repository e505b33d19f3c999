// Binding two skill books as the compose panel sends it: the book made is of the grade that the panel's chances for
// the pair name, in those shares, against the better of the two books.

#include <map>

#include "protocol/heroes/Heroes.h"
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

}  // namespace
}  // namespace sandbox
