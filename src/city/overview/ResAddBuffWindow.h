#pragma once

#include <memory>
#include <optional>

#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class InputField;
class Slider;
class Text;
}  // namespace engine

namespace tables {
struct CommonBuffDefine;
}

namespace game {

class ItemShowView;

/// One boost item: how many the player has, whether its boost runs and for how long, and a button to use it.
class ResAddBuffItem : public Component {
  REFLECTED;

 public:
  Ref<ItemShowView> item;
  Ref<Slider> slider;
  Ref<InputField> numInput;
  Ref<Text> timeTxt, itemNumTxt;
  /// Shown only while the boost runs.
  List<Ref<Node>> InBuffItems;

  void Show(int addItemId);
  void UpdateTime();
  void OnUseBtnClick();
  /// The count typed, held between 1 and what is owned; letters read as 0.
  static int ClampCount(std::string_view text, int owned);

 private:
  void OnNumChanged(std::string text);

  int32_t _itemNum = 0;
  Maybe<const tables::CommonBuffDefine> _commonBuff;
  int32_t _itemId = 0;
  std::unique_ptr<BindableProperty<int32_t>> _time;
  Ptr<CommonBuffData> _bufdata;
  std::optional<std::string> numInputS;
};

/// The items that boost one resource's production for a while.
class ResAddBuffWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> Tittle;
  Ref<ResAddBuffItem> ResAddBuffItemMod;

  void Show(int resId);
  void OnBuffDataChange();
  /// The ids of the resource's `ResBuffItem` row that name items; empty, and logged, when the text does not read.
  static List<int32_t> OfferedItems(int resId);

  void DoEnable() override;
  void DoDisable() override;

 private:
  std::unique_ptr<GoPool<ResAddBuffItem>> _pool;
  int32_t _resId = 0;
};

}  // namespace game
