/*
 * Runs the page of a hero's divine weapon: stars, attribute gauges, costs, and the requests that
 * raise them. Show takes the worn weapon, or a grey preview of the default one, and hands its
 * values to the gauges, which glide while hero and item stay the same and jump otherwise. The
 * clicks ask the server and do not change the weapon here, so new values need another Show. During
 * a star-up request _isInStarUp keeps such a call from redrawing the stars. After a success
 * UpStarEffect plays the bars, the icon and the stars in turn.
 */
#include "heroes/treasure/Hero2treasureView.h"

#include <cmath>

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/flow/ViewWaits.h"
#include "common/pool/MaterialPool.h"
#include "common/text/Format.h"
#include "common/value/Numbers.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/treasure/EquipOnlyCatchData.h"
#include "heroes/treasure/Hero2TreasureChangeWindow.h"
#include "heroes/treasure/TreasureInfoView.h"
#include "heroes/treasure/TreasureMakeWindow.h"
#include "heroes/window/Hero2Window.h"
#include "items/model/ItemBase.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Equipment.h"
#include "protocol/items/Items.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/SmallDialogs.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(Hero2treasureBasePrrop, Component, FIELDS(ballView, nameTxt, valTxt, key),
          OPTIONAL(expAddEffect, expFlyEffect, target, aniTime, curve));
COMPONENT(Hero2treasureView, Component,
          FIELDS(addProps, props, treasureIcon, haveTreasureShowpObjs, haveNoTreasureShowpObjs, normalObj, maxPropObj,
                 maxStarObj, costItemMod, oneTimeConsume, tenTimeConsume, stars, nameTxt),
          OPTIONAL(starAnimCurve, starAnimTime, upStarEffect),
          ACTIONS(OnTreasureClicked, OnGotoMakeClicked, OnStarUpClick, OnUpClick));

namespace {

constexpr TextId kNoTreasureForStar{11479}, kTooFewMaterials{11480}, kStarRaised{11481}, kStarRefused{11482};
constexpr TextId kNoTreasureForStep{11483}, kStepDone{11492}, kStepRefused{11493};
// A full gauge stays just short of the next star.
constexpr float kFullGap = 0.001f;
constexpr float kBarPause = 0.1f, kFlySeconds = 0.6f, kIconSeconds = 0.35f, kBurstSeconds = 1.0f;
constexpr float kRevealScale = 8;

void Tip(TextId text) { UIUtils::SimpleTips(ToLanguage(text), 0.6f, 1.2f); }

void ShowAll(const List<Ref<Node>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (object) object->SetActive(shown);
  }
}

int ValueOf(const OrderedMap<int, int>& values, int key) {
  if (const auto found = values.Find(key)) return *found;
  Log::Warning("No value for the key {}.", key);
  return 0;
}

// The need is rounded up after the multiplication, so 0.25 a step asks for 3 pieces at ten steps
// (2.5 rounded up), not 10. An empty cost is affordable.
bool Affords(const List<ParseExcelStringTool::Paras>& cost, int times) {
  for (const auto& pair : cost) {
    const auto need = static_cast<int>(std::ceil(pair.val * static_cast<float>(times)));
    if (UIUtils::GetItemNumByConfigId(pair.key) < need) return false;
  }
  return true;
}

bool Succeeded(const MessageAwaitRequest<SC_OperState>& reply) {
  return reply.IsSuccess() && reply.Result && reply.Result->State == 1;
}

// The hero window's input blocker, none while the window is not open.
Ref<Node> WindowMask() {
  const auto window = UIManager::Instance().FindWindow<Hero2Window>();
  return window ? window->maskObj : nullptr;
}

void SetIconSprite(const Ref<Image>& icon, const tables::ItemDefine& row) {
  // An icon name that the atlas lacks leaves the former sprite in place.
  if (AC_UI::IsIn_AC_UI(row.IconName)) icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row.IconName));
}

}  // namespace

// ---- One gauge

bool Hero2treasureBasePrrop::SameWornItem(const Ptr<Hero>& hero, const Ptr<ItemBase>& equip) const {
  // Compares with the hero and item of the previous Show. It is false when either item is null, so
  // the gauges of a weapon the hero does not own jump to their values.
  return hero && _hero && hero->Id() == _hero->Id() && equip && _equip && equip->id == _equip->id;
}

void Hero2treasureBasePrrop::Show(int propKey, Ptr<Hero> hero, Ptr<ItemBase> equip, Ptr<EquipOnlyCatchData> data,
                                  int val) {
  // This has to come first, as does the jump test: both compare with the previous _hero and
  // _equip, and ShowAdd also with oldVal, before the lines below overwrite them.
  ShowAdd(this, propKey, hero, equip, data, val);
  const bool jump = !SameWornItem(hero, equip);
  _ani = false;
  _hero = hero;
  _equip = equip;
  key = propKey;
  newVal = val;
  newStar = data->def->Star;
  if (expAddEffect) expAddEffect->SetActive(oldVal < newVal);
  valTxt->SetText(std::to_string(val));
  const int min = ValueOf(data->MinProps(), key), max = ValueOf(data->MaxProps(), key);
  if (min == 0 || max == 0) Log::Error("min ==0 ||max ==0");
  const float star = static_cast<float>(newStar);
  // The whole part of SliderVal is the star and the rest is the filling. At star 2 with a range of
  // 100 to 200, a value of 150 gives 2.5 and 200 gives 3, which is full. A range without width
  // counts as full. A value of 0 is taken as an empty gauge, since the formula would give -1 for
  // it here.
  if (min == max) {
    SliderVal = star + 1;
  } else {
    const float fraction = val == 0 ? 0.f : static_cast<float>(val - min) / static_cast<float>(max - min);
    SliderVal = star + fraction;
  }
  isFull = SliderVal == star + 1;
  // At exactly 3 the number would read as star 3 with an empty ball. Taking the gap off gives
  // 2.999, which still truncates to star 2 and draws a nearly full ball. isFull is settled before
  // this, as the comparison would fail afterwards.
  if (isFull) SliderVal -= kFullGap;
  if (const auto row = ToPropertyDefine(static_cast<proto::propKey>(key)))
    nameTxt->SetText(ToLanguage(TextId{row->NameId}));
  if (jump) {
    SetVal(SliderVal, newVal, newStar);
    return;
  }
  // The glide starts from what is on screen, not from the last target, so a Show in the middle of
  // a glide causes no jump back. If 150 is showing on the way from 100 to 200 and 300 comes in,
  // the new glide runs from 150 to 300.
  oldVal = TruncateToInt(_inShowTextVal);
  oldStar = _inShowStar;
  _oldSlidVal = _inShowSlideVal;
  _ani = true;
  _startTime = Time::Now();
}

void Hero2treasureBasePrrop::OnUpdate() {
  if (!_ani) return;
  // Without a positive aniTime the glide ends at its first update.
  float t = aniTime > 0 ? static_cast<float>(Time::Now() - _startTime) / aniTime : 1.f;
  const bool ended = t >= 1;
  if (ended) {
    _ani = false;
    if (expAddEffect) expAddEffect->SetActive(false);
    t = 1;
  }
  const float c = curve(t);
  const float p = _oldSlidVal + c * (SliderVal - _oldSlidVal);
  const float v = c * static_cast<float>(newVal - oldVal) + static_cast<float>(oldVal);
  // Truncating p gives the star, and the ball gets the remainder: 2.75 draws star 2 filled to
  // 0.75. A glide that crosses a whole number therefore empties the ball and fills it again.
  ShowVallToTextAndBall(p, TruncateToInt(v), TruncateToInt(p));
  _inShowSlideVal = p;
  _inShowTextVal = v;
  _inShowStar = TruncateToInt(p);
  // Lands on the exact targets, whatever the curve returns at 1 and whatever the float steps lost.
  if (ended) SetVal(SliderVal, newVal, newStar);
}

// Sets the old and the shown values alike, so the next Show starts its glide, and ShowAdd its
// difference, from here.
void Hero2treasureBasePrrop::SetVal(float sliderVal, int val, int star) {
  _oldSlidVal = _inShowSlideVal = sliderVal;
  _inShowTextVal = static_cast<float>(val);
  oldVal = val;
  oldStar = star;
  _inShowStar = star;
  ShowVallToTextAndBall(sliderVal, val, star);
}

void Hero2treasureBasePrrop::ShowVallToTextAndBall(float sliderVal, int val, int star) {
  ShowValToBall(sliderVal - static_cast<float>(star));
  valTxt->SetText(std::to_string(val));
}

void Hero2treasureBasePrrop::ShowValToBall(float val) { ballView->SetVal(val); }

Task<> Hero2treasureBasePrrop::ShowAdd(Ref<Hero2treasureBasePrrop> bar, int, Ptr<Hero> hero, Ptr<ItemBase> equip,
                                       Ptr<EquipOnlyCatchData>, int val) {
  // The difference and the comparison are taken before the first wait, while the bar still holds
  // the previous values.
  const int change = val - bar->oldVal;
  const bool shown = bar->SameWornItem(hero, equip) && change != 0;
  const auto holder = bar->node->FindDeep("AddNum");
  const auto text = holder ? holder->Get<Text>() : nullptr;
  if (!text) co_return;
  // Clears the number of an earlier change first, so an unchanged value or another item leaves
  // nothing behind.
  text->SetText("");
  text->node->SetActive(false);
  if (!shown) co_return;
  co_await WaitForUpdate(bar);
  if (!text) co_return;
  text->SetColor(change < 0 ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
  // A gain needs its sign added, while a loss brings its own: 12 becomes "+12" in green, -5 stays
  // "-5" in red.
  text->SetText(change >= 1 ? Concat("+", change) : std::to_string(change));
  text->node->SetActive(true);
}

Task<> Hero2treasureBasePrrop::PlayEffect() {
  if (!expFlyEffect || !target) co_return;
  expFlyEffect->SetLocalPosition({0, 0, 0});
  expFlyEffect->SetActive(false);
  co_await WaitForUpdate(this);
  expFlyEffect->SetActive(true);
  co_await Tweens::Move(expFlyEffect, target->Position(), kFlySeconds).SetEase(Ease::InQuad);
  // The node can be gone after the flight, hence the second test.
  if (expFlyEffect) expFlyEffect->SetActive(false);
}

// ---- The page

Hero2treasureView::~Hero2treasureView() = default;

// With no hero kept, the next Show treats its hero as new and redraws the stars.
void Hero2treasureView::Reset() { _hero = nullptr; }

// Looked up at each call rather than kept from Show, so a click acts on the weapon worn at that
// moment.
Ptr<ItemBase> Hero2treasureView::WornTreasure() const { return _hero ? GetTreasureOnHero(_hero->Id()) : nullptr; }

void Hero2treasureView::OnDisable() {
  if (_mPool) _mPool->Clear();
}

void Hero2treasureView::Show(Ptr<Hero> hero) {
  const bool newHero = !_hero || _hero->Id() != hero->Id();
  // Cleared up front, so that ShowStarAnim has nothing to play if this call returns early without
  // an entry.
  _inShowData = nullptr;
  _hero = hero;
  const auto keys = GetBaseProps();
  const auto treasure = GetTreasureOnHero(hero->Id());
  const bool owned = static_cast<bool>(treasure);
  ShowAll(haveTreasureShowpObjs, owned);
  ShowAll(haveNoTreasureShowpObjs, !owned);

  Ptr<EquipOnlyCatchData> entry;
  Ptr<EquipOnlyInfo> info;
  if (owned) {
    info = treasure->itemData->EquipOnly ? treasure->itemData->EquipOnly : New<EquipOnlyInfo>();
    entry = GetData(*treasure);
    // A mismatch is logged and nothing more; the page goes on with the entry's data.
    if (entry && entry->ItemDefine().Get() != treasure->GetItemDefine().Get()) {
      Log::Error("cdata.ItemDefine !=treasure.ItemDefine");
      const auto mine = treasure->GetItemDefine();
      Log::Error(Format("{0} != {1}", entry->ItemDefine() ? entry->ItemDefine()->Id : 0, mine ? mine->Id : 0));
    }
  } else {
    const int treasureId = GetDelfaultTreasureOfHero(hero->Id());
    const auto rows = GetEquipOnly() ? GetEquipOnly()->Find(treasureId) : nullptr;
    // The preview uses the first row listed for the default weapon, with its attributes at 0, so
    // the gauges start empty unless a range has no width.
    if (rows && !rows->empty()) entry = GetData(*rows->front());
    if (entry) {
      info = New<EquipOnlyInfo>(EquipOnlyInfo{.Star = entry->def->Star});
      for (const auto& [propId, min] : entry->MinProps()) {
        info->Props.push_back(New<Propertys>(Propertys{.Key = propId, .Value = 0}));
      }
    }
  }
  // A hero whom no weapon names has nothing to show here.
  if (!entry) return;

  _inShowData = entry;
  // A new hero ends the hold on the stars. For the same hero, a call during a star-up request
  // leaves the marks alone, so the new star does not show before ShowStarAnim brings it in.
  if (newHero) {
    _isInStarUp = false;
    ShowStars(entry->def->Star);
  } else if (!_isInStarUp) {
    ShowStars(entry->def->Star);
  }

  if (const auto row = entry->ItemDefine()) {
    SetIconSprite(treasureIcon, *row);
    nameTxt->SetText(ItemNameWithColor(row));
  }
  if (!_mPool) _mPool = std::make_unique<MaterialPool>();
  UISpecialEffectExtension::SetSaturation(treasureIcon, owned ? 1.f : 0.f, _mPool.get());
  if (!stars.empty() && stars[0] && stars[0]->Parent() && stars[0]->Parent()->Parent()) {
    stars[0]->Parent()->Parent()->SetActive(owned);
  }

  bool allFull = true;
  for (int i = 0; i < keys.Count() && i < props.Count(); ++i) {
    const int propId = static_cast<int>(keys[i]);
    const auto value = info->Props.Find([&](const auto& prop) { return prop->Key == propId; });
    props[i]->Show(propId, hero, treasure, entry, value ? TruncateToInt(value->Value) : 0);
    // Show has just set isFull, so the order matters. One gauge short of full is enough to keep
    // the star-up view away.
    if (!props[i]->isFull) allFull = false;
  }
  // An empty forging cost is what marks the last star. Exactly one of the three groups below is
  // shown: last star wins over full gauges, and normal needs neither.
  const bool lastStar = entry->CosumeItems().empty();
  ShowAll(normalObj, !lastStar && !allFull);
  ShowAll(maxPropObj, allFull && !lastStar);
  ShowAll(maxStarObj, lastStar);
  addProps->Show(entry);

  _starUpCost = entry->StarUpCosumeItems();
  _propUpCost = entry->CosumeItems();
  if (!_costPool) _costPool.emplace(costItemMod);
  // The former cost cells go back to the pool before new ones are taken, or repeated calls would
  // pile them up.
  _costPool->RecycleAll();
  _costViews.clear();
  if (allFull) {
    for (const auto& pair : _starUpCost) {
      const auto view = _costPool->Get(true);
      _costViews.push_back(view);
      view->SetConfigId(pair.key, 0, true);
      const int owned = UIUtils::GetItemNumByConfigId(pair.key);
      const auto need = TruncateToInt(pair.val);
      if (const auto name = view->vItemName) {
        name->SetColor(Color{1, 1, 1, 1});
        // With 12 owned and 10 needed this reads 12/10 with the 12 in green; with 9 owned the 9 is
        // red. The white base colour is left for the needed count.
        name->SetText(Format("<color={0}>{1}</color>/{2}", pair.val <= static_cast<float>(owned) ? "green" : "red",
                             UIUtils::ResourceFormatByInt(owned), need));
      }
    }
  }
  if (lastStar || allFull || _propUpCost.empty()) return;
  const auto& step = _propUpCost.front();
  oneTimeConsume->Show(step.key, TruncateToInt(step.val));
  // Multiplied before it is cut, so a step cost of 1.5 shows 15 for ten steps, not 10.
  tenTimeConsume->Show(step.key, TruncateToInt(step.val * 10));
}

void Hero2treasureView::ShowStars(int star) {
  for (int i = 0; i < stars.Count(); ++i) {
    if (stars[i]) stars[i]->SetActive(i < star);
  }
}

// Brings the marks in one after another and gives true when they have all played or the star is 0.
// It gives false when no entry is on show or a mark disappears during a wait.
Task<bool> Hero2treasureView::ShowStarAnim() {
  if (!_inShowData) {
    co_await WaitForUpdate(this);
    co_return false;
  }
  const int n = _inShowData->def->Star;
  if (n <= 0) co_return true;
  // All marks go dark first, as ShowStars may have lit them already.
  for (const auto& mark : stars) {
    if (mark) mark->SetActive(false);
  }
  for (int i = 0; i < stars.Count(); ++i) {
    const Ref<Node> mark = stars[i];
    if (!mark) continue;
    if (i >= n) {
      mark->SetActive(false);
      continue;
    }
    mark->SetActive(true);
    AudioManagerExtension::PlaySound(AC_Audio::Items::duanzhao);
    const double start = Time::Now();
    for (bool ended = false; !ended;) {
      float t = starAnimTime > 0 ? static_cast<float>(Time::Now() - start) / starAnimTime : 1.f;
      if (t >= 1) {
        ended = true;
        t = 1;
      }
      const float scale = starAnimCurve(t);
      mark->SetLocalScale(Vec3{scale, scale, scale});
      co_await WaitForUpdate(this);
      if (!mark) co_return false;
    }
    // The curve need not end at 1, so the final size is set outright.
    mark->SetLocalScale(Vec3{1, 1, 1});
  }
  co_return true;
}

// ---- Actions

void Hero2treasureView::OnTreasureClicked() {
  if (!_hero) return;
  // A worn weapon opens its details; without one, the click offers the unworn copies instead.
  if (const auto treasure = WornTreasure()) {
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<TreasureInfoWindow>(kPopUp)) {
      window->Show(treasure);
    }
    return;
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<Hero2TreasureChangeWindow>(kPopUp)) {
    window->Show(_hero);
  }
}

void Hero2treasureView::OnGotoMakeClicked() {
  if (!_hero) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<TreasureMakeWindow>(kPopUp)) {
    window->Show(_hero->Id());
  }
}

Task<> Hero2treasureView::OnStarUpClick() {
  const auto treasure = WornTreasure();
  if (!treasure) {
    Tip(kNoTreasureForStar);
    co_return;
  }
  const auto entry = GetData(*treasure);
  // Short materials are told, and the server is asked all the same.
  if (entry && !Affords(entry->StarUpCosumeItems(), 1)) Tip(kTooFewMaterials);
  const Ref<Hero2treasureView> self = this;
  // Set before the request leaves, so that a Show arriving ahead of the reply already finds it.
  _isInStarUp = true;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_EquipOnlyStarUp{.ItemId = treasure->id}, true);
  if (!self) co_return;
  if (Succeeded(reply)) {
    Tip(kStarRaised);
    // Started without waiting for its end, so the flag below drops while the effect is still
    // running: it covers the request, not the animation.
    UpStarEffect();
  } else {
    Tip(kStarRefused);
  }
  _isInStarUp = false;
}

void Hero2treasureView::OnUpClick(int num) {
  const auto treasure = WornTreasure();
  if (!treasure) {
    Tip(kNoTreasureForStep);
    return;
  }
  const auto entry = GetData(*treasure);
  // Unlike the star-up, a shortage stops the request here.
  if (entry && !Affords(entry->CosumeItems(), num)) {
    Tip(kTooFewMaterials);
    return;
  }
  EquipOnlyUp(treasure->id, num);
}

Task<> Hero2treasureView::EquipOnlyUp(int64_t id, int num) {
  // The count itself is not sent: 1 goes out as a single step and any other number as the quick
  // one. Nothing after the wait touches the page, so it needs no test of its own.
  const auto reply =
      co_await SendWithAwaiter<SC_OperState>(this, CS_EquipOnlyUp{.ItemId = id, .IsQuick = num != 1 ? 1 : 0}, true);
  Tip(Succeeded(reply) ? kStepDone : kStepRefused);
}

Task<> Hero2treasureView::UpStarEffect() {
  const Ref<Hero2treasureView> self = this;
  // The hero window's cover stands while the bars fill and the stars come, and goes however the effect ends.
  const CoverWhile cover(WindowMask());
  if (upStarEffect) upStarEffect->SetActive(false);
  for (int i = 0; i < props.Count(); ++i) {
    co_await WaitForSeconds(this, kBarPause);
    if (!self) break;
    if (!props[i]) continue;
    // The flights overlap, and the last one alone is waited for. With five bars they start about
    // 0.1 seconds apart, the last at 0.5, and it lands at roughly 1.1 seconds.
    if (i == props.Count() - 1) {
      co_await props[i]->PlayEffect();
    } else {
      props[i]->PlayEffect();
    }
  }
  if (self) {
    if (upStarEffect) upStarEffect->SetActive(true);
    // The icon starts eight times its size and transparent, then shrinks and fades in together
    // over 0.35 seconds. The wait of one second outlasts both tweens, so they finish before the
    // burst is switched off.
    treasureIcon->node->SetLocalScale(Vec3{kRevealScale, kRevealScale, kRevealScale});
    treasureIcon->SetColor(Color{1, 1, 1, 0});
    Tweens::Scale(treasureIcon->node, 1.f, kIconSeconds).SetEase(Ease::InQuad);
    Tweens::Fade(treasureIcon, 1, kIconSeconds);
    co_await WaitForSeconds(this, kBurstSeconds);
  }
  if (self) {
    if (upStarEffect) upStarEffect->SetActive(false);
    // Awaited so that the cover stays up until the last star has come in.
    co_await ShowStarAnim();
  }
}

}  // namespace game
