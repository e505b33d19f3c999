#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UIToggleGroup;

enum class MailRecieverType { None = 0, Recent = 1, Party = 2, Black = 3 };

/// The players of one tab of the receiver chooser.
class MailRecieverListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  List<Ptr<MailPlayerInfo>> players;
  MailRecieverType currentType = MailRecieverType::Recent;
  Callback<void(std::string)> OnNameChange;

  void Show(MailRecieverType type, Callback<void(std::string)> onNameChange, bool reposition);
  void SetReciever(MailRecieverType type, bool reposition);
  void SetItemData(Ref<BaseListViewItem> row, int index);
  void ItemOnClick(const Ptr<MailPlayerInfo>& data);
  void AddName(const Ptr<MailPlayerInfo>& data);
  Task<> DeleteBlackName(Ptr<MailPlayerInfo> data);
};

/// One player: add as a receiver, or take off the block list; and a block button or the blocked mark.
class MailRecieverListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<MailPlayerInfo> data;
  Ref<Text> NameLbl;
  Ref<Image> headImg;
  Ref<Button> addBtn, minusBtn, blackBtn;
  Ref<Node> blackLable;
  Ref<MailRecieverListView> owner;

  void SetDataAndType(Ptr<MailPlayerInfo> player, int index, bool black);
  void ClickBtn();
  Task<> AddBlackName();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// The receiver chooser of the write page: recent contacts, guild members and the block list.
class RecieverView : public Component {
  REFLECTED;

 public:
  Ref<Button> closeBtn;
  Ref<UIToggleGroup> toggles;
  Ref<MailRecieverListView> view;
  MailRecieverType currentType = MailRecieverType::Recent;
  Callback<void(std::string)> OnNameChange;

  void UpdateList(Callback<void(std::string)> onNameChange);
  void ToggleChange(const std::string& type);
  void CloseBtn();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
