/*
 * Joins the talent tables with the pages the server sends, and answers what a talent's next level
 * still needs. The constructor builds the static rows once, and the page queries read AllData.
 * Requests only send; levels and points change when a push arrives. A push first updates AllData
 * and tells the listeners, then brings AllDataOrigin, the saved copy, into line. The two sets of
 * pages must never share a TalentData record, or a local learn would alter the saved state as
 * well.
 */
#include "player/talents/TalantManager.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/player/TalentChoice.h"
#include "config/player/Talents.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "protocol/player/Talents.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(TalantManager);

namespace {

constexpr TextId kNoFirstLevel{10594};

using State = TalantManager::TalentActiveState;

}  // namespace

Ptr<TalentGropDynamicData> TalentGropDynamicData::DeepCloneThis() const {
  auto copy = New<TalentGropDynamicData>();
  copy->InUse = InUse;
  copy->Point = Point;
  // Each record is copied too. Copying just the pointers would let a level changed on one page
  // show up on the other.
  for (const auto& [id, data] : TalentDatas) copy->TalentDatas.Set(id, New<TalentData>(*data));
  return copy;
}

TalantManager::TalantManager() { BuildStaticData(); }

void TalantManager::BuildStaticData() {
  for (const auto row : TableLoader::Config().Talent()) {
    // The word class is needed because the member TalentStaticData hides the type of the same name
    // here.
    auto data = New<class TalentStaticData>();
    data->TalentDefine = row;
    TalentStaticData.Add(row->Id, data);
  }
  // Runs after all Talent rows are in, because at() throws for a talent id that has not been
  // added.
  for (const auto row : TableLoader::Config().TalentLevel()) {
    TalentStaticData.at(row->TalentId)->TalentLevelDefines.Add(row->Level, New<const TalentLevelDefine>(*row));
  }
  // Gives each talent a level 0 row copied from level 1, with Level and TotalPower set to 0. If
  // level 1 is missing, the error is logged and a blank row stands in, so looking up level 0 still
  // finds something.
  for (const auto& [id, data] : TalentStaticData) {
    Ptr<TalentLevelDefine> zero;
    if (const Ptr<const TalentLevelDefine> first = data->TalentLevelDefines.Get(1)) {
      zero = New<TalentLevelDefine>(*first);
    } else {
      Log::Error("{}{}", LanguageManager::ToLanguage(kNoFirstLevel), id);
      zero = New<TalentLevelDefine>();
    }
    zero->Level = 0;
    zero->TotalPower = 0;
    data->TalentLevelDefines.Add(0, zero);
  }
}

// The push handlers are registered, not OnAllInfoGet and OnOneInfoGet, because only they carry
// server data on into AllDataOrigin.
void TalantManager::AddListener(MessageDispatcher& d) {
  d.On<SC_TalentsInfo>(this, &TalantManager::OnAllInfoPush);
  d.On<SC_TalentData>(this, &TalantManager::OnOneInfoPush);
}

// ---- Queries

Ptr<TalentGropDynamicData> TalantManager::GeTalentDatasByGroupId(int groupId) const { return AllData.Get(groupId); }

bool TalantManager::IsTalentGroupExist(int groupId) const { return AllData.contains(groupId); }

// For a missing record the result is a fresh object, so writing a level into it changes no page.
Ptr<TalentData> TalantManager::GetTalentDataById(int groupId, int talentId) const {
  if (const Ptr<TalentGropDynamicData> page = AllData.Get(groupId)) {
    if (Ptr<TalentData> data = page->TalentDatas.Get(talentId)) return data;
  }
  return New<TalentData>(TalentData{.TalentId = talentId, .Level = 0});
}

int TalantManager::PlayerLevel() const {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  return player ? player->PlayerLevel : 0;
}

// Without a document or player both levels count as 0, which leaves just the pages that require
// nothing higher. Both requirements must be met.
List<int> TalantManager::GetActiveGroups() const {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ref<PlayerManager> player = document ? document->PlayerManager : nullptr;
  const int vipLevel = player ? player->VipLevel() : 0;
  const int level = PlayerLevel();
  List<int> groups;
  for (const auto row : TableLoader::Config().TalentGroup()) {
    if (row->PlayerLevel <= level && row->VipLevel <= vipLevel) groups.push_back(row->Id);
  }
  return groups;
}

// Judges the next level, not the current one: a talent at level 2 is checked against its level 3
// row. If that row asks for player level 30 and the player has 20, the list holds PlayerLevel, and
// a prerequisite rule adds its own verdict beside it. Missing table rows are logged and count as
// locked.
List<State> TalantManager::GetIsActive(int groupId, int talentId) const {
  const Ptr<TalentData> data = GetTalentDataById(groupId, talentId);
  const Ptr<class TalentStaticData> talent = TalentStaticData.Get(talentId);
  if (!talent) {
    Log::Error("Talent {} has no row in the Talent table.", talentId);
    return {State::PreCondition};
  }
  // A finished talent reports all four states at once, so finding PreCondition or PlayerLevel here
  // does not mean it is locked; MaxLevel tells the cases apart.
  if (data->Level >= talent->TalentDefine->MaxLevel) {
    return {State::MaxLevel, State::Active, State::PreCondition, State::PlayerLevel};
  }
  const Ptr<const TalentLevelDefine> next = talent->TalentLevelDefines.Get(data->Level + 1);
  if (!next) {
    Log::Error("Talent {} has no row for level {} in the TalentLevel table.", talentId, data->Level + 1);
    return {State::PreCondition};
  }
  List<State> states;
  if (PlayerLevel() < next->Playerlevel) states.push_back(State::PlayerLevel);
  // The tree's lock skips an empty entry of "all of", as its rule reads; the learn button reads every entry. An entry
  // that does not read as "id:level" is never met.
  const auto met = [&](const std::string& entry) {
    // The entry "12:5" is met when talent 12 on this same page has level 5 or more. A talent
    // without a record counts as level 0, so it fails.
    const auto pair = GetSpitedTuple(entry);
    return pair && GetTalentDataById(groupId, pair->first)->Level >= pair->second;
  };
  // PreType 1 needs every entry and PreType 2 needs one. With an empty list the first therefore
  // passes and the second fails.
  if (next->PreType == 1) {
    const bool ok =
        std::ranges::all_of(next->PreTalent, [&](const std::string& entry) { return entry.empty() || met(entry); });
    states.push_back(ok ? State::Active : State::PreCondition);
  } else if (next->PreType == 2) {
    states.push_back(std::ranges::any_of(next->PreTalent, met) ? State::Active : State::PreCondition);
  }
  if (states.empty()) states.push_back(State::Active);
  return states;
}

std::optional<std::pair<int, int>> TalantManager::GetSpitedTuple(std::string_view s) {
  return talent_choice::NeedOf(s);
}

TalentPages TalantManager::DeepCloneAllData() const {
  TalentPages copy;
  for (const auto& [id, page] : AllData) copy.Add(id, page->DeepCloneThis());
  return copy;
}

// ---- Requests: the pushes that follow change the pages

Task<bool> TalantManager::LearnTelent(int groupId, int talentId) {
  return SendOperation(CS_LearnTalent{.GroupId = groupId, .TalentId = talentId});
}

Task<bool> TalantManager::ResetTanlent(int groupId) { return SendOperation(CS_ResetTalent{.GroupId = groupId}); }

Task<bool> TalantManager::ToggleGroup(int groupId) { return SendOperation(CS_ChangeTalentGroup{.GroupId = groupId}); }

// ---- Pushes

void TalantManager::OnAllInfoGet(const Ptr<SC_TalentsInfo>& info) {
  Info = info;
  // The pages are rebuilt from nothing, so a page absent from the message is no longer owned
  // afterwards.
  AllData = {};
  for (const Ptr<TalentGroupData>& group : info->Group) {
    auto page = New<TalentGropDynamicData>();
    page->InUse = group->Use;
    page->Point = group->TalentPoint;
    // The record is shared with the message kept in Info, not copied, so a level changed in
    // AllData is seen through Info too.
    for (const Ptr<TalentData>& talent : group->TalentData) page->TalentDatas.Set(talent->TalentId, talent);
    AllData.Set(group->GroupId, page);
  }
  ListenersFacecade.ForEach([](ITalentDataListener& listener) { listener.OnAllDataGet(); });
}

// An update for a page not owned is dropped, while an unknown talent on an owned page is only
// warned about and then stored. Listeners are told last, when level and points are both in place.
void TalantManager::OnOneInfoGet(const Ptr<SC_TalentData>& data) {
  const Ptr<TalentGropDynamicData> page = AllData.Get(data->GroupId);
  if (!page) return Log::Error("网络数据 正在刷新玩家未拥有的天赋页的天赋");
  if (!page->TalentDatas.contains(data->TalentData->TalentId)) Log::Warning("网络数据 正在刷新玩家未拥有的天赋");
  page->TalentDatas.Set(data->TalentData->TalentId, data->TalentData);
  page->Point = data->TalentPoint;
  ListenersFacecade.ForEach([&](ITalentDataListener& listener) { listener.OnOneDataGet(data); });
}

// What the server says is saved, so the saved copy that the talent window puts back takes it too; local learns reach
// only `AllData`.
void TalantManager::OnAllInfoPush(const Ptr<SC_TalentsInfo>& info) {
  OnAllInfoGet(info);
  // An empty AllDataOrigin means no copy has been taken, so none is made here. The listeners have
  // already run inside OnAllInfoGet and saw the previous saved copy.
  if (!AllDataOrigin.empty()) AllDataOrigin = DeepCloneAllData();
}

void TalantManager::OnOneInfoPush(const Ptr<SC_TalentData>& data) {
  // OnOneInfoGet returns nothing to show that it dropped the update, so the page is checked here
  // first to keep the saved copy from changing alone.
  if (!AllData.Get(data->GroupId)) return Log::Error("网络数据 正在刷新玩家未拥有的天赋页的天赋");
  OnOneInfoGet(data);
  if (const Ptr<TalentGropDynamicData> saved = AllDataOrigin.Get(data->GroupId)) {
    // Stores a separate copy, since AllData already holds the pushed record and later local learns
    // may change it.
    saved->TalentDatas.Set(data->TalentData->TalentId, New<TalentData>(*data->TalentData));
    saved->Point = data->TalentPoint;
  }
}

// Calls OnAllInfoGet directly rather than the push handler, so AllData and the listeners get the
// test pages while AllDataOrigin stays as it was.
void TalantManager::TestDate() {
  auto info = New<SC_TalentsInfo>();
  for (const int groupId : {1, 2}) {
    auto group = New<TalentGroupData>(TalentGroupData{.GroupId = groupId});
    for (const auto& [id, talent] : TalentStaticData) {
      group->TalentData.push_back(
          New<TalentData>(TalentData{.TalentId = id, .Level = talent->TalentDefine->TestLevel}));
    }
    info->Group.push_back(group);
  }
  OnAllInfoGet(info);
}

}  // namespace game
