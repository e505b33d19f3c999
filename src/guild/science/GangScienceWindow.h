#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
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

class UISelectGroup;
class UIToggleGroup;
class UIToggleItem;

/// One science: its level and effect, its points towards the next level, and donating, starting the research or its
/// count-down.
class GangScienceListItem : public BaseListViewItem {
  REFLECTED;

 public:
  /// States of `select`, by child.
  static constexpr int kDonate = 1, kResearch = 2, kResearching = 4, kTopLevel = 8;
  /// States of the donation buttons.
  static constexpr int kUsable = 1, kUsedUp = 2;

  Maybe<const GangScienceDefine> scienceDef;
  Ptr<GangScience> scienceData;
  Maybe<const GangScienceLvDefine> curLv, nextLv;
  bool updateTime = false;
  float interval = 1.0f;
  float currentInterval = 0;
  Ref<Image> icon;
  Ref<Text> name, lv, curDec, nextDec, con, time;
  Ref<Node> nextObj;
  Ref<UISelectGroup> select, normalBtn, goldBtn;
  Ref<Button> normalDonate, goldDonate, researchBtn;

  void ShowData(Maybe<const GangScienceDefine> row, int index);
  void InitData();
  void NormalDonateBtn();
  void GoldDonateBtn();
  void WaitingResearch();

  /// Milliseconds left of a research that ends at `endTime`, without wrapping however far away it is.
  static int64_t Remaining(int64_t endTime, int64_t now);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  Task<> AskDonate(int32_t type);
  Task<> AskResearch();
};

/// The sciences of the shown stage.
class GangScienceListView : public GuildListView {
  REFLECTED;

 public:
  List<Maybe<const GangScienceDefine>> datas;

  void ShowData(List<Maybe<const GangScienceDefine>> rows);
};

/// The guild's sciences, a page per stage; a stage opens once the one before it is complete.
class GangScienceWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> donateCount;
  Ref<Button> closeBtn;
  Ref<UIToggleGroup> toggleGroup;
  Ref<GangScienceListView> view;
  List<Ref<UIToggleItem>> toggles;
  List<Ref<Node>> lockObjs;
  int32_t selectIndex = 0;

  void ShowData();
  void UpdateData();
  void OnSelect(std::string value);
  void InitBtns();
  void LockTip();
  void CloseBtn();
  void OnBeKicked();
  void DynamicCall(const List<std::string>& param) override;

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> Load();
};

}  // namespace game
