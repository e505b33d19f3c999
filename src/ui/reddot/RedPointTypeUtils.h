/*
 * Numbers the badge types, which key the records of `RedPointManager` and travel unchanged in its
 * requests to the server and in the answers. Values must stay distinct, since two types with one
 * number would share a record. Their order matters too: the manager tests ranges and counts
 * offsets, so a new or changed number has to be checked against it.
 */
#pragma once

#include <cstdint>

namespace game::RedPointTypeUtils {

// Badge types. The server's states are stored as they come; the others are computed by `RedPointManager`.
inline constexpr int32_t None = 0;
inline constexpr int32_t WORLDTREND_REWARD = 1;
// A change of this one announces `WorldTrend`, `ActivityOutBtn` and `Playing`.
inline constexpr int32_t WORLDTREND_ACTIVE = 2;
// First of the range, up to `CITY_ZF`, whose changes announce `ActivityMainBtn`; a type numbered
// between them would join it.
inline constexpr int32_t FAMOUS_NUM = 100;
inline constexpr int32_t ESCORT_NUM = 101;
inline constexpr int32_t ESCORT_GANG = 102;
inline constexpr int32_t WAIDI_EVENT = 103;
inline constexpr int32_t CITY_ZF = 104;
// Just outside that range, so only a row of the activity table can give it a parent.
inline constexpr int32_t WF_CHALLENGE = 105;
// Types from here to `GANG_KEJI` announce `GangMainBtn` by range.
inline constexpr int32_t GANG_QUESTS = 1001;
inline constexpr int32_t GANG_BOSS = 1002;
inline constexpr int32_t GANG_SALRY = 1003;
inline constexpr int32_t GANG_APPLY = 1004;
inline constexpr int32_t GANG_CANUP = 1005;
inline constexpr int32_t GANG_KEJI = 1006;
// Past the end of that range. Its state is computed from `gangHelpCount`, not taken from the
// server's record.
inline constexpr int32_t GangHelp = 1007;
inline constexpr int32_t EVERY_SGIN = 2001;
inline constexpr int32_t DIAL_DARM = 2002;
inline constexpr int32_t BANDIT = 2003;
inline constexpr int32_t PRAY = 2004;
inline constexpr int32_t QIUXIANRUOKE = 2005;
inline constexpr int32_t LEIJI_CHONGZHI = 2006;
inline constexpr int32_t XIAOFEI_YOULI = 2007;
inline constexpr int32_t YUE_KA = 2008;
inline constexpr int32_t SEVEN_TAR = 2009;
inline constexpr int32_t WELLBEING = 2010;
inline constexpr int32_t FUND = 2011;
inline constexpr int32_t ZCJB = 2012;
inline constexpr int32_t GCYL = 2013;
inline constexpr int32_t GUANZHI_FL = 3001;
inline constexpr int32_t GUANZHI_UP = 3002;
inline constexpr int32_t DAILY_RECHARGE = 3003;
// On while `GUANZHI_FL` or `GUANZHI_UP` is on and not clicked.
inline constexpr int32_t GUANZHI_BTN = 30003;
inline constexpr int32_t ActivityMainBtn = 30100;
inline constexpr int32_t HeroMainBtn = 30200;
inline constexpr int32_t ItemMainBtn = 30300;
inline constexpr int32_t GangMainBtn = 30400;
inline constexpr int32_t MailMainBtn = 30500;
inline constexpr int32_t QuestMainBtn = 30600;
inline constexpr int32_t QuestMain = 30601;
inline constexpr int32_t QuestRandom = 30602;
inline constexpr int32_t QuestDaily = 30603;
inline constexpr int32_t AchieveArmy = 30604;
inline constexpr int32_t AchieveDevelop = 30605;
inline constexpr int32_t AchieveAssistant = 30606;
inline constexpr int32_t Achieve = 30607;
inline constexpr int32_t QuestTeam = 30608;
inline constexpr int32_t QuestCity = 30609;
inline constexpr int32_t QuestGang = 30610;
inline constexpr int32_t VipMainBtn = 30700;
inline constexpr int32_t TalkBtn = 30900;
inline constexpr int32_t WorldTrend = 31000;
inline constexpr int32_t ActivityOutBtn = 31100;
inline constexpr int32_t DailyActivity = 31200;
inline constexpr int32_t TimeLimitActivity = 31300;
// The seven must stay consecutive: the day is found by subtracting this one and adding 1, so
// `SevenDay_5` gives 5.
inline constexpr int32_t SevenDay_1 = 31401;
inline constexpr int32_t SevenDay_2 = 31402;
inline constexpr int32_t SevenDay_3 = 31403;
inline constexpr int32_t SevenDay_4 = 31404;
inline constexpr int32_t SevenDay_5 = 31405;
inline constexpr int32_t SevenDay_6 = 31406;
inline constexpr int32_t SevenDay_7 = 31407;
inline constexpr int32_t WishPool = 32000;
inline constexpr int32_t Playing = 33001;
// Computed from its one child: on while 4001 is on and not clicked.
inline constexpr int32_t FreeFund = 33002;
/// A server type with no name of its own: the child of `FreeFund`.
inline constexpr int32_t FreeFundServer = 4001;

}  // namespace game::RedPointTypeUtils
