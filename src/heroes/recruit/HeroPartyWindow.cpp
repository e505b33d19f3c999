/*
 * Shows the heroes now at the party with their favour, and sends the player's invitations, gifts
 * and recruit requests. DoEnable subscribes and asks for the party; the answer is kept in _mes,
 * and later messages for one hero patch it in place. Each change runs RefreshAll, which rebuilds
 * the list, settles the selection and redraws the middle part. That redraw also sets the flags,
 * such as isGoldEnougth and isIviteItemEnougth, which the button handlers check before they send.
 * Replies to gifts and recruiting only start an animation or present the hero; favour and cost on
 * screen change through the party messages.
 */
#include "heroes/recruit/HeroPartyWindow.h"

#include <cmath>

#include "assets/AC_UI.h"
#include "battle/logic/ActionConfigs.h"
#include "battle/view/CharacterAnimation.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/time/DateTime.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Recruiting.h"
#include "config/items/QuickPurchases.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/AnimationClip.h"
#include "engine/canvas/Image.h"
#include "engine/io/Clock.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/BarManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "heroes/window/HeroDetailWindow.h"
#include "heroes/window/HeroSelectWindow.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/app/Session.h"
#include "protocol/city/Party.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/ModelStage.h"

namespace game {

COMPONENT(PartyHeroSelectListViewItem, BaseListViewItem,
          FIELDS(vSelectedBG, heroShow, HaveObj, NotHaveObj, haveInvitedObj, pointTxt), OPTIONAL(heroPartyWindow),
          ACTIONS(OnClick));
COMPONENT(PartyItemsListViewItems, Component, FIELDS(vItemFellNumber, view, vHaveNoItem, vHaveItem, giveButtonEffect),
          ACTIONS(OnItemGiveButtonClicked, OnItemGetButtonClicked));
COMPONENT(HeroPartyWindow, WindowBase,
          FIELDS(vHeroName, vHeroLv, vFeelNumText, vPower, vInviteTime, vInviteCardNum, vCostText, vFeelSlider,
                 vInviteItemIcon, renderTextureTool, vInviting, ViewInviteButton, ViewInviteItemBuy, leftListView,
                 itemToGiveParent, PartyGiveItem, RescuitButton, rescurtBtnEffect),
          ACTIONS(OnClose, OnInviteClicked, OnRecruitClicked, OnHeroDetailClicked, OnClick_OpenHeroList,
                  OnInviteItemNeedButtonClicked, OnInviteItemBuy, OnDetailButtonClicked));

namespace {

constexpr TextId kEmptyParty{10720}, kAskRefresh{10721}, kNoToken{10722}, kPartyHeroes{10723}, kGoldName{10725},
    kTooLittleFavour{10726}, kNoCost{10727}, kAskRecruit{10729}, kBuyToken{10731}, kLoading{10744}, kFavourGain{10746},
    kFavourFull{10392}, kLevel{10460}, kLevelSuffix{10660};
// A CostTime with this value marks a hero as already invited. Positive values are a usable cost,
// and 0 means there is none.
constexpr int kInvited = -1;
constexpr int kPartyTip = 20005;
// This is 500 turns of two pi, so the cosine is close to its value at 0 when the pulse angle
// wraps, and the button's scale does not jump.
constexpr float kFullTurn = 3141.5928f;
constexpr std::string_view kModelStage = "HeroModelStage";

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

Ptr<Hero> Owned(int heroId) { return GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId); }

// A hero the player does not own, or one without dynamic data yet, counts as level 1.
int LevelOf(int heroId) {
  const Ptr<Hero> hero = Owned(heroId);
  return hero && hero->dynamicData() ? hero->dynamicData()->Level : 1;
}

// The instant, in seconds since 1970-01-01 UTC, at which the local day after `now` begins: the wall clock's midnight
// read with the zone's offset in force at that midnight, summer time included.
int64_t NextLocalMidnight(int64_t now) {
  const DateTime local = DateTimeUtils::ToSecDataTime(now);
  // Adding a day and then cutting the time off gives the next date's start: 15:20 on the 3rd
  // becomes 00:00 on the 4th. Exactly midnight also moves on a full day, so the result lies after
  // `now`.
  const DateTime midnight = (local + TimeSpan::FromDays(1)).Date();
  const auto wall = static_cast<int64_t>((midnight - DateTimeUtils::BaseTime).TotalSeconds());
  // A first guess, which looks the offset up as if the wall time were UTC. East of Greenwich that
  // moment is hours after the real midnight and may lie beyond a clock change.
  int64_t instant = wall - engine::Clock::UtcOffsetSeconds(wall);
  // The second lookup uses the guessed instant and corrects it. If a zone goes from +10 to +11
  // hours at 02:00 that night, the first pass subtracts 39600 and lands at 23:00 local time, where
  // the offset is still 36000; subtracting that gives the true midnight.
  instant = wall - engine::Clock::UtcOffsetSeconds(instant);
  return instant;
}

}  // namespace

// ---- A hero of the party

void PartyHeroSelectListViewItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  data = *DataAs<Ptr<LeftListViewData>>(entry);
  // An entry without a hero leaves the row's views as they were.
  if (!data || !data->HeroConfig) return;
  // The window carried by the entry wins; the row's own optional field serves only when the entry
  // has none. With neither, the row shows as unselected, uninvited and with favour 0.
  const Ref<HeroPartyWindow> window = data->controler ? data->controler : heroPartyWindow;
  const HeroDefine& hero = *data->HeroConfig;
  vSelectedBG->SetActive(window && hero.Id == window->SelectedHeroID());
  const int level = LevelOf(hero.Id);
  heroShow->SetHeroDefine(data->HeroConfig, level);
  heroShow->vName->SetText(Concat(UIUtils::GetColoredNameOfHero(hero), " ", level, ToLanguage(kLevelSuffix)));
  const bool owned = static_cast<bool>(Owned(hero.Id));
  HaveObj->SetActive(owned);
  NotHaveObj->SetActive(!owned);
  const int feel = window ? window->GetHeroFeel(hero.Id) : 0;
  pointTxt->SetText(Format("<color=#b6f6ff>{0}</color>/{1}", feel, hero.NeedFeel));
  haveInvitedObj->SetActive(window && window->GetHeroIsInvited(hero.Id));
}

void PartyHeroSelectListViewItem::OnClick() {
  if (!data || !data->controler || !data->HeroConfig) return;
  // The selection stays fixed while the window is in its loading state; the click only brings up a
  // tip.
  if (data->controler->State() == PartyState::Loading) {
    Tip(kLoading);
    return;
  }
  data->controler->SetSelectedHeroID(data->HeroConfig->Id);
}

// ---- A gift

void PartyItemsListViewItems::SetData(const Ptr<ItemToGiveListViewData>& data) {
  // Fills one gift row from its item controller. The count's text and colour are written after
  // ShowItemToView, so the values set here are the ones that stand.
  _data = data;
  if (!data || !data->showContoler) return;
  data->showContoler->ShowItemToView(*view);
  const int owned = data->showContoler->ItemNum();
  view->vNum->SetText(UIUtils::ResourceFormatByInt(owned));
  view->vNum->SetColor(owned != 0 ? ColorUtils::GREEN : ColorUtils::RED);
  vItemFellNumber->SetText(FormatText(kFavourGain, data->ItemFeelNumber));
  // Exactly one of the two groups is shown, depending on whether the player holds the item.
  vHaveItem->SetActive(owned != 0);
  vHaveNoItem->SetActive(owned == 0);
  itemConfigID = data->showContoler->ConfigID;
  node->SetActive(true);
  // Read once, at filling time, so the window must have worked out isHeroInvited before it fills
  // its rows.
  const bool invited = data->Window && data->Window->isHeroInvited;
  giveButtonEffect->SetStatus(invited, invited);
}

void PartyItemsListViewItems::OnItemGiveButtonClicked() {
  // The row makes no checks of its own; the window decides whether the gift may be sent.
  if (_data && _data->Window) _data->Window->GiveItemToHero(itemConfigID);
}

void PartyItemsListViewItems::OnItemGetButtonClicked() { UIUtils::OpenItemDetailWindow(itemConfigID, true); }

// ---- The window

HeroPartyWindow::HeroPartyWindow() : leftList_(New<List<Ptr<LeftListViewData>>>()) {}
HeroPartyWindow::~HeroPartyWindow() = default;

void HeroPartyWindow::OnAwake() {
  WindowBase::OnAwake();
  stage_ = OpenModelStage(kModelStage, renderTextureTool);
}

void HeroPartyWindow::OnDestroy() {
  // The stage opened in OnAwake is held by this window and goes with it. It is unset if OnAwake
  // never ran.
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void HeroPartyWindow::DoEnable() {
  WindowBase::DoEnable();
  // A strike cut short by closing would leave this true, and no later gift would be animated.
  isAni = false;
  const auto document = GameDocument::Instance();
  // The handlers are added before the party is requested, so the answer finds them in place.
  // DoDisable must remove the same three.
  document->BarManager->PartyHeroInfo.Add(this, &HeroPartyWindow::OnPartyHeroInfo);
  document->BarManager->PartyInfo.Add(this, &HeroPartyWindow::OnPartyInfo);
  document->ItemManager->OnItemChangeAction.Add(this, &HeroPartyWindow::RefreshAll);
  // With nothing selected, the first list that arrives picks its first hero.
  _selectedHeroId = -1;
  AskPartyInfo();
}

void HeroPartyWindow::AskPartyInfo() { ServerConnector::SendToGameSvr(CS_Party{}); }

void HeroPartyWindow::DoDisable() {
  // The document or its managers may already be gone when the window is disabled, so each is
  // checked before the handlers are removed.
  if (const auto document = GameDocument::Instance()) {
    if (document->BarManager) {
      document->BarManager->PartyHeroInfo.Remove(this, &HeroPartyWindow::OnPartyHeroInfo);
      document->BarManager->PartyInfo.Remove(this, &HeroPartyWindow::OnPartyInfo);
    }
    if (document->ItemManager) document->ItemManager->OnItemChangeAction.Remove(this, &HeroPartyWindow::RefreshAll);
  }
  WindowBase::DoDisable();
}

void HeroPartyWindow::DoReactive() {
  WindowBase::DoReactive();
  RefreshAll();
}

void HeroPartyWindow::OnClose() { FinishWindow(); }

void HeroPartyWindow::OnPartyInfo(const Ptr<SC_PartyInfo>& info) {
  // The whole party is replaced, so entries found through EntryOf earlier no longer belong to the
  // current one.
  _mes = info;
  RefreshAll();
}

void HeroPartyWindow::OnPartyHeroInfo(const Ptr<SC_PartyHeroInfo>& info) {
  if (_mes && info->Info) {
    // The entry is shared with _mes, so writing to it updates the stored party. A hero who is not
    // in the party is ignored, though the redraw below still runs.
    if (const auto entry = EntryOf(info->Info->HeroId)) {
      entry->Feel = info->Info->Feel;
      entry->CostTime = info->Info->CostTime;
    }
  }
  RefreshAll();
}

void HeroPartyWindow::RefreshAll() {
  // Item changes can arrive before the first party does, and there is nothing to draw until then.
  if (_mes) ShowLeftList();
}

// Rebuilds the list from _mes and then settles the selection, which in turn redraws the middle
// part. Entries whose hero is not in the config are left out.
void HeroPartyWindow::ShowLeftList() {
  leftList_->clear();
  for (const auto& entry : _mes->Info) {
    if (const auto hero = TableLoaderExtension::ToHeroDefine(entry->HeroId)) {
      leftList_->push_back(New<LeftListViewData>(LeftListViewData{.HeroConfig = hero, .controler = this}));
    }
  }
  leftListView->UpdateList(leftList_);
  // An empty party, or one with no known hero, closes the window; returning here also protects the
  // access to the first element below.
  if (leftList_->empty()) {
    Tip(kEmptyParty);
    FinishWindow();
    return;
  }
  // The selection survives a refresh while its hero is still present. With 12 selected, a party of
  // 15 and 12 keeps 12, while a party of 15 and 20 moves to 15.
  const bool kept = _selectedHeroId != -1 && leftList_->IndexWhere([this](const auto& data) {
    return data->HeroConfig->Id == _selectedHeroId;
  }) >= 0;
  SetSelectedHeroID(kept ? _selectedHeroId : (*leftList_)[0]->HeroConfig->Id);
}

void HeroPartyWindow::SetSelectedHeroID(int heroId) {
  // Stored before the redraws, because the rows compare themselves with it and RefreshMid reads
  // it.
  _selectedHeroId = heroId;
  leftListView->UpdateList();
  RefreshMid();
}

// Null before the first party arrives and for a hero who is not in it; the callers turn that into
// favour 0, no cost or not invited.
Ptr<PartyHeroInfo> HeroPartyWindow::EntryOf(int heroId) const {
  return _mes ? _mes->Info.Find([heroId](const auto& entry) { return entry->HeroId == heroId; }) : nullptr;
}

int HeroPartyWindow::GetHeroFeel(int heroId) const {
  const auto entry = EntryOf(heroId);
  return entry ? entry->Feel : 0;
}

bool HeroPartyWindow::GetHeroIsInvited(int heroId) const {
  const auto entry = EntryOf(heroId);
  return entry && entry->CostTime == kInvited;
}

std::string HeroPartyWindow::GoldItemName() const { return ToLanguage(kGoldName); }

void HeroPartyWindow::RefreshMid() {
  const auto hero = TableLoaderExtension::ToHeroDefine(_selectedHeroId);
  if (!hero) return;
  LoadHeroMod({this, [this] {
                 SetState(PartyState::Selected);
                 vInviting->SetActive(false);
               }});
  vHeroName->SetText(ToLanguage(hero->NameId));
  vHeroLv->SetText(FormatText(kLevel, LevelOf(hero->Id)));
  ShowHeroData();
  ShowInviteItem();
  ShowGoldItem();
  // Must come after ShowGoldItem, which sets the isHeroInvited flag that the gift rows read for
  // their button effect.
  showItemToGive();
  ShowRefreshTime();
}

void HeroPartyWindow::LoadHeroMod(Action OnComplete) {
  vInviting->SetActive(true);
  const auto hero = TableLoaderExtension::ToHeroDefine(_selectedHeroId);
  // The model is requested only when the hero differs from the one last loaded, so a refresh after
  // a gift does not restart the figure in mid-strike.
  if (hero && currentHeroModId != hero->Id) renderTextureTool->SetModelAsync(hero->Model, 1.f, false, false);
  currentHeroModId = _selectedHeroId;
  if (OnComplete) OnComplete();
}

void HeroPartyWindow::ShowHeroData() {
  const auto hero = TableLoaderExtension::ToHeroDefine(_selectedHeroId);
  if (!hero) return;
  const int feel = GetHeroFeel(hero->Id);
  const int need = hero->NeedFeel;
  // Favour 30 of 120 fills a quarter of the bar. A need of 0 would divide by zero, so it counts as
  // full.
  vFeelSlider->SetFillAmount(need > 0 ? static_cast<float>(feel) / static_cast<float>(need) : 1.f);
  vFeelNumText->SetText(Format("{0}/{1}", feel, need));
  leftListView->UpdateList();
  vPower->SetText(std::to_string(GameDocument::Instance()->HeroTrainManager->GetFight(*hero, Owned(hero->Id))));
  // OnUpdate changes the scale only while the button pulses, so it is put back here; otherwise the
  // button would keep the size at which the pulse stopped.
  RescuitButton->SetLocalScale(Vec3(1.f));
  _isCanRescuit = feel >= need;
}

// One token pays for one invitation. A missing item counts as 0, and either the invite button or
// the buy view is shown, never both. The flag set here is what OnInviteClicked checks.
void HeroPartyWindow::ShowInviteItem() {
  const int token = TableLoader::GlobalConfig().PartyTokenId;
  const auto owned = GameDocument::Instance()->ItemManager->GetItemBaseByModelID(token);
  const int count = owned ? owned->ItemNumer() : 0;
  ViewInviteButton->SetActive(count > 0);
  ViewInviteItemBuy->SetActive(count < 1);
  isIviteItemEnougth = count >= 1;
  vInviteCardNum->SetText(Format("{0}/{1}", UIUtils::ResourceFormatByInt(count), 1));
  vInviteCardNum->SetColor(count >= 1 ? ColorUtils::GREEN : ColorUtils::RED);
  vInviteItemIcon->SetSprite(GameDocument::Instance()->ItemManager->GetSpriteByConfigID(token));
}

void HeroPartyWindow::ShowGoldItem() {
  const auto entry = EntryOf(_selectedHeroId);
  // CostTime carries three cases. With 3 the text is a green 3 and recruiting is open; with 0, or
  // no entry, it is a red 0; with -1 the hero is invited, the text is again a red 0, and the
  // button effect is on.
  const int cost = entry ? entry->CostTime : 0;
  isGoldEnougth = cost > 0;
  isHeroInvited = cost == kInvited;
  rescurtBtnEffect->SetStatus(isHeroInvited, isHeroInvited);
  vCostText->SetText(std::to_string(std::max(0, cost)));
  vCostText->SetColor(isGoldEnougth ? ColorUtils::GREEN : ColorUtils::RED);
}

// Builds the gift rows afresh for the selected hero: first the data, one entry for each accepted
// item with the favour it adds, then a copy of the template row for each entry.
void HeroPartyWindow::showItemToGive() {
  itemToGiveList.clear();
  const auto hero = TableLoaderExtension::ToHeroDefine(_selectedHeroId);
  if (hero) {
    for (const auto& gift : quick_purchase::GiftsOf(hero->AddGoodFeelItem)) {
      auto controler = ItemShowControler::GetNewItemShowControler(gift.key, true);
      controler->SetConfigID(gift.key, UIUtils::GetItemNumByConfigId(gift.key));
      itemToGiveList.push_back(New<ItemToGiveListViewData>(ItemToGiveListViewData{
          .showContoler = controler, .ItemFeelNumber = static_cast<int>(gift.val), .Window = this}));
    }
  }
  // The old copies are destroyed before the list is cleared, because the list is how the window
  // reaches them.
  for (const auto& row : ItemToGiveItems) row->node->Destroy();
  ItemToGiveItems.clear();
  for (const auto& data : itemToGiveList) {
    const Ref<Node> copy = PartyGiveItem->node->Instantiate(itemToGiveParent);
    copy->SetActive(true);
    // The copy takes the template's own scale, whatever scale Instantiate gave it under the new
    // parent.
    copy->SetLocalScale(PartyGiveItem->node->LocalScale());
    const auto row = copy->Get<PartyItemsListViewItems>();
    ItemToGiveItems.push_back(row);
    row->SetData(data);
  }
}

void HeroPartyWindow::ShowRefreshTime() {
  _refreshTimeSpan = NextLocalMidnight(ServerConnector::GameSvrTime().ClientTime());
}

void HeroPartyWindow::OnUpdate() {
  if (_isCanRescuit) {
    // The scale swings between 0.9 and 1.1. The angle grows by 0.1 a frame, so one swing takes
    // about 63 frames and its speed follows the frame rate.
    RescuitButton->SetLocalScale(Vec3(1 + std::cos(_rescuitScalaAcos) / 10));
    _rescuitScalaAcos += 0.1f;
    if (_rescuitScalaAcos >= kFullTurn) _rescuitScalaAcos = 0;
  }
  // A value below 1 means no midnight has been worked out yet, which happens at the first
  // RefreshMid.
  if (_refreshTimeSpan < 1) return;
  const int64_t now = ServerConnector::GameSvrTime().ClientTime();
  // The count-down runs to the next midnight, and to the one after once that has passed.
  if (now >= _refreshTimeSpan) _refreshTimeSpan = NextLocalMidnight(now);
  const int64_t left = _refreshTimeSpan - now;
  // The text is rebuilt only when the remaining second changes, not every frame. The span is about
  // a day at most, so it fits an int.
  if (left != _lastFramTime) vInviteTime->SetText(UIUtils::ToTimespanFormatStrInShort(static_cast<int>(left), false));
  _lastFramTime = left;
}

int HeroPartyWindow::RecruitChance(int feel, int needFeel) { return party::RecruitChance(feel, needFeel); }

// ---- Actions

void HeroPartyWindow::OnInviteClicked() {
  if (!isIviteItemEnougth) {
    Tip(kNoToken);
    return;
  }
  List<std::string> important;
  // Heroes at or above this grade are named in a question before the refresh. With a limit of 9,
  // heroes of grades 9 and 11 are listed and one of grade 7 is not.
  const int grade = TableLoader::GlobalConfig().PartyImportantGrade;
  // The conditional yields a list of its own, empty when no party has arrived, and the loop keeps
  // it alive until it ends.
  for (const auto& entry : _mes ? _mes->Info : List<Ptr<PartyHeroInfo>>{}) {
    const auto hero = TableLoaderExtension::ToHeroDefine(entry->HeroId);
    if (hero && hero->Grade >= grade) important.push_back(UIUtils::GetColoredNameOfHero(*hero));
  }
  if (important.empty()) {
    RefreshPartyList();
    return;
  }
  UIUtils::MsgWindowAsk(FormatText(kAskRefresh, Join("、", important)), {this, &HeroPartyWindow::RefreshPartyList}, {});
}

void HeroPartyWindow::RefreshPartyList() {
  ServerConnector::SendToGameSvr(CS_RefreshPartyList{.ItemId = TableLoader::GlobalConfig().PartyTokenId});
}

void HeroPartyWindow::OnRecruitClicked() { Recruit(); }

// Checks run from the hardest bar to the softest: favour under kRecruitFrom is refused, then a
// missing cost, which also covers a hero already invited. Favour between kRecruitFrom and the need
// asks the player to accept a chance first; full favour goes straight to the request.
Task<> HeroPartyWindow::Recruit() {
  const auto hero = TableLoaderExtension::ToHeroDefine(_selectedHeroId);
  if (!hero) co_return;
  const int feel = GetHeroFeel(hero->Id);
  const int need = hero->NeedFeel;
  if (feel < kRecruitFrom) {
    Tip(kTooLittleFavour);
    co_return;
  }
  if (!isGoldEnougth) {
    Tip(kNoCost);
    co_return;
  }
  if (feel < need) {
    if (co_await UIUtils::MsgWindowAskAwait(FormatText(kAskRecruit, RecruitChance(feel, need)))) co_await GetHero();
    co_return;
  }
  co_await GetHero();
}

void HeroPartyWindow::OnGetHero() { GetHero(); }

Task<> HeroPartyWindow::GetHero() {
  // The hero and whether the player owns them are noted before sending. By the time the reply
  // comes the selection may have moved, and the hero may already have joined, which would make a
  // new hero look like one owned before.
  const int heroId = _selectedHeroId;
  const bool owned = GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId) != nullptr;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_GetPartyHero{.HeroId = heroId}, true);
  // Earlier ownership decides between presenting the hero and naming the shards. Any other reply
  // shows nothing here.
  if (reply.IsSuccess() && reply.Result->State == 1) UIUtils::ShowHeroOrItsShards(heroId, owned);
}

// Turns a gift away, with a tip, when there is no cost left or the favour is already full, and
// otherwise sends it. At 100 of 100 no item is spent.
void HeroPartyWindow::GiveItemToHero(int itemId) {
  if (!isGoldEnougth) {
    Tip(kNoCost);
    return;
  }
  const auto hero = TableLoaderExtension::ToHeroDefine(_selectedHeroId);
  if (hero && GetHeroFeel(hero->Id) >= hero->NeedFeel) {
    Tip(kFavourFull);
    return;
  }
  Give(itemId);
}

Task<> HeroPartyWindow::Give(int itemId) {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(
      this, CS_PartyHeroGift{.ItemId = itemId, .ItemNum = 1, .HeroId = _selectedHeroId}, true);
  // The gift has been sent by now; these conditions only decide whether the figure strikes. There
  // may be no figure yet, since models load asynchronously, and a strike already running is left
  // to finish. The new favour is not read from this reply but arrives through OnPartyHeroInfo.
  if (!reply.IsSuccess() || reply.Result->State != 1 || !renderTextureTool->CurrGo() || isAni) co_return;
  co_await Animate();
}

Task<> HeroPartyWindow::Animate() {
  const auto animator = renderTextureTool->CurrGo()->Get<CharacterGraphAnimator>();
  if (!animator) co_return;
  animator->PlayAnimation(ActionEnum::Attack);
  const auto attack = animator->ClipOf(ActionEnum::Attack);
  if (isAni) co_return;
  isAni = true;
  // Waits for the length of the strike, or 0 seconds if there is no clip for it.
  co_await WaitSeconds(attack ? attack->length : 0.f, this);
  // Checked again because the figure may have been replaced or destroyed during the wait.
  if (animator) animator->PlayAnimation(ActionEnum::Idle);
  isAni = false;
}

void HeroPartyWindow::OnHeroDetailClicked() {
  const int heroId = _selectedHeroId;
  if (const auto details = UIManager::Instance().OpenWindowReturnWin<HeroDetailWindow>(kPopUp)) {
    details->ShowHeroDetails(heroId, false);
  }
}

void HeroPartyWindow::OnClick_OpenHeroList() { OpenHeroList(); }

// Gathers the heroes that can come to the party from the reward rows of the party lists, in table
// order and without a check for repeats. Missing rows, and rewards that lead to no known hero, are
// skipped.
void HeroPartyWindow::OpenHeroList() {
  RowList<HeroDefine> heroes;
  for (const int list : quick_purchase::kPartyLists) {
    const auto row = TableLoaderExtension::ToVisitRewardDefine(list);
    if (!row) continue;
    for (const std::string& reward : row->Rewards) {
      if (const auto hero = TableLoaderExtension::ToHeroDefine(quick_purchase::PartyHeroOf(reward)))
        heroes.push_back(hero);
    }
  }
  if (const auto picker = UIManager::Instance().OpenWindowReturnWin<HeroSelectWindow>(kPopUp)) {
    picker->ShowHeros(heroes, ToLanguage(kPartyHeroes));
  }
}

void HeroPartyWindow::OnInviteItemNeedButtonClicked() {
  UIUtils::OpenItemDetailWindow(TableLoader::GlobalConfig().PartyTokenId, true);
}

void HeroPartyWindow::OnInviteItemBuy() { Tip(kBuyToken); }

// The listener methods are empty because this window redraws from the server's party messages and
// not from a party model.
void HeroPartyWindow::OnSelectChanged() {}

void HeroPartyWindow::OnOneHeroDataChanged(int) {}

void HeroPartyWindow::OnAllDataChanged() {}

void HeroPartyWindow::OnDetailButtonClicked() {
  if (const auto panel = UIManager::Instance().OpenWindowReturnWin<TipPanelWindow>(kPopUp)) {
    panel->RenderXml(UIUtils::GetTipsById(kPartyTip), "提示");
  }
}

}  // namespace game
