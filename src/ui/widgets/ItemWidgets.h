#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class LongPressEventTrigger;
class UISelectGroup;

/// An item icon with an owned-over-needed count, for costs in items. The item icon controller draws the item into
/// the parts below.
class UIItem : public Component {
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
  Ref<game::LongPressEventTrigger> LongPressEventTrigger;
  Ref<Text> EquipStrenthText;
  List<Ref<Node>> hideWhenEnglish;
  bool ViewBuilded = false;

  void SetData(int64_t configID, int needNumber);
  /// Builds only what is missing, so it may run any number of times.
  void ReBuildView();
  Task<> LoadAddSetImg(Ref<Image> image);

  // What the item icon controller draws into.
  Ref<Image> GetNomalItemImageView() const { return viewIcon; }
  Ref<Image> GetHeroItemImageView() const { return viewHeroIcon; }
  Ref<Image> GetNomalItemImageViewBG() const { return ItemBG; }
  Ref<Image> GetHeroItemImageViewBG() const { return HeroBG; }
  Ref<Text> GetItemNameText() const { return viewName; }
  Ref<Button> GetItemActionButton() const { return ActionButton; }
  Ref<game::LongPressEventTrigger> GetLongPressEventTrigger() const { return LongPressEventTrigger; }
  Ref<Text> GetEquipStrenthText() const { return EquipStrenthText; }
  const List<Ref<Node>>& GetHideWhenEnglish() const { return hideWhenEnglish; }
  bool IsClickShowDetail() const { return false; }
  // It has none of these, so the controller leaves the owned-over-needed count as `SetData` wrote it.
  Ref<Text> GetItemNumText() const { return {}; }
  Ref<Text> GetItemDecText() const { return {}; }
  Ref<Text> GetItemLevelText() const { return {}; }
  Ref<Text> GetHeadText() const { return {}; }
  Ref<Node> GetItemLevelGameObject() const { return {}; }
  Ref<Node> GetHeroSlectedImg() const { return {}; }
  Ref<Node> GetItemSelectedImg() const { return {}; }
  Ref<Node> GetHeadTextBG() const { return {}; }
  Ref<Node> GetBgEffect() const { return {}; }
  Ref<Node> GetTransform() const { return node; }
  Ref<Node> GetViewTransform() const { return node; }
  /// It keeps no controller.
  std::nullptr_t GetControler() const { return nullptr; }
  void SetControler(const void*) {}
  void TryInitView() {}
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
