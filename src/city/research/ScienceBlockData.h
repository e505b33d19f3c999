#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"

namespace game {

/// The big type of a technology: one tab of the research window each.
enum class ScienceType : int32_t { Default = 0, Army = 1, Assistant = 2, Develop = 3 };

/// The nodes from which connecting lines lead to a node of a block tree.
struct BlockPreCondition {
  BlockPreCondition() = default;
  /// Every text that is not empty is read as a decimal id.
  explicit BlockPreCondition(const List<std::string>& texts);

  bool IsAnd = false;
  List<int32_t> lists;
};

/// The levels of other nodes that a node's next level needs, in the order of the table's texts ("id:level").
struct BlockPreConditionLevel {
  BlockPreConditionLevel() = default;
  /// A text that is not two parts is skipped; a part that is no number counts as 0; an id of 0 is skipped.
  explicit BlockPreConditionLevel(const List<std::string>& texts);

  bool IsAnd = false;
  OrderedMap<int32_t, int32_t> dics;
};

/// One node of a block tree at its grid cell: x the column, y the row (greater y lies higher up).
class BlockDataBase : public Object {
 public:
  int32_t Id = 0;
  Vec2 pos{0};
  BlockPreCondition condition;
};

/// One technology as the server reports it, with what its next level needs.
class ScienceBlockData : public BlockDataBase {
 public:
  ScienceBlockData() = default;
  ScienceBlockData(Maybe<const ScienceDefine> row, int32_t level, bool learning, int64_t levelUpTime);

  Maybe<const ScienceDefine> scienceDefine;
  bool learning = false;
  /// The end of the running research in server milliseconds; 0 when none runs.
  int64_t levelUpTime = 0;
  bool helped = false;
  /// What the next level (level + 1) needs.
  BlockPreConditionLevel conditionLevel;

  int32_t level() const { return level_; }
  /// A new value re-derives `conditionLevel`.
  void setLevel(int32_t value);
  /// Whole seconds to the end; 0 without a running research, negative once the end lies a full second back.
  float needTime() const;
  bool runOverNeedTime() const { return needTime() < 0; }
  bool isMaxLevel() const;
  /// `learning` and not overdue.
  bool underWay() const { return learning && !runOverNeedTime(); }

  static Vec2 String2Vec2(const List<std::string>& texts);
  void InitSciencePreConditionLevel();

 private:
  int32_t level_ = 0;
};

/// One requirement of a technology's next level, as the detail windows list it.
class ScienceScrollItemData : public Object {
 public:
  enum class Type : int32_t { BuildLevel = 1, PreCondition = 3, OtherLearning = 4, Resource = 10 };

  ScienceScrollItemData(int32_t id, Type type, int32_t needCount);

  int32_t id = 0;
  Type type{};
  int32_t needCount = 0;
  /// Worked out once, when the row is made.
  bool complete = false;

  void AnalysisComplete();
};

}  // namespace game
