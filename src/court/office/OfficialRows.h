#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UISelectGroup;

/// What a condition row of the rank window shows: a promotion target with the player's record, or an item cost.
/// `current` is the shown rank against the player's effective rank: -1 below, 0 the same, 1 above.
struct OfficialCondition {
  bool isItem = false;
  int32_t id = 0;
  /// The player's record of a target; none when there is none.
  Ptr<GuanZhiTargetInfo> record;
  int32_t count = 0;
  int current = 0;
};

/// One promotion target or item cost, with how far the player is and a way to get there.
class OfficialConditionItem : public EasyGridItem {
  REFLECTED;

 public:
  struct Data {
    REFLECTED;
    Ref<Text> content, num;
    Ref<Button> goBtn;
    /// 1 not done, 2 done, 0 no mark.
    Ref<UISelectGroup> stateSelect;
  };

  Data data;
  Maybe<const GuanZhiTargetDefine> define;
  Maybe<const ItemDefine> itemDefine;
  bool IsItem = false;

  using EasyGridItem::SetData;
  /// An `OfficialCondition`.
  void SetData(const std::any& entry) override;
  /// Whether the last entry counts as done.
  bool Done() const { return done_; }

  bool Show(int32_t id, const Ptr<GuanZhiTargetInfo>& condition, int current);
  /// False, with the row hidden, for an item without a row.
  bool ShowItem(int32_t id, int32_t count, int current);
  void SetContent(std::string content);
  void SetState(bool complete);
  void SetNum(bool complete, int num, int max);
  void SetGoBtn(bool disable);
  void GoBtn();
  void GoItemBtn();
  void GoConditionBtn();

 private:
  bool done_ = false;
};

/// One bonus of a rank: an Additive id and the value to show with it.
class OfficialBuffItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Text> content, forward, behind;
  Ref<Node> arrow;

  using EasyGridItem::SetData;
  /// An IntPair of Additive id and value.
  void SetData(const std::any& entry) override;
  void ShowData(IntPair entry);
  void ShowPlus(const AdditiveDefine& additive);
  void ShowNormalAndPlus(const AdditiveDefine& normal, const AdditiveDefine& plus);
};

/// A feature that a rank unlocks.
class OfficialFuncOpenItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Text> nameTxt;
  Ref<Image> iconImg;

  using EasyGridItem::SetData;
  /// A pair of icon name and text id.
  void SetData(const std::any& entry) override;
  void ShowData(std::string_view icon, int languageId);
};

/// A further bonus of a rank, with its icon.
class OfficialFuncBuffItem : public EasyGridItem {
  REFLECTED;

 public:
  Ref<Text> nameTxt, numTxt;
  Ref<Image> iconImg;

  using EasyGridItem::SetData;
  /// A pair of icon name and Additive id.
  void SetData(const std::any& entry) override;
  void ShowData(std::string_view icon, std::string_view name, std::string_view num);
};

}  // namespace game
