#pragma once

#include "common/Prelude.h"
#include "guild/GuildListView.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

/// One help request: whose, for what, how far it has come, and a button to help it.
class GangHelpListItemOther : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<GangHelpBeInfo> helpInfo;
  /// Optional: a row of the player's own requests has neither.
  Ref<Text> name;
  Ref<Button> helpBtn;
  Ref<Text> content, progress;
  Ref<Image> slider;

  void ShowData(Ptr<GangHelpBeInfo> info, int index);
  Task<> OnBtnClick();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// A list of help requests, in the server's order.
class GangHelpListViewOther : public GuildListView {
  REFLECTED;

 public:
  List<Ptr<GangHelpBeInfo>> helpInfos;

  void ShowData(List<Ptr<GangHelpBeInfo>> infos);
};

/// The guild's help page: the player's own requests, the other members' with a help button each, and the honour
/// that helping earns.
class GangHelpWindow : public WindowBase {
  REFLECTED;

 public:
  Ptr<SC_GangHelpInfo> helpInfo;
  Ref<Button> closeBtn, oneKeyBtn;
  Ref<Image> slider;
  Ref<Text> progress;
  Ref<GangHelpListViewOther> selfListView, otherListView;
  Ref<Node> selfNoObj, otherNoObj;

  void ShowData();
  void UpdateData();
  Task<> OneKeyBtn();
  void CloseBtn();
  void DynamicCall(const List<std::string>& param) override;

  /// A share of a whole that may be zero or exceeded: an empty bar, never more than a full one.
  static float Fill(int32_t current, int32_t max);

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> OnDirty();
  Task<> Load();
};

}  // namespace game
