#pragma once

#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class CityBtnUnlockData;

/// One announced feature: its icon, name and what it offers. Tapping it closes the notice.
class UnlockBtnShowItem : public Component {
  REFLECTED;

  struct TransformData {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> name, content;
    Ref<Node> btn;
    /// What the appear animation scales.
    Ref<Node> Root;
  };

  TransformData data;
  Ptr<const CityBtnUnlockData> btnData;
  Callback<void(Ptr<const CityBtnUnlockData>)> OnClick;

  void Show(Ptr<const CityBtnUnlockData> row, bool enableAnimation,
            Callback<void(Ptr<const CityBtnUnlockData>)> onClick);
  void SetIcon();
  void SetName();
  void SetContent();
  /// Hidden until its animation when true.
  void SetEnableAnimation(bool enable);
  Task<> PlayAimation();
  void OnCickBtn();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// Announces features that have just unlocked. `Show` ends when the player has closed it, however it was closed.
class UnlockBtnWindow : public WindowBase {
  REFLECTED;

  /// Holds the entries; its first child is the template of one.
  Ref<Node> grid;
  /// Blocks input while the entries pop in.
  Ref<Node> maskObj;
  List<Ptr<const CityBtnUnlockData>> datas;
  bool isInWindow = true;

  Task<> Show(int id, bool enableAnimation);
  /// Ids without a row are left out.
  Task<> Show(List<int> ids, bool enableAnimation);
  Task<> Show(List<Ptr<const CityBtnUnlockData>> rows, bool enableAnimation);

  void OnClick(Ptr<const CityBtnUnlockData> row);
  void CloseWindow();
  void DoDisable() override;
  /// The notice comes by itself, in the moment of what opened the feature: the tip that tells of that (a research
  /// done, a building raised) stays up over it.
  void CloseTipsItem() override;

 private:
  void AddToIds(const List<int>& ids);
  void SetGrid(bool enableAnimation);
  Task<> ShowAnimation(List<Ref<UnlockBtnShowItem>> items);

  List<Ref<Node>> entries_;
  /// Settled when the notice goes, however it goes.
  TaskSource<> closed_;
};

}  // namespace game
