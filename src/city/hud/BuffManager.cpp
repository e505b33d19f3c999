/*
 * Keeps the latest set of bonuses in a map by type and answers look-ups from it. OnBuff replaces
 * the whole map and only then raises OnBuffChange, so listeners read the new set. Rates are stored
 * in ten-thousandths and converted on reading.
 */
#include "city/hud/BuffManager.h"

#include "common/value/Numbers.h"
#include "network/GameDocument.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/player/Privileges.h"

namespace game {

REGISTER_MANAGER(BuffManager);

void BuffManager::AddListener(MessageDispatcher& d) { d.On<SC_Additives>(this, &BuffManager::OnBuff); }

void BuffManager::OnBuff(const Ptr<SC_Additives>& buffs) {
  buffDic_.clear();
  for (const auto& buff : buffs->All) AddToDic(buff);
  OnBuffChange.Raise();
}

void BuffManager::AddToDic(const Ptr<Additive>& buff) {
  if (!buff) return;
  // Within one set, a later record of the same type replaces the earlier one; their amounts are
  // not added up.
  buffDic_.Set(buff->Type, buff);
}

Ptr<Additive> BuffManager::GetBuffByType(int32_t type) const { return buffDic_.Get(type); }

BuffData BuffManager::GetBuffPairByType(int32_t type) const {
  const auto buff = buffDic_.Find(type);
  if (!buff) return {.Type = type};
  // A stored ValuePer of 1500 becomes 0.15.
  return {.Type = type, .Value = (*buff)->Value, .ValuePer = static_cast<float>((*buff)->ValuePer) / 10000.0f};
}

float BuffManager::GetValueByType(int32_t type) const {
  const auto buff = buffDic_.Find(type);
  if (!buff) return 0;
  if ((*buff)->ValuePer != 0) return static_cast<float>((*buff)->ValuePer) / 10000.0f;
  return static_cast<float>((*buff)->Value);
}

int32_t BuffManager::GetCurrentValueByType(int32_t oldValue, int32_t type, bool add) const {
  const auto buff = buffDic_.Find(type);
  if (!buff) return oldValue;
  const int32_t sign = add ? 1 : -1;
  const float rate = static_cast<float>((*buff)->ValuePer) / 10000.0f;
  // The sign goes in before rounding, so adding and taking off are not mirror images. With a value
  // of 10, a flat 4 and a rate of 2500, adding gives 10 + 4 + 3 = 17, while taking off gives 10 -
  // 4 - 2 = 4.
  const float share = rate * static_cast<float>(sign) * static_cast<float>(oldValue);
  // 32-bit arithmetic that wraps as the server's does, not undefined behaviour.
  const auto flat = static_cast<uint32_t>((*buff)->Value) * static_cast<uint32_t>(sign);
  return static_cast<int32_t>(static_cast<uint32_t>(oldValue) + flat + static_cast<uint32_t>(CeilToInt(share)));
}

void BuffManager::TestChangeBuff(int32_t id, int32_t value) {
  const auto buffs = New<SC_Additives>();
  // OnBuff clears the map, so the current records are copied first. The new one goes last to win
  // over an existing record of its type.
  for (const auto& [type, buff] : buffDic_) buffs->All.push_back(buff);
  buffs->All.push_back(New<Additive>(Additive{.Type = id, .Value = value}));
  OnBuff(buffs);
}

}  // namespace game
