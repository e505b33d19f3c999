// The bounty board. Stand-in lords put bounties on one another, four to a page; the player may take five a day, and a
// taken bounty is carried out a minute later and ends with its hour, paying then if it was not claimed. The player may
// put a bounty on any lord the board offers or that a search finds: one publish a day is free, the others cost the
// task's Consume, and the reward (the task's Award at the chosen rate) is held from the player until the bounty is
// withdrawn or runs out untaken, when it comes back; one that a lord takes up is his to carry out within the hour, and
// then ends. A bounty of the board that runs out untaken leaves the board.

#include <map>

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/worldmap/Expeditions.h"
#include "protocol/events/Bounties.h"
#include "protocol/player/Player.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Events.h"
#include "sandbox/core/Faces.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

constexpr int kPage = 4, kTakesPerDay = 5;
constexpr int32_t kOpen = 0, kTaken = 1, kDone = 2;
constexpr int32_t kNoBounty = 0, kWithdrawable = 1, kTakenUp = 2;
constexpr int64_t kCarriedOut = kMinute, kOpenFor = 2 * kHour, kTakenFor = kHour;
// The rates that the release side's slider offers, in percent.
constexpr int32_t kLowestRate = 100, kHighestRate = 300, kRateStep = 10;

struct Lord {
  int64_t id;
  const char* name;
  int64_t power;
  int32_t x, y;
};
constexpr std::array<Lord, 8> kLords{{{9001, "Aldric", 84'000, 120, 88},
                                      {9002, "Brenna", 76'000, 131, 95},
                                      {9003, "Cedric", 69'000, 140, 70},
                                      {9004, "Dagny", 61'000, 98, 112},
                                      {9005, "Edmund", 55'000, 150, 101},
                                      {9006, "Freya", 48'000, 87, 64},
                                      {9007, "Gareth", 40'000, 160, 120},
                                      {9008, "Hilda", 33'000, 75, 140}}};
// The lords the release side offers; the others are found by name.
constexpr int kOffered = 5;

struct Bounties {
  List<Ptr<TaskOne>> board;     // the stand-ins' bounties
  List<Ptr<TaskOne>> taken;     // the player's
  List<Ptr<TaskOne>> released;  // the player's own bounties on others
  List<int64_t> found;          // lords added by a search
  int64_t day = -1;
  int32_t takes = 0, freePublishes = 1;
  SAVED(board, taken, released, found, day, takes, freePublishes);
};

const Lord* LordOf(int64_t id) {
  for (const Lord& lord : kLords) {
    if (lord.id == id) return &lord;
  }
  return nullptr;
}

Ptr<XuanShangDefine> TaskRow(int32_t id) { return FindRow(&XuanShangDefine::Id, id); }

Goods Reward(const XuanShangDefine& row, int32_t rate) {
  Goods goods(row.Award);
  for (Amount& amount : goods) amount.count = amount.count * rate / 100;
  return goods;
}

// The board is first posted as the lord enters the world (an older file's at its next log-in), and then by each
// day's turn; a read finds it posted.
Bounties& Board(Player& player) { return player.State<Bounties>(); }

// The stand-ins' bounties are numbered by their day and place on the board, apart from the ids of the role, so that
// posting a board moves none of the role's other numbers.
constexpr int64_t kBoardIds = 4'000'000'000'000;

// The day's board, with the day's takes and free publish, posted as the day turns, online or on the return, and never
// by a read that comes after it.
void PostTheDaysBoard(Player& player) {
  Bounties& bounties = player.State<Bounties>();
  if (bounties.day == Today()) return;
  bounties.day = Today();
  bounties.takes = 0;
  bounties.freePublishes = 1;
  bounties.board.clear();
  const auto& rows = Rows<XuanShangDefine>();
  for (int i = 0; i < 10 && !rows.empty(); ++i) {
    const Lord& by = kLords[i % kLords.size()];
    const Lord& on = kLords[(i + 3) % kLords.size()];
    bounties.board.push_back(New<TaskOne>(TaskOne{.XsId = kBoardIds + Today() * 100 + i,
                                                  .PlayerId = by.id,
                                                  .TarPlayerId = on.id,
                                                  .Name = on.name,
                                                  .Power = on.power,
                                                  .Posx = on.x,
                                                  .Posy = on.y,
                                                  .TaskId = rows[i % rows.size()]->Id,
                                                  .State = kOpen,
                                                  .EndTime = Now() + kOpenFor,
                                                  .AwardRate = 100 + 50 * (i % 3)}));
  }
}

// A bounty of the board that ran out untaken has left it, and one of the player's own that a lord took up has ended
// with its time, before any request reads them.
void DropWhatRanOut(Player& player) {
  if (!player.Has<Bounties>()) return;
  Bounties& bounties = player.State<Bounties>();
  const auto ranOut = [](const Ptr<TaskOne>& task) { return task->State == kOpen && task->EndTime <= Now(); };
  const auto ended = [](const Ptr<TaskOne>& bounty) { return bounty->State == kTaken && bounty->EndTimeExe <= Now(); };
  if (std::ranges::any_of(bounties.board, ranOut)) std::erase_if(bounties.board, ranOut);
  if (std::ranges::any_of(bounties.released, ended)) std::erase_if(bounties.released, ended);
}

SC_XSTaskList TaskPage(Player& player, int32_t from) {
  Bounties& bounties = Board(player);
  SC_XSTaskList page{.Num = kTakesPerDay - bounties.takes};
  // The player's own bounties come with the first page only.
  if (from == 0) page.Mylist = bounties.taken;
  for (int i = from; i < bounties.board.Count() && i < from + kPage; ++i) page.Alllist.push_back(bounties.board[i]);
  page.LastIdx = std::min(from + kPage, bounties.board.Count());
  page.End = page.LastIdx >= bounties.board.Count() ? 1 : 0;
  return page;
}

void Carry(Player& player, const Ptr<TaskOne>& task) { player.StartTimer("bounty", task->XsId, Now() + kCarriedOut); }

SC_XSTaskList Take(Player& player, const CS_XSReceive& request) {
  Bounties& bounties = Board(player);
  const int at = bounties.board.IndexWhere([&](const Ptr<TaskOne>& task) { return task->XsId == request.XsId; });
  if (at >= 0 && bounties.takes < kTakesPerDay && bounties.board[at]->State == kOpen &&
      player.Data().PlayerLevel >= 8) {
    const Ptr<TaskOne> task = bounties.board[at];
    bounties.board.erase(bounties.board.begin() + at);
    task->State = kTaken;
    task->EndTimeExe = Now() + kTakenFor;
    bounties.taken.push_back(task);
    ++bounties.takes;
    Carry(player, task);
    player.StartTimer("bountyTaken", task->XsId, task->EndTimeExe);
  }
  return TaskPage(player, 0);
}

SC_XSTaskList GiveUp(Player& player, const CS_XSGiveUp& request) {
  Bounties& bounties = Board(player);
  const int at = bounties.taken.IndexWhere([&](const Ptr<TaskOne>& task) { return task->XsId == request.XsId; });
  if (at >= 0 && bounties.taken[at]->State == kTaken) {
    player.CancelTimer("bounty", request.XsId);
    bounties.taken.erase(bounties.taken.begin() + at);
  }
  return TaskPage(player, 0);
}

// A carried-out bounty's reward, once: the bounty leaves the player's list.
SC_XSTaskList Claim(Player& player, const CS_XSAward& request) {
  Bounties& bounties = Board(player);
  const int at = bounties.taken.IndexWhere([&](const Ptr<TaskOne>& task) { return task->XsId == request.XsId; });
  if (at >= 0 && bounties.taken[at]->State == kDone) {
    if (const Ptr<XuanShangDefine> row = TaskRow(bounties.taken[at]->TaskId)) {
      player.Grant(Reward(*row, bounties.taken[at]->AwardRate));
    }
    bounties.taken.erase(bounties.taken.begin() + at);
  }
  return TaskPage(player, 0);
}

void CarriedOut(Player& player, int64_t xsId) {
  for (const auto& task : Board(player).taken) {
    if (task->XsId != xsId) continue;
    const Ptr<XuanShangDefine> row = TaskRow(task->TaskId);
    task->Plan = row ? row->Tar : 1;
    task->State = kDone;
  }
}

// A bounty the player took ends at the end of its time, when the list no longer shows it: one carried out and not yet
// claimed pays its reward then, so that nothing is lost.
void TakenEnds(Player& player, int64_t xsId) {
  Bounties& bounties = Board(player);
  const int at = bounties.taken.IndexWhere([&](const Ptr<TaskOne>& task) { return task->XsId == xsId; });
  if (at < 0) return;
  const Ptr<TaskOne> task = bounties.taken[at];
  bounties.taken.erase(bounties.taken.begin() + at);
  if (task->State != kDone) return;
  if (const Ptr<XuanShangDefine> row = TaskRow(task->TaskId)) player.Grant(Reward(*row, task->AwardRate));
}

ReleaseInfo Candidate(Player& player, const Lord& lord) {
  ReleaseInfo info{.PlayerId = lord.id,
                   .Name = lord.name,
                   .Isxs = kNoBounty,
                   .Power = lord.power,
                   .Posx = lord.x,
                   .Posy = lord.y,
                   .Head = FaceOf(lord.name)};
  for (const auto& bounty : Board(player).released) {
    if (bounty->TarPlayerId != lord.id) continue;
    info.Isxs = bounty->State == kOpen ? kWithdrawable : kTakenUp;
    info.Info = bounty;
  }
  return info;
}

SC_XSReleaseInfo ReleasePanel(Player& player) {
  Bounties& bounties = Board(player);
  SC_XSReleaseInfo panel{.FreeNum = bounties.freePublishes};
  for (int i = 0; i < kOffered; ++i) panel.Infos.push_back(New<ReleaseInfo>(Candidate(player, kLords[i])));
  for (const int64_t id : bounties.found) {
    if (const Lord* lord = LordOf(id)) panel.Infos.push_back(New<ReleaseInfo>(Candidate(player, *lord)));
  }
  return panel;
}

SC_XSReleaseInfo Publish(Player& player, const CS_XSRelease& request) {
  Bounties& bounties = Board(player);
  const Lord* lord = LordOf(request.TarPlayerId);
  const Ptr<XuanShangDefine> row = TaskRow(request.TaskId);
  const bool free = bounties.freePublishes > 0;
  const bool allowed = lord && row;
  if (allowed && player.CanAfford(Reward(*row, request.AwardRate) + (free ? Goods{} : Goods(row->Consume))) &&
      player.Charge(Reward(*row, request.AwardRate) + (free ? Goods{} : Goods(row->Consume)))) {
    if (free) --bounties.freePublishes;
    bounties.released.push_back(New<TaskOne>(TaskOne{.XsId = player.NewId(),
                                                     .PlayerId = player.Data().Id,
                                                     .TarPlayerId = lord->id,
                                                     .Name = lord->name,
                                                     .Power = lord->power,
                                                     .Posx = lord->x,
                                                     .Posy = lord->y,
                                                     .TaskId = row->Id,
                                                     .State = kOpen,
                                                     .EndTime = Now() + kOpenFor,
                                                     .AwardRate = request.AwardRate}));
    player.StartTimer("bountyEnd", bounties.released.back()->XsId, bounties.released.back()->EndTime);
  }
  return ReleasePanel(player);
}

// The player's bounty runs out: untaken, it comes back with its held reward. One that a lord took up ends at the end
// of his time, carried out, its reward his; either way the lord it was on may be given a bounty again.
void RunsOut(Player& player, int64_t xsId) {
  Bounties& bounties = Board(player);
  const int at = bounties.released.IndexWhere([&](const Ptr<TaskOne>& bounty) { return bounty->XsId == xsId; });
  if (at < 0) return;
  const Ptr<TaskOne> bounty = bounties.released[at];
  if (bounty->State == kTaken && bounty->EndTimeExe > Now()) return;
  bounties.released.erase(bounties.released.begin() + at);
  if (bounty->State != kOpen) return;
  if (const Ptr<XuanShangDefine> row = TaskRow(bounty->TaskId)) player.Grant(Reward(*row, bounty->AwardRate));
}

// An untaken bounty comes back with its held reward; one that a lord has taken up stays.
SC_XSReleaseInfo Withdraw(Player& player, const CS_XSCancel& request) {
  Bounties& bounties = Board(player);
  const int at = bounties.released.IndexWhere(
      [&](const Ptr<TaskOne>& bounty) { return bounty->TarPlayerId == request.TarPlayerId && bounty->State == kOpen; });
  if (at >= 0) {
    if (const Ptr<XuanShangDefine> row = TaskRow(bounties.released[at]->TaskId)) {
      player.Grant(Reward(*row, bounties.released[at]->AwardRate));
    }
    player.CancelTimer("bountyEnd", bounties.released[at]->XsId);
    bounties.released.erase(bounties.released.begin() + at);
  }
  return ReleasePanel(player);
}

SC_SearchNamePlayer Search(Player& player, const CS_SearchNamePlayer& request) {
  for (const Lord& lord : kLords) {
    if (request.Name != lord.name) continue;
    Bounties& bounties = Board(player);
    if (!bounties.found.Contains(lord.id)) bounties.found.push_back(lord.id);
    return {.PlayerId = lord.id,
            .Name = lord.name,
            .Power = lord.power,
            .Head = FaceOf(lord.name),
            .Posx = lord.x,
            .Posy = lord.y};
  }
  return {};
}

// "bountytaken <lord>": a lord takes up the player's bounty on another, which can then no longer be withdrawn, and
// has the hour of a taken bounty to carry it out.
void TakenUp(Player& player, const List<std::string>& arguments) {
  for (const auto& bounty : Board(player).released) {
    if (bounty->Name != arguments.at(0) || bounty->State != kOpen) continue;
    bounty->State = kTaken;
    bounty->EndTimeExe = Now() + kTakenFor;
    player.StartTimer("bountyEnd", bounty->XsId, bounty->EndTimeExe);
  }
}

// ---- What the bounty windows offer.

// The board pages by four: the index of a page's first row.
bool APage(Player& player, int64_t from) { return from % kPage == 0 && from <= Board(player).board.Count(); }
bool OnTheBoard(Player& player, int64_t id) {
  return Board(player).board.Find([&](const Ptr<TaskOne>& task) { return task->XsId == id && task->State == kOpen; }) !=
         nullptr;
}
bool TakenUnderWay(Player& player, int64_t id) {
  return Board(player).taken.Find(
             [&](const Ptr<TaskOne>& task) { return task->XsId == id && task->State == kTaken; }) != nullptr;
}
bool CarriedOutUnclaimed(Player& player, int64_t id) {
  return Board(player).taken.Find([&](const Ptr<TaskOne>& task) { return task->XsId == id && task->State == kDone; }) !=
         nullptr;
}
// A lord that the release side lists (the panel's and those found by name) with no bounty of the lord's on him.
bool FreeCandidate(Player& player, int64_t id) {
  const Lord* lord = LordOf(id);
  if (!lord) return false;
  const bool listed = std::ranges::any_of(kLords.begin(), kLords.begin() + kOffered,
                                          [&](const Lord& shown) { return shown.id == id; }) ||
                      Board(player).found.Contains(id);
  return listed && Candidate(player, *lord).Isxs == kNoBounty;
}
bool Withdrawable(Player& player, int64_t id) {
  const Lord* lord = LordOf(id);
  return lord && Candidate(player, *lord).Isxs == kWithdrawable;
}
bool ARate(Player&, int64_t rate) { return rate >= kLowestRate && rate <= kHighestRate && rate % kRateStep == 0; }
// Bounties open at the lord's eighth level; below it the page shows them locked.
constexpr int kBountyLevel = 8;
bool BountiesOpen(Player& player, const auto&) { return player.Data().PlayerLevel >= kBountyLevel; }
constexpr size_t kLongestSearch = 32;

// A refusal shows the list or the release side as they stand.
template <class Request>
SC_XSTaskList TheList(Player& player, const Request&) {
  return TaskPage(player, 0);
}
template <class Request>
SC_XSReleaseInfo ThePanel(Player& player, const Request&) {
  return ReleasePanel(player);
}

}  // namespace

SANDBOX_RULES(Bounties) {
  rules.On([](Player& player, const CS_XSPanelFB&) { return ReleasePanel(player); });
  rules.On([](Player& player, const CS_XSPanelLB& request) { return TaskPage(player, request.Idx); },
           Fields<CS_XSPanelLB>{{"Idx", kind::Choice(APage, 0, kInt32Top).Named("index")}}, TheList<CS_XSPanelLB>);
  rules.On(Take,
           Fields<CS_XSReceive>{{"", kind::Needs("a lord below the bounties' level", BountiesOpen<CS_XSReceive>)},
                                {"XsId", kind::Other("bounty", OnTheBoard)}},
           TheList<CS_XSReceive>);
  rules.On(GiveUp, Fields<CS_XSGiveUp>{{"XsId", kind::Other("bounty", TakenUnderWay)}}, TheList<CS_XSGiveUp>);
  rules.On(Claim, Fields<CS_XSAward>{{"XsId", kind::Other("bounty", CarriedOutUnclaimed)}}, TheList<CS_XSAward>);
  rules.On(
      Publish,
      Fields<CS_XSRelease>{
          {"", kind::Needs("a lord below the bounties' level", BountiesOpen<CS_XSRelease>)},
          {"TarPlayerId", kind::Other("lord", FreeCandidate)},
          {"TaskId", kind::Choice([](Player&, int64_t id) { return TaskRow(static_cast<int32_t>(id)) != nullptr; })},
          {"AwardRate", kind::Choice(ARate, kLowestRate, kHighestRate)},
      },
      ThePanel<CS_XSRelease>);
  rules.On(Withdraw, Fields<CS_XSCancel>{{"TarPlayerId", kind::Other("lord", Withdrawable)}}, ThePanel<CS_XSCancel>);
  rules.On(Search, Fields<CS_SearchNamePlayer>{{"Name", kind::Text(kLongestSearch)}});
  rules.OnEvent([](Player& player, const NewDay&) { PostTheDaysBoard(player); });
  rules.OnLogin(PostTheDaysBoard);
  rules.Reads<CS_XSPanelFB, CS_XSPanelLB>();
  rules.OnUpkeep(DropWhatRanOut);
  rules.OnTimer("bounty", CarriedOut);
  rules.OnTimer("bountyEnd", RunsOut);
  rules.OnTimer("bountyTaken", TakenEnds);
  rules.OnCommand("bountytaken", TakenUp);
}

}  // namespace sandbox
