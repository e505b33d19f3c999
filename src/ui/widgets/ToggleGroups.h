#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Sprite;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace game {

/// One option of a `UIToggleGroup`: a toggle with a value, a label and decorations shown while it is on.
class UIToggleItem : public Component {
  REFLECTED;

  Ref<Text> txt;
  Ref<Toggle> toggle;
  std::string value;
  List<Ref<Node>> objs;
  /// Remembered at creation, for `EnableToggle`.
  Ref<Graphic> toggleGrapgic;
  Ref<ToggleGroup> group;

  void SetSelectObjs(bool on);
  /// False takes it out of play: no check shows and its group no longer switches it.
  void EnableToggle(bool enable);

 protected:
  void OnCreate() override;
};

/// Mutually exclusive options with values. Tells `OnSelect` of each new choice, colours the labels and plays the tab
/// sound; `SelectWithoutCallback` chooses silently.
class UIToggleGroup : public Component {
  REFLECTED;

  Color NormalColor{1, 1, 1, 1};
  Color SelectColor{1, 1, 1, 1};
  List<Ref<UIToggleItem>> lists;
  Callback<void(std::string)> OnSelect;
  /// Draws the chosen one above its neighbours.
  bool EnableSetLastSibling = false;
  bool enableAudio = true;
  std::optional<std::string> value;
  /// Choosing the chosen one again still tells `OnSelect`.
  bool repeatClick = false;
  int defaultIndex = 0;
  bool ForceGetItemsInChildren = false;

  /// An item made after the group joins it as the template's items do: the group hears its toggle, and an item that is
  /// on becomes the default.
  void Add(Ref<UIToggleItem> item);
  void Select(int index);
  void SelectWithoutCallback(int index);
  void ResetItems();
  void SetList(const List<std::string>& texts);
  void OnClickToggle(bool on, Ref<UIToggleItem> item);
  void SetToggleState(bool on, Ref<UIToggleItem> item);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Listen(int index);
  /// Every item of `lists` is heard, however it got there: a tab whose toggle switches unheard would show as chosen
  /// while the group and its window stay on the last one.
  void HearEveryItem();
  // The template's `lists`: written, even empty, it is kept; left out, the items below the group make it.
  std::optional<List<Ref<UIToggleItem>>> listsInTemplate_;
  List<Ref<UIToggleItem>> heard_;
};

class EasyTabToggleGroup;

/// A button-driven tab that swaps sprite, caption and its colour, or shows a page in object mode.
class EasyTabToggle : public Component {
  REFLECTED;

  Ref<Image> image;
  Ref<Text> text;
  Ref<Button> button;
  Ref<EasyTabToggleGroup> group;
  std::string unSelectImage;
  int unSelectTextId = 0;
  Color unSelectTextColor{1, 1, 1, 1};
  std::string onSelectImage;
  int onSelectTextId = 0;
  Color onSelectTextColor{1, 1, 1, 1};
  bool objMode = false;
  Ref<Node> targetObj;
  bool isOn = false;
  Ref<Sprite> onSelectSprite, unSelectSprite;

  void SetSelect(bool flag);
  void OnClick();
  void InitSprite();
  void ReSwitch();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFirstFrame() override;
  void OnDestroy() override;
};

/// The tabs of a group that are shown, in the order in which they were shown.
class EasyTabToggleGroup : public Component {
  REFLECTED;

  List<Ref<EasyTabToggle>> toggles;

  void AddToggle(Ref<EasyTabToggle> tab);
  void RemoveToggle(Ref<EasyTabToggle> tab);
  void SelectToggle(Ref<EasyTabToggle> tab);
  void CancelSelect();
  /// Chooses the first, when there are at least two.
  void SetDefault();
};

/// Colours a toggle's label by its state.
class ToggleLabelColor : public Component {
  REFLECTED;

  Ref<Toggle> toggle;
  Ref<Text> label;
  Color normal{1, 1, 1, 1};
  Color select{1, 1, 1, 1};

  void OnValueChange(bool isselect);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
