#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

/// One entry of the fight record: when, and what happened.
class PvpRecordItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<engine::Text> time, content;
  Ptr<PvpFightInfo> data;
  int index = 0;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void SetData(Ptr<PvpFightInfo> entry, int at);

  /// What an entry says: its sentence with the entry's strings in its blanks.
  static std::string Sentence(const PvpFightInfo& entry);
  /// How much taller than the template a row must be for the sentence to show whole at its width.
  float ExtraHeight(const std::string& sentence);

 private:
  float templateRowHeight_ = -1, templateContentHeight_ = -1;
  void RememberTemplateSizes();
};

/// The recycling list of the fight record.
class PvpRecordListView : public UGUIListView {
  REFLECTED;

 public:
  List<Ptr<PvpFightInfo>> datas;

  void ShowData(List<Ptr<PvpFightInfo>> entries);
};

/// The arena's fight record, newest as the server orders it.
class PvpRecordWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<PvpRecordListView> listView;
  Ref<Node> noObjTip;

  void ShowData(const Ptr<SC_PvpFightLog>& reply);
  void OnClose();
};

}  // namespace game
