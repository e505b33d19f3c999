// The activities, the sign-in, the seven days, the welfare fund and the treasure pot, as their windows send them.

#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/events/Invasion.h"
#include "config/events/SignIn.h"
#include "config/events/WishPool.h"
#include "config/store/TableLoader.h"
#include "config/worldmap/Expeditions.h"
#include "config/worldmap/Map.h"
#include "events/bounties/OfferRewardWindow.h"
#include "events/prayer/PrayManager.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "protocol/army/Armies.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Bandits.h"
#include "protocol/events/Bounties.h"
#include "protocol/events/Invasion.h"
#include "protocol/events/Lottery.h"
#include "protocol/events/Season.h"
#include "protocol/events/SignIn.h"
#include "protocol/events/WishPool.h"
#include "protocol/events/WorldTrend.h"
#include "protocol/worldmap/Marches.h"
#include "pve/invasion/ForeignMnager.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/WorldMap.h"
#include "ui/helpers/Formats.h"
#include "walk/RequestWalk.h"

namespace test::walk {
namespace {

// Ids of rows in the activity, task, seven days and welfare tables. kFirstDay serves both the
// sign-in cycle and the seven days, which each count their days from 1.
constexpr int32_t kDrills = 40, kLogInTask = 4001, kLogInGoal = 7101, kFirstDay = 1, kFirstWelfareStep = 1;
// The item id under which gold is counted in Goods. A price in gold is a negative entry under it.
constexpr int kGold = 10;

// A day's reward of the sign-in cycle, "<day>:<item>#<count>", as the sign-in page lists it.
Goods SignInDay(int day) {
  // Only the first row of the cycle's table is read. With "1:10#100,2:13#500" in its cell, day 1
  // gives {10: 100} and day 2 gives {13: 500}. A day that is not listed, or an empty table, gives
  // empty goods.
  Goods goods;
  const auto cycle = game::TableLoader::Config().LoginReward();
  if (cycle.empty()) return goods;
  for (const std::string& entry : game::Split(cycle[0]->Reward, ',')) {
    const auto parts = game::Split(entry, ':');
    // The size is tested first, so that parts[0] and parts[1] exist before they are read. An entry
    // without exactly one colon is passed over.
    if (parts.size() != 2 || game::ParseInt(parts[0]) != day) continue;
    // Item and count are joined by '#' within an entry, since the colon already parts the day from
    // its reward.
    if (const auto pair = game::ParseExcelStringTool::ToVec2(parts[1], '#')) goods[pair->x] += pair->y;
  }
  return goods;
}

// The sign-in box opened at that many days signed, as its preview lists it.
Goods SignInBox(int days) {
  // Goes through two tables. An entry such as "3:7" in the cycle's TotalReward says that three
  // days signed open the box whose row in LoginTotalReward has the Id 7, and that row's Reward
  // lists the goods. If either step finds no match, the goods are empty.
  const auto cycle = game::TableLoader::Config().LoginReward();
  if (cycle.empty()) return {};
  for (const std::string& entry : game::Split(cycle[0]->TotalReward, ',')) {
    const auto parts = game::Split(entry, ':');
    if (parts.size() != 2 || game::ParseInt(parts[0]) != days) continue;
    for (const auto row : game::TableLoader::Config().LoginTotalReward()) {
      if (row->Id == game::ParseInt(parts[1])) return Gain(row->Reward);
    }
  }
  return {};
}

// The sign-in's day that the client holds as today, from the days it was told.
void SignToday(Walk& w) { w.Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignIn{}); }

// The bounty that a row plays: taken, posted or claimed again by the same id.
int64_t gBounty = 0;
// The lord on whom the bounty cases post. OnAldric looks him up by this id on the release side.
constexpr int64_t kAldric = 9001;
// The rates are percentages: 100 pays the reward as its row states it and 150 half as much again.
// Both lie on the slider, which moves in steps of ten up to 300.
constexpr int32_t kFirstBountyTask = 1, kAtFace = 100, kRaised = 150, kBountyLevel = 8;

// Sets the level straight in the player's data instead of through a command, then runs two frames
// before the caller sends its first bounty request. Bounty cases start with it, either as their
// .prepare or as its first step.
void BeBountyLevel(Walk& w) {
  w.Me().Data().PlayerLevel = kBountyLevel;
  w.Frame(2);
}

// The board's first open bounty, taken; its id kept for the row.
void TakeFirstBounty(Walk& w) {
  // The level has to be in place before the board is asked for.
  BeBountyLevel(w);
  const auto board = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
  // An empty board leaves 0 as the id. The take below is then sent with it all the same, and the
  // row's checks on the bounty's state show the failure.
  gBounty = board.Alllist.empty() ? 0 : board.Alllist[0]->XsId;
  // Waits for the reply before returning, so a caller can move the clock on at once and know that
  // the bounty was already taken.
  w.Ask<game::SC_XSTaskList>(game::CS_XSReceive{.XsId = gBounty});
}

// The player's taken bounty as the accept side lists it.
game::TaskOne MyBounty(Walk& w) {
  // Asks the server again on every call, so it shows the state at that moment. A bounty missing
  // from the list comes back as a default entry, and the checks read its XsId of 0 as "gone".
  const auto page = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
  const auto task = page.Mylist.Find([](const auto& one) { return one->XsId == gBounty; });
  return task ? *task : game::TaskOne{};
}

// A bounty's reward at its rate, as its card lists the items.
Goods BountyReward(int32_t taskId, int32_t rate) {
  // The row names the items and the rate scales each count on its own through RatedCount, the
  // client's own rounding. An unknown task gives empty goods, which is what MyBounty's default
  // entry leads to if no bounty is there.
  Goods goods;
  const auto row = game::OfferReward::TaskRow(taskId);
  if (!row) return goods;
  for (const auto& item : game::OfferReward::Award(*row)) goods[item.x] += game::OfferReward::RatedCount(item.y, rate);
  return goods;
}

// The release side's entry for Aldric: the bounty the player has put on him, if any.
game::ReleaseInfo OnAldric(Walk& w) {
  // The entry's Isxs tells whether a bounty of the player stands on him, and its Info holds that
  // bounty and can be null. Callers test Info before reading through it.
  const auto panel = w.Ask<game::SC_XSReleaseInfo>(game::CS_XSPanelFB{});
  const auto info = panel.Infos.Find([](const auto& one) { return one->PlayerId == kAldric; });
  return info ? *info : game::ReleaseInfo{};
}

// The invasion at its counter-attack, as its fourth stage's page offers it; the army that leads it.
constexpr int32_t kFirstArmy = 1;

// The stand-in's clock past the end of the stage that the invasion's page shows.
void PastTheStagesEnd(Walk& w) {
  const auto panel = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{});
  // The end has to lie ahead, or the step worked out below would be zero or point backwards.
  ASSERT_GT(panel.StageEndTime, sandbox::Now());
  // The times are in milliseconds and the command takes seconds. With 90,500 ms left the division
  // gives 90, which would stop half a second short of the end, so one second is added and the
  // clock moves on by 91.
  w.Command(fmt::format("clock {}s", (panel.StageEndTime - sandbox::Now()) / 1000 + 1));
}

// Jumps the invasion to its fourth stage. StrikeBack has to come after it, as the first stage's
// page offers no counter-attack.
void AtTheCounterAttack(Walk& w) { w.Command("invasion stage 4"); }

// Asks the page for the invasion's id instead of assuming one. Nothing is returned: callers look
// at w.Replied() for whether the start was accepted, and have to do so before they send another
// request.
void StrikeBack(Walk& w) {
  const auto panel = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{});
  w.Operate(game::CS_WKFG{.WaidiId = panel.WaidiId, .ArmyId = kFirstArmy});
}

// The first two are row ids of the wish pool's box and shop tables. kTenWishes is the value that
// the Ten field carries for the ten-wish button, not a number of wishes.
constexpr int32_t kFirstWishBox = 1, kGoldOffer = 3, kTenWishes = 1;

// A season request as the item manager sends it; no window of the client sends it, and the sample runs no season, so
// the stand-in refuses it.
Row Seasonal(std::string_view request, std::string_view what, std::function<void(Walk&)> send) {
  // The row's success is a refusal, so the check asks for no reply. It sets neither .shown nor
  // .won, as nothing is expected to change hands.
  return Row{.request = request, .what = what, .send = std::move(send), .check = [](Walk& w) {
               EXPECT_FALSE(w.Replied()) << "no season runs, so nothing of it is claimed";
             }};
}

// The drills' log-in task, as the activity's page lists it.
game::TaskOneInfo LogInTask(Walk& w) {
  // Taken from the activity's page each time. The claim needs the Id found here besides the
  // TaskId, and the check reads the State, where 3 stands for claimed.
  const auto info = w.Ask<game::SC_TaskActivityInfo>(game::CS_TaskActivityInfo{.ActivityId = kDrills});
  const auto task = info.Infos.Find([](const auto& one) { return one->TaskId == kLogInTask; });
  return task ? *task : game::TaskOneInfo{};
}

// ---- The rolled prizes: what the last reply named as won.

// The wheel: one draw or ten, as its two buttons send them.
constexpr int32_t kOneDraw = 1, kTenDraws = 2;
// The last draw's reply, shared by the row's .send, .check and .won. Each Draw replaces it whole.
game::SC_DialDraw gDraw;
// The wheel as it stood before the draws. It supplies both the slots to compare the prizes with
// and the count of draws to subtract from, so it has to be filled before the first Draw.
game::SC_DialPanel gWheelBefore;

// Passes the type on as given, so a case can also send one that is neither of the two buttons.
void Draw(Walk& w, int32_t type) { gDraw = w.Ask<game::SC_DialDraw>(game::CS_DialDraw{.Type = type}); }

// A prize with ItemId 0 is gold and is booked under kGold. Prizes add up: one of 50 with id 0 and
// one of 30 with id 10 make {10: 80}. After a refused draw the list is empty, and so are the
// goods.
Goods DrawWon(Walk&) {
  Goods goods;
  for (const auto& prize : gDraw.Idx) goods[prize->ItemId == 0 ? kGold : prize->ItemId] += prize->ItemNum;
  return goods;
}

// The free draw and the role's draws are kept in two fields, and a draw may come off either. Only
// the sum falls by one for every draw, so the checks compare sums: 3 and 1 free make 4.
int32_t DrawsLeft(const game::SC_DialPanel& panel) { return panel.Num + panel.FreeNum; }

// Meant for .prepare. Looking again after a draw would make the checks subtract from the wrong
// count.
void LookAtTheWheel(Walk& w) { gWheelBefore = w.Ask<game::SC_DialPanel>(game::CS_DialPanel{}); }

// Every prize drawn stands on the wheel's slot of its key, as the panel listed them.
void ExpectPrizesOnTheWheel(size_t count) {
  // The count is an expectation that lets the check go on, so the prizes that did arrive are still
  // compared with their slots.
  EXPECT_EQ(gDraw.Idx.size(), count) << "the prizes the reply names";
  for (const auto& prize : gDraw.Idx) {
    // Slots are matched by their Idx and not by item, since two slots may hold the same item. The
    // ids are compared as the server sends them, so gold with ItemId 0 has to match 0 here,
    // without DrawWon's change to kGold.
    const auto slot = gWheelBefore.Awards.Find([&](const auto& one) { return one->Idx == prize->Idx; });
    // Ends this helper before slot would be read through null. The row's own check goes on after
    // the call.
    ASSERT_TRUE(slot) << "a prize of no slot";
    EXPECT_EQ(slot->ItemId, prize->ItemId);
    EXPECT_EQ(slot->ItemNum, prize->ItemNum);
  }
}

// The prayers: the free one and the first that costs gold, as the prayer page's cards send them.
constexpr int kCopper = 12;
// The free type is taken from the client's own constant, while 4 is a type for which the page has
// no card.
constexpr int32_t kFreePrayer = game::PrayManager::FreePrayType, kGoldPrayer = 2, kNoPrayer = 4;
// The last prayer's reply. A refused prayer is recognised by its Copper not being above 0, so it
// must be read before the next Pray replaces it.
game::SC_ParyOne gPrayed;

// The prayer's card as the page shows it now, with its base copper, its price in gold and the
// prayers left. A type without a card gives a default entry.
game::PrayInfo Prayer(Walk& w, int32_t type) {
  const auto info = w.Ask<game::SC_PrayInfo>(game::CS_PrayInfo{});
  const auto card = info.Infos.Find([&](const auto& one) { return one->Type == type; });
  return card ? *card : game::PrayInfo{};
}

// Waits for the reply and keeps it, whether the prayer was granted or refused.
void Pray(Walk& w, int32_t type) { gPrayed = w.Ask<game::SC_ParyOne>(game::CS_ParyOne{.Type = type}); }

// Counts the copper alone. The gold that a prayer costs comes from the row's .shown, and the two
// together make up the whole change.
Goods PrayerWon(Walk&) { return Goods{{kCopper, gPrayed.Copper}}; }

// The free and the first gold prayer pay the copper their card shows, neither doubled nor tripled: the help gives a
// multiplier to the grand prayer alone.
void ExpectTheCopperTheCardShows(Walk& w, int32_t type) {
  // Read from the card after the prayer, so it compares the reply with the card as it stands by
  // then.
  const int64_t base = Prayer(w, type).BaseCopper;
  // Without this the last comparison could pass on nothing, with 0 copper shown and 0 copper paid.
  EXPECT_GT(base, 0);
  EXPECT_EQ(gPrayed.Double, 1);
  EXPECT_EQ(gPrayed.Copper, base);
}

// The wish pool: one wish (free once a day) or ten, as the wish window's buttons send them; its price as the window
// shows it: nothing while the wish is free, else the cost of its row, in gold where the item is short.
constexpr int32_t kOneWish = 0, kWishPool = 1;
// The last wish's reply, read by the checks, by WishWon and by the refused cases through its
// Result.
game::SC_WishPoolRoll gWished;

// The second parameter goes into the Ten field as it is: 0 for one wish, 1 for ten. A case below
// sends 2, which no button does.
void Wish(Walk& w, int32_t ten) { gWished = w.Ask<game::SC_WishPoolRoll>(game::CS_WishPoolRoll{.Ten = ten}); }

// Sums the items by id, so ten wishes may give fewer than ten entries. A Result other than 1 wins
// nothing.
Goods WishWon(Walk&) {
  Goods goods;
  if (gWished.Result != 1) return goods;
  for (const auto& item : gWished.Item) goods[item->Item] += item->Num;
  return goods;
}

// Has to be asked before the wish is made, as both the free time and the items in the bag change
// with it. Empty goods mean that nothing is paid, which is also the answer if the pool's row is
// missing.
Goods WishPrice(Walk& w, bool ten) {
  const auto state = w.Ask<game::SC_WishPoolInfo>(game::CS_WishPoolInfo{});
  for (const auto row : game::TableLoader::Config().WishPool()) {
    if (row->Id != kWishPool) continue;
    // The single wish is free once the client's clock has reached FreeTime, both in milliseconds.
    // Ten wishes skip this test and are charged even while a free wish waits.
    if (!ten && game::UIUtils::ClientTimeMillisecond() >= state.FreeTime) return {};
    const Goods cost = Gain(ten ? row->Ten : row->One);
    // The price is expected to be one item. This also makes sure that there is a first entry for
    // the next line to read.
    if (cost.size() != 1) return {};
    const auto [item, count] = *cost.begin();
    // It is the item or the gold, never a mix. If ten wishes cost 10 of the item and the bag shows
    // 9, the whole TenGold is charged and the 9 stay; with 10 in the bag, the 10 are taken.
    if (Walk::Shown(item) >= count) return {{item, -count}};
    return {{kGold, -int64_t{ten ? row->TenGold : row->OneGold}}};
  }
  return {};
}

// The bandit hunt's first task, as the hunt's page lists it: its bands beaten on the map by the first army.
constexpr int32_t kFirstHunt = 1;
// The reply to the last claim of a hunt's reward. HuntWon sums its awards, and an empty list of
// them counts as refused.
game::SC_BanditAward gHunted;

// Looks up the hunt's row by id and gives null if there is none. Callers test for that, as the row
// holds the kind, level and number of bands as well as the award.
engine::Maybe<const game::BanditDefine> HuntRow(int32_t id) {
  for (const auto row : game::TableLoader::Config().Bandit()) {
    if (row->Id == id) return row;
  }
  return nullptr;
}

// The hunt's state as the server's board has it now. In this protocol State 1 means finished and 2
// claimed, unlike the drills' tasks, where 1 is still open and 3 is claimed. An unlisted task
// gives a default entry.
game::BanditOne HuntTask(Walk& w, int32_t idx) {
  const auto board = w.Ask<game::SC_BanditPanel>(game::CS_BanditPanel{});
  const auto task = board.Bos.Find([&](const auto& one) { return one->Idx == idx; });
  return task ? *task : game::BanditOne{};
}

// The nearest band of that kind and level within reach of the city, by its model's row.
engine::Ptr<game::SC_ViewMoveOne> NearestBand(Walk& w, int type, int level) {
  const int x0 = w.Me().Data().X, y0 = w.Me().Data().Y;
  for (int reach = 1; reach < 40; ++reach) {
    for (int x = x0 - reach; x <= x0 + reach; ++x) {
      for (int y = y0 - reach; y <= y0 + reach; ++y) {
        // Leaves out the inside of the square, which smaller rings have already covered. At reach
        // 2 the square has 25 cells, 9 of them are skipped and 16 are looked at.
        if (std::max(std::abs(x - x0), std::abs(y - y0)) != reach) continue;
        const auto found = sandbox::ObjectAt(w.Me(), x, y);
        if (!found || found->SceneType != sandbox::kMonsterScene) continue;
        // The object carries just the id of its model, and the kind and level are in that model's
        // row. An object whose model has no row is passed over.
        const auto model = sandbox::FindRow(&game::MonsterModelDefine::Id, found->ModelId);
        if (model && model->Type == type && model->Level == level) return found;
      }
    }
  }
  return nullptr;
}

// The first army attacks bands of the hunt's kind and level until its first task is finished, filled up from the camp
// before each march as its supply button does.
void BeatTheHuntsBands(Walk& w) {
  const auto row = HuntRow(kFirstHunt);
  // An ASSERT leaves this function but not the row, so a failed hunt still reaches the row's later
  // steps with the failure already noted.
  ASSERT_TRUE(row);
  for (int beaten = 0; beaten < row->Num; ++beaten) {
    // Looked up anew for each march, so the next target is whatever band stands nearest on the map
    // by then.
    const auto band = NearestBand(w, row->Type, row->Lv);
    ASSERT_TRUE(band);
    // The soldiers have to be in the camp before the supply request draws on them, and the army
    // has to be filled before it marches. Otherwise losses would add up from fight to fight and a
    // later one might be lost.
    w.Command("addsold 1000");
    w.Post(game::CS_AutoAddSold{.ArmyId = kFirstArmy});
    // The target is named by its cell, its scene type and its id together, all taken from the
    // object just found.
    w.Post(game::CS_GotoBattle{.Posx = band->X,
                               .Posy = band->Y,
                               .SceneType = band->SceneType,
                               .Id = band->Id,
                               .ArmyId = kFirstArmy,
                               .GotoType = static_cast<int>(game::GotoType::GotoAtt)});
    // Runs the clock until the army is home, for at most 20 minutes. The wait belongs inside the
    // loop, because the same army has to supply and march again on the next pass.
    ASSERT_TRUE(w.RunUntil([&] { return !sandbox::ArmyAway(w.Me(), kFirstArmy); }, std::chrono::minutes(20)));
  }
  // Confirms that the fights were won and counted. Coming home alone does not show that, since
  // RunUntil just waits for the army's return.
  EXPECT_EQ(HuntTask(w, kFirstHunt).State, 1) << "finished";
}

// Sums the awards that the claim's reply named. The row's check compares this with the award in
// the table.
Goods HuntWon(Walk&) {
  Goods goods;
  for (const auto& award : gHunted.Awards) goods[award->Id] += award->Count;
  return goods;
}

// The counter-attack's lands: the spoils that the news of each land taken names, by the items of the land's event.
game::ForeignMnager& Invasion() { return *game::GameDocument::Instance()->ForeignMnager; }
// Ids of lands on the counter-attack's map, as the move request takes them. The land after the
// second is the ford, with id 3.
constexpr int32_t kSecondLand = 2, kFortress = 5;
// How many news entries there were before the last move. SpoilsNamed takes the entries beyond it
// as that move's news.
size_t gNewsBefore = 0;

// Counts over every group of records, in the same order in which SpoilsNamed strings them
// together. The two have to agree, since this count is used there as an index.
size_t NewsCount() {
  size_t count = 0;
  for (const auto& group : Invasion().records) count += group->datas.size();
  return count;
}

// The news has to be counted before the move is sent, or the entries it brings would already be in
// the count and the spoils would come out empty.
void MoveTo(Walk& w, int32_t land) {
  gNewsBefore = NewsCount();
  w.Operate(game::CS_WKFGMove{.LandId = land});
}

Goods SpoilsNamed(Walk&) {
  // The groups are laid end to end so that one index can run through them. This counts on new
  // entries landing at the end of that order, behind the ones counted by MoveTo.
  std::vector<game::ForeignRecordData::SCRecord> news;
  for (const auto& group : Invasion().records) news.insert(news.end(), group->datas.begin(), group->datas.end());
  Goods goods;
  for (size_t i = gNewsBefore; i < news.size(); ++i) {
    for (const auto event : game::TableLoader::Config().WokouFGEvent()) {
      // Ties an entry to a land's event through the id of its text. Events without an award are
      // left out, because their news names no spoils.
      if (event->Tips1 != news[i].Id || event->Award1 <= 0) continue;
      // The news names the player, then the count of each spoil in the order of the land's drop.
      const auto spoils = game::GameDocument::Instance()->DropManager->GetFixedtems(event->Award1);
      // The entry's first parameter is the player's name, so spoil number at stands at at + 1.
      // Both lengths are tested, which leaves out spoils that the news gives no count for.
      for (size_t at = 0; at < spoils.size() && at + 1 < news[i].Parm.size(); ++at) {
        std::string digits = news[i].Parm[at + 1];
        // Large counts are written with separators. "12,500" has to become "12500" before it is
        // parsed, or the comma would get in the way.
        std::erase(digits, ',');
        goods[spoils[at].x] += game::ParseInt(digits);
      }
    }
  }
  return goods;
}

// A gift to the wall at the invasion's first stage, as the resources' panel sends it: so many steps of a resource.
constexpr int32_t kResources = 1, kWallHeroes = 3;
// Serves as the item id in Goods and as the Kind of the gift's row, so StepOf and the expected
// price use the same number.
constexpr int32_t kFood = 13;
// A hero that joins idle, of a grade that the wall takes.
constexpr int32_t kWallHero = 10041;

// The hero is added fresh by command, so that he is idle and free to be sent to the wall.
void HeroJoins(Walk& w) { w.Command(fmt::format("hero {}", kWallHero)); }

// The smallest amount the panel's plus button adds for that resource, from the row of the gift
// table. Without such a row the step is 0, and the gifts built from it would be of nothing.
int32_t StepOf(int32_t resource) {
  for (const auto row : game::TableLoader::Config().WokouJX()) {
    if (row->FuncType == kResources && row->Kind == resource) return row->OperMin;
  }
  return 0;
}

// The entries are a list of pairs and not a map, so the same id can be sent twice in one gift,
// which two of the refused cases need. For resources a pair is an item and an amount, for heroes a
// hero's id and 1. The invasion's id is asked for on every call.
bool Give(Walk& w, int32_t type, std::vector<std::pair<int32_t, int32_t>> entries) {
  game::CS_WKjx gift{.WaidiId = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{}).WaidiId, .JxType = type};
  for (const auto& [id, num] : entries)
    gift.Data.push_back(game::New<game::WKKeyValue>(game::WKKeyValue{.Id = id, .Num = num}));
  // True when the gift was accepted. The refused cases return this as it is.
  return w.Operate(gift);
}
}  // namespace
}  // namespace test::walk

using namespace test::walk;
using namespace std::chrono_literals;

// Rows whose reward is fixed work it out in .shown from the config tables or an open panel. Rows
// with rolled prizes keep the reply in one of the globals above and read it back through .won. A
// row can use both, as the gold prayer does: the price from its card, the copper from its reply.
WALK_ROWS(Events) {
  return {
      Row{.request = "CS_TaskActivityAward",
          .what = "claims the drills' log-in task, done by logging in, from its row",
          .shown =
              [](Walk&) {
                // The expected reward comes from the task's row and not from the claim's reply, so
                // a claim that pays something else is noticed.
                for (const auto row : game::TableLoader::Config().Task()) {
                  if (row->Id == kLogInTask) return DropOf(row->Reward);
                }
                return Goods{};
              },
          .send =
              [](Walk& w) {
                // Two requests in one line: LogInTask first asks the page for the entry's own Id,
                // then the claim goes out with that and the TaskId.
                w.Ask<game::SC_TaskOne>(game::CS_TaskActivityAward{.Id = LogInTask(w).Id, .TaskId = kLogInTask});
              },
          .check = [](Walk& w) { EXPECT_EQ(LogInTask(w).State, 3) << "claimed"; }},
      Row{.request = "CS_GetSevenDayTargetRw",
          .what = "claims the first day's log-in goal of the seven days from its row",
          .shown =
              [](Walk&) {
                Goods goods;
                for (const auto row : game::TableLoader::Config().SevenDay()) {
                  if (row->Id != kLogInGoal) continue;
                  for (const std::string& part : game::Split(row->Reward, ',')) {
                    const auto fields = game::Split(part, ':');
                    // A reward here has three fields: kind, item and count. Only kind 1 is
                    // counted. "1:10:500" adds 500 of item 10, while an entry such as "2:7:1" is
                    // left out.
                    if (fields.size() == 3 && fields[0] == "1")
                      goods[game::ParseInt(fields[1])] += game::ParseInt(fields[2]);
                  }
                }
                return goods;
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_GetSevenDayTargetRw>(game::CS_GetSevenDayTargetRw{.Id = kLogInGoal, .Day = kFirstDay});
              }},
      Row{.request = "CS_BuySevenDayGift",
          .what = "buys the first day's gift of the seven days at the price its card shows",
          .shown =
              [](Walk&) {
                Goods goods;
                for (const auto row : game::TableLoader::Config().SevenDayConfig()) {
                  if (row->Id != kFirstDay) continue;
                  if (const auto pairs = game::ParseExcelStringTool::GetIntVec2(row->Reward, ',', ':')) {
                    for (const auto& pair : *pairs) goods[pair.x] += pair.y;
                  }
                  // Subtracts from what the gift itself may contain, so the goods hold the net
                  // change. A gift of 50 gold at a price of 200 leaves -150.
                  goods[kGold] -= row->Consume;
                }
                return goods;
              },
          .send = [](Walk& w) { w.Ask<game::SC_BuySevenDayGift>(game::CS_BuySevenDayGift{.Day = kFirstDay}); }},
      Row{.request = "CS_LoginRwSignIn",
          .what = "signs in for the first day from the sign-in page",
          .shown = [](Walk&) { return SignInDay(kFirstDay); },
          .send = [](Walk& w) { w.Post(game::CS_LoginRwSignIn{}); },
          .check =
              [](Walk& w) {
                // Asked anew after the sign-in, as the row sends it without reading a reply.
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                EXPECT_EQ(info.SignTime, 1) << "the first day signed";
              }},
      Row{.request = "CS_GetWellbeingReward",
          .what = "claims the welfare fund's first step, open to every lord, from its row",
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().Wellbeing()) {
                  // Returns from inside the loop at the matching step. The fallback below, empty
                  // goods, is reached if the table has no such step.
                  if (row->Id == kFirstWelfareStep) return Goods{{kGold, row->Gold}};
                }
                return Goods{};
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_GetWellbeingReward>(game::CS_GetWellbeingReward{.Id = kFirstWelfareStep});
              }},
      Row{.request = "CS_GemBoxOne",
          .what = "puts the pot's deposit in, as its button names it; a second deposit waits for the first to ripen",
          .prepare = [](Walk& w) { w.Ask<game::SC_GemBoxPanel>(game::CS_GemBoxPanel{}); },
          .shown =
              [](Walk& w) {
                // The price is read from the panel and not from a table, since the panel's button
                // names it. The amount is widened to 64 bits and then negated to mark it as paid.
                const auto panel = w.Ask<game::SC_GemBoxPanel>(game::CS_GemBoxPanel{});
                return Goods{{kGold, -int64_t{panel.BaseGold}}};
              },
          .send = [](Walk& w) { w.Post(game::CS_GemBoxOne{.Type = 0}); },
          .check =
              [](Walk& w) {
                // One deposit is in the pot. The count comes from the panel, asked again after the
                // deposit.
                const auto panel = w.Ask<game::SC_GemBoxPanel>(game::CS_GemBoxPanel{});
                EXPECT_EQ(panel.CurrNum, 1);
              }},
      Row{.request = "CS_WKFG",
          .what = "leads the counter-attack from the fourth stage's page; inside it, a second start is refused",
          .prepare = AtTheCounterAttack,
          .send = StrikeBack,
          .check =
              [](Walk& w) {
                // Has to be read first: it speaks of the start made in .send, and the second
                // StrikeBack below replaces it.
                EXPECT_TRUE(w.Replied());
                auto& lands = w.Me().State<game::SC_WKFGins>();
                EXPECT_FALSE(lands.Lands.empty()) << "the instance's lands";
                // Copied as plain numbers before the second start. The reference above may show
                // the state after it, so comparing through that reference alone could compare a
                // value with itself.
                const int32_t energy = lands.Energy;
                const int32_t at = lands.CurrLandId;
                StrikeBack(w);
                EXPECT_FALSE(w.Replied()) << "already inside";
                // A refused start must not cost energy or move the army, so both are compared with
                // the copies.
                EXPECT_EQ(w.Me().State<game::SC_WKFGins>().Energy, energy);
                EXPECT_EQ(w.Me().State<game::SC_WKFGins>().CurrLandId, at);
              }},
      Row{.request = "CS_WKInsQuit",
          .what = "leaves the counter-attack from its map; once out, there is nothing to leave",
          .prepare =
              [](Walk& w) {
                // The stage has to be set and the counter-attack begun before there is something
                // to leave.
                AtTheCounterAttack(w);
                StrikeBack(w);
              },
          .send = [](Walk& w) { w.Operate(game::CS_WKInsQuit{}); },
          .check = [](Walk& w) { EXPECT_TRUE(w.Replied()); }},
      Row{.request = "CS_LoginRwSignInAdd",
          .what = "makes up the first day, missed, at the price its question names, from the sign-in page",
          .prepare = [](Walk& w) { w.Command("signin 2"); },
          .shown =
              [](Walk& w) {
                // The number of make-ups already done picks the price, so it has to be asked
                // before the request is sent.
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                // Starts from the day's ordinary reward and takes the price off it. An item that
                // is both won and paid is thus held as its net.
                Goods goods = SignInDay(kFirstDay);
                for (const auto row : game::TableLoader::Config().LoginRewardAdd()) {
                  // Prices go by the number of the make-up: with none done, AddTime is 0 and the
                  // row with Id 1 applies. Its Consume is one pair, so "10:50" takes 50 from item
                  // 10.
                  if (row->Id != info.AddTime + 1) continue;
                  const auto parts = game::Split(row->Consume, ':');
                  if (parts.size() == 2) goods[game::ParseInt(parts[0])] -= game::ParseInt(parts[1]);
                }
                return goods;
              },
          .send = [](Walk& w) { w.Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignInAdd{.Day = kFirstDay}); },
          .check =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                EXPECT_EQ(info.AddTime, 1) << "one make-up done";
                // A day made up counts as signed just like one signed on time, so both counters
                // stand at 1.
                EXPECT_EQ(info.SignTime, 1) << "the first day signed";
              }},
      Row{.request = "CS_GetTotalLoginRw",
          .what = "opens the box of three days signed, signed on three days, from its preview",
          .prepare =
              [](Walk& w) {
                // Each day has to be signed before the command moves on to the next, as a day
                // passed unsigned counts as missed. Three signings on days 1, 2 and 3 bring the
                // total to the three that the box needs.
                SignToday(w);
                w.Command("signin 2");
                SignToday(w);
                w.Command("signin 3");
                SignToday(w);
              },
          .shown = [](Walk&) { return SignInBox(3); },
          .send = [](Walk& w) { w.Ask<game::SC_SignRewawrd>(game::CS_GetTotalLoginRw{.Day = 3}); },
          .check =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_GetLoginRwInfo>(game::CS_GetLoginRwInfo{});
                // Boxes are found by the days they ask for, the same 3 that the request sends as
                // its Day.
                const auto box = info.Trw.Find([](const auto& one) { return one->NeedDay == 3; });
                ASSERT_TRUE(box);
                EXPECT_EQ(box->State, 2) << "opened";
              }},
      Row{.request = "CS_WishPoolGetTotal",
          .what = "claims the wish pool's box of ten wishes, ten wished, from its row",
          .prepare = [](Walk& w) { w.Ask<game::SC_WishPoolRoll>(game::CS_WishPoolRoll{.Ten = kTenWishes}); },
          .shown =
              [](Walk&) {
                // Found by the same id that the claim sends, so the expected goods and the request
                // cannot drift apart.
                for (const auto row : game::TableLoader::Config().WishPoolTotal()) {
                  if (row->Id == kFirstWishBox) return Gain(row->Item);
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_WishPoolGetTotal{.Id = kFirstWishBox}); },
          .check =
              [](Walk& w) {
                const auto info = w.Ask<game::SC_WishPoolInfo>(game::CS_WishPoolInfo{});
                // The box's state comes from the pool's panel, asked after the claim. Here 2
                // stands for claimed, as with the sign-in's boxes.
                const auto box = info.Total.Find([](const auto& one) { return one->Id == kFirstWishBox; });
                ASSERT_TRUE(box);
                EXPECT_EQ(box->State, 2) << "claimed";
              }},
      Row{.request = "CS_WishPoolBuy",
          .what = "buys one of the wish shop's gold offer at the price its card shows; three may be bought",
          .shown =
              [](Walk&) {
                for (const auto row : game::TableLoader::Config().WishPoolShop()) {
                  if (row->Id != kGoldOffer) continue;
                  // One item is bought, so one is gained, and the card's price is then taken off
                  // the same goods.
                  Goods goods = Goods{{row->ItemId, 1}};
                  for (const auto& [item, count] : Gain(row->Consume)) goods[item] -= count;
                  return goods;
                }
                return Goods{};
              },
          .send = [](Walk& w) { w.Operate(game::CS_WishPoolBuy{.Id = kGoldOffer, .Num = 1}); },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                const auto shop = w.Ask<game::SC_WishPoolShop>(game::CS_WishPoolShop{});
                const auto offer = shop.Shop.Find([](const auto& one) { return one->Id == kGoldOffer; });
                ASSERT_TRUE(offer);
                // Counts what may still be bought: one of three has gone, so 2 are left.
                EXPECT_EQ(offer->Time, 2) << "two left";
              }},
      Row{.request = "CS_XSRelease",
          .what = "puts the day's free bounty on Aldric at 150 %, the reward held as the release side lists it",
          .prepare = BeBountyLevel,
          .shown =
              [](Walk&) {
                Goods goods;
                // Posting takes the reward from the player and holds it, hence the minus sign on
                // every item. The rate applies here too, so 150 % is what has to be paid in.
                for (const auto& [item, count] : BountyReward(kFirstBountyTask, kRaised)) goods[item] = -count;
                return goods;
              },
          .send =
              [](Walk& w) {
                w.Ask<game::SC_XSReleaseInfo>(
                    game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = kRaised});
              },
          .check =
              [](Walk& w) {
                // Kept in one variable so that the entry tested is one answer of the server. The
                // free posts come from the panel itself and need a second request.
                const auto info = OnAldric(w);
                EXPECT_EQ(info.Isxs, 1) << "posted, and withdrawable";
                EXPECT_EQ(w.Ask<game::SC_XSReleaseInfo>(game::CS_XSPanelFB{}).FreeNum, 0);
              }},
      Row{.request = "CS_XSCancel",
          .what = "withdraws the player's untaken bounty on Aldric; the reward held comes back",
          .prepare =
              [](Walk& w) {
                // Posts the bounty in the scene, so that the goods held for it are already gone
                // when the withdrawal is measured.
                BeBountyLevel(w);
                w.Ask<game::SC_XSReleaseInfo>(
                    game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = kAtFace});
              },
          .shown =
              [](Walk& w) {
                // Worked out from the posted bounty's own task and rate, and read before the
                // withdrawal, after which the entry is gone. With no bounty there, the goods are
                // empty.
                const auto info = OnAldric(w);
                return info.Info ? BountyReward(info.Info->TaskId, info.Info->AwardRate) : Goods{};
              },
          .send = [](Walk& w) { w.Ask<game::SC_XSReleaseInfo>(game::CS_XSCancel{.TarPlayerId = kAldric}); },
          .check = [](Walk& w) { EXPECT_EQ(OnAldric(w).Isxs, 0) << "no bounty on him"; }},
      Row{.request = "CS_XSReceive",
          .what = "takes the board's first bounty; it is carried out a minute later",
          .prepare =
              [](Walk& w) {
                // The same steps as in TakeFirstBounty except for the take, which is this row's
                // own request. The id is kept for .send and .check.
                BeBountyLevel(w);
                const auto board = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
                gBounty = board.Alllist.empty() ? 0 : board.Alllist[0]->XsId;
              },
          .send = [](Walk& w) { w.Ask<game::SC_XSTaskList>(game::CS_XSReceive{.XsId = gBounty}); },
          .check =
              [](Walk& w) {
                const auto page = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
                // The day allows five takes, and one has been used.
                EXPECT_EQ(page.Num, 4) << "a take of the day's five spent";
                EXPECT_EQ(MyBounty(w).State, 1) << "taken";
                // A bounty takes a minute to be carried out. One second more makes sure that the
                // moment has passed, and the state goes from 1 to 2.
                w.Advance(61s);
                EXPECT_EQ(MyBounty(w).State, 2) << "carried out";
              }},
      Row{.request = "CS_XSGiveUp",
          .what = "gives up the bounty taken; it leaves the player's list and is never carried out",
          .prepare = TakeFirstBounty,
          .send = [](Walk& w) { w.Ask<game::SC_XSTaskList>(game::CS_XSGiveUp{.XsId = gBounty}); },
          .check =
              [](Walk& w) {
                EXPECT_EQ(MyBounty(w).XsId, 0) << "gone from the list";
                // The minute is let go by once more, to see that the bounty given up does not come
                // back as carried out.
                w.Advance(61s);
                EXPECT_EQ(MyBounty(w).XsId, 0) << "not carried out after all";
              }},
      Row{.request = "CS_XSAward",
          .what = "claims the taken bounty, carried out, its reward at its rate as its card lists it",
          .prepare =
              [](Walk& w) {
                // The order matters: the minute runs from the take, so the clock moves afterwards
                // and the bounty is ready to claim.
                TakeFirstBounty(w);
                w.Advance(61s);
              },
          .shown =
              [](Walk& w) {
                // Has to be read before the claim, because a claimed bounty leaves the list and
                // its task and rate go with it.
                const auto task = MyBounty(w);
                return BountyReward(task.TaskId, task.AwardRate);
              },
          .send = [](Walk& w) { w.Ask<game::SC_XSTaskList>(game::CS_XSAward{.XsId = gBounty}); },
          .check = [](Walk& w) { EXPECT_EQ(MyBounty(w).XsId, 0) << "claimed, the bounty leaves the list"; }},
      Seasonal("CS_BuySeasonTarget", "buys the season's goals outright",
               [](Walk& w) { w.Operate(game::CS_BuySeasonTarget{}); }),
      Seasonal("CS_SeasonTargetSign", "signs the season's week",
               [](Walk& w) { w.Operate(game::CS_SeasonTargetSign{}); }),
      Row{.request = "CS_DialDraw",
          .what = "spins the wheel once, on the day's free draw and then on the role's draws: the prize that the reply "
                  "names, one of the wheel's slots, and nothing else arrives; a draw of those the page counts is "
                  "spent, and the next day brings a free one again",
          .prepare = LookAtTheWheel,
          .send = [](Walk& w) { Draw(w, kOneDraw); },
          .again = Again::Repeats,
          .daily = true,
          .check =
              [](Walk& w) {
                // One prize for one draw, compared with the slots seen before it.
                ExpectPrizesOnTheWheel(1);
                EXPECT_EQ(DrawsLeft(w.Ask<game::SC_DialPanel>(game::CS_DialPanel{})), DrawsLeft(gWheelBefore) - 1);
              },
          .won = DrawWon},
      Row{.request = "CS_DialDraw",
          .what = "spins the wheel ten times: the ten prizes that the reply names arrive; with six draws left, ten "
                  "more are refused",
          .prepare = LookAtTheWheel,
          .send = [](Walk& w) { Draw(w, kTenDraws); },
          .check =
              [](Walk& w) {
                ExpectPrizesOnTheWheel(10);
                // The sum of free and other draws falls by the full ten. Six left afterwards means
                // that there were sixteen before, and six do not cover another ten.
                EXPECT_EQ(DrawsLeft(w.Ask<game::SC_DialPanel>(game::CS_DialPanel{})), DrawsLeft(gWheelBefore) - 10);
              },
          .won = DrawWon},
      Row{.request = "CS_ParyOne",
          .what = "says the free prayer from its card: the copper the card shows arrives; the next free one waits four "
                  "hours",
          .shown = [](Walk&) { return Goods{}; },
          .send = [](Walk& w) { Pray(w, kFreePrayer); },
          .check = [](Walk& w) { ExpectTheCopperTheCardShows(w, kFreePrayer); },
          .won = PrayerWon},
      Row{.request = "CS_ParyOne",
          .what = "says the first gold prayer for the gold its card shows: the copper the card shows arrives; again at "
                  "once the same",
          .shown = [](Walk& w) { return Goods{{kGold, -int64_t{Prayer(w, kGoldPrayer).Gold}}}; },
          .send =
              [](Walk& w) {
                // The third round falls after midnight. The count is looked at before this round's
                // prayer takes one off, so it has to be back at the full three.
                if (w.Round() == 3) EXPECT_EQ(Prayer(w, kGoldPrayer).Num, 3) << "the day's three again after midnight";
                Pray(w, kGoldPrayer);
              },
          .again = Again::Repeats,
          .daily = true,
          .check =
              [](Walk& w) {
                ExpectTheCopperTheCardShows(w, kGoldPrayer);
                // Three a day less the one just said leaves 2.
                EXPECT_EQ(Prayer(w, kGoldPrayer).Num, 2) << "one of the day's three said";
              },
          .won = PrayerWon},
      Row{.request = "CS_WishPoolRoll",
          .what = "makes the day's free wish from the wish window: what the reply names arrives; the next wish costs "
                  "the price the window then shows",
          .shown = [](Walk& w) { return WishPrice(w, false); },
          .send = [](Walk& w) { Wish(w, kOneWish); },
          .again = Again::Differs,
          .check =
              [](Walk& w) {
                EXPECT_EQ(gWished.Result, 1);
                // One wish names exactly one item, while the row for ten expects ten entries in
                // the reply.
                EXPECT_EQ(gWished.Item.size(), 1u);
                // An empty price would mean that the wish is still free. Asked after the wish, it
                // has to name a cost, and that is the price the next wish pays.
                EXPECT_FALSE(WishPrice(w, false).empty()) << "the free wish is spent";
              },
          .won = WishWon},
      Row{.request = "CS_WishPoolRoll",
          .what = "makes ten wishes at the price the window shows: the ten items that the reply names arrive",
          .shown = [](Walk& w) { return WishPrice(w, true); },
          .send = [](Walk& w) { Wish(w, kTenWishes); },
          .again = Again::Repeats,
          .check =
              [](Walk&) {
                EXPECT_EQ(gWished.Result, 1);
                EXPECT_EQ(gWished.Item.size(), 10u);
              },
          .won = WishWon},
      Row{.request = "CS_BanditAward",
          .what = "claims the bandit hunt's first task, its bands of the hunt's kind and level beaten on the map, for "
                  "the rewards its row on the hunt's page shows",
          .prepare = BeatTheHuntsBands,
          .shown = [](Walk&) { return HuntRow(kFirstHunt) ? Gain(HuntRow(kFirstHunt)->Award) : Goods{}; },
          .send = [](Walk& w) { gHunted = w.Ask<game::SC_BanditAward>(game::CS_BanditAward{.Idx = kFirstHunt}); },
          .check =
              [](Walk& w) {
                // Compares the reply with the table, while .shown and the goods cover what
                // arrived. A row that is missing gives empty goods on the table's side.
                EXPECT_EQ(HuntWon(w), HuntRow(kFirstHunt) ? Gain(HuntRow(kFirstHunt)->Award) : Goods{})
                    << "the reply names what the row shows";
                EXPECT_EQ(HuntTask(w, kFirstHunt).State, 2) << "claimed";
              }},
      Row{.request = "CS_WKFGMove",
          .what = "marches the counter-attack's army onto the next land in sight, whose raiders it beats: the spoils "
                  "that the land's news names arrive; a move onto the land it stands on is refused",
          .prepare =
              [](Walk& w) {
                // The army has to be inside the counter-attack before it can move on to a land.
                AtTheCounterAttack(w);
                StrikeBack(w);
              },
          .send = [](Walk& w) { MoveTo(w, kSecondLand); },
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied()) << "the land taken";
                // Makes sure that the spoils are not empty, since an empty list would agree with a
                // land that pays nothing.
                EXPECT_FALSE(SpoilsNamed(w).empty()) << "the news names the spoils";
                EXPECT_EQ(w.Me().State<game::SC_WKFGins>().CurrLandId, kSecondLand);
                // Marks the news as read. From here SpoilsNamed gives empty goods until further
                // entries arrive, so the same spoils are not counted twice.
                gNewsBefore = NewsCount();
              },
          .won = SpoilsNamed},
      Row{.request = "CS_WKjx",
          .what = "gives two steps of food to the wall from the first stage's resources panel, as its plus button "
                  "counts them: the food taken, the wall and the honour raised by what the panel previews",
          .shown = [](Walk&) { return Goods{{kFood, -2 * int64_t{StepOf(kFood)}}}; },
          .send = [](Walk& w) { Give(w, kResources, {{kFood, 2 * StepOf(kFood)}}); },
          .again = Again::Repeats,
          .check =
              [](Walk& w) {
                EXPECT_TRUE(w.Replied());
                const auto panel = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{});
                // The totals that the page shows after a gift of two steps: 10 for the wall and,
                // below, 4 of the award with Id 27, the honour.
                EXPECT_EQ(panel.Defense, 10);
                const auto honour = panel.Awards.Find([](const auto& one) { return one->Id == 27; });
                // Stops before honour is read through null if the page lists no such award.
                ASSERT_TRUE(honour);
                EXPECT_EQ(honour->Num, 4);
              }},
  };
}

// Each entry here posts its request as a page does on opening, with neither price nor gift. The
// two bounty pages are the ones with a scene of their own, since they need the bounty level.
WALK_QUIET(Events) {
  return {
      Quiet{
          "CS_ActivityList", "asks for the activities' schedule", {}, [](Walk& w) { w.Post(game::CS_ActivityList{}); }},
      Quiet{"CS_BanditPanel", "asks for the bandit hunt's tasks", {}, [](Walk& w) { w.Post(game::CS_BanditPanel{}); }},
      Quiet{"CS_DialPanel", "asks for the wheel's prizes", {}, [](Walk& w) { w.Post(game::CS_DialPanel{}); }},
      Quiet{"CS_GemBoxPanel", "asks for the treasure pot's state", {}, [](Walk& w) { w.Post(game::CS_GemBoxPanel{}); }},
      Quiet{"CS_GetLoginRwInfo", "asks for the sign-in's days", {}, [](Walk& w) { w.Post(game::CS_GetLoginRwInfo{}); }},
      Quiet{"CS_GetMyRank",
            "asks for the invasion's ranking of the player",
            {},
            [](Walk& w) { w.Post(game::CS_GetMyRank{}); }},
      Quiet{"CS_GetRankFightPanel",
            "asks for the places of the lords' power race and of the heroes' race, as their "
            "pages open",
            {},
            [](Walk& w) {
              // One entry covers two pages, told apart by RankType: 1 for the lords' race and 2
              // for the heroes'.
              w.Post(game::CS_GetRankFightPanel{.RankType = 1});
              w.Post(game::CS_GetRankFightPanel{.RankType = 2});
            }},
      Quiet{"CS_GetSevenDayInfo",
            "asks for the seven days' goals",
            {},
            [](Walk& w) { w.Post(game::CS_GetSevenDayInfo{}); }},
      Quiet{"CS_GetWellbeingPanel",
            "asks for the welfare fund's steps",
            {},
            [](Walk& w) { w.Post(game::CS_GetWellbeingPanel{}); }},
      Quiet{"CS_PrayInfo", "asks for the prayers left", {}, [](Walk& w) { w.Post(game::CS_PrayInfo{}); }},
      Quiet{"CS_SeasonTargetInfo",
            "asks for the season's goals; the page sends it without a week",
            {},
            [](Walk& w) { w.Post(game::CS_SeasonTargetInfo{}); }},
      Quiet{"CS_SeasonTargetPanel",
            "asks for the season's page",
            {},
            [](Walk& w) { w.Post(game::CS_SeasonTargetPanel{}); }},
      Quiet{"CS_SeasontargetRedPoint",
            "asks for the season's badge",
            {},
            [](Walk& w) { w.Post(game::CS_SeasontargetRedPoint{}); }},
      Quiet{"CS_TaskActivityInfo",
            "asks for the drills' tasks, as their page opens",
            {},
            [](Walk& w) { w.Post(game::CS_TaskActivityInfo{.ActivityId = kDrills}); }},
      Quiet{"CS_WKMainPanel", "asks for the invasion's page", {}, [](Walk& w) { w.Post(game::CS_WKMainPanel{}); }},
      Quiet{"CS_WishPoolInfo", "asks for the wish pool's state", {}, [](Walk& w) { w.Post(game::CS_WishPoolInfo{}); }},
      Quiet{"CS_WishPoolShop",
            "asks for the wish shop's offers and what is left of each",
            {},
            [](Walk& w) { w.Post(game::CS_WishPoolShop{}); }},
      Quiet{"CS_XSPanelFB", "asks for the bounties posted", BeBountyLevel,
            [](Walk& w) { w.Post(game::CS_XSPanelFB{}); }},
      Quiet{"CS_XSPanelLB", "asks for the first page of the bounties on offer", BeBountyLevel,
            [](Walk& w) { w.Post(game::CS_XSPanelLB{.Idx = 0}); }},
  };
}

// No season runs in the sample, so no window sends a season's claims: the stand-in refuses each at its gate
// (GateTest holds their declarations).
WALK_LEFT_OUT(Events) {
  // These season claims are listed with the reason why no row plays them. The purchase and the
  // sign-in of the season do have rows, built by Seasonal, which expect the refusal.
  return {
      LeftOut{"CS_GetSeasonTarget", "no season runs, so no window sends it; the stand-in refuses it at its gate"},
      LeftOut{"CS_GetSeasonTargetWeek", "no season runs, so no window sends it; the stand-in refuses it at its gate"},
      LeftOut{"CS_SeasonTargetReward", "no season runs, so no window sends it; the stand-in refuses it at its gate"},
  };
}

// As in the court's list, .send returns whether the request got through. Where a reply alone would
// not show it, the panel is asked again and compared. Scenes grant gold or set the level where its
// lack could cause the refusal instead of the thing under test.
WALK_UNTAPPED(Events) {
  return {
      Untapped{.request = "CS_TaskActivityAward",
               .what = "claims a task of the drills not yet done",
               .send =
                   [](Walk& w) {
                     const auto info =
                         w.Ask<game::SC_TaskActivityInfo>(game::CS_TaskActivityInfo{.ActivityId = kDrills});
                     // In the drills State 1 is a task still open, so the first such task is one
                     // whose claim has to be refused.
                     const auto open = info.Infos.Find([](const auto& one) { return one->State == 1; });
                     // The failure is noted and the case goes on. The claim is then sent with 0
                     // for both ids, so open is not read through null.
                     if (!open) ADD_FAILURE() << "every task of the drills is done";
                     const auto reply = w.Ask<game::SC_TaskOne>(
                         game::CS_TaskActivityAward{.Id = open ? open->Id : 0, .TaskId = open ? open->TaskId : 0});
                     // Only an entry that now stands at 3, claimed, counts as getting through. A
                     // reply without Info is a refusal.
                     return reply.Info && reply.Info->State == 3;
                   }},
      Untapped{.request = "CS_GetSevenDayTargetRw",
               .what = "claims the first day's goal of a building at level 2, not yet reached",
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_GetSevenDayTargetRw>(
                                 game::CS_GetSevenDayTargetRw{.Id = 7102, .Day = kFirstDay})
                                .Result == 1;
                   }},
      Untapped{.request = "CS_BuySevenDayGift",
               .what = "buys the second day's gift on the first day, while the seven days' page shows that day locked",
               .prepare = [](Walk& w) { w.Command("grant 10:100000"); },
               .send =
                   [](Walk& w) {
                     // The scene grants plenty of gold, so the locked second day is what stands in
                     // the way and not the price.
                     return w.Ask<game::SC_BuySevenDayGift>(game::CS_BuySevenDayGift{.Day = kFirstDay + 1}).Result == 1;
                   }},
      Untapped{.request = "CS_BuySevenDayGift",
               .what = "buys the first day's gift a second time, its card showing it bought",
               .prepare = [](Walk& w) { w.Ask<game::SC_BuySevenDayGift>(game::CS_BuySevenDayGift{.Day = kFirstDay}); },
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_BuySevenDayGift>(game::CS_BuySevenDayGift{.Day = kFirstDay}).Result == 1;
                   }},
      Untapped{.request = "CS_LoginRwSignIn",
               .what = "signs in a second time on a day signed, when the page offers no sign-in",
               .prepare = SignToday,
               .send = [](Walk& w) { return w.Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignIn{}).Result == 1; }},
      Untapped{.request = "CS_GetWellbeingReward",
               .what = "claims a welfare step shown locked, that asks for a payment the lord never made",
               .send =
                   [](Walk& w) {
                     for (const auto row : game::TableLoader::Config().Wellbeing()) {
                       // Passes over the steps open to everyone. A step with Money 0 and Vip 0 is
                       // skipped, one with Money 0 and Vip 1 is tried. The first that asks for
                       // either settles the case.
                       if (row->Money < 1 && row->Vip < 1) continue;
                       return w.Ask<game::SC_GetWellbeingReward>(game::CS_GetWellbeingReward{.Id = row->Id}).Result;
                     }
                     ADD_FAILURE() << "no step asks for a payment";
                     return false;
                   }},
      Untapped{.request = "CS_GemBoxOne",
               .what = "takes the pot's deposit out before it has ripened, when the page offers no taking",
               .prepare = [](Walk& w) { w.Post(game::CS_GemBoxOne{.Type = 0}); },
               .send =
                   [](Walk& w) {
                     // Type 1 takes out what Type 0 put in during the scene. Nothing is read from
                     // this request's reply, so the panel on the next line tells whether the
                     // taking went through.
                     w.Post(game::CS_GemBoxOne{.Type = 1});
                     return w.Ask<game::SC_GemBoxPanel>(game::CS_GemBoxPanel{}).IsGemBox != 0;
                   }},
      Untapped{.request = "CS_WKFG",
               .what = "leads the counter-attack with an army that the lord does not have",
               .prepare = AtTheCounterAttack,
               .send =
                   [](Walk& w) {
                     // The invasion's id is the right one, so the unknown army 9 is what is wrong
                     // with the request.
                     const auto panel = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{});
                     return w.Operate(game::CS_WKFG{.WaidiId = panel.WaidiId, .ArmyId = 9});
                   }},
      Untapped{.request = "CS_WKFG",
               .what = "leads the counter-attack at the invasion's first stage, whose page offers none",
               .send =
                   [](Walk& w) {
                     // There is no scene here: the invasion stands at its first stage unless a
                     // command moves it on. Army and id are both valid.
                     const auto panel = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{});
                     return w.Operate(game::CS_WKFG{.WaidiId = panel.WaidiId, .ArmyId = kFirstArmy});
                   }},
      Untapped{.request = "CS_WKFG",
               .what = "leads the counter-attack in once the fourth stage's end has come, when its page says it has "
                       "ended",
               .prepare =
                   [](Walk& w) {
                     // The stage comes first, because PastTheStagesEnd reads the end of whichever
                     // stage the page shows. The other way round it would run out the first stage
                     // and then jump to a fourth that is still open.
                     AtTheCounterAttack(w);
                     PastTheStagesEnd(w);
                   },
               .send =
                   [](Walk& w) {
                     const auto panel = w.Ask<game::SC_WKMainPanel>(game::CS_WKMainPanel{});
                     return w.Operate(game::CS_WKFG{.WaidiId = panel.WaidiId, .ArmyId = kFirstArmy});
                   }},
      Untapped{.request = "CS_WKInsQuit",
               .what = "leaves a counter-attack that the lord is not in",
               .prepare = AtTheCounterAttack,
               .send = [](Walk& w) { return w.Operate(game::CS_WKInsQuit{}); }},
      Untapped{.request = "CS_LoginRwSignInAdd",
               .what = "makes up a day not missed: the first, signed on the day itself",
               .prepare = SignToday,
               .send =
                   [](Walk& w) {
                     return w.Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignInAdd{.Day = kFirstDay}).Result == 1;
                   }},
      Untapped{
          .request = "CS_LoginRwSignInAdd",
          .what = "makes up a day still to come, which the page shows locked",
          .send = [](Walk& w) { return w.Ask<game::SC_SignRewawrd>(game::CS_LoginRwSignInAdd{.Day = 3}).Result == 1; }},
      Untapped{
          .request = "CS_GetTotalLoginRw",
          .what = "opens the box of three days signed with one day signed",
          .prepare = SignToday,
          .send = [](Walk& w) { return w.Ask<game::SC_SignRewawrd>(game::CS_GetTotalLoginRw{.Day = 3}).Result == 1; }},
      Untapped{.request = "CS_WishPoolGetTotal",
               .what = "claims the box of ten wishes before any wish",
               .send = [](Walk& w) { return w.Operate(game::CS_WishPoolGetTotal{.Id = kFirstWishBox}); }},
      Untapped{.request = "CS_WishPoolBuy",
               .what = "buys four of the gold offer, of which the card offers three",
               .send = [](Walk& w) { return w.Operate(game::CS_WishPoolBuy{.Id = kGoldOffer, .Num = 4}); }},
      Untapped{.request = "CS_WishPoolBuy",
               .what = "buys, after one of the gold offer, a count of it at the top of a 32-bit number",
               .prepare = [](Walk& w) { w.Operate(game::CS_WishPoolBuy{.Id = kGoldOffer, .Num = 1}); },
               .send =
                   [](Walk& w) {
                     // One is already bought, and 1 plus 2,147,483,647 does not fit a signed
                     // 32-bit number. The request has to be refused by the limit of three even
                     // though such a sum cannot be formed in 32 bits.
                     return w.Operate(
                         game::CS_WishPoolBuy{.Id = kGoldOffer, .Num = std::numeric_limits<int32_t>::max()});
                   }},
      Untapped{.request = "CS_WishPoolBuy",
               .what = "buys none of the gold offer",
               .send = [](Walk& w) { return w.Operate(game::CS_WishPoolBuy{.Id = kGoldOffer, .Num = 0}); }},
      Untapped{.request = "CS_XSRelease",
               .what = "puts a bounty on Aldric at 400 %, beyond the slider's 300",
               .prepare = BeBountyLevel,
               .send =
                   [](Walk& w) {
                     w.Ask<game::SC_XSReleaseInfo>(
                         game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = 400});
                     // Read from the release side after the request: an Isxs other than 0 means
                     // that the bounty was posted.
                     return OnAldric(w).Isxs != 0;
                   }},
      Untapped{.request = "CS_XSRelease",
               .what = "puts a bounty on Aldric at 155 %, between two of the slider's steps of ten",
               .prepare = BeBountyLevel,
               .send =
                   [](Walk& w) {
                     // The rate lies within the slider's range, so it is the step of ten that it
                     // breaks: 150 and 160 could be sent, 155 could not.
                     w.Ask<game::SC_XSReleaseInfo>(
                         game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = 155});
                     return OnAldric(w).Isxs != 0;
                   }},
      Untapped{.request = "CS_XSRelease",
               .what = "puts a second bounty on Aldric, who has one of the lord's",
               .prepare =
                   [](Walk& w) {
                     BeBountyLevel(w);
                     w.Ask<game::SC_XSReleaseInfo>(
                         game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = kAtFace});
                   },
               .send =
                   [](Walk& w) {
                     // Keeps the id of the first bounty, or 0 if the scene posted none.
                     const int64_t before = OnAldric(w).Info ? OnAldric(w).Info->XsId : 0;
                     w.Ask<game::SC_XSReleaseInfo>(
                         game::CS_XSRelease{.TarPlayerId = kAldric, .TaskId = kFirstBountyTask, .AwardRate = kRaised});
                     // A refusal has to leave the first bounty as it was. True is returned if it
                     // has vanished or another id stands in its place.
                     return !OnAldric(w).Info || OnAldric(w).Info->XsId != before;
                   }},
      Untapped{.request = "CS_XSCancel",
               .what = "withdraws a bounty on Aldric, who has none of the lord's",
               .prepare = BeBountyLevel,
               .send =
                   [](Walk& w) {
                     // The free posts are counted before and after. With nothing to withdraw the
                     // count has to stay the same, and a change means that the request had an
                     // effect.
                     const int32_t free = w.Ask<game::SC_XSReleaseInfo>(game::CS_XSPanelFB{}).FreeNum;
                     return w.Ask<game::SC_XSReleaseInfo>(game::CS_XSCancel{.TarPlayerId = kAldric}).FreeNum != free;
                   }},
      Untapped{
          .request = "CS_XSReceive",
          .what = "takes a bounty that the board does not hold",
          .prepare = BeBountyLevel,
          .send = [](Walk& w) { return w.Ask<game::SC_XSTaskList>(game::CS_XSReceive{.XsId = 999'999}).Num != 5; }},
      Untapped{.request = "CS_XSGiveUp",
               .what = "gives up a bounty of the board that the lord never took",
               .prepare = BeBountyLevel,
               .send =
                   [](Walk& w) {
                     const auto board = w.Ask<game::SC_XSTaskList>(game::CS_XSPanelLB{.Idx = 0});
                     // An id from the board itself, so the bounty exists and the one thing wrong
                     // is that it was not taken.
                     const int64_t id = board.Alllist.empty() ? 0 : board.Alllist[0]->XsId;
                     const auto after = w.Ask<game::SC_XSTaskList>(game::CS_XSGiveUp{.XsId = id});
                     // Two signs of an effect: the board holds more or fewer bounties than before,
                     // or something has come onto the lord's own list.
                     return after.Alllist.size() != board.Alllist.size() || !after.Mylist.empty();
                   }},
      Untapped{.request = "CS_XSAward",
               .what = "claims the bounty taken before it is carried out",
               .prepare = TakeFirstBounty,
               .send =
                   [](Walk& w) {
                     w.Ask<game::SC_XSTaskList>(game::CS_XSAward{.XsId = gBounty});
                     // A claimed bounty leaves the list, so an XsId of 0 means that the claim went
                     // through. Right after the take it should still be there.
                     return MyBounty(w).XsId == 0;
                   }},
      Untapped{.request = "CS_BuySeasonTarget",
               .what = "buys the season's goals with no gold",
               .prepare = [](Walk& w) { w.Command("set 10 0"); },
               .send = [](Walk& w) { return w.Operate(game::CS_BuySeasonTarget{}); }},
      Untapped{.request = "CS_SeasonTargetSign",
               .what = "signs the season's week twice",
               .prepare = [](Walk& w) { w.Operate(game::CS_SeasonTargetSign{}); },
               .send = [](Walk& w) { return w.Operate(game::CS_SeasonTargetSign{}); }},
      Untapped{.request = "CS_DialDraw",
               .what = "spins ten times with nine draws left, when the page greys the ten-draw button",
               .prepare =
                   [](Walk& w) {
                     while (DrawsLeft(w.Ask<game::SC_DialPanel>(game::CS_DialPanel{})) > 9) Draw(w, kOneDraw);
                   },
               .send =
                   [](Walk& w) {
                     Draw(w, kTenDraws);
                     // gDraw holds this last reply and not those of the single draws in the scene,
                     // so prizes in it can only come from the ten-draw.
                     return !gDraw.Idx.empty();
                   }},
      Untapped{.request = "CS_DialDraw",
               .what = "spins in a way that neither button sends",
               .send =
                   [](Walk& w) {
                     // The types 1 and 2 belong to the two buttons, and 3 to neither.
                     Draw(w, 3);
                     return !gDraw.Idx.empty();
                   }},
      Untapped{.request = "CS_ParyOne",
               .what = "says the free prayer again while its card counts down to the next",
               .prepare = [](Walk& w) { Pray(w, kFreePrayer); },
               .send =
                   [](Walk& w) {
                     Pray(w, kFreePrayer);
                     // The reply to the scene's prayer has been replaced by now, so copper above 0
                     // would come from the second one.
                     return gPrayed.Copper > 0;
                   }},
      Untapped{.request = "CS_ParyOne",
               .what = "says a prayer that the page has no card for",
               .send =
                   [](Walk& w) {
                     Pray(w, kNoPrayer);
                     return gPrayed.Copper > 0;
                   }},
      Untapped{.request = "CS_ParyOne",
               .what = "says the first gold prayer a fourth time in a day, its card showing none left",
               .prepare =
                   [](Walk& w) {
                     // Gold for four prayers, so that the fourth is stopped by the day's count and
                     // not by its price. The three in the scene use that count up.
                     w.Command("grant 10:1000");
                     for (int i = 0; i < 3; ++i) Pray(w, kGoldPrayer);
                   },
               .send =
                   [](Walk& w) {
                     Pray(w, kGoldPrayer);
                     return gPrayed.Copper > 0;
                   }},
      Untapped{.request = "CS_WishPoolRoll",
               .what = "wishes in a way that neither button sends",
               .send =
                   [](Walk& w) {
                     Wish(w, 2);
                     return gWished.Result == 1;
                   }},
      Untapped{.request = "CS_WishPoolRoll",
               .what = "wishes once more with the free wish spent and no gold to pay",
               .prepare =
                   [](Walk& w) {
                     // The free wish has to be spent first. Then the gold is set to 0, which
                     // leaves the next wish without a free turn and without gold to pay for it.
                     Wish(w, kOneWish);
                     w.Command("set 10 0");
                   },
               .send =
                   [](Walk& w) {
                     Wish(w, kOneWish);
                     return gWished.Result == 1;
                   }},
      Untapped{.request = "CS_BanditAward",
               .what = "claims the hunt's first task with none of its bands beaten, whose button only tells so",
               .send =
                   [](Walk& w) {
                     gHunted = w.Ask<game::SC_BanditAward>(game::CS_BanditAward{.Idx = kFirstHunt});
                     // For the hunt a claim got through if its reply names awards.
                     return !gHunted.Awards.empty();
                   }},
      Untapped{.request = "CS_BanditAward",
               .what = "claims a task that the hunt's page does not list",
               .send =
                   [](Walk& w) {
                     gHunted = w.Ask<game::SC_BanditAward>(game::CS_BanditAward{.Idx = 99});
                     return !gHunted.Awards.empty();
                   }},
      Untapped{.request = "CS_WKFGMove",
               .what = "marches onto the raiders' fortress under the fog, which the map does not let be chosen",
               .prepare =
                   [](Walk& w) {
                     AtTheCounterAttack(w);
                     StrikeBack(w);
                   },
               .send =
                   [](Walk& w) {
                     // The army is inside the counter-attack, so the move is refused because of
                     // the land chosen. Replied speaks of this move, being the last request sent.
                     MoveTo(w, kFortress);
                     return w.Replied();
                   }},
      Untapped{.request = "CS_WKFGMove",
               .what = "marches on from the ford while the army's pause there lasts, when the map tells it to wait",
               .prepare =
                   [](Walk& w) {
                     AtTheCounterAttack(w);
                     StrikeBack(w);
                     MoveTo(w, kSecondLand);
                     // Land 3 is the ford. It is reached by way of land 2, and taking it starts
                     // the pause that the case needs.
                     MoveTo(w, kSecondLand + 1);
                     ASSERT_TRUE(w.Replied()) << "the ford taken";
                     // Without a pause running, the move on to land 4 would be an ordinary one and
                     // the case would show nothing. The first assertion likewise makes sure that
                     // the army really stands at the ford.
                     ASSERT_TRUE(Invasion().stopTime) << "a pause";
                   },
               .send =
                   [](Walk& w) {
                     MoveTo(w, kSecondLand + 2);
                     return w.Replied();
                   }},
      Untapped{.request = "CS_WKFGMove",
               .what = "marches with no counter-attack led",
               .send =
                   [](Walk& w) {
                     // No scene leads the counter-attack first, so the army has no land to march
                     // from, though the land's id is a valid one.
                     MoveTo(w, kSecondLand);
                     return w.Replied();
                   }},
      Untapped{.request = "CS_WKjx",
               .what = "gives two steps of food to the wall once the first stage's end has come, when its page says "
                       "it has ended",
               .prepare = PastTheStagesEnd,
               .send = [](Walk& w) { return Give(w, kResources, {{kFood, 2 * StepOf(kFood)}}); }},
      Untapped{.request = "CS_WKjx",
               .what = "gives food that is not a whole step of the panel's",
               .send = [](Walk& w) { return Give(w, kResources, {{kFood, StepOf(kFood) + StepOf(kFood) / 2}}); }},
      Untapped{.request = "CS_WKjx",
               .what = "gives the food twice in one gift, more than the lord holds together",
               .prepare = [](Walk& w) { w.Command(fmt::format("set {} {}", kFood, StepOf(kFood) * 3 / 2)); },
               .send = [](Walk& w) { return Give(w, kResources, {{kFood, StepOf(kFood)}, {kFood, StepOf(kFood)}}); }},
      Untapped{.request = "CS_WKjx",
               .what = "sends the same hero twice in one gift to the wall",
               .prepare = HeroJoins,
               .send = [](Walk& w) { return Give(w, kWallHeroes, {{kWallHero, 1}, {kWallHero, 1}}); }},
      Untapped{.request = "CS_WKjx",
               .what = "sends a hero to the wall who keeps its watch there already",
               .prepare =
                   [](Walk& w) {
                     HeroJoins(w);
                     // The first sending has to succeed, or the second in .send would be the
                     // hero's first and not a repeat.
                     ASSERT_TRUE(Give(w, kWallHeroes, {{kWallHero, 1}})) << "on the wall";
                   },
               .send = [](Walk& w) { return Give(w, kWallHeroes, {{kWallHero, 1}}); }},
  };
}
