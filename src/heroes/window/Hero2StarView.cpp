/*
 * Shows what a hero's next star costs and brings, requests it from the server and presents the
 * result. The star page builds its attribute and price rows from pools and refills them when the
 * bag changes; the short form fills a fixed set of slots. Both take the price from the table row
 * of the hero's current star. On a request both hand the old hero to the result widget before
 * sending, and open that widget only after a confirming reply, with the hero looked up again in
 * the roster. The result widget holds an input mask for a set time after it opens.
 */
#include "heroes/window/Hero2StarView.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "assets/AudioManagerExtension.h"
#include "city/hud/BtnUnlockController.h"
#include "common/flow/ViewWaits.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/heroes/Heroes.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroShow.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/MessageHub.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {

COMPONENT(HeroStarAtrrAddView, Component, FIELDS(nameTxt, CurTxt, NextTxt, ArrowObj, BgObj));
COMPONENT(HeroStarItemNeedView, Component, FIELDS(ItemView, ItemNeedTxt),
          OPTIONAL(ItemNeedButton, ShookXPosCurve, ShookScaleCurve, ShookTime), ACTIONS(OnMoreBtnClick));
COMPONENT(HeroUpStarHead, Component, FIELDS(bg, icon, heroName, stars), OPTIONAL(level));
COMPONENT(HeroUpStarSuccess, Component,
          FIELDS(UpStarAddAttrParent, upStarAddAttrs, oldheroUpStarHead, newheroUpStarHead, starDes),
          OPTIONAL(maskSeconds), ACTIONS(Close));
COMPONENT(Hero2StarView, Component,
          FIELDS(HeroShowWithStar1, HeroShowWithStar2, AttrAddViewMod, ItemNeedView, HeroUpStarSuccess, StarDescTxt,
                 StarRedPoint, NotMaxObjs, MaxObjs, win),
          ACTIONS(OnStarButtonClick));
COMPONENT(HeroUpStar, Component, FIELDS(buyItemButtons, heroUpStarSuccess, heroUpStarHead, nextHeroUpStarHead, uIItems),
          ACTIONS(UpStar, BuyItem, Close));

namespace {

constexpr TextId kAtHighestStar{11446}, kUnlocksSlot{11448}, kUnlocksNothing{11450};
constexpr TextId kHeroBusy{11453}, kItemsShort{11455}, kReachedStar{11275};
constexpr TextId kPanelItemsShort{11273}, kNothingToBuy{11274};
constexpr int kStarGuideButton = 21;
constexpr float kResultDelay = 1.0f;

HeroTrainManager& Roster() { return *GameDocument::Instance()->HeroTrainManager; }

// Scans the table for the hero's row at exactly that star and gives null when there is none, so
// callers must check. The row of a star holds the price of leaving it, which is why the price is
// read at the current star and not at the next.
Maybe<const HeroUpDefine> StarRow(int heroId, int star) {
  for (const auto row : TableLoader::Config().HeroUp()) {
    if (row->Id == heroId && row->Star == star) return row;
  }
  return nullptr;
}

// A property's name, or its key when the attribute table lacks it.
std::string PropertyName(int key, bool* known = nullptr) {
  const auto row = ToPropertyDefine(static_cast<propKey>(key));
  if (known) *known = static_cast<bool>(row);
  return row ? ToLanguage(TextId{row->NameId}) : std::to_string(key);
}

void ShowAll(const List<Ref<Node>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (object) object->SetActive(shown);
  }
}

}  // namespace

// ---- A price row

bool HeroStarItemNeedView::Show(int itemId, int need) {
  _itemId = itemId;
  const int owned = UIUtils::GetItemNumByConfigId(itemId);
  // The comparison is inclusive: owning 5 of 5 is enough. The flag is kept because Shook consults
  // it later.
  _isEnough = owned >= need;
  auto shown = ItemShowControler::GetNewItemShowControler(itemId, true);
  shown->SetConfigID(itemId, 0);
  shown->ShowItemToView(*ItemView);
  ItemNeedTxt->SetText(Concat(
      ColorUtils::withColor(UIUtils::ResourceFormatByInt(owned), _isEnough ? Color{0, 1, 0, 1} : Color{1, 0, 0, 1}),
      "/", need));
  // Rows come from a pool, so one may still carry the offset and scale of a shake begun for
  // another item.
  ResetAnimAtion();
  return _isEnough;
}

void HeroStarItemNeedView::Shook() {
  // Callers may shake every row, since those with enough stay still. A call during a shake
  // restarts it from the beginning.
  if (_isEnough) return;
  _shook = true;
  _starShookTime = Time::Now();
}

void HeroStarItemNeedView::ResetAnimAtion() {
  _shook = false;
  ItemNeedTxt->node->SetLocalScale(Vec3{1, 1, 1});
  ItemNeedTxt->node->SetLocalPosition({0, 0, 0});
}

void HeroStarItemNeedView::OnUpdate() {
  if (!_shook) return;
  const auto t = static_cast<float>(Time::Now() - _starShookTime);
  // The curves are sampled over the range 0 to 1: half a second into a two-second shake reads them
  // at 0.25. A duration of 0 reads the end at once and finishes in the same update.
  const float at = ShookTime > 0 ? t / ShookTime : 1.f;
  const float k = ShookScaleCurve(at);
  ItemNeedTxt->node->SetLocalScale(Vec3{k, k, k});
  ItemNeedTxt->node->SetLocalPosition({ShookXPosCurve(at), 0, 0});
  // The reset restores scale 1 and offset 0, whatever values the curves end on.
  if (t >= ShookTime) ResetAnimAtion();
}

void HeroStarItemNeedView::OnMoreBtnClick() { UIUtils::OpenItemDetailWindow(_itemId, false); }

// ---- The result

void HeroUpStarHead::Show(Ptr<Hero> shown, int star) {
  hero = std::move(shown);
  const auto def = hero->staticData();
  if (!def) return;
  icon->SetSprite(UIUtils::GetIconByString(hero->HeadSprite()));
  if (level) level->SetText(std::to_string(hero->dynamicData()->Level));
  if (star == 0) star = hero->dynamicData()->Star;
  heroName->SetText(ColorUtils::withColor(ToLanguage(TextId{def->NameId}), def->Grade));
  bg->SetSprite(UIUtils::GetItemIconBgByQuatity(def->Grade, UIUtils::ItemIconType::Hero));
  // The first `star` nodes are lit: for star 3 those at indices 0, 1 and 2. Stars beyond the
  // list's length have no node to show them.
  for (int i = 0; i < stars.Count(); ++i) {
    if (stars[i]) stars[i]->SetActive(i < star);
  }
}

// Must run before the star is gained, because the hero's present attributes are turned into text
// here. With a current value of 120 and a gain of 15 the row reads 120 and 135.
void HeroUpStarSuccess::SetOldHero(Ptr<Hero> hero, const List<std::pair<int, int>>* newStarProps) {
  oldHero = hero;
  oldheroUpStarHead->Show(hero, 0);
  // All rows are hidden first, so a shorter list of gains leaves none standing from an earlier
  // result. Gains beyond the number of rows are dropped.
  for (const auto& row : upStarAddAttrs) {
    if (row) row->node->SetActive(false);
  }
  if (!newStarProps) return;
  for (int i = 0; i < newStarProps->Count() && i < upStarAddAttrs.Count(); ++i) {
    const auto [key, gain] = (*newStarProps)[i];
    const int current = hero->GetCurrAttrVal(static_cast<propKey>(key));
    upStarAddAttrs[i]->node->SetActive(true);
    upStarAddAttrs[i]->Show(PropertyName(key), std::to_string(current), std::to_string(current + gain));
  }
}

Task<> HeroUpStarSuccess::Show(Ptr<Hero> hero) {
  UICanvasRoot::OpenMask();
  // Records that this widget holds the mask, so that ReleaseMask knows there is one to lift.
  _masking = true;
  newHero = hero;
  node->SetActive(true);
  newheroUpStarHead->Show(hero, 0);
  starDes->SetText(FormatText(kReachedStar, hero->dynamicData()->Star));
  // The wait belongs to the widget: should it go first, the mask is released on its way out instead.
  co_await WaitForSeconds(this, maskSeconds);
  ReleaseMask();
}

Task<> HeroUpStarSuccess::Close() {
  node->SetActive(false);
  // The unlock guide runs after the result is hidden, and the task ends only when the guide does.
  // Without a controller it ends at once.
  if (const auto unlocks = BtnUnlockController::Instance()) co_await unlocks->ExcuteGuideBtnUnlock(kStarGuideButton);
}

void HeroUpStarSuccess::ReleaseMask() {
  // The end of the wait, the disabling and the destruction all lead here. The first to arrive
  // lifts the mask and the others do nothing, so a mask opened elsewhere is not hidden by mistake.
  if (!_masking) return;
  _masking = false;
  UICanvasRoot::HideMask();
}

void HeroUpStarSuccess::OnDisable() { ReleaseMask(); }

void HeroUpStarSuccess::OnDestroy() { ReleaseMask(); }

// ---- The star page

void Hero2StarView::OnEnable() {
  GameDocument::Instance()->ItemManager->OnItemChangeAction.Add(this, &Hero2StarView::OnItemChange);
  // Bag changes are not heard while the page is disabled, so it catches up here.
  Refresh();
}

void Hero2StarView::OnDisable() {
  // The document or its item manager may be absent by the time the page is disabled; then there is
  // nothing to unsubscribe from.
  if (const auto document = GameDocument::Instance(); document && document->ItemManager) {
    document->ItemManager->OnItemChangeAction.Remove(this, &Hero2StarView::OnItemChange);
  }
}

void Hero2StarView::Refresh() {
  if (_hero) Show(_hero);
}

void Hero2StarView::Show(Ptr<Hero> hero) {
  if (!hero) return;
  // The hero is fetched again by id, so a Refresh draws the roster's present object and not the
  // one first passed in. When the roster no longer has it, the page holds no hero and later
  // refreshes do nothing.
  _hero = Roster().GetHeroById(hero->Id());
  if (!_hero) return;
  const auto def = _hero->staticData();
  if (!def) return;
  if (StarRedPoint) StarRedPoint->SetActive(_hero->CanStar());
  const int star = _hero->dynamicData()->Star;
  const auto current = StarRow(_hero->Id(), star);
  HeroShowWithStar1->Show(*def, star);
  const bool atMax = star >= def->MaxStar;
  ShowAll(NotMaxObjs, !atMax);
  ShowAll(MaxObjs, atMax);
  Maybe<const HeroUpDefine> next;
  if (atMax) {
    StarDescTxt->SetText(ToLanguage(kAtHighestStar));
  } else {
    next = StarRow(_hero->Id(), star + 1);
    // -1 stands for no slot when the next star has no row. The text names the slot only if one of
    // the hero's passive skills sits there and is still locked; otherwise it says that nothing is
    // unlocked.
    const int slot = next ? next->UnlockSkillGrid : -1;
    const Hero::Skill* skill = nullptr;
    for (const auto& owned : _hero->GetPassivitySkills()) {
      if (owned.pos == slot) skill = &owned;
    }
    StarDescTxt->SetText(!skill || skill->unlock ? ToLanguage(kUnlocksNothing)
                                                 : Concat(ToLanguage(kUnlocksSlot), slot));
    HeroShowWithStar2->Show(*def, star + 1);
  }

  // The pools are made at the first show and reused by later ones.
  if (!_attrViewPool) _attrViewPool = GameObjectPool::CreateSetActivePool("starAttrPool", node);
  if (!_itemNeedViewPool) _itemNeedViewPool = GameObjectPool::CreateSetActivePool("starPricePool", node);

  // Each attribute's bonus at this star and the next, in the order the rows name them.
  nextStarProps.clear();
  // AddAttr is treated as the whole bonus at a star, not as a step, so the gain is the difference
  // of the two rows: 10 now and 25 next give 15. An attribute named only by the next row counts
  // from 0, and one named only by the current row yields a negative gain.
  if (!atMax && current && next) {
    List<int> order;
    // The map is sorted by key, so the separate order list is what preserves the table's sequence.
    // If a key repeats, the current row keeps its first value and the next row its last.
    std::map<int, std::pair<float, float>> values;
    for (const auto& entry : ParseExcelStringTool::ParseAttrStrToListParas(current->AddAttr)) {
      if (values.try_emplace(entry.key, entry.val, 0.f).second) order.push_back(entry.key);
    }
    for (const auto& entry : ParseExcelStringTool::ParseAttrStrToListParas(next->AddAttr)) {
      if (values.try_emplace(entry.key, 0.f, 0.f).second) order.push_back(entry.key);
      values[entry.key].second = entry.val;
    }
    for (const int key : order) {
      // The difference is cut toward zero, not rounded: 2.5 to 7.4 is 4.9 and shows as 4.
      nextStarProps.push_back({key, static_cast<int>(std::trunc(values[key].second - values[key].first))});
    }
  }
  // Every row goes back to its pool before the fill takes what it needs.
  for (const auto& row : _attrRows) {
    if (row) _attrViewPool->Release(row->node);
  }
  for (const auto& row : _priceRows) {
    if (row) _itemNeedViewPool->Release(row->node);
  }
  // The released rows belong to the pools now, so the page must drop its references before it
  // collects new ones.
  _attrRows.clear();
  _priceRows.clear();
  for (int i = 0; i < nextStarProps.Count(); ++i) {
    const auto row = _attrViewPool->Get(AttrAddViewMod, AttrAddViewMod->Parent())->Get<HeroStarAtrrAddView>();
    row->node->SetActive(true);
    _attrRows.push_back(row);
    const auto [key, gain] = nextStarProps[i];
    const int now = _hero->GetCurrAttrVal(static_cast<propKey>(key));
    bool known = false;
    row->nameTxt->SetText(PropertyName(key, &known));
    if (!known) {
      // Reading `current` is sound here: nextStarProps has entries only when both table rows were
      // found.
      Log::Error(
          Format("HeroUp表中的id:{0} , star:{1} 的AddAttr字段中有无效的属性:({2})", current->Id, current->Star, key));
    }
    row->CurTxt->node->SetActive(!atMax);
    row->ArrowObj->SetActive(!atMax);
    row->BgObj->SetActive(i % 2 == 0);
    row->CurTxt->SetText(std::to_string(now));
    row->NextTxt->SetText(std::to_string(atMax ? now : now + gain));
  }

  // Starts true and is cleared by any row that falls short, so an empty price counts as enough.
  // Each refill works it out anew, and OnStarButtonClick relies on the latest result.
  isEnough = true;
  List<std::pair<int, float>> price;
  if (!atMax && current) {
    for (const auto& entry : ParseExcelStringTool::ParseItemStrToListParas(current->Consume)) {
      price.push_back({entry.key, entry.val});
    }
  }
  for (const auto& [itemId, count] : price) {
    const auto row = _itemNeedViewPool->Get(ItemNeedView, ItemNeedView->Parent())->Get<HeroStarItemNeedView>();
    row->node->SetActive(true);
    _priceRows.push_back(row);
    if (!row->Show(itemId, static_cast<int>(count))) isEnough = false;
  }
}

void Hero2StarView::OnStarButtonClick() {
  if (!_hero) return;
  // Whether the hero may grow is checked before the price, so a busy hero gets that message even
  // when items are short too.
  if (!Roster().CanHeroGrow(*_hero)) {
    UIUtils::SimpleTips(ToLanguage(kHeroBusy), 0.6f, 1.2f);
    return;
  }
  if (isEnough) {
    UpStar();
    return;
  }
  UIUtils::SimpleTips(ToLanguage(kItemsShort), 0.6f, 1.2f);
  for (const auto& row : _priceRows) {
    if (row) row->Shook();
  }
}

Task<> Hero2StarView::UpStar() {
  // The page may be destroyed while the reply is under way; this reference shows whether it still
  // exists. The id is copied before the wait as well, because _hero can be reset or replaced
  // meanwhile.
  const Ref<Hero2StarView> self = this;
  const int heroId = _hero->dynamicData()->HeroId;
  // The gains are read during this call, so a later Refresh may rewrite nextStarProps without
  // changing the prepared rows.
  HeroUpStarSuccess->SetOldHero(_hero, &nextStarProps);
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_HeroUpStar{.HeroId = heroId}, true);
  // SC_OperState is a reply shared by several requests, so success needs both State 1 and the
  // message id of this very request.
  if (!self || !reply.IsSuccess() || reply.Result->State != 1 ||
      reply.Result->MsgId != MessageHub::MsgTypeToId<CS_HeroUpStar>()) {
    co_return;
  }
  const auto hero = Roster().GetHeroById(heroId);
  if (!hero) co_return;
  if (win && win->startUpEffct) {
    // Switching the effect off and on restarts it when it is still active from an earlier star.
    win->startUpEffct->SetActive(false);
    win->startUpEffct->SetActive(true);
  }
  co_await WaitForSeconds(this, kResultDelay);
  // Not awaited, so the sound starts with the result and does not wait for the mask to lift.
  HeroUpStarSuccess->Show(hero);
  AudioManagerExtension::PlaySound(AC_Audio::Items::wujiang_shengxing);
}

// ---- The short form

void HeroUpStar::Show(Ptr<Hero> sourHero) {
  // A missing hero or one at its highest star hides the panel, and the hero field keeps its former
  // value.
  const bool below = sourHero && !sourHero->isMaxStar();
  node->SetActive(below);
  if (!below) return;
  hero = std::move(sourHero);
  Reresh();
}

void HeroUpStar::Reresh() {
  heroUpStarHead->Show(hero, 0);
  // The same hero is drawn again with the star overridden, so only the stars differ between the
  // two heads.
  nextHeroUpStarHead->Show(hero, hero->dynamicData()->Star + 1);
  const auto row = StarRow(hero->Id(), hero->dynamicData()->Star);
  if (!row) return;
  const auto price = ParseExcelStringTool::ParseItemStrToListParas(row->Consume);
  // An id of 0 marks a price item that does not exist; BuyItem tests for it.
  _item0Id = !price.empty() ? price[0].key : 0;
  _item1Id = price.Count() > 1 ? price[1].key : 0;
  for (int i = 0; i < uIItems.Count() && i < price.Count(); ++i) {
    uIItems[i]->SetData(price[i].key, static_cast<int>(price[i].val));
    // A buy button appears only beside an item the player is short of.
    if (i < buyItemButtons.Count() && buyItemButtons[i]) buyItemButtons[i]->SetActive(!uIItems[i]->enaugh);
  }
}

Task<> HeroUpStar::UpStar() {
  if (!hero) co_return;
  // This trusts the flags the slots got when they were last filled and does not count the bag
  // again.
  if (std::ranges::any_of(uIItems, [](const auto& item) { return item && !item->enaugh; })) {
    UIUtils::SimpleTips(ToLanguage(kPanelItemsShort), 0.6f, 1.2f);
    co_return;
  }
  const Ref<HeroUpStar> self = this;
  // The short form works out no gains, so the result opens without attribute rows.
  heroUpStarSuccess->SetOldHero(hero, nullptr);
  const int heroId = hero->dynamicData()->HeroId;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_HeroUpStar{.HeroId = heroId}, true);
  if (!self || !reply.IsSuccess() || reply.Result->State != 1 ||
      reply.Result->MsgId != MessageHub::MsgTypeToId<CS_HeroUpStar>()) {
    co_return;
  }
  // From here on the panel shows the roster's present hero. If the roster has none, the field
  // stays empty and a further UpStar returns at once.
  hero = Roster().GetHeroById(heroId);
  if (!hero) co_return;
  heroUpStarSuccess->Show(hero);
  AudioManagerExtension::PlaySound(AC_Audio::Items::wujiang_shengxing);
  // At the highest star there is no next one to preview, so the panel closes; otherwise heads and
  // price move on to the new star.
  if (hero->isMaxStar()) {
    node->SetActive(false);
  } else {
    Reresh();
  }
}

void HeroUpStar::BuyItem(int btnIndex) {
  if (_item0Id == 0 || _item1Id == 0) {
    UIUtils::SimpleTips(ToLanguage(kNothingToBuy), 0.6f, 1.2f);
    return;
  }
  // Index 0 opens the first price item and any other index the second.
  UIUtils::OpenItemDetailWindow(btnIndex != 0 ? _item1Id : _item0Id, false);
}

Task<> HeroUpStar::Close() {
  node->SetActive(false);
  co_return;
}

}  // namespace game
