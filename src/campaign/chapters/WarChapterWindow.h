#pragma once

#include "common/Prelude.h"
#include "common/containers/OrderedMap.h"
#include "common/pool/MaterialPool.h"
#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class ButtonEffect;
class UIContentSizeFitter;
class UISelectGroup;
class WarChapterCampItem;
class WarChapterItem;

/// The campaign's entry: its chapters side by side, the current one unfolded with its instances on the chapter's
/// picture. Each showing asks for the progress again; a press on an instance opens its details.
class WarChapterWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<UIGridCount> itemGrid;
  /// How much of what an entry spends the player holds.
  Ref<Text> energyNum;
  /// The chapters of the last fill, by chapter number.
  OrderedMap<int32_t, Ref<WarChapterItem>> items;

  /// param[0], when there is one, is the instance to show and point at.
  void DynamicCall(const List<std::string>& param) override;
  void DoReactive() override;
  void OnStart() override;
  void DoEnable() override;
  void DoDisable() override;

  /// The flag is kept for callers; the list always shows the current instance's chapter.
  Task<> Show(bool GoNewChapter);
  void ShowData();
  void InitData();
  Task<> SetHandPointShow(Ref<WarChapterItem> item);
  /// The instance the tutorial points at: the first open one not yet won in the unfolded chapter, else its first open
  /// one; none when nothing is unfolded or open.
  Ref<WarChapterCampItem> GetCurrentItem() const;
  void OnGetConsumClicked();
  void ShowEnergy();

 protected:
  /// Reads the chapters' progress again from the server, as its opening does.
  void ReadWhatItShows() override;
};

/// One chapter: a banner that unfolds into the chapter's picture with its instances.
class WarChapterItem : public Component {
  REFLECTED;

 public:
  static constexpr float normal = 113;
  static constexpr float expand = 870;

  struct TransformData {
    REFLECTED;
    Ref<Node> rect, expandItem, completeObj, lockObj;
    Ref<Toggle> toggle;
    Ref<UIContentSizeFitter> fitter;
    Ref<UISelectGroup> select;
    Ref<Button> lockBtn;
    Ref<UIGridCount> gridCount;
    Ref<Image> bgImg, normalImg, lightImg;
  };
  TransformData data;
  List<Maybe<const GodsWarDefine>> chapters;
  bool isActive = true;
  int32_t chapterId = 0;

  void ShowData(List<Maybe<const GodsWarDefine>> rows, int32_t chapter);
  void SetData();
  void SetIconAndName();
  void SetGrid();
  void SetLock(bool locked);
  void ExpandItem(bool on);
  void ExpandContent(bool on);
  void ExpandData();
  void LockBtn();
  /// The instances below the chapter, in order.
  List<Ref<WarChapterCampItem>> CampItems() const;

 protected:
  void OnCreate() override;
};

/// One instance of a chapter: its marker, name, lock, best score and attempts left.
class WarChapterCampItem : public UIGridItemBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Image> icon;
    Ref<Text> name, count;
    Ref<Button> btn;
    Ref<ButtonEffect> btnEffect;
    Ref<UISelectGroup> lockGroup;
    Ref<UIGridCount> lvGrid, countGrid;
    Ref<Node> countObj, scoreBg;
  };
  TransformData data;
  Maybe<const GodsWarDefine> define;
  std::unique_ptr<MaterialPool> materialPool;

  void ShowData(const std::any& row) override;
  void InitData();
  /// A grey instance is drawn without colour and takes no presses.
  void SetGray(bool grey);
  void OnClick();
  Maybe<const GodsWarDefine> WarDefine() const { return define; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game

namespace game::UIUtils {

/// For the tutorial: the instance to point at in the open chapter list; none while it is not open.
Ref<Node> GetWarChapterItem();

}  // namespace game::UIUtils
