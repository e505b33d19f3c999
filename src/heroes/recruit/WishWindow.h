#pragma once

#include <any>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ProgressBall;
class UISelectGroup;

/// One item of the pool, in its grade's frame.
class WishItem : public UIGridItemBase {
  REFLECTED;

  static constexpr std::string_view BG_NAME = "xuyuanchi_kuang0";
  static constexpr std::string_view EFFECT_NAME = "xueqiu_dajiang_effect";

  Ref<engine::Image> icon;
  Ref<engine::Image> frag;
  Ref<engine::Image> bg;
  Ref<Node> effectTrans;
  Ref<Node> effectObj;
  Maybe<const ItemDefine> itemDefine;
  int num = 0;

  using UIGridItemBase::ShowData;
  void ShowData(int item, int count);
  void ShowDetail();
};

/// Six items in a ring.
class WishItemGroup : public Component {
  REFLECTED;

  static constexpr int MAX_NUM = 6;
  static constexpr float ANGLE = 60, START_ANGLE = 30, LENGTH = 145;

  Ref<UIGridCount> itemGrid;
  List<Ref<WishItem>> itemlists;
  bool showTween = false;

  void ShowData(const List<std::string>& items);
  /// Places every item again; nothing calls it at present.
  void Text();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static Vec3 PlaceOf(int index);
  Task<> PopIn();
};

/// A reward for a number of wishes: in progress, reached or claimed.
class WishTimesAwardItem : public UIGridItemBase {
  REFLECTED;

  static constexpr int STATE_DOING = 0, STATE_FINISH = 1, STATE_RECIEVED = 2;
  static constexpr int DOING = 1, FINISH = 2, RECIEVED = 4;

  Ref<engine::Button> gotBtn;
  Ref<engine::Button> unCompleteBtn;
  Ref<engine::Text> valueLbl;
  Ref<UISelectGroup> selectGroup;
  Ref<Node> completeObj;
  Ptr<WishPoolTotal> itemData;
  Maybe<const WishPoolTotalDefine> define;

  void ShowData(const std::any& data) override;
  void ShowData(Ptr<WishPoolTotal> entry);
  void GotBtn();
  void UnCompleteBtn();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OpenRewards(bool canClaim);
  Task<> Claim();
};

/// Every item of the current tier, best first.
class WishPoolWindow : public WindowBase {
  REFLECTED;

  Ref<UIGridCount> itemGrid;
  Maybe<const WishPoolItemDefine> define;

  void ShowData(Maybe<const WishPoolItemDefine> row);
};

/// The wishing well: one wish or ten, the free wish's count-down, the luck that raises the tier, the items of the tier
/// around the grand prize and the rewards for the number of wishes.
class WishWindow : public WindowBase {
  REFLECTED;

  struct TransformData {
    REFLECTED;
    Ref<UIGridCount> awardGrid;
    Ref<engine::Image> onceIcon;
    Ref<engine::Text> onceText;
    Ref<engine::Image> tenIcon;
    Ref<engine::Text> tenText;
    Ref<Node> freeText;
    Ref<Node> onceCostObj;
    Ref<engine::Text> countTimeText;
    Ref<engine::Text> luckNum;
    Ref<WishItemGroup> left;
    Ref<WishItemGroup> right;
    Ref<engine::Text> descText;
    Ref<ProgressBall> ball;
    Ref<engine::Image> ballMask;
    Ref<WishItem> middleItem;
  };

  TransformData data;
  int currentType = 1;
  bool showTween = false;
  Ptr<SC_WishPoolInfo> wishData;
  Maybe<const WishPoolDefine> define;

  void ShowData(Ptr<SC_WishPoolInfo> state);
  void UpdateWishPanel();
  void UpdateCost();
  bool HasFree() const;

  Task<> WishOnce();
  Task<> WishTen();
  Task<> ShowWishPoolItems();
  void ShowWishRecord();
  Task<> ShowShopWindow();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;

 private:
  void SetAwardGrid();
  void SetOnceCost();
  void SetTenCost();
  void SetFreeCountTime();
  void SetShowItem();
  Task<> PopMiddle();
  Task<> Wish(bool ten);
  Task<> WishOneMes();
  Task<> WishTenMes();
  Task<> WishMes(bool ten);
  void ShowWishItems(const SC_WishPoolRoll& reply, bool ten);
};

namespace UIUtils {
/// Asks for the pool's state and opens the wishing well once it came.
Task<> OpenWishWindow();
}  // namespace UIUtils

}  // namespace game
