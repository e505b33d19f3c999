// The chapter war campaign's progress, its bought attempts and sweeps, and the foreign invasion's panel. A war or a
// counter-attack left running is announced at log-in, so that the client returns to it.

#include "common/text/Parse.h"
#include "config/campaign/GodsWar.h"
#include "config/items/Items.h"
#include "protocol/app/Session.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "protocol/events/Invasion.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

constexpr int32_t kDonationStage = 1;
// Attempts that can be bought for one instance.
constexpr int32_t kBuyableAttempts = 2;
// A sweep needs the full score.
constexpr int32_t kFullScore = 3;
// A drop row of this kind names one item that may come, "2|item".
constexpr std::string_view kOneItem = "2|";

struct RunningInstances {
  int32_t war = 0;
  int32_t counterAttack = 0;
  SAVED(war, counterAttack);
};

SC_GodsWarJindu Progress(Player& player, const CS_GodsWarJindu&) { return player.State<SC_GodsWarJindu>(); }

// The instance's record; an instance never played has none.
Ptr<GodsWarJindu> Record(Player& player, int32_t instance) {
  return player.State<SC_GodsWarJindu>().Data.Find(
      [&](const Ptr<GodsWarJindu>& record) { return record && record->InsId == instance; });
}

void PushRecord(Player& player, const Ptr<GodsWarJindu>& record) { player.Send(SC_GodsWarJindu{.Data = {record}}); }

// One attempt more for today, while purchases are left and today's attempts are not full.
bool Buy(Player& player, const CS_GodsWarBuy& request) {
  const Ptr<GodsWarDefine> row = FindRow(&GodsWarDefine::Id, request.InsId);
  const Ptr<GodsWarJindu> record = Record(player, request.InsId);
  if (!row || !record || record->BuyNum >= record->BuyNumMax || record->SurplusNum >= row->DayNum) return false;
  if (!player.Charge(Goods(row->BuyCost))) return false;
  ++record->SurplusNum;
  ++record->BuyNum;
  PushRecord(player, record);
  return true;
}

// What one clear pays: the certain items of the drop, and one of each item it may give.
List<Ptr<GodsWarKV>> Award(int dropId) {
  List<Ptr<GodsWarKV>> items;
  for (const auto& row : Rows<DropGroupDefine>()) {
    if (row->TeamId != dropId) continue;
    for (const Amount& amount : Goods(row->Items)) {
      items.push_back(New<GodsWarKV>(GodsWarKV{.Key = amount.item, .Val = static_cast<int32_t>(amount.count)}));
    }
    if (row->Quality.starts_with(kOneItem)) {
      items.push_back(New<GodsWarKV>(GodsWarKV{.Key = game::ParseInt(row->Quality.substr(kOneItem.size())), .Val = 1}));
    }
  }
  return items;
}

// A sweep of an instance won with the full score: attempts and entries are spent, and the clear's reward is paid.
// A refusal is an operation state, as the real server answers.
void Clear(Player& player, const CS_GodsWarClear& request) {
  const Ptr<GodsWarDefine> row = FindRow(&GodsWarDefine::Id, request.InsId);
  const Ptr<GodsWarJindu> record = Record(player, request.InsId);
  const int32_t times = request.Num;
  if (!row || !record || times < 1 || record->BestScore < kFullScore || record->SurplusNum < times ||
      !player.Charge(Goods(row->Consume) * times)) {
    player.Send(SC_OperState{.MsgId = CS_GodsWarClear::kMsgId, .State = 0});
    return;
  }
  record->SurplusNum -= times;
  SC_GodsWarClear reply;
  for (int32_t i = 0; i < times; ++i) {
    for (const Ptr<GodsWarKV>& item : Award(row->Award)) {
      player.Grant(item->Key, item->Val);
      reply.Items.push_back(item);
    }
  }
  player.Send(reply);
  PushRecord(player, record);
}

// "campaign 101 3 1" gives instance 101 a best score of 3 and 1 attempt left, with all purchases still open.
void SetProgress(Player& player, const List<std::string>& arguments) {
  const int32_t instance = game::ParseInt(arguments.at(0));
  Ptr<GodsWarJindu> record = Record(player, instance);
  if (!record) {
    record = New<GodsWarJindu>(GodsWarJindu{.InsId = instance, .BuyNumMax = kBuyableAttempts});
    player.State<SC_GodsWarJindu>().Data.push_back(record);
  }
  record->BestScore = game::ParseInt(arguments.at(1));
  record->SurplusNum = game::ParseInt(arguments.at(2));
  record->BuyNum = 0;
  PushRecord(player, record);
}

SC_WKMainPanel Panel(Player& player, const CS_WKMainPanel&) {
  SC_WKMainPanel& panel = player.State<SC_WKMainPanel>();
  if (panel.Stage == 0) {
    panel.WaidiId = 1;
    panel.Stage = kDonationStage;
    panel.StageEndTime = Now() + 2 * 24 * 3600 * kSecond;
  }
  return panel;
}

void LogIn(Player& player) {
  const RunningInstances& running = player.State<RunningInstances>();
  if (running.war > 0) player.Send(SC_GodsWarRepeat{.InsId = running.war});
  if (running.counterAttack > 0) player.Send(SC_WKRepeat{.InsId = running.counterAttack});
}

// "running war 3" or "running invasion 1" leaves an instance running for the next log-in; 0 ends it.
void Running(Player& player, const List<std::string>& arguments) {
  RunningInstances& running = player.State<RunningInstances>();
  (arguments.at(0) == "war" ? running.war : running.counterAttack) = game::ParseInt(arguments.at(1));
}

}  // namespace

SANDBOX_RULES(Campaign) {
  rules.OnLogin(LogIn);
  rules.On(Progress);
  rules.On(Buy);
  rules.On(Clear);
  rules.OnCommand("campaign", SetProgress);
  rules.On(Panel);
  rules.OnCommand("running", Running);
}

}  // namespace sandbox
