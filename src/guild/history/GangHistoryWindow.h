#pragma once

#include "common/Prelude.h"
#include "guild/GuildListView.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class UIToggleGroup;

/// One line of the guild's log: when, and what happened.
class GangHistoryListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<GangHistory> gangData;
  Ref<Text> time, content;

  void ShowData(Ptr<GangHistory> entry, int index);
  void InitData();

  /// The entry's text with its arguments, each drawn as the player wrote it; the bare text when they do not fit it.
  static std::string Describe(const GangHistory& entry);
};

/// The lines of one category, in the order the pages came.
class GangHistoryListView : public GuildListView {
  REFLECTED;

 public:
  List<Ptr<GangHistory>> datas;

  void ShowData(List<Ptr<GangHistory>> entries);
  void SetItemData(Ref<BaseListViewItem> row, int index);
};

/// The guild's log in two categories. It reads the list that the main view fetched.
class GangHistoryWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int32_t kFirstCategory = 5;
  static constexpr int32_t kSecondCategory = 6;

  List<Ptr<GangHistory>> gangDatas;
  Ref<Button> closeBtn;
  Ref<UIToggleGroup> toggleGroup;
  Ref<GangHistoryListView> view;

  void ShowData();
  void ToggleGroup(std::string index);
  void CloseBtn();
  void OnBeKicked();

  /// The entries of a toggle's category: value 0, or one that is not a number, is the first.
  static List<Ptr<GangHistory>> OfCategory(const List<Ptr<GangHistory>>& entries, std::string_view value);

 protected:
  void DoEnable() override;
  void DoDisable() override;
};

}  // namespace game
