#pragma once

#include <tuple>

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class IconAndText;
class RoleCardItem;
class UIGridCount;

/// What a draw button costs; made and dropped by every `Show`.
struct RoleCardCost {
  int CoinCost = 0;
  int CoinItemId = 0;
  int FreeTime = 0;
  int ItemId = 0;
  int ItemNum = 0;
  int ViewType = 0;
};

/// One draw button of a card, single or ten: its price, its free state with the count-down to the next free draw,
/// and the question it asks before spending.
class RoleCardButton : public Component {
  REFLECTED;

  static constexpr int kSingle = 0, kTen = 1;

  int TimeType = kSingle;
  int LevelType = 0;
  Ref<engine::Image> ItemIcon;
  Ref<engine::Text> ItemNum;
  Ref<engine::Text> FreeText;
  Ref<engine::Text> TimeText;
  Ref<engine::Text> RateText;
  Ref<engine::Text> NameText;
  bool CanClicke = false;
  bool useGold = false;

  void Show(Ref<RoleCardItem> item, Action onClick);
  void ShowName();
  void OnDataRefresh();
  void OnButtonClicked();
  void ShowView(const RoleCardCost& cost);

  const std::string& AskMes() const { return _askMes; }
  Ref<RoleCardItem> Card() const { return _item; }

 protected:
  void OnUpdate() override;
  void OnDisable() override;

 private:
  Task<> Click();
  void OnCountDown(int oldValue, int newValue);
  void Subscribe(const Ref<RoleCardItem>& item);

  BindableProperty<int> _timeCountDown;
  bool _isInited = false;
  Ref<RoleCardItem> _item;
  /// The card whose `OnDataChange` this button follows; none while disabled.
  Ref<RoleCardItem> subscribed_;
  std::string _askMes;
  Action OnClickAction;
};

/// One card kind of the tavern with its single and ten draw: the state the server last sent and the moment it came.
class RoleCardItem : public Component {
  REFLECTED;

  Ptr<RollTypeInfo> Info;
  int RoleCardType = 0;
  double TimeRefreshTime = 0;
  Ref<RoleCardButton> Button1;
  Ref<RoleCardButton> Button2;
  /// After a draw of this card replaced `Info`.
  Event<> OnDataChange;

  void Show(Ptr<RollTypeInfo> info, bool isNewMes);
  void Refresh(bool isNew);
  /// Seconds to the next free single draw, counted from when `Info` came; 0 once due.
  float GetTimeCountDown() const;
  /// The cost item and count of the single (`mod` 0) or ten draw (`mod` 1), and the card's recruit item.
  std::tuple<int, int, int> Get_CoinId_Num_Item(int mod) const;
  /// The reply of a successful draw, else none after its tip.
  Task<Ptr<SC_RollCard>> RequestRoleCard(int mod);
  void Button1Click();
  void Button2Click();
  void OpenWindowRewardWindow(Ptr<SC_RollCard> res, int timeType);
  void OnHeroListButtonClicked();

 private:
  Task<> Draw(int mod);
};

/// The tavern's card draws: the recruit currencies above, and one card per kind. While the slot roll is not over it
/// gives way to that.
class RoleCardWindow : public WindowBase {
  REFLECTED;

  List<Ref<RoleCardItem>> RoleCards;
  Ref<UIGridCount> topItemGrid;
  List<Ref<IconAndText>> TopItems;

  void Show();
  void ShowTop();
  void SetTopItemGrid();
  void ShowCard(const List<Ptr<RollTypeInfo>>& infos);
  void OnItemChange();
  void OnResChange();
  void OnItemAddResRefresh();
  void OnScoreMarketClicked(int marketType);

  void DoEnable() override;
  void DoDisable() override;
  void DynamicCall(const List<std::string>& param) override;

 private:
  Task<> Open();
};

}  // namespace game
