#pragma once

#include "common/Prelude.h"
#include "common/text/TextId.h"
#include "guild/GuildListView.h"
#include "guild/home/GangWindow.h"
#include "protocol/Fwd.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace game {

class UISelectGroup;
class UIToggleGroup;

using ApplyOperCallback = Callback<void(int64_t, int32_t)>;

/// One application: who, how strong, and agree or refuse.
class GangApplyListItem : public BaseListViewItem {
  REFLECTED;

 public:
  static constexpr int32_t kRefuse = 1, kAgree = 2;

  Ptr<GangApplyList> gangData;
  ApplyOperCallback ApplyOper;
  Ref<Text> name, power, buildLv;

  void ShowData(Ptr<GangApplyList> data, int index);
  void InitData();
  void AgreeBtn();
  void RefuseBtn();
};

class GangApplyListView : public GuildListView {
  REFLECTED;

 public:
  List<Ptr<GangApplyList>> datas;

  void ShowData(List<Ptr<GangApplyList>> applications);
  void SetItemData(Ref<BaseListViewItem> item, int index);
  Task<> ApplyOper(int64_t id, int32_t oper);
};

/// Who may join: lowest city level and power, whether applicants join at once, and the notice of the guild list.
class GangApplySettingView : public Component {
  REFLECTED;

 public:
  static constexpr int kNoticeLength = 20;

  Ptr<SC_GangJoinLimit> newData;
  std::string patten = "^[0-9]{1,9}$";
  Ref<UIToggleGroup> toggleGroup;
  Ref<engine::InputField> level, power, content;
  Ref<UISelectGroup> levelSelect, powerSelect;

  void ShowData(const Ptr<SC_GangJoinLimit>& gangData);
  void LevelChanged(std::string value);
  void PowerChanged(std::string value);
  void ContentChanged(std::string value);
  void OnSelect(std::string value);
  void ApplySetting();
  Task<> ApplySetting(int32_t powerLimit, int32_t levelLimit);

  /// The first refusal of the settings, or none when they may be sent.
  /// What typing the notice says: nothing while it holds one to twenty UTF-16 units and no line break.
  static std::optional<TextId> NoticeTyped(std::string_view value);
  static std::optional<TextId> Refusal(std::string_view powerText, std::string_view levelText, std::string_view notice);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Mark(const Ref<engine::InputField>& input, const Ref<UISelectGroup>& mark, const std::string& value);
};

/// The guild's applications and its join settings, for the duties that may admit members.
class GangApplyView : public GangBaseWindow {
  REFLECTED;

 public:
  int32_t currentSelect = 1;
  Ref<Button> oneKeyBtn;
  Ref<UIToggleGroup> toggleGroup;
  Ref<GangApplyListView> view;
  Ref<GangApplySettingView> settingView;
  Ref<Node> ListView, SettingView, noWarning;

  void ShowData();
  void OnSelect(std::string value);
  void ShowApplyLists();
  void EnableListView(bool enable);
  Task<> ShowSettingView();
  void SetLists(List<Ptr<GangApplyList>> datas);
  Task<> OneKeyRefuse();
  void Hide();
  void UpdateList();
  void OnDutyChange();
  void DoOnEnable() override;
  void DoOnDisable() override;
};

}  // namespace game
