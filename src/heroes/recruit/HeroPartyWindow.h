#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "config/heroes/Party.h"
#include "heroes/recruit/HeroPartyManager.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class HeroPartyWindow;
class HeroShow;
class ItemShowControler;
class ItemShowView;
class RenderTextureTool;

/// The window's state: it sets only `Selected`; the list refuses taps in `Loading`.
enum class PartyState { NotSelect = 0, Loading = 1, Selected = 2, Inviting = 3, Invited = 4, Recruitling = 5 };

struct LeftListViewData {
  Maybe<const HeroDefine> HeroConfig;
  Ref<HeroPartyWindow> controler;
};

struct ItemToGiveListViewData {
  Ptr<ItemShowControler> showContoler;
  int ItemFeelNumber = 0;
  Ref<HeroPartyWindow> Window;
};

/// A hero at the party in the left list: portrait, whether the player has it, its favour and the invited mark.
class PartyHeroSelectListViewItem : public BaseListViewItem {
  REFLECTED;

  Ref<Node> vSelectedBG;
  Ptr<LeftListViewData> data;
  Ref<HeroShow> heroShow;
  Ref<Node> HaveObj, NotHaveObj, haveInvitedObj;
  Ref<engine::Text> pointTxt;
  Ref<HeroPartyWindow> heroPartyWindow;

  void SetData(const std::any& entry, Ref<ListView> listView) override;
  void OnClick();
};

/// A gift that raises the selected hero's favour: the item, what it adds, and its give button.
class PartyItemsListViewItems : public Component {
  REFLECTED;

  Ref<engine::Text> vItemFellNumber;
  Ref<ItemShowView> view;
  Ref<Node> vHaveNoItem, vHaveItem;
  int itemConfigID = 0;
  Ref<ButtonEffect> giveButtonEffect;

  void SetData(const Ptr<ItemToGiveListViewData>& data);
  void OnItemGiveButtonClicked();
  void OnItemGetButtonClicked();

 private:
  Ptr<ItemToGiveListViewData> _data;
};

/// The hero party at the tavern: the heroes who came, the selected one's figure, favour, gifts and recruitment, and a
/// new party for a token. The server decides every outcome; the window redraws from its pushes.
class HeroPartyWindow : public WindowBase, public PartyListener {
  REFLECTED;

  static constexpr int kRecruitFrom = party::kRecruitFrom;

  Ref<engine::Text> vHeroName, vHeroLv, vFeelNumText, vPower, vInviteTime, vInviteCardNum, vCostText;
  Ref<engine::Image> vFeelSlider, vInviteItemIcon;
  Ref<RenderTextureTool> renderTextureTool;
  Ref<Node> vInviting, ViewInviteButton, ViewInviteItemBuy;
  Ref<ListView> leftListView;
  Ref<Node> itemToGiveParent;
  Ref<PartyItemsListViewItems> PartyGiveItem;
  Ref<Node> RescuitButton;
  Ref<ButtonEffect> rescurtBtnEffect;

  bool isIviteItemEnougth = false;
  bool isGoldEnougth = true;
  bool isHeroInvited = false;

  HeroPartyWindow();
  ~HeroPartyWindow() override;

  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
  void OnClose();

  /// The party comes as a push.
  void AskPartyInfo();
  void OnPartyInfo(const Ptr<SC_PartyInfo>& info);
  void OnPartyHeroInfo(const Ptr<SC_PartyHeroInfo>& info);
  void RefreshAll();

  int SelectedHeroID() const { return _selectedHeroId; }
  void SetSelectedHeroID(int heroId);
  PartyState State() const { return _state; }
  void SetState(PartyState state) { _state = state; }

  void RefreshMid();
  void ShowHeroData();
  void ShowInviteItem();
  void ShowGoldItem();
  void showItemToGive();
  void ShowRefreshTime();
  void LoadHeroMod(Action OnComplete);
  int GetHeroFeel(int heroId) const;
  bool GetHeroIsInvited(int heroId) const;
  std::string GoldItemName() const;
  /// The chance shown for recruiting at a favour, for a hero whose sure favour is `needFeel`.
  static int RecruitChance(int feel, int needFeel);

  void OnInviteClicked();
  void RefreshPartyList();
  void OnRecruitClicked();
  void OnGetHero();
  void GiveItemToHero(int itemId);
  void OnHeroDetailClicked();
  void OnClick_OpenHeroList();
  void OpenHeroList();
  void OnInviteItemNeedButtonClicked();
  void OnInviteItemBuy();
  void OnDetailButtonClicked();

  // The party model's changes: the window keeps its own party and needs none of them.
  void OnSelectChanged() override;
  void OnOneHeroDataChanged(int heroID) override;
  void OnAllDataChanged() override;

  const List<Ptr<LeftListViewData>>& LeftList() const { return *leftList_; }
  const List<Ref<PartyItemsListViewItems>>& GiftRows() const { return ItemToGiveItems; }
  /// The next local midnight, in seconds since 1970-01-01 UTC; -1 before the first party.
  int64_t RefreshTimeSpan() const { return _refreshTimeSpan; }

 protected:
  void OnAwake() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void ShowLeftList();
  Ptr<PartyHeroInfo> EntryOf(int heroId) const;
  Task<> Recruit();
  Task<> GetHero();
  Task<> Give(int itemId);
  Task<> Animate();

  Ptr<List<Ptr<LeftListViewData>>> leftList_;
  List<Ptr<ItemToGiveListViewData>> itemToGiveList;
  List<Ref<PartyItemsListViewItems>> ItemToGiveItems;
  Ref<Node> stage_;
  int _selectedHeroId = -1;
  Ptr<SC_PartyInfo> _mes;
  PartyState _state = PartyState::NotSelect;
  bool _isCanRescuit = false;
  float _rescuitScalaAcos = 0;
  int64_t _refreshTimeSpan = -1;
  int64_t _lastFramTime = 0;
  int currentHeroModId = -2;
  bool isAni = false;
};

}  // namespace game
