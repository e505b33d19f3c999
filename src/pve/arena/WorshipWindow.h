#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Text;
class Image;
class InputField;
}  // namespace engine

namespace game {

class ButtonEffect;

/// One top player as the worship list shows it: the server's entry, its place from 1 and whether worships were left
/// when the list was built.
struct WorshipRankData {
  int64_t Id = 0;
  std::string Name;
  std::string Head;
  int32_t Power = 0;
  int32_t Level = 0;
  int32_t Num = 0;
  int32_t rank = 0;
  bool canUse = false;
};

/// A row of the worship list.
class WorshipListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<engine::Text> name, level, power, count, rank;
  Ref<engine::Image> rankImage, icon;
  Ref<ButtonEffect> mobaiBtn;
  Ptr<WorshipRankData> data;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void UpdateInfo();
  void OnClick_MoBai();
};

/// The top players of the arena, each of whom the player may worship a few times a day with a mail of praise.
class WorshipWindow : public WindowBase {
  REFLECTED;

 public:
  using RankData = WorshipRankData;

  Ptr<SC_GetMobaiPanel> data;
  Ref<ListView> showList;
  Ref<Node> mailWindow;
  Ref<engine::InputField> inputTitle, inputContent;

  void InitWindow(Ptr<SC_GetMobaiPanel> panel);
  void UpdateShowList();
  void UpdateShowInfo();
  void OpenMailWindow();
  void CloseMailWindow();
  void OnClick_Close();
  Task<> OnClick_SendMoBaiMail();
  void OnClick_CancelMoBai();

  const List<Ptr<RankData>>& Rows() const { return rows_; }

 private:
  List<Ptr<RankData>> rows_;
};

}  // namespace game
