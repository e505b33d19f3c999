#pragma once

#include <unordered_map>

#include "common/text/ParseExcelStringTool.h"
#include "engine/scene/Asset.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/EasyGrid.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// A yes-or-no question whose picture comes from its template.
class AskWithImgWindow : public WindowBase {
  REFLECTED;

  Ref<Text> askMesTxt;

  void Show(std::string_view askMes, Callback<void(bool)> onClick);
  void OnOk();
  void OnNotOk();

 private:
  Callback<void(bool)> _onClick;
};

/// Asks before spending an item; a shortfall is priced in gold.
class UseItemHint : public WindowBase {
  REFLECTED;

  struct UI {
    REFLECTED;
    Ref<Text> hintContent;
    Ref<Image> costIcon;
    Ref<Text> costItem;
    Ref<Text> confirmName;
    /// The cost row.
    Ref<Node> layout;
  };

  UI ui;

  /// `costInfo` is "<item id>:<count>"; without a colon there is no cost.
  void Init(std::string_view showContent, std::string_view costInfo, Action ok, Action no);
  void SetCost(std::string_view costInfo);
  void OnClick_Confirm();
  void OnClick_Cancel();
  void Confirm();
  void Cancel();

 private:
  Action confirm, cancel;
};

/// Shows the one text it is opened with.
class NoticeBoardWindow : public WindowBase {
  REFLECTED;

  Ref<Text> noticeTxt;

  void DynamicCall(const List<std::string>& param) override;
};

class ItemShowView;

/// A cell of a reward grid: one item and its count. A tap reports the item.
class RewardListItem : public EasyGridItem {
  REFLECTED;

  struct UI {
    REFLECTED;
    Ref<ItemShowView> item;
  };

  UI ui;
  Callback<void(int)> clickback;

  using EasyGridItem::SetData;
  /// The grid's entry: a pair of item id and count. Anything else empties the pair and leaves the icon as it was.
  void SetData(const std::any& data) override;
  /// None empties the pair and leaves the icon as it was.
  void SetData(const IntPair* data);
  void OnClick_Select();
  const IntPair& Data() const { return data; }

 private:
  IntPair data{};
};

/// A settings asset that carries nothing.
class MulStringPool : public Settings {
  REFLECTED;
};

/// An item icon with the owned count over the need.
class IconAndText : public Component {
  REFLECTED;

  int Id = 0;
  Ref<Image> Icon;
  Ref<Text> Num;

  void Show(int id, int numNeed);
  void OnAddClick();
};

/// Strings that stand for others; an unknown one stands for itself, and is remembered.
class StringP {
 public:
  static StringP& Ins();
  static std::string P(const std::string& key) { return Ins().Get(key); }

  std::string Get(const std::string& key);

 private:
  StringP();

  std::unordered_map<std::string, std::string> map;
};

}  // namespace game
