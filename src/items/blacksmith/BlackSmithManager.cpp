/*
 * Keeps the making queue as last pushed, sends the requests that start or speed up a job, and
 * indexes the equipment level table for look-ups. A push replaces the queue and then tells the
 * listeners, who read the new state back through GetInMakeItemMakeData and GetNeedTimeSecond.
 * Speeding up runs from SpeedUp's question to SendSpeedUp's request, tied together by the job's
 * GenerateId. The equipment look-ups hand out raw pointers to entities that the manager owns.
 */
#include "items/blacksmith/BlackSmithManager.h"

#include <cmath>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Global.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "protocol/items/Crafting.h"
#include "protocol/items/Items.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(BlackSmithManager);

namespace {

constexpr TextId kMakeFailed{10390}, kTooLittleGold{10393}, kAskSpeedUp{10394};
constexpr int kGold = 10;  // the item of gold, and its resource type
constexpr float kTipShown = 0.6f, kTipFade = 1.2f;

// A cell that does not parse gives an empty list, so callers see it as no attributes or no cost.
// Cell order and repeated keys are kept.
List<std::pair<int32_t, int32_t>> Pairs(std::string_view cell) {
  List<std::pair<int32_t, int32_t>> pairs;
  if (const auto parsed = ParseExcelStringTool::GetIntVec2(cell, ',', ':')) {
    for (const IntPair& pair : *parsed) pairs.emplace_back(pair.x, pair.y);
  }
  return pairs;
}

}  // namespace

// DefineData is a reference to the row, not a copy, so the loaded table must outlive the entity.
EquipBaseEntity::EquipBaseEntity(const EquipUpDefine& row) : DefineData(row) {}

const OrderedMap<int32_t, float>& EquipBaseEntity::EquiAtrrs() {
  // The optional tells "not read yet" from "read and empty", so a row without attributes is parsed
  // only once too.
  if (!_equiAtrrs) {
    _equiAtrrs.emplace();
    for (const auto& [key, value] : Pairs(DefineData.Prop)) _equiAtrrs->Set(key, static_cast<float>(value));
  }
  return *_equiAtrrs;
}

BlackSmithManager::BlackSmithManager() {
  for (const auto& row : TableLoader::Config().EquipUp()) {
    auto& levels = _equipBaseEntityDic[row->Pos][row->Type][row->Quality];
    if (levels.contains(row->Lv)) continue;  // the first row for a key wins
    levels.Add(row->Lv, std::make_shared<EquipBaseEntity>(*row));
  }
}

void BlackSmithManager::AddListener(MessageDispatcher& d) {
  d.On<SC_ItemMakeInfo>(this, &BlackSmithManager::OnItemMakeDataGet);
}

void BlackSmithManager::OnItemMakeDataGet(const SC_ItemMakeInfo& data) {
  // The push is the whole queue, not a change to it: jobs it leaves out are gone, and pointers
  // from GetInMakeItemMakeData die here. The jobs share one timestamp, from which their remaining
  // time is counted.
  ItemMakeEntities = {};
  const double now = DateTimeUtils::NowDateTimestampInSec();
  for (const auto& job : data.Data)
    ItemMakeEntities.Set(job->GenerateId, {.ItemMakeData = job, .LastRefreshTine = now});
  ListenersFacecade.ForEach([](IBlaskSmithListener& listener) { listener.OnItemMakeDataChange(); });
}

const ItemMakeEntity* BlackSmithManager::GetInMakeItemMakeData() const {
  return ItemMakeEntities.empty() ? nullptr : &ItemMakeEntities.begin()->second;
}

int32_t BlackSmithManager::GetNeedTimeSecond(const ItemMakeEntity& e) {
  // EndTime counts as seconds left at the push, not as a clock time. A job handled at 1000 with
  // EndTime 60 has 1000 + 60 - 1045 = 15 seconds left at 1045.
  return static_cast<int32_t>(e.LastRefreshTine + e.ItemMakeData->EndTime - DateTimeUtils::NowDateTimestampInSec());
}

Task<bool> BlackSmithManager::MakeEquip(int itemMakeId, bool makeByGold) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_ItemMake{.Index = itemMakeId, .Mode = makeByGold ? 1 : 0})
          .WithAwaiter<SC_OperState>(true);
  if (reply.IsSuccess() && reply.Result && reply.Result->State == 1) co_return true;
  UIUtils::SimpleTips(ToLanguage(kMakeFailed), kTipShown, kTipFade);
  co_return false;
}

int32_t BlackSmithManager::SpeedUpPrice(int32_t seconds) {
  const float worth = TableLoader::GlobalConfig().TimeToWorth * static_cast<float>(seconds);
  // Rounds up, so a part of a gold costs a whole one: with TimeToWorth 0.5, 90 seconds are worth
  // 45, and at a gold value of 10 that is 4.5, hence 5 gold.
  return static_cast<int32_t>(std::ceil(worth / UIUtils::GetValueByID(kGold)));
}

// The question's price follows the making's time left while it is open, and a yes pays what it said then.
void BlackSmithManager::SpeedUp(const ItemMakeEntity& e, std::function<void(bool)> onSpeedUpEnd) {
  // The id is captured instead of the entity because a push while the question is open destroys
  // the queue's entries. If the job has left the head of the queue by then, the price reads 0.
  const int64_t generateId = e.ItemMakeData->GenerateId;
  const Callback<int64_t()> price{this, [this, generateId]() -> int64_t {
                                    const ItemMakeEntity* job = GetInMakeItemMakeData();
                                    if (!job || job->ItemMakeData->GenerateId != generateId) return 0;
                                    return SpeedUpPrice(GetNeedTimeSecond(*job));
                                  }};
  const Callback<std::string(int64_t)> question{kNoOwner, [](int64_t gold) { return FormatText(kAskSpeedUp, gold); }};
  const Callback<void(int64_t)> confirm{this, [this, generateId, onSpeedUpEnd](int64_t asked) {
                                          // Gold is compared with the price the question showed.
                                          // The request itself carries only the job's id, no
                                          // price.
                                          if (asked > UIUtils::GetItemNumByConfigId(kGold))
                                            return UIUtils::SimpleTips(ToLanguage(kTooLittleGold), kTipShown, kTipFade);
                                          SendSpeedUp(generateId, onSpeedUpEnd);
                                        }};
  UIUtils::MsgWindowAskFinishNow(price, question, confirm);
}

Task<> BlackSmithManager::SendSpeedUp(int64_t generateId, std::function<void(bool)> onSpeedUpEnd) {
  // The manager can be destroyed while the reply is awaited. The check after the await must stay
  // ahead of any use of members, and in that case the callback is not called either.
  const Ref<BlackSmithManager> self = this;
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_ItemMakeSpeed{.GenerateId = generateId})
                         .WithAwaiter<SC_OperState>(true);
  if (!self) co_return;
  const bool done = reply.IsSuccess() && reply.Result && reply.Result->State == 1;
  if (onSpeedUpEnd) onSpeedUpEnd(done);
  if (done) OnItemMakeFinish();
}

void BlackSmithManager::OnItemMakeFinish() {}

std::optional<std::string> BlackSmithManager::GetAttrNameOfEquip(int attrId) {
  // An id without a property row gives none; callers in this module put an empty name in its
  // place.
  const auto property = TableLoaderExtension::ToPropertyDefine(static_cast<propKey>(attrId));
  if (!property) return std::nullopt;
  return ToLanguage(TextId{property->NameId});
}

EquipBaseEntity* BlackSmithManager::GetEquipAtr(int pos, int quatity, int type, int lv, bool showLoger) {
  // The index nests type before quality, while the parameters name quality first; swapping them
  // compiles but finds the wrong row.
  const auto types = _equipBaseEntityDic.Find(pos);
  const auto qualities = types ? types->Find(type) : nullptr;
  const auto levels = qualities ? qualities->Find(quatity) : nullptr;
  const auto entity = levels ? levels->Find(lv) : nullptr;
  if (entity) return entity->get();
  if (showLoger) Log::Error(" equipUp 中找不到 pos={0},quatity={1},type={2},lv={3}的数据", pos, quatity, type, lv);
  return nullptr;
}

EquipBaseEntity* BlackSmithManager::GetEquipByLv(int pos, int type, int lv, bool showLoger) {
  const auto types = _equipBaseEntityDic.Find(pos);
  const auto qualities = types ? types->Find(type) : nullptr;
  if (!qualities) {
    if (showLoger) Log::Error("equipUp has no pos={0},type={1}", pos, type);
    return nullptr;
  }
  // Quality is left open: the first quality in table order that has this level wins. Only an
  // unknown position or type is logged, not a missing level.
  for (auto& [quality, levels] : *qualities) {
    if (const auto entity = levels.Find(lv)) return entity->get();
  }
  return nullptr;
}

EquipBaseEntity* BlackSmithManager::GetEquipBaseLvEntity(int pos, int quatity, int type) {
  const auto types = _equipBaseEntityDic.Find(pos);
  const auto qualities = types ? types->Find(type) : nullptr;
  const auto levels = qualities ? qualities->Find(quatity) : nullptr;
  // The base level is the first row the table lists for the key, not the lowest number: rows
  // listed as levels 5, 1 would give 5.
  if (levels && !levels->empty()) return levels->begin()->second.get();
  Log::Error(" equipUp 中找不到 pos={0},quatity={1},type={2}的数据", pos, quatity, type);
  return nullptr;
}

std::optional<GemDefineEntity> BlackSmithManager::GetGemEntity(const ItemDefine& gem) {
  GemDefineEntity entity{.GemDefine = TableLoaderExtension::ToItemDefine(gem.Id)};
  // The cell is positions, '#', attributes. A first part of "1,3" gives PosList {1, 3}; parts
  // after the second are ignored.
  const auto parts = Split(gem.Data, '#');
  if (parts.size() < 2) {
    Log::Error("gem {} has no positions and attributes in its data", gem.Id);
    return std::nullopt;
  }
  const auto positions = Split(parts[0], ',');
  if (positions.size() > 1) {
    for (const std::string& piece : positions) {
      const auto position = TryParseInt(piece);
      if (!position) {
        Log::Error("gem {} lists a position that is no number: '{}'", gem.Id, piece);
        return std::nullopt;
      }
      entity.PosList.push_back(*position);
    }
  } else if (!positions.empty() && !positions[0].empty()) {
    // An empty or unreadable single position leaves PosList empty and the gem is still returned,
    // whereas one bad entry in a longer list rejects the gem.
    if (const auto position = TryParseInt(positions[0])) entity.PosList.push_back(*position);
  }
  entity.AttrList = Pairs(parts[1]);
  return entity;
}

std::optional<std::pair<std::string, int32_t>> BlackSmithManager::GetAttrNameAndNumberOfGem(
    const std::optional<GemDefineEntity>& gem) {
  // Only the first attribute is reported, even if the gem grants several.
  if (!gem || gem->AttrList.empty()) return std::nullopt;
  const auto& [key, value] = gem->AttrList.front();
  return std::pair{GetAttrNameOfEquip(key).value_or(std::string{}), value};
}

bool BlackSmithManager::IsCanHole(const ItemBase& /*equip*/, int pos) {
  for (const auto& row : TableLoader::Config().EquipGemXH()) {
    // The first row for the position decides. If it asks for 3 of one item and 2 of another,
    // owning 3 and 1 gives false. A position without a row costs nothing and gives true.
    if (row->Pos != pos) continue;
    for (const auto& [item, count] : Pairs(row->Consume)) {
      if (UIUtils::GetItemNumByConfigId(item) < count) return false;
    }
    return true;
  }
  return true;
}

Ptr<EquipCellBean> BlackSmithManager::GetGemBean(const Ptr<ItemBase>& item, int pos) {
  // None covers a missing item, an item that is not equipment and an empty socket alike. A given
  // item must have its itemData set.
  if (!item || !item->itemData->Equip) return nullptr;
  for (const auto& gem : item->itemData->Equip->Gems) {
    if (gem->Pos == pos) return gem;
  }
  return nullptr;
}

}  // namespace game
