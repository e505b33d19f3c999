// The daily sign-in: a day of the seven-day cycle comes each midnight from the role's creation; a day passed unsigned
// can be made up for gold, at the price of the number of make-ups done; boxes open at numbers of days signed. Each
// reward is granted once a cycle, and a new cycle starts with no day signed and no box opened. A day that the cycle
// names with a VIP level grants its reward that many times over to a lord of that level or above.

#include "config/events/SignIn.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "protocol/events/SignIn.h"
#include "sandbox/Rules.h"
#include "sandbox/rules/Badges.h"
#include "sandbox/rules/Fields.h"

namespace sandbox {
namespace {

constexpr int32_t kCycle = 1;
constexpr int kDays = 7, kMakeUps = 30, kGold = 10;
constexpr int32_t kLocked = 0, kToday = 1, kSigned = 2, kMissed = 3, kNoMoreMakeUps = 4;
constexpr int32_t kBoxReached = 1, kBoxOpened = 2;

struct SignInBook {
  List<int32_t> signedDays;
  List<int32_t> openedBoxes;
  int32_t makeUps = 0;
  // Days the cycle runs ahead of the role's age.
  int32_t ahead = 0;
  // The cycle that the signed days and opened boxes belong to, counted from the role's creation.
  int64_t cycle = 0;
  SAVED(signedDays, openedBoxes, makeUps, ahead, cycle);
};

// A new day of the cycle comes at each midnight, as every daily count does.
int64_t DaysIn(Player& player, const SignInBook& book) {
  return Now() / kDay - player.Data().CreateTime / kDay + book.ahead;
}

SignInBook& Book(Player& player) {
  SignInBook& book = player.State<SignInBook>();
  if (const int64_t cycle = DaysIn(player, book) / kDays; cycle != book.cycle) {
    book.cycle = cycle;
    book.signedDays.clear();
    book.openedBoxes.clear();
  }
  return book;
}

int32_t Today(Player& player) { return static_cast<int32_t>(DaysIn(player, Book(player)) % kDays) + 1; }

int32_t DayState(Player& player, int32_t day) {
  const SignInBook& book = Book(player);
  if (book.signedDays.Contains(day)) return kSigned;
  const int32_t today = Today(player);
  if (day == today) return kToday;
  if (day > today) return kLocked;
  return book.makeUps < kMakeUps ? kMissed : kNoMoreMakeUps;
}

// "<days>:<LoginTotalReward row>" per box.
List<std::pair<int32_t, int32_t>> BoxesOf(const LoginRewardDefine& row) {
  List<std::pair<int32_t, int32_t>> boxes;
  for (const std::string& entry : game::Split(row.TotalReward, ',', game::EmptyPieces::Drop)) {
    const auto parts = game::Split(entry, ':');
    if (parts.size() >= 2) boxes.push_back({game::ParseInt(parts[0]), game::ParseInt(parts[1])});
  }
  return boxes;
}

int32_t BoxState(Player& player, int32_t needDay) {
  const SignInBook& book = Book(player);
  if (book.openedBoxes.Contains(needDay)) return kBoxOpened;
  return book.signedDays.Count() >= needDay ? kBoxReached : kLocked;
}

Ptr<LoginRewardDefine> Cycle() { return FindRow(&LoginRewardDefine::Id, kCycle); }

SC_GetLoginRwInfo Info(Player& player) {
  SC_GetLoginRwInfo info{.Id = kCycle};
  for (int32_t day = 1; day <= kDays; ++day) {
    info.Rw.push_back(New<EachDayRwData>(EachDayRwData{.Day = day, .State = DayState(player, day)}));
  }
  if (const auto row = Cycle()) {
    for (const auto& [needDay, group] : BoxesOf(*row)) {
      info.Trw.push_back(New<TotalDayRwInfo>(TotalDayRwInfo{.NeedDay = needDay, .State = BoxState(player, needDay)}));
    }
  }
  info.AddTime = Book(player).makeUps;
  info.SignTime = Book(player).signedDays.Count();
  return info;
}

// Tells the client of a day, and of the boxes that the days signed have reached.
void PushChanges(Player& player, int32_t day) {
  const SignInBook& book = Book(player);
  const auto counters = [&](SC_RefreshRw push) {
    push.AddTime = book.makeUps;
    push.SignTime = book.signedDays.Count();
    return push;
  };
  player.Send(counters({.Rw = New<EachDayRwData>(EachDayRwData{.Day = day, .State = DayState(player, day)})}));
  if (const auto row = Cycle()) {
    for (const auto& [needDay, group] : BoxesOf(*row)) {
      if (needDay == book.signedDays.Count()) {
        player.Send(counters({.Trw = New<TotalDayRwInfo>(TotalDayRwInfo{.NeedDay = needDay, .State = kBoxReached})}));
      }
    }
  }
}

// How many times over the day's reward comes at that VIP level: "<day>:<VIP level>:<times>".
int64_t Multiple(const LoginRewardDefine& row, int32_t day, int32_t vipLevel) {
  for (const std::string& entry : game::Split(row.BetterReward, ',', game::EmptyPieces::Drop)) {
    const auto parts = game::Split(entry, ':');
    if (parts.size() >= 3 && game::ParseInt(parts[0]) == day && vipLevel >= game::ParseInt(parts[1])) {
      return std::max(game::ParseInt(parts[2]), 1);
    }
  }
  return 1;
}

// The day's reward, "<day>:<item>#<count>".
Goods DayReward(Player& player, int32_t day) {
  const auto row = Cycle();
  if (!row) return {};
  for (const std::string& entry : game::Split(row->Reward, ',', game::EmptyPieces::Drop)) {
    const auto parts = game::Split(entry, ':');
    if (parts.size() < 2 || game::ParseInt(parts[0]) != day) continue;
    const auto item = game::Split(parts[1], '#');
    if (item.size() >= 2) {
      return Goods{{game::ParseInt(item[0]), game::ParseInt(item[1]) * Multiple(*row, day, player.Data().VipLv)}};
    }
  }
  return {};
}

SC_SignRewawrd Granted(Player& player, const Goods& goods) {
  player.Grant(goods);
  SC_SignRewawrd reply{.Result = 1};
  for (const Amount& amount : goods) {
    reply.Reward.push_back(
        New<SignReward>(SignReward{.ItemId = amount.item, .ItemNum = static_cast<int32_t>(amount.count)}));
  }
  return reply;
}

SC_SignRewawrd SignDay(Player& player, int32_t day) {
  Book(player).signedDays.push_back(day);
  const Goods reward = DayReward(player, day);
  SC_SignRewawrd reply = Granted(player, reward);
  PushChanges(player, day);
  return reply;
}

SC_SignRewawrd SignIn(Player& player, const CS_LoginRwSignIn&) {
  const int32_t today = Today(player);
  if (DayState(player, today) != kToday) return {.Result = 0};
  return SignDay(player, today);
}

// Priced by the make-ups already done: the row after their number, "<item>:<amount>".
SC_SignRewawrd MakeUp(Player& player, const CS_LoginRwSignInAdd& request) {
  if (DayState(player, request.Day) != kMissed) return {.Result = 0};
  const auto price = FindRow(&LoginRewardAddDefine::Id, Book(player).makeUps + 1);
  const auto parts = price ? game::Split(price->Consume, ':') : List<std::string>{};
  if (parts.size() < 2 || !player.Charge(kGold, game::ParseInt(parts[1]))) return {.Result = 0};
  ++Book(player).makeUps;
  return SignDay(player, request.Day);
}

SC_SignRewawrd OpenBox(Player& player, const CS_GetTotalLoginRw& request) {
  const auto row = Cycle();
  if (!row || BoxState(player, request.Day) != kBoxReached) return {.Result = 0};
  const auto boxes = BoxesOf(*row);
  const auto box = std::ranges::find(boxes, request.Day, &std::pair<int32_t, int32_t>::first);
  const auto contents = box == boxes.end() ? nullptr : FindRow(&LoginTotalRewardDefine::Id, box->second);
  if (!contents) return {.Result = 0};
  Book(player).openedBoxes.push_back(request.Day);
  SC_SignRewawrd reply = Granted(player, Goods(contents->Reward));
  SC_RefreshRw push{.Trw = New<TotalDayRwInfo>(TotalDayRwInfo{.NeedDay = request.Day, .State = kBoxOpened})};
  push.AddTime = Book(player).makeUps;
  push.SignTime = Book(player).signedDays.Count();
  player.Send(push);
  return reply;
}

// "signin 3": the cycle is at its third day, as if the role were older.
void JumpToDay(Player& player, const List<std::string>& arguments) {
  const int32_t day = std::clamp(game::ParseInt(arguments.at(0)), 1, kDays);
  Book(player).ahead += day - Today(player);
}

}  // namespace

// The badge of the day's sign-in (EVERY_SGIN), while the day waits to be signed.
constexpr int kSignInBadge = 2001;

void ReckonBadge(Player& player, const BadgesReckoned& badges) {
  badges.states[kSignInBadge] = DayState(player, Today(player)) == kToday ? 1 : 0;
}

SANDBOX_RULES(SignIn) {
  rules.Reads<CS_GetLoginRwInfo>();
  rules.OnEvent(ReckonBadge);
  // A new cycle starts as its first day turns, not at the read after it.
  rules.OnEvent([](Player& player, const NewDay&) {
    if (player.Has<SignInBook>()) Book(player);
  });
  rules.OnCommand("signin", JumpToDay);
  rules.On([](Player& player, const CS_GetLoginRwInfo&) { return Info(player); });
  rules.On(SignIn);
  rules.On(MakeUp, Fields<CS_LoginRwSignInAdd>{{"Day", kind::Index(1, kDays)}});
  // A box of the cycle's row, by the days it needs.
  rules.On(OpenBox, Fields<CS_GetTotalLoginRw>{
                        {"Day", kind::Choice(
                                    [](Player&, int64_t day) {
                                      const auto row = Cycle();
                                      if (!row) return false;
                                      const auto boxes = BoxesOf(*row);
                                      return std::ranges::find(boxes, day, &std::pair<int32_t, int32_t>::first) !=
                                             boxes.end();
                                    },
                                    1, kInt32Top)}});
}

}  // namespace sandbox
