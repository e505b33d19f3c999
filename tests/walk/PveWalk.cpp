// The arena and the ladder, as their windows send them.

#include "common/text/ParseExcelStringTool.h"
#include "config/app/Global.h"
#include "config/store/TableLoader.h"
#include "protocol/pve/Arena.h"
#include "protocol/pve/Challenge.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// A cell of the global table such as "12:2000", as the window that names it reads it.
Goods GlobalCell(const std::string& cell, int sign) {
  const auto pair = game::ParseExcelStringTool::ToVec2(cell, ':');
  return pair ? Goods{{pair->x, sign * int64_t{pair->y}}} : Goods{};
}

}  // namespace
}  // namespace test::walk

using namespace test::walk;

WALK_ROWS(Pve) {
  return {
      Row{.request = "CS_Mobai",
          .what = "worships the arena's first champion, with a letter, from the worship window",
          .prepare = [](Walk& w) { w.Ask<game::SC_GetMobaiPanel>(game::CS_GetMobaiPanel{}); },
          .shown = [](Walk&) { return GlobalCell(game::TableLoader::GlobalConfig().MobaiReward, 1); },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_Mobai>(game::CS_Mobai{.Rank = 1, .Id = 900001, .MailTitle = "Hail", .MailContent = "!"});
              },
          .again = Again::Repeats,
          .daily = true},
  };
}
