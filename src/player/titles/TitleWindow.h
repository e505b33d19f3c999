#pragma once

#include <deque>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/anim/Curve.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace game {

class PlayerTitleClientData;
class Timer;
class TitleModule;
class TitleSysListItem;

/// The rows of the title window: keeps the chosen index across refreshes and tells which title was chosen.
class TitleSysListView : public Component {
  REFLECTED;

 public:
  Ref<UGUIListView> list;
  List<Ptr<PlayerTitleClientData>> dataList;
  Event<Ptr<PlayerTitleClientData>> onSelected;
  int selectIn = 0;
  Ref<TitleSysListItem> selectItem;

  /// An index of 0 keeps the current choice.
  void SetListData(List<Ptr<PlayerTitleClientData>> data, int index);
  void SetItemData(Ref<TitleSysListItem> row, int index);
  void SetItemSelect(Ref<TitleSysListItem> row);
  void ItemOnClick(Ref<TitleSysListItem> row);

 protected:
  void OnDisable() override;
};

/// One title in the list: its badge, whether it is worn, and a lock while it is not held.
class TitleSysListItem : public BaseListViewItem {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<Button> btn_Item;
    Ref<Node> img_Selected;
    Ref<TitleModule> titleModule;
    Ref<Toggle> tog_Adron;
    Ref<Node> img_lock;
  };
  TransformData tData;
  Ptr<PlayerTitleClientData> info;
  int itemIn = 0;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void ShowItem();
  void SetSelected(bool select);
  void OnClick();
};

/// Every title, held ones first, and the chosen one's badge, how it is earned, its bonuses while held and while worn,
/// the time it has left, and wearing or taking it off.
class TitleWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    Ref<TitleSysListView> listView;
    Ref<Node> game_SelectShow;
    Ref<TitleModule> title_Selected;
    /// The fixed time text, the count-down and the text of a title not held.
    List<Ref<Text>> text_Time;
    Ref<Text> text_Target, text_TargetDesc, text_GetEff, text_AdronEff;
    Ref<Node> btn_Xiexia, btn_Peidai;
  };
  TransformData data;
  Ptr<PlayerTitleClientData> currentData;

  Task<> ShowData();
  void OnDataReceive();
  void OnSelected(Ptr<PlayerTitleClientData> title);
  Task<> OnPeidai();
  Task<> OnXiexia();
  void OnClose();

  static std::string GetAdditiveDes(const AdditiveDefine& a);
  /// The bonuses of a cell of Additive ids, two spaces apart.
  static std::string GetAdditivesDes(std::string_view ids);
  std::string GetTimeStr(int64_t timestamp);

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  void StopTimer();

  Ptr<Timer> timer;
};

/// Presents newly received titles one after another: the badge grows in, waits for a tap and flies to the portrait.
class TitleGetNewWindow : public WindowBase {
  REFLECTED;

 public:
  engine::Curve _curve;
  Ref<Text> _clickText;
  Ref<TitleModule> module;
  Ref<Node> effect, headpos;

  void ShowNewTitle(int titleid);
  Task<> OnClose();

  bool Showing() const { return showing; }
  bool WaitsForTap() const { return showlabel; }
  int Queued() const { return static_cast<int>(queue_id.size()); }

 protected:
  void OnAwake() override;
  void OnUpdate() override;

 private:
  Task<> ShowNext();

  Vec3 startpos{0};
  bool showing = false;
  bool showlabel = false;
  float pulse_ = 0;
  std::deque<int> queue_id;
};

}  // namespace game
