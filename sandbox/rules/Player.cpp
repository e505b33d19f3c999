// The player's VIP record, common buffs and talent pages, pushed at log-in (the client never asks for them), and the
// titles.

#include "common/text/Parse.h"
#include "config/player/Talents.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Talents.h"
#include "sandbox/Rules.h"
#include "sandbox/core/Tables.h"
#include "sandbox/rules/CommonBuffs.h"

namespace sandbox {
namespace {

// Buffs are kept with the moment they end; the client is told the seconds left.
struct CommonBuffs {
  std::map<int, int64_t> ends;
  SAVED(ends);
};

// Held titles by id with their end (-1 for none), and the worn one.
struct Titles {
  std::map<int, int64_t> held;
  int worn = 0;
  SAVED(held, worn);
};

SC_TalentsInfo& Talents(Player& player);

void StartRole(Player& player) {
  SC_VipInfo& vip = player.State<SC_VipInfo>();
  vip.VipInfo = New<VipInfo>(VipInfo{.Level = 0, .LoginDays = 1});
}

void PushBuffs(Player& player) {
  SC_CommonBuffList list;
  auto& ends = player.State<CommonBuffs>().ends;
  std::erase_if(ends, [](const auto& buff) { return buff.second <= Now(); });
  for (const auto& [id, end] : ends) {
    list.BuffData.push_back(
        New<CommonBuffData>(CommonBuffData{.BuffId = id, .Time = static_cast<int32_t>((end - Now()) / kSecond)}));
  }
  player.Send(list);
}

void LetIn(Player& player) {
  if (!player.State<SC_VipInfo>().VipInfo) StartRole(player);
  player.Send(player.State<SC_VipInfo>());
  player.Send(Talents(player));
  PushBuffs(player);
}

// "commonbuff 7 3600" gives common buff 7 for an hour.
void GiveBuff(Player& player, const List<std::string>& arguments) {
  player.State<CommonBuffs>().ends[game::ParseInt(arguments[0])] = Now() + game::ParseInt(arguments[1]) * kSecond;
  PushBuffs(player);
}

// Page 1 is open to every role; a role earns a talent point per level.
constexpr int kFirstPage = 1;

SC_TalentsInfo& Talents(Player& player) {
  SC_TalentsInfo& info = player.State<SC_TalentsInfo>();
  if (info.Group.empty()) {
    info.Group.push_back(New<TalentGroupData>(
        TalentGroupData{.GroupId = kFirstPage, .TalentPoint = player.Data().PlayerLevel, .Use = 1}));
  }
  return info;
}

Ptr<TalentGroupData> FindPage(Player& player, int groupId) {
  return Talents(player).Group.Find([&](const auto& page) { return page->GroupId == groupId; });
}

// One point per entry, in order; all or nothing.
bool LearnTalents(Player& player, int groupId, const List<int32_t>& talentIds) {
  const Ptr<TalentGroupData> page = FindPage(player, groupId);
  if (!page || talentIds.Count() > page->TalentPoint) return false;
  TalentGroupData learned = *page;
  learned.TalentData.clear();
  for (const auto& talent : page->TalentData) learned.TalentData.push_back(New<TalentData>(*talent));
  for (const int32_t id : talentIds) {
    const Ptr<TalentDefine> row = FindRow(&TalentDefine::Id, id);
    if (!row) return false;
    Ptr<TalentData> data = learned.TalentData.Find([&](const auto& talent) { return talent->TalentId == id; });
    if (!data) data = learned.TalentData.emplace_back(New<TalentData>(TalentData{.TalentId = id}));
    if (data->Level >= row->MaxLevel) return false;
    ++data->Level;
    --learned.TalentPoint;
  }
  *page = learned;
  player.Send(Talents(player));
  return true;
}

bool LearnTalent(Player& player, const CS_LearnTalent& request) {
  return LearnTalents(player, request.GroupId, {request.TalentId});
}

bool LearnMoreTalent(Player& player, const CS_LearnMoreTalent& request) {
  return LearnTalents(player, request.GroupId, request.TalentId);
}

bool ResetTalent(Player& player, const CS_ResetTalent& request) {
  const Ptr<TalentGroupData> page = FindPage(player, request.GroupId);
  if (!page) return false;
  for (const auto& talent : page->TalentData) page->TalentPoint += talent->Level;
  page->TalentData.clear();
  player.Send(Talents(player));
  return true;
}

// A page of the TalentGroup table that the role's level and VIP level allow is made on first use.
bool ChangeTalentGroup(Player& player, const CS_ChangeTalentGroup& request) {
  SC_TalentsInfo& info = Talents(player);
  if (!FindPage(player, request.GroupId)) {
    const Ptr<TalentGroupDefine> row = FindRow(&TalentGroupDefine::Id, request.GroupId);
    const int vip = player.State<SC_VipInfo>().VipInfo ? player.State<SC_VipInfo>().VipInfo->Level : 0;
    if (!row || row->PlayerLevel > player.Data().PlayerLevel || row->VipLevel > vip) return false;
    info.Group.push_back(
        New<TalentGroupData>(TalentGroupData{.GroupId = request.GroupId, .TalentPoint = player.Data().PlayerLevel}));
  }
  for (const auto& page : info.Group) page->Use = page->GroupId == request.GroupId ? 1 : 0;
  if (info.Free > 0) --info.Free;
  player.Send(info);
  return true;
}

SC_PlayerTitlePanel TitlePanel(Player& player, const CS_PlayerTitlePanel& = {}) {
  Titles& titles = player.State<Titles>();
  SC_PlayerTitlePanel panel{.UseId = titles.worn};
  for (const auto& [id, end] : titles.held) {
    panel.Title.push_back(New<PlayerTitleData>(PlayerTitleData{.Id = id, .Time = end}));
  }
  return panel;
}

// A lapsed title can be neither worn nor kept.
bool WearTitle(Player& player, const CS_UsePlayerTitle& request) {
  Titles& titles = player.State<Titles>();
  std::erase_if(titles.held, [](const auto& title) { return title.second > 0 && title.second <= Now(); });
  if (!titles.held.contains(titles.worn)) titles.worn = 0;
  if (request.Id != 0 && !titles.held.contains(request.Id)) return false;
  titles.worn = request.Id;
  player.Send(TitlePanel(player));
  return true;
}

// "title 3 60" grants title 3 for a minute; "title 3" for good.
void GrantTitle(Player& player, const List<std::string>& arguments) {
  const int id = game::ParseInt(arguments[0]);
  player.State<Titles>().held[id] = arguments.size() > 1 ? Now() + game::ParseInt(arguments[1]) * kSecond : -1;
  player.Send(SC_NoticePlayerTitle{.Id = id});
}

}  // namespace

void GiveCommonBuff(Player& player, int buffId, int64_t seconds) {
  int64_t& end = player.State<CommonBuffs>().ends[buffId];
  end = std::max(end, Now()) + seconds * kSecond;
  PushBuffs(player);
}

SANDBOX_RULES(Player) {
  rules.On(LearnTalent);
  rules.On(LearnMoreTalent);
  rules.On(ResetTalent);
  rules.On(ChangeTalentGroup);
  rules.On(TitlePanel);
  rules.On(WearTitle);
  rules.OnCommand("title", GrantTitle);
  rules.OnCreate(StartRole);
  rules.OnLogin(LetIn);
  rules.OnCommand("commonbuff", GiveBuff);
}

}  // namespace sandbox
