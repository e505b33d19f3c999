#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/items/IItemShowView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class UISelectGroup;

/// An item icon with an owned-over-needed count, for costs in items. The item icon controller draws the item into
/// the parts below.
class UIItem : public Component, public IItemShowView {
  REFLECTED;

  Ref<Image> viewIcon;
  Ref<Text> viewName;
  Ref<Text> viewNumber;
  int64_t ItemConfigID = 0;
  int itemNeedNum = 0;
  bool enaugh = false;
  Ref<Image> viewHeroIcon;
  Ref<Image> ItemBG;
  Ref<Image> HeroBG;
  Ref<Button> ActionButton;
  /// The press that the icon controller opens the details with.
  Ref<game::LongPressEventTrigger> LongPressEventTrigger;
  Ref<Text> EquipStrenthText;
  List<Ref<Node>> hideWhenEnglish;
  bool ViewBuilded = false;

  void SetData(int64_t configID, int needNumber);
  /// Builds only what is missing, so it may run any number of times.
  void ReBuildView();
  Task<> LoadAddSetImg(Ref<Image> image);

  Ref<Image> GetNomalItemImageView() override { return viewIcon; }
  Ref<Image> GetHeroItemImageView() override { return viewHeroIcon; }
  Ref<Image> GetNomalItemImageViewBG() override { return ItemBG; }
  Ref<Image> GetHeroItemImageViewBG() override { return HeroBG; }
  Ref<Text> GetItemNameText() override { return viewName; }
  /// None, so that the controller leaves the owned-over-needed count as `SetData` wrote it.
  Ref<Text> GetItemNumText() override { return {}; }
  Ref<Text> GetItemDecText() override { return {}; }
  Ref<Text> GetItemLevelText() override { return {}; }
  Ref<Node> GetItemLevelGameObject() override { return {}; }
  Ref<Button> GetItemActionButton() override { return ActionButton; }
  Ref<game::LongPressEventTrigger> GetLongPressEventTrigger() override { return LongPressEventTrigger; }
  Ref<Node> GetEquipStrenthText() override;
  Ref<Image> GetHeroSlectedImg() override { return {}; }
  Ref<Image> GetItemSelectedImg() override { return {}; }
  Ref<Text> GetHeadText() override { return {}; }
  Ref<Image> GetHeadTextBG() override { return {}; }
  Ref<Node> GetTransform() override { return node; }
  Ref<Image> GetBgEffect() override { return {}; }
  /// It keeps none: each `SetData` makes a new one.
  Ptr<ItemShowControler> GetControler() override { return {}; }
  void SetControler(Ptr<ItemShowControler>) override {}
  void TryInitView() override {}
  bool IsClickShowDetail() override { return false; }
  const List<Ref<Node>>& GetHideWhenEnglish() override { return hideWhenEnglish; }
  Ref<Node> GetViewTransform() override { return node; }
};

/// A player's or army's head: portrait, name, guild, power, map coordinates and a win or lose mark.
class UIHeadItem : public Component {
  REFLECTED;

  static constexpr int kUnset = std::numeric_limits<int32_t>::min();

  Ref<Image> HeadIcon;
  Ref<Text> NameLbl, PartyLbl, FightLbl, cord;
  Ref<Button> cordBtn;
  Ref<UISelectGroup> state;
  int x = kUnset, y = kUnset;
  bool enableCord = false;

  void SetData(std::optional<std::string> headIcon, std::string_view name, std::string_view party,
               std::string_view fight, bool questLabel);
  void SetCord(int cordX, int cordY, bool enable);
  void SetHeadState(bool win);
  void GoToCord();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// One title and value row.
class UIKeyValueItem : public Component {
  REFLECTED;

  Ref<Text> title, num;

  void ShowData(std::string_view titleText, std::string_view count);
};

/// A resource's icon, name and amount.
class UIResourceItem : public Component {
  REFLECTED;

  Ref<Image> IconImg;
  Ref<Text> NumTxt, NameTxt;

  void SetData(int id, int count);
  void SetData(int id, std::string_view count);
  void SetIconImg(int itemId);
  void SetItemName(int itemId);
  void SetItemNumByInt(int count);
  void SetItemNumByString(std::string_view count);
};

/// Base of reward rows that are not done (1), claimable (2) or received (4).
class UIRewardItemBase : public Component {
  REFLECTED;

  Ref<Button> gotBtn, unCompleteBtn;
  Ref<Text> valueLbl;
  Ref<UISelectGroup> selectGroup, stateSelect;
  Ref<Node> completeObj;
  int dropId = 0;
  int score = 0;

  void SetState(int current, int max, bool recieved);
  virtual void GotBtn();
  virtual void UnCompleteBtn();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

/// One attribute of a star-up or level-up preview: name, old value, arrow, new value.
class UpStarAddAttr : public Component {
  REFLECTED;

  Ref<Text> attrName, oldVal, addVal;
  Ref<Node> arraw;

  void Show(std::string_view name, std::string_view oldValue, std::string_view addval);
  void SetAnimIndex(int) {}
};

/// A picture and a text that owners fill.
class ImageAndText : public Component {
  REFLECTED;

  Ref<Image> img;
  Ref<Text> txt;
};

class RadarView : public Component {
  REFLECTED;
};

}  // namespace game
