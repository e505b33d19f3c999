#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

/// The data of a `ToggleList` entry: its label, and what choosing it does.
class IToggleListData {
 public:
  virtual ~IToggleListData() = default;
  virtual std::string Name() = 0;
  /// True when the choice takes effect.
  virtual bool Selected() = 0;
};

class ToggleList;

/// An entry of a `ToggleList`.
class ToggleListItem : public Component {
  REFLECTED;

  Color SelectTextColor{1, 1, 1, 1};
  Color UnSelectTextColor{1, 1, 1, 1};
  Ref<Image> SelectImg, UnSelectImg;
  Ref<Text> Name;
  Ptr<IToggleListData> Data;
  Ref<ToggleList> Toggle;
  List<Ref<Node>> SelectedShowObjs, UnSelectedShowObjs;
  int id = 0;
  Action onClicked;

  void Select(bool isSelect);
  void OnClick();
};

/// A column of entries built from data; the data decide whether a choice takes effect, and the list marks it.
class ToggleList : public Component {
  REFLECTED;

  Ref<ToggleListItem> ToggleListItemMod;
  List<Ref<ToggleListItem>> Items;

  Ref<ToggleList> Show(const List<Ptr<IToggleListData>>& datas);
  Ref<ToggleList> SelectItem(const Ptr<IToggleListData>& data);
  Ref<ToggleList> SelectMatch(const std::function<bool(IToggleListData&)>& predicate);
  List<Ptr<IToggleListData>> ToggleListDatas() const;
  void ItemOnClick(Ref<ToggleListItem> item);

 private:
  void MarkOnly(const Ptr<IToggleListData>& data);
};

}  // namespace game
