#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "guild/GuildListView.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class InputField;
class Text;
}  // namespace engine

namespace game {

class ForceFlag;
class UISelectGroup;
class UIToggleGroup;

/// One guild of the list: its card, the apply or withdraw button and a mail to its leader.
class GangJoinItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<GangBaseSideInfo> gangData;
  Ref<Text> name, shortName, memberCount, power, leaderName, condition, cityLv, powerLv, content;
  Ref<Button> mailBtn, applyBtn, cancleBtn;
  Ref<UISelectGroup> select;
  Ref<ForceFlag> flag;

  /// None hides the row.
  void ShowData(Ptr<GangBaseSideInfo> data, int index);
  void InitData();
  void SendMail();
  Task<> ApplyBtn();
  Task<> CancleBtn();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// The guilds of one tab. The manager has paged through the whole server list, so its end asks for nothing.
class GangJoinListView : public GuildListView {
  REFLECTED;

 public:
  List<Ptr<GangBaseSideInfo>> gangSideDatas;

  void ShowData(List<Ptr<GangBaseSideInfo>> datas);
  void SetItemData(Ref<BaseListViewItem> item, int index);
};

/// The join page: guilds to apply to and guilds applied to, a search, a one-key apply and the way to found a guild.
class GangJoinView : public Component {
  REFLECTED;

 public:
  List<Ptr<GangBaseSideInfo>> gangSideDatas;
  int32_t currentSelect = 1;
  int32_t currentIndex = 0;
  Ref<engine::InputField> searchInput;
  Ref<Button> searchBtn, oneKeyBtn, createBtn;
  Ref<UIToggleGroup> toggleGroup;
  Ref<GangJoinListView> view;
  Ref<UISelectGroup> noSelect;
  Ref<Node> bannerObj;

  void ShowData();
  void OnSelect(std::string value);
  void Sort();
  void SetLists(const List<Ptr<GangBaseSideInfo>>& datas);
  void Search();
  Task<> OneKeyApply();
  void Create();

  /// A guild with as many members as places, or more, is full.
  static bool IsFull(const GangBaseSideInfo& gang);
  /// Open guilds first, by level and then power, highest first; full guilds after them. Stable.
  static void SortGuilds(List<Ptr<GangBaseSideInfo>>& guilds);
  /// The guilds whose name or short name holds the text, in their order; all of them for an empty text.
  static List<Ptr<GangBaseSideInfo>> Filter(const List<Ptr<GangBaseSideInfo>>& guilds, std::string_view text);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// The founding page: name, short name, notice and flag of the new guild, and its price.
class CreateGangView : public Component {
  REFLECTED;

 public:
  static constexpr int32_t flag = 3001;
  static constexpr int32_t flagIcon = 2001;
  static constexpr int32_t flagColor = 1001;
  static constexpr int kNoticeLength = 20;

  Ptr<FlagData> flagData;
  Ref<Button> editBtn, createBtn;
  Ref<Text> costTxt;
  Ref<Image> costIcon;
  Ref<engine::InputField> nameInput, contentInput, shortNameInput;
  Ref<UISelectGroup> nameSelect, shortNameSelect;
  Ref<ForceFlag> flagView;

  void ResetInput();
  void SetFlag(Ptr<FlagData> data);
  void SetCost();
  void OnNameChanged(std::string value);
  void OnShortNameChanged(std::string value);
  void OnContentChanged(std::string value);
  void EditBtn();
  void CreateBtn();
  Task<> Create();
  void JoinWindow();

  /// The mark of a name: none when empty, fitting up to 7 units, too long from 8.
  static int NameMark(std::string_view value);
  /// The mark of a short name: fitting at exactly one unit.
  static int ShortNameMark(std::string_view value);
  /// Lengths are counted in UTF-16 units, as the server counts them.
  static int Utf16Length(std::string_view text);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  bool shownOnce_ = false;
};

/// For a player without a guild: the join page, with the founding page over it.
class GangJoinWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<GangJoinView> joinView;
  Ref<CreateGangView> createView;

  void ShowJoin();
  void JoinView();
  void ShowCreate();
  void CreateView();
  void EnableJoin(bool join);
  void CLoseWindow();
  void ToMainWindow();
  void OnBeKicked();
  void DynamicCall(const List<std::string>& param) override;

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> LoadAndShow();
  Task<> ReadTheListsAgain();
};

}  // namespace game
