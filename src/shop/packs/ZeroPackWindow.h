#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine

namespace proto {
struct ZeroPackData;
struct ZeroPackRewardData;
}  // namespace proto

namespace game {

class ItemShowView;
class Timer;

/// The reward a zero-price pack pays at once: the items of its drop group.
class ZeroPackItemNow : public Component {
  REFLECTED;

 public:
  Ref<Node> itemParent;
  Ref<ItemShowView> item;
  Ref<Text> text_State;
  Ref<Button> btn_Award;
  Ptr<ZeroPackRewardData> currentData;
  int32_t currentId = 0;
  List<IntPair> rewardlist;

  void SetData(int32_t id, const IntPair& reward, const Ptr<ZeroPackRewardData>& data);
  Task<> OnAward();

 private:
  std::unique_ptr<GoPool<ItemShowView>> _pool;
};

/// A reward the pack pays back later: its share of the price and the time until it can be claimed.
class ZeroPackItemAfter : public Component {
  REFLECTED;

 public:
  Ref<Text> text_Title, text_Shouyi, text_State;
  Ref<Button> btn_Award;
  Ptr<ZeroPackRewardData> currentData;
  int32_t currentId = 0;
  Ptr<Timer> timer;

  void SetData(int32_t id, const IntPair& reward, const Ptr<ZeroPackRewardData>& data, bool isbuy);
  /// Until the reward's time, never below zero.
  std::string GetTimestr() const;
  Task<> OnAward();

 protected:
  void OnDisable() override;
};

/// The zero-price packs: one toggle per pack with its price, and the selected pack's three rewards and its purchase.
class ZeroPackWindow : public WindowBase {
  REFLECTED;

 public:
  struct TransformData {
    REFLECTED;
    List<Ref<Toggle>> toggles;
    List<Ref<Text>> text_Toggles;
    Ref<ZeroPackItemNow> item0;
    Ref<ZeroPackItemAfter> item1, item2;
    Ref<Button> btn_Buy;
    Ref<Node> game_Buy;
    Ref<Text> text_BuyTime;
    Ref<Image> img_Progress;
  } tData;
  Ptr<ZeroPackData> currentData;

  Task<> ShowUI();
  void OnDataReceive(bool setToggle);
  void OnToggleValueChange(int index);
  void ShowData();
  Task<> OnButtonBuy();

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void ReadWhatItShows() override;

 private:
  Task<> AskAgainKeepingThePack();
  /// Offers a toggle for each pack it has, and the cards and the purchase only with a pack.
  void ShowThePacksItHas();
};

}  // namespace game
