#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

/// The two items a good gives, as icons with "+count".
struct GangShopRewards {
  REFLECTED;
  Ref<Image> icon_1, icon_2;
  Ref<Text> num_1, num_2;

  void Show(const GangFundShopDefine* define) const;
};

/// One good of the fund shop: its picture and name, what it gives, what it costs, and buying it.
class GangShopGoodItem : public Component {
  REFLECTED;

 public:
  Ref<Image> icon;
  Ref<Text> typeTxt;
  GangShopRewards rewards;
  Ref<Image> costIcon;
  Ref<Text> costTxt;
  Ref<Button> buyBtn;

  Maybe<const GangFundShopDefine> define;
  /// The cost's item id and count; none without a row or a readable cost.
  Ptr<IntPair> costVec;
  Action OnBuySuccess;

  void ShowData(Maybe<const GangFundShopDefine> row, Action onBuySuccess);
  void SetRewards();
  void OnBuyGood();
  Task<> Buy();

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// One purchase of the guild's log: who bought which good.
class GangShopRecordItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ref<Image> duty;
  Ref<Text> name, goodType;
  GangShopRewards rewards;

  Ptr<GangBuyFundRecord> recordData;

  void SetData(const std::any& data, Ref<ListView> listView) override;
  void SetRewards();
};

/// The guild's log of purchases.
class GangShopRecordListView : public Component {
  REFLECTED;

 public:
  Ref<ListView> list;
  List<Ptr<GangBuyFundRecord>> records;

  void ShowData(const List<Ptr<GangBuyFundRecord>>& entries);
};

/// The guild fund shop: fixed goods for guild fund, and the guild's purchases. The server checks costs and limits.
class GangShopWindow : public WindowBase {
  REFLECTED;

 public:
  List<Ref<GangShopGoodItem>> goods;
  Ref<GangShopRecordListView> listView;
  Ref<Node> noRecordObj;

  /// The purchase log first; the window opens also without it.
  static Task<> Open();

  void ShowData(const Ptr<SC_GangBuyFundRecord>& recordData);
  void InitListView(const Ptr<SC_GangBuyFundRecord>& recordData);
  void InitGoods();
  Task<> BuyGoods();
  void Close();
};

}  // namespace game
