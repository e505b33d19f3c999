/*
 * Runs one ranking event page: the page code picks a named config row, the server is asked for
 * that ranking, and the reply fills the banner, the places and the player's own standing. The
 * reply and its arrival time are kept, and each update derives the countdown from them. When the
 * count falls to zero the page turns to its not-open state without another request. Each place row
 * draws itself from its place data and looks up its rewards by ranking type and place.
 */
#include "events/ranks/RankActivityView.h"

#include "assets/AC_UI.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/pve/Arena.h"
#include "config/records/RankFightObj.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/io/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/events/Activities.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(RankActivityViewItem, Component,
          FIELDS(ThreeOderObgs, IndexTxt, NameTxt, RankTxt, HeadIcon, HeroIcon, HeroBg, HeroName, HeroFightTxt,
                 HeroGroup, Items, EmptyObjs, NotEmptyObjs));
COMPONENT(RankActivityView, Component,
          FIELDS(OpenItems, NotOpenItems, ScrollView, Places, TimeTxt, TittleTxt, MyIndexTxt, GotoTxt, BanerImgBg,
                 BanerImgFront, BanerImgFrontLeft),
          ACTIONS(OnMyRewardBtn, OnGotoBtn));

namespace {

constexpr TextId kNames{10936}, kNotPlaced{10938}, kRewardTitle{12311}, kClaim{10901}, kNoReward{13273};
constexpr std::string_view kGrey = "<color=c5c5c5>{0}</color>";

double DeviceSeconds() { return static_cast<double>(Clock::UnixMilliseconds()) / 1000.0; }

void ShowSprite(Image& image, std::string_view name) {
  image.SetSprite(AssetRef<Sprite>(AC_UI::GetAssetFromUI<Sprite>(name)));
}

// An unset optional means the list was not built yet, while an empty list is a finished result and
// is not built again.
Resettable<std::optional<List<Maybe<const RankFightDefine>>>> ranks;

}  // namespace

// ---- A place

void RankActivityViewItem::Show(const RankFightStruct& data, int type) {
  IndexTxt->SetText(ToText(data.Index));
  IndexTxt->node->SetActive(data.Index > 3);
  // Places 1 to 3 have an object of their own in place of the number. Place 2 turns on the object
  // at position 1 and hides the number; place 5 shows the number and none of the first three
  // objects.
  for (int i = 0; i < ThreeOderObgs.Count(); ++i) ThreeOderObgs[i]->SetActive(data.Index == i + 1);
  node->SetName(Format("place{0}", data.Index));

  UIUtils::SetPlayerText(NameTxt, data.Name);
  // An empty name marks a place nobody holds. Its player fields are left untouched, but its
  // rewards are still shown.
  const bool empty = data.Name.empty();
  for (const auto& each : EmptyObjs) each->SetActive(empty);
  for (const auto& each : NotEmptyObjs) each->SetActive(!empty);
  if (!empty) {
    RankTxt->SetText(data.Arg1);
    // For hero power, Arg1 is the hero's fight value and Arg2 the hero id; for other types Arg1 is
    // the ranked value itself. ShowHero runs only for hero power, and the group stays hidden if
    // the id is not a number or has no hero.
    HeroGroup->SetActive(type == kHeroPower && ShowHero(data));
    RankTxt->node->SetActive(type != kHeroPower);
    HeadIcon->SetSprite(UIUtils::GetIconByString(data.Avatar));
  }
  ShowRewards(data.Index, type);
}

bool RankActivityViewItem::ShowHero(const RankFightStruct& data) {
  const std::optional<int> id = TryParseInt(data.Arg2);
  const Maybe<const HeroDefine> hero = id ? ToHeroDefine(*id) : nullptr;
  if (!hero) {
    Log::Warning("Rank race: place {} holds no hero ({})", data.Index, data.Arg2);
    return false;
  }
  ShowSprite(*HeroIcon, hero->HeadIcon);
  HeroBg->SetSprite(UIUtils::GetItemIconBgByQuatity(hero->Grade, UIUtils::ItemIconType::Hero));
  HeroName->SetText(ColorUtils::withColor(ToLanguage(hero->NameId), hero->Grade));
  HeroFightTxt->SetText(data.Arg1);
  return true;
}

void RankActivityViewItem::ShowRewards(int index, int type) {
  // Hiding every slot first clears what an earlier call left behind, also when the type has no
  // config. Rewards beyond the number of slots are not shown.
  for (const auto& view : Items) view->node->SetActive(false);
  const Maybe<const RankFightObj> brackets = ToRankFightObjDefine(type);
  if (!brackets) {
    Log::Error("rankfight配置有问题,rankType:{}", type);
    return;
  }
  const List<IntPair> rewards = brackets->GetReward(index);
  for (int i = 0; i < Items.Count() && i < rewards.Count(); ++i) {
    Items[i]->node->SetActive(true);
    Items[i]->SetConfigId(rewards[i].x, rewards[i].y, true);
  }
}

// ---- The page

const List<Maybe<const RankFightDefine>>& RankActivityView::GetRanks() {
  if (!ranks->has_value()) {
    List<Maybe<const RankFightDefine>> named;
    // Rows without a name id or without text for it are left out, so a page code of 0 finds no
    // row.
    for (const auto row : TableLoader::Config().RankFight()) {
      if (row->NameId != 0 && !ToLanguage(row->NameId).empty()) named.push_back(row);
    }
    *ranks = std::move(named);
  }
  return **ranks;
}

std::string RankActivityView::Names() { return ToLanguage(kNames); }

void RankActivityView::OnAddPage(int pageCode, const std::any& /*param*/) { _pageCode = pageCode; }

// Without a matching row the type falls back to 0 and the request is still sent. A failed reply
// also ends in true, with the page in its not-open state.
Task<bool> RankActivityView::WaitForShow() {
  _rank = nullptr;
  for (const auto& row : GetRanks()) {
    if (row->NameId == _pageCode) {
      _rank = row;
      break;
    }
  }
  _rankType = _rank ? _rank->Ranktype : 0;
  const auto reply = co_await SendWithAwaiter<SC_GetRankFightPanel>(this, CS_GetRankFightPanel{.RankType = _rankType});
  Show(reply.IsSuccess() ? reply.Result : nullptr, _rank);
  co_return true;
}

bool RankActivityView::AllowExit() { return true; }

void RankActivityView::Show(Ptr<SC_GetRankFightPanel> mes, Maybe<const RankFightDefine> rank) {
  // A reply with no time left still fills the places and the player's standing below; a null reply
  // changes only the open state and the banner.
  const bool open = mes && mes->Time > 0;
  for (const auto& each : OpenItems) each->SetActive(open);
  for (const auto& each : NotOpenItems) each->SetActive(!open);
  if (rank) ShowBanner(*rank);
  if (!mes) return;

  _mes = mes;
  _mesGetTime = DeviceSeconds();
  if (rank) TittleTxt->SetText(ToLanguage(rank->TitleNameId));
  ShowPlaces(*mes);
  ShowMyIndex(*mes);
  if (rank) GotoTxt->SetText(ToLanguage(rank->GotoNameId));

  // A fresh counter keeps repeated calls from piling up handlers. The reply and its arrival time
  // must be stored before UpdateTime, which reads both.
  _timeCountDown = {};
  _timeCountDown.OnValueChanged.Add(this, [this](int before, int now) { OnTimeChanged(before, now); });
  UpdateTime();
}

void RankActivityView::ShowBanner(const RankFightDefine& rank) {
  ShowSprite(*BanerImgBg, rank.BannerImgName);
  ShowSprite(*BanerImgFront, rank.BannerTxtImgName);
  BanerImgFront->SetNativeSize();
  if (rank.BannerTxtImgName2.empty()) {
    // The image is made transparent rather than deactivated, so the colour has to be set back to
    // white for a row that does have a second picture.
    BanerImgFrontLeft->SetColor(Color(0, 0, 0, 0));
    return;
  }
  BanerImgFrontLeft->SetColor(Color(1, 1, 1, 1));
  ShowSprite(*BanerImgFrontLeft, rank.BannerTxtImgName2);
  BanerImgFrontLeft->SetNativeSize();
}

List<Ptr<RankFightStruct>> RankActivityView::ListedPlaces(const SC_GetRankFightPanel& mes) {
  List<Ptr<RankFightStruct>> places;
  for (const auto& place : mes.Infos) {
    if (place) places.push_back(place);
  }
  // Fills the list up to kPlacesListed with nameless places, which the rows draw as empty. With
  // places 1, 2 and 3 received, the added ones start at 4.
  for (int index = places.Count() + 1; index <= kPlacesListed; ++index) {
    places.push_back(New<RankFightStruct>(RankFightStruct{.Index = index}));
  }
  std::ranges::stable_sort(places, std::less<>(), [](const Ptr<RankFightStruct>& place) { return place->Index; });
  return places;
}

void RankActivityView::ShowPlaces(const SC_GetRankFightPanel& mes) {
  const List<Ptr<RankFightStruct>> places = ListedPlaces(mes);
  Places->SetCount(places.Count());
  ScrollView->SetVerticalPosition(1);
  for (int i = 0; i < Places->ItemUsed.Count() && i < places.Count(); ++i) {
    if (const auto row = Places->ItemUsed[i]->Get<RankActivityViewItem>()) row->Show(*places[i], mes.RankType);
  }
}

void RankActivityView::ShowMyIndex(const SC_GetRankFightPanel& mes) {
  // A negative index means not placed, and the text then names the last place that earns a reward,
  // or 0 without config.
  if (mes.MyIndex < 0) {
    const Maybe<const RankFightObj> brackets = ToRankFightObjDefine(_rankType);
    const int last = brackets ? brackets->GetMaxIndex() : 0;
    MyIndexTxt->SetText(Format(ToLanguage(kNotPlaced), Format(kGrey, last)));
  } else {
    MyIndexTxt->SetText(Format(kGrey, mes.MyIndex));
  }
}

void RankActivityView::OnTimeChanged(int before, int now) {
  // Only a fall from a non-zero count closes the page, not a count that starts at 0. Passing null
  // makes Show return before it replaces the counter, whose change is still being handled here.
  if (before != 0 && now == 0) Show(nullptr, _rank);
  TimeTxt->SetText(UIUtils::ToTimespanFormatStr(now, false));
}

// The race has ended once the time runs out: the count stops at 0 rather than going below it.
void RankActivityView::UpdateTime() {
  if (!_mes) return;
  // Both times come from the device clock, so its offset from the server cancels out. With 90
  // seconds left on arrival, 30.5 seconds later this gives 59.5, shown as 59.
  const double left = _mesGetTime + _mes->Time - DeviceSeconds();
  _timeCountDown.SetValue(std::max(0, static_cast<int>(left)));
}

void RankActivityView::OnUpdate() { UpdateTime(); }

void RankActivityView::OnMyRewardBtn() {
  const Maybe<const RankFightObj> brackets = _rankType != 0 ? ToRankFightObjDefine(_rankType) : nullptr;
  // A reward needs a place from 1 to the last rewarded one: if that is 100, places 0 and 101 both
  // get the tip.
  if (!_mes || !brackets || _mes->MyIndex <= 0 || _mes->MyIndex > brackets->GetMaxIndex()) {
    UIUtils::SimpleTips(ToLanguage(kNoReward));
    return;
  }
  RewardView::Items items;
  for (const IntPair& item : brackets->GetReward(_mes->MyIndex)) items.emplace_back(item.x, item.y);
  if (const auto popup = UIManager::Instance().OpenWindowReturnWin<RewardView>(kPopUp)) {
    // The callback is empty, so the popup only displays the rewards and nothing is claimed from
    // here.
    popup->SetItems(items, {this, [](const RewardView::Items&) {}}, false, true, ToLanguage(kRewardTitle),
                    ToLanguage(kClaim));
  }
}

void RankActivityView::OnGotoBtn() {
  if (!_rank) return;
  // The configured command is a comma-separated list, handed over as its separate parts.
  UIUtils::QuestsQuickOpen(Split(_rank->GotoCmd, ','));
}

}  // namespace game
