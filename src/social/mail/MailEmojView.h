#pragma once

#include "common/Prelude.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class Hero;
class ItemBase;
class ItemShowControler;
class ItemShowView;

/// One hero or item that a writer may name in a mail.
class MailSendEmojItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Button> clickBtn;
  Ref<Image> headImg;
  Ref<Text> numLbl;
  std::any data;
  Ref<ItemShowView> itemView;
  Ptr<ItemShowControler> itemControl;
  Callback<void(const std::any&)> OnClick;

  void Init();
  /// `type` is a `MailSendEmojList::MailEmojType`; a row without an entry is hidden.
  void SetDataType(std::any entry, int index, int type);
  void OnClickBtn();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// The player's heroes or the items of the bag that may be named, each once in a row; a pick hands its name on.
class MailSendEmojList : public Component {
  REFLECTED;

 public:
  enum class MailEmojType { Item = 1, Emoj = 2, Hero = 3 };

  List<Ptr<ItemBase>> items;
  List<Ptr<Hero>> heros;
  MailEmojType currentType = MailEmojType::Emoj;
  Callback<void(std::string)> OnContentChange;
  /// The rows of heroes ("ItemHero") and of items ("ItemItem").
  Ref<ListView> heroList, itemList;

  void SetDataType(MailEmojType type, Callback<void(std::string)> onContentChange);
  void InitItem(const Ref<MailSendEmojItem>& row);
  void SetItemData(Ref<BaseListViewItem> row, int index);
  void ItemOnClick(const std::any& data);

 private:
  void SetData(int count, bool reposition, const Ref<ListView>& list);
};

/// The panel of the write page that names a hero or an item in the mail's words.
class MailEmojView : public Component {
  REFLECTED;

 public:
  Ref<Button> closeBtn;
  Ref<MailSendEmojList> emojList;

  void Show(MailSendEmojList::MailEmojType type, Callback<void(std::string)> OnContentChange);
  void CloseBtn();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
