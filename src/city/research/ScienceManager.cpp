/*
 * Holds one item per configured technology and writes the server's levels, end times and flags
 * into these same objects, so whoever keeps a pointer to one sees the change. The constructor
 * builds the items from the tables, and later messages look them up by id and skip unknown ones.
 * Learn requests leave the update to the registered handler, while a speed-up request also applies
 * its own reply. Events are raised after the items have changed, so listeners read the new state.
 * GetItemDatas turns a level's configuration and the current state into the requirement rows that
 * the panels show.
 */
#include "city/research/ScienceManager.h"

#include "common/containers/Sort.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/city/Science.h"
#include "config/city/ScienceChoice.h"
#include "config/store/TableLoader.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/city/Science.h"

namespace game {

REGISTER_MANAGER(ScienceManager);

namespace {
// The result code that learn and speed-up replies must carry; with another code the items stay as
// they are.
constexpr int32_t kCarriedOut = 2;

// Leaves the helped flag alone, because it is set from SC_CollegeInfo and cleared when a research
// ends.
void Apply(ScienceBlockData& item, const ScienceData& record) {
  item.setLevel(record.Level);
  item.levelUpTime = record.NeedTime;
  item.learning = record.Learning == 1;
}
}  // namespace

ScienceManager::ScienceManager() { InitData(); }

void ScienceManager::AddListener(MessageDispatcher& d) {
  d.On<proto::SC_CollegeInfo>(this, &ScienceManager::SC_CollegeInfo);
  d.On<proto::SC_LearnScienceResult>(this, &ScienceManager::SC_LearnScienceResult);
  d.On<SC_ScienceSpeedup>(this, &ScienceManager::OnScienceSpeedUp);
  d.On<SC_LearnScience>(this, &ScienceManager::OnLearnScience);
}

void ScienceManager::InitData() {
  maxWidth.clear();
  datas.clear();
  AddConfigDataToDic();
}

void ScienceManager::AddConfigDataToDic() {
  for (const auto row : TableLoader::Config().Science()) {
    auto item = New<ScienceBlockData>(row, 0, false, 0);
    // The first row of an id wins.
    if (!datas.TryAdd(row->Id, item)) continue;
    // Reached for kept items only, so a duplicate row cannot widen its type's tree.
    InitMaxWidth(*item);
  }
}

// Keeps a running maximum per BigType: columns 1, 4 and 2 leave 4. The first item of a type sets
// the starting value.
void ScienceManager::InitMaxWidth(const ScienceBlockData& item) {
  const int32_t type = item.scienceDefine->BigType;
  if (const auto width = maxWidth.Find(type)) {
    *width = std::max(*width, item.pos.x);
  } else {
    maxWidth.Add(type, item.pos.x);
  }
}

Ptr<ScienceBlockData> ScienceManager::GetDataById(int32_t id) const { return datas.Get(id); }

List<Ptr<BlockDataBase>> ScienceManager::GetListByType(ScienceType type) const {
  List<Ptr<BlockDataBase>> list;
  for (const auto& [id, item] : datas) {
    if (item->scienceDefine->BigType == static_cast<int32_t>(type)) list.push_back(item);
  }
  return list;
}

// Looks at the highest level and the prerequisites alone; cost, building level and a research
// already running are not considered here. An unknown prerequisite is passed on as nullopt, not as
// level 0, which leaves the decision to NeedsMet.
bool ScienceManager::GetActivity(const Ptr<ScienceBlockData>& item) const {
  if (!item || item->isMaxLevel()) return false;
  return science_choice::NeedsMet(item->conditionLevel.dics, item->conditionLevel.IsAnd,
                                  [this](int32_t id) -> std::optional<int32_t> {
                                    const auto other = GetDataById(id);
                                    if (!other) return std::nullopt;
                                    return other->level();
                                  });
}

bool ScienceManager::GetActivity(int32_t id) const { return GetActivity(GetDataById(id)); }

// An unknown id counts as not arrived, even for level 0.
bool ScienceManager::IsScienceArrivedLevel(int32_t id, int32_t level) const {
  const auto item = GetDataById(id);
  return item && item->level() >= level;
}

// Walks the level table on each call and returns the first match, or null when the id has no row
// for that level.
Maybe<const ScienceLevelDefine> ScienceManager::GetScienceLevelDefine(int32_t id, int32_t level) {
  for (const auto row : TableLoader::Config().ScienceLevel()) {
    if (row->ScienceId == id && row->Level == level) return row;
  }
  return nullptr;
}

List<Ptr<ScienceScrollItemData>> ScienceManager::GetItemDatas(const Ptr<ScienceBlockData>& item,
                                                              Maybe<const ScienceLevelDefine> next) {
  using Type = ScienceScrollItemData::Type;
  List<Ptr<ScienceScrollItemData>> rows;
  if (!next || !item) return rows;
  // The running research is listed only when it is a different technology; an item does not stand
  // in its own way.
  if (const auto running = learningData(); running && running->Id != item->Id) {
    rows.push_back(New<ScienceScrollItemData>(running->Id, Type::OtherLearning, 0));
  }
  // A Bdlevel below 1 means that the level asks for no building.
  if (next->Bdlevel >= 1) rows.push_back(New<ScienceScrollItemData>(next->BdId, Type::BuildLevel, next->Bdlevel));
  const auto& needs = item->conditionLevel;
  if (!needs.dics.empty()) {
    if (needs.IsAnd) {
      for (const auto& [id, level] : needs.dics)
        rows.push_back(New<ScienceScrollItemData>(id, Type::PreCondition, level));
    } else {
      // One met alternative is all that is shown; with none met, every alternative is.
      const auto met = std::ranges::find_if(needs.dics, [&](const auto& entry) {
        const auto other = GetDataById(entry.first);
        // An unknown technology counts as level 0. If A needs 3 and stands at 2 while B needs 5
        // and stands at 5, B alone is listed.
        return (other ? other->level() : 0) >= entry.second;
      });
      if (met != needs.dics.end()) {
        rows.push_back(New<ScienceScrollItemData>(met->first, Type::PreCondition, met->second));
      } else {
        for (const auto& [id, level] : needs.dics) {
          rows.push_back(New<ScienceScrollItemData>(id, Type::PreCondition, level));
        }
      }
    }
  }
  for (const auto& pair : ParseExcelStringTool::ParseItemStrToListParas(next->Consume)) {
    // Entries without a positive amount cost nothing and get no row.
    if (pair.val > 0)
      rows.push_back(New<ScienceScrollItemData>(pair.key, Type::Resource, static_cast<int32_t>(pair.val)));
  }
  // Smaller keys come first. Unfinished rows of types 3 and 1 get -3 and -1, a finished one of
  // type 3 gets 7, so higher types lead within each group. The groups stay apart while type values
  // lie between 0 and 9.
  auto key = [](const Ptr<ScienceScrollItemData>& row) {
    return (row->complete ? 10 : 0) - static_cast<int32_t>(row->type);
  };
  // Has to be stable: rows of one type share a key and must keep the order of the configuration,
  // and the list panel words the first prerequisite differently.
  StableSort(rows, [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return rows;
}

// The cached item is trusted only while its learning flag is set, so no handler has to reset
// learning_ when a research ends. Otherwise the items are searched and the first one learning is
// cached.
Ptr<ScienceBlockData> ScienceManager::learningData() {
  if (learning_ && learning_->learning) return learning_;
  for (const auto& [id, item] : datas) {
    if (item->learning) return learning_ = item;
  }
  return nullptr;
}

// Only judges the outcome: the reply must arrive, carry kCarriedOut and concern a known id.
Task<bool> ScienceManager::LearnScienceAsync(int32_t id, int32_t mode) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_LearnScience{.ScienceId = id, .Mode = mode})
                         .WithAwaiter<SC_LearnScience>();
  // The reply was applied as it came (OnLearnScience).
  co_return reply.IsSuccess() && reply.Result->RetCode == kCarriedOut&& GetDataById(id);
}

void ScienceManager::OnLearnScience(const Ptr<SC_LearnScience>& message) {
  if (message->RetCode != kCarriedOut) return;
  if (message->ScienceData) {
    if (const auto item = GetDataById(message->ScienceData->ScienceId)) Apply(*item, *message->ScienceData);
  }
  // Raised even when the reply brought no record, since the request was still carried out.
  DataChange.Raise();
}

Task<Ptr<SC_ScienceSpeedup>> ScienceManager::ScienceSpeedUp(int32_t scienceId, int32_t itemId, int32_t count, int32_t) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_ScienceSpeedup{.ScienceId = scienceId, .ItemId = itemId, .Num = count})
          .WithAwaiter<SC_ScienceSpeedup>();
  if (!reply.IsSuccess() || reply.Result->Result != kCarriedOut) co_return nullptr;
  // The reply gives the new end time itself, not a reduction, so applying it here and again in
  // OnScienceSpeedUp leaves the same value.
  if (const auto item = GetDataById(scienceId)) item->levelUpTime = reply.Result->NeedTime;
  OnScienceSpeedUpChange.Raise();
  co_return reply.Result;
}

// Success is State 1 here, not kCarriedOut. The helped flag is not touched; it follows with the
// next SC_CollegeInfo.
Task<bool> ScienceManager::ScienceGangHelp(int32_t id) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_ScienceGangHelp{.ScienceId = id}).WithAwaiter<SC_OperState>();
  co_return reply.IsSuccess() && reply.Result->State == 1;
}

// Technologies that the message does not mention keep their state, and an empty message raises no
// event.
void ScienceManager::SC_CollegeInfo(const Ptr<proto::SC_CollegeInfo>& message) {
  if (message->ScienceData.empty()) return;
  for (const auto& record : message->ScienceData) {
    if (!record) continue;
    const auto item = GetDataById(record->ScienceId);
    if (!item) continue;
    Apply(*item, *record);
    item->helped = record->Help == 1;
  }
  // Raised once for the whole batch, so listeners do not refresh for each record.
  DataChange.Raise();
}

void ScienceManager::SC_LearnScienceResult(const Ptr<proto::SC_LearnScienceResult>& message) {
  if (!message->ScienceData) return;
  const auto item = GetDataById(message->ScienceData->ScienceId);
  if (!item) return;
  item->setLevel(message->ScienceData->Level);
  // Cleared before the events, so that a listener asking learningData() no longer gets the
  // finished research.
  item->learning = false;
  item->levelUpTime = 0;
  item->helped = false;
  LearnComplete.Raise();
  DataChange.Raise();
}

// Covers speed-ups that arrive without a waiting request; a refused message or one without a
// positive id changes nothing.
void ScienceManager::OnScienceSpeedUp(const Ptr<SC_ScienceSpeedup>& message) {
  if (!message || message->Result != kCarriedOut || message->ScienceId <= 0) return;
  const auto item = GetDataById(message->ScienceId);
  if (!item) return;
  item->levelUpTime = message->NeedTime;
  OnScienceSpeedUpChange.Raise();
}

}  // namespace game
