#pragma once

#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"

namespace proto {
struct Additive;
struct SC_Additives;
}  // namespace proto

namespace game {

/// One type's bonus as the features apply it: a flat amount and a rate (0.15 is 15 %).
struct BuffData {
  int32_t Type = 0;
  int32_t Value = 0;
  float ValuePer = 0;
};

/// The player's bonuses by additive type. The server sends the whole set each time one changes, so a type that the
/// latest set leaves out has no bonus. Look-ups are one map probe and allocate nothing: upgrade bars read them per
/// frame.
class BuffManager : public BaseManager {
 public:
  /// After every set, an empty one too.
  Event<> OnBuffChange;

  void OnBuff(const Ptr<SC_Additives>& buffs);
  /// Keeps the record under its type, over an earlier one.
  void AddToDic(const Ptr<Additive>& buff);

  /// None when the type has no bonus.
  Ptr<Additive> GetBuffByType(int32_t type) const;
  /// Zeros with the asked type when it has no bonus.
  BuffData GetBuffPairByType(int32_t type) const;
  /// The rate when there is one, else the flat amount.
  float GetValueByType(int32_t type) const;
  /// The value with the type's bonus added or taken off. The rate's share is rounded up either way, in single
  /// precision, as the server rounds it: 15 % on 100 gives 116.
  int32_t GetCurrentValueByType(int32_t oldValue, int32_t type, bool add) const;

  /// Gives one type a flat bonus here only, for trying a screen out.
  void TestChangeBuff(int32_t id, int32_t value);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  OrderedMap<int32_t, Ptr<Additive>> buffDic_;
};

}  // namespace game
