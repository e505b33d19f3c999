#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/lists/ListView.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// One line of the war report: its round and what happened.
class WarReportListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Text> time, content;
  Ptr<GodsWarRepot> data;
  int32_t index = 0;

  void SetData(const std::any& line, Ref<ListView> listView) override;
  void SetData(Ptr<GodsWarRepot> line, int32_t row);
  void InitData();
  /// The line's message with its values put in; the bare message when it has fewer values than places.
  static std::string LineText(const GodsWarRepot& line);
  /// How the report names a side: the player's own or the enemy's.
  static std::string GetString(bool isSelf);
};

/// The report's lines, of which only those in view have rows; `Arrow` shows once the last line is in view.
class WarReportListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  Ref<Node> Arrow;
  List<Ptr<GodsWarRepot>> datas;

  /// Shows these lines where the list stands.
  void ShowData(List<Ptr<GodsWarRepot>> lines);
  void SetItemData(Ref<BaseListViewItem> item, int index);
  void OnBottom(bool flag);

 protected:
  void OnUpdate() override;

 private:
  bool atBottom_ = false;
};

}  // namespace game
