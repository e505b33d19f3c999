/*
 * Lets the player pick a loyalty item and an amount, previews the result and sends the use, or
 * offers a purchase with gold. Show leads through Refresh, which rebuilds the item grid, to
 * SelectItem, which sets up the number slider, and on to RefreshDynamicUI, which draws the
 * preview. Moving the slider comes back through OnDataChanged to that last step alone. The loyalty
 * itself is not changed here: requests go to the server, and the panel redraws when the roster
 * reports the hero changed.
 */
#include "heroes/window/HeroLoyalPanel.h"

#include <algorithm>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/HeroUpGradeLevel.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "protocol/items/Purchases.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kNoItem{11255}, kNoneChosen{11256}, kFull{11257}, kRaised{11258}, kBuyQuestion{15842};
constexpr std::string_view kMaxColor = "7795BC";
// Bought with gold when no loyalty item is owned.
constexpr int kGoldLoyaltyItem = 3004001;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

std::string Shortest(float value) { return fmt::format("{}", value); }

std::string OutOf(float value) {
  return Concat(Shortest(value), ColorUtils::withColor(Concat("/", Hero::MaxLoyal()), kMaxColor));
}

}  // namespace

COMPONENT(HeroLoyalPanel, Component,
          FIELDS(headIcon, bgHead, heroName, currVal, addExp, maxPropNum, slider_exp, slider_addExp, NumInputSlider,
                 propGrid),
          OPTIONAL(heroUpLevelProps_Parent), ACTIONS(Use, AutoUse, UseGoldUp, Close));

// The panel follows the roster only while enabled; OnDisable removes the same handler, so
// reopening does not register it twice.
void HeroLoyalPanel::OnEnable() {
  if (const auto roster = Document()->HeroTrainManager) roster->oneHeroEvent.Add(this, &HeroLoyalPanel::OnHeroChange);
}

void HeroLoyalPanel::OnDisable() {
  // The document or its roster may already be gone when the panel is disabled, so both are tested
  // before the handler is removed.
  const auto document = Document();
  if (document && document->HeroTrainManager)
    document->HeroTrainManager->oneHeroEvent.Remove(this, &HeroLoyalPanel::OnHeroChange);
}

float HeroLoyalPanel::Loyalty() const {
  return hero ? static_cast<float>(hero->GetCurrAttrVal(propKey::Loyalty)) : 0.f;
}

List<int> HeroLoyalPanel::ConfiguredItems(std::string_view text) {
  List<int> ids;
  // Parts that are not numbers or not above 0 are dropped and the order is kept: "3:x:0:7" gives 3
  // and 7.
  for (const std::string& part : Split(text, ':')) {
    if (const auto id = TryParseInt(part); id && *id > 0) ids.push_back(*id);
  }
  return ids;
}

void HeroLoyalPanel::Show(Ptr<Hero> sourHero) {
  node->SetActive(true);
  hero = std::move(sourHero);
  Refresh();
}

void HeroLoyalPanel::Refresh() {
  headIcon->SetSprite(UIUtils::GetHeroHeadIcon(hero->dynamicData()->HeroId));
  if (const auto row = hero->staticData())
    bgHead->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  heroName->SetText(hero->NameWithColor());
  currVal->SetText(OutOf(Loyalty()));
  SetPropItemGrid();
  // The grid has just been refilled, so the earlier choice is found by its item id and not by its
  // pointer. If that item is no longer listed, the first one is chosen.
  const auto kept =
      std::ranges::find_if(heroUpLevelProps, [this](const auto& prop) { return prop->propId == SelectedItemId; });
  if (kept != heroUpLevelProps.end()) {
    SelectItem(*kept);
  } else if (!heroUpLevelProps.empty()) {
    SelectItem(heroUpLevelProps.front());
  }
}

void HeroLoyalPanel::SetPropItemGrid() {
  const List<int> ids = ConfiguredItems(TableLoader::GlobalConfig().HeroLoyaltyItems);
  propGrid->SetCount(static_cast<int>(ids.size()));
  // The list is rebuilt along with the grid, and holds only the props that have both an item row
  // and a component. The other copies are hidden, so an index here need not match one in ids.
  heroUpLevelProps.clear();
  for (size_t i = 0; i < ids.size() && i < propGrid->ItemUsed.size(); ++i) {
    const Ref<Node> copy = propGrid->ItemUsed[i];
    const auto row = TableLoaderExtension::ToItemDefine(ids[i]);
    const auto prop = copy->Get<HeroUpLevelProp>();
    if (row && prop) {
      prop->Show(row, {this, &HeroLoyalPanel::SelectItem});
      heroUpLevelProps.push_back(prop);
    } else {
      copy->SetActive(false);
    }
  }
}

void HeroLoyalPanel::SelectItem(Ref<HeroUpLevelProp> itemBase) {
  currSelectItem = itemBase;
  SelectedItemId = itemBase ? itemBase->propId : -1;
  // A prop without a stack can still be selected and its id is remembered, but the slider then
  // gets no listener and the amount reads 0.
  if (!itemBase || !itemBase->itemBase) {
    NumInputSlider->Set(0, 1, nullptr, 0, 1);
    maxPropNum->SetText("0");
  } else {
    NumInputSlider->Set(0, itemBase->itemBase->ItemNumer(), this, 1, 1);
    maxPropNum->SetText(ToText(itemBase->itemBase->ItemNumer()));
  }
  // This must follow the slider's Set, because the preview reads the chosen number back from the
  // slider.
  RefreshDynamicUI();
  for (const auto& prop : heroUpLevelProps) prop->ShowSelected(prop == currSelectItem);
}

void HeroLoyalPanel::RefreshDynamicUI() {
  currPropNum = NumInputSlider->Num.Value();
  const float add =
      currSelectItem && currSelectItem->itemBase ? currSelectItem->Worth() * static_cast<float>(currPropNum) : 0.f;
  const float value = Loyalty(), most = static_cast<float>(Hero::MaxLoyal());
  // Only the text is clamped. With a maximum of 100, loyalty 95 and three items worth 10 each, the
  // text shows 100, addExp shows "+30" and slider_addExp is given 1.25.
  currVal->SetText(OutOf(std::clamp(value + add, 0.f, most)));
  slider_exp->SetValue(most > 0 ? value / most : 0);
  slider_addExp->SetValue(most > 0 ? (value + add) / most : 0);
  addExp->SetText(add > 0 ? Concat("+", Shortest(add)) : std::string());
}

void HeroLoyalPanel::OnDataChanged(int) { RefreshDynamicUI(); }

Task<> HeroLoyalPanel::SendUse(int itemId, int num) {
  // The id is read before the wait, so the lookup afterwards asks for the hero the request was
  // sent for.
  const int heroId = hero->dynamicData()->HeroId;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(
      this, CS_UseLoyalItem{.ItemId = itemId, .Num = num, .HeroId = heroId}, true);
  // Only state 1 counts as success; otherwise the coroutine ends here without a tip.
  if (!reply.IsSuccess() || reply.Result->State != 1) co_return;
  UIUtils::SimpleTips(Concat(hero->NameWithColor(), ToLanguage(kRaised)));
  // Takes the roster's current object, or keeps the old one if the roster has none. The redraw is
  // left to OnHeroChange.
  if (const auto now = Document()->HeroTrainManager->GetHeroById(heroId)) hero = now;
}

Task<> HeroLoyalPanel::Use() {
  if (!currSelectItem || !currSelectItem->itemBase) {
    UIUtils::SimpleTips(ToLanguage(kNoItem));
  } else if (currPropNum == 0) {
    // currPropNum was stored by the last RefreshDynamicUI, so it matches the preview on screen.
    UIUtils::SimpleTips(ToLanguage(kNoneChosen));
  } else if (slider_exp->Value() >= 1) {
    // slider_exp holds the present loyalty as a share of the maximum, without the items chosen, so
    // 1 means there is nothing left to raise.
    UIUtils::SimpleTips(ToLanguage(kFull));
  } else {
    co_await SendUse(currSelectItem->propId, currPropNum);
  }
}

Task<> HeroLoyalPanel::AutoUse() {
  if (slider_exp->Value() >= 1) {
    UIUtils::SimpleTips(ToLanguage(kFull));
  } else if (Document()->ItemManager->GetItemsByItemType(ItemType::ItemLoyal).empty()) {
    co_await UseGoldUp();
  } else {
    // Neither the selected item nor the slider's amount is used here; item and number both go out
    // as 0.
    co_await SendUse(0, 0);
  }
}

Task<> HeroLoyalPanel::UseGoldUp() {
  const float value = Loyalty();
  const auto row = TableLoaderExtension::ToItemDefine(kGoldLoyaltyItem);
  if (!row) co_return;
  const int per = TryParseInt(row->Data).value_or(0);
  const float price = static_cast<float>(row->Gold);
  // The division is cut down to whole items, so the purchase does not pass the maximum. With a
  // maximum of 100, loyalty 73 and 10 per item, 27 / 10 gives 2, and the question names twice the
  // price and a loyalty of 93. Data that is no number gives 0 per item and so 0 items, which also
  // avoids dividing by zero.
  const int n =
      per == 0 ? 0 : static_cast<int>((static_cast<float>(Hero::MaxLoyal()) - value) / static_cast<float>(per));
  // Less than one whole item's worth is missing, or the item adds nothing, so no question is put.
  if (n < 1) co_return;
  const std::string question = Format(ToLanguage(kBuyQuestion), Shortest(price * static_cast<float>(n)),
                                      Shortest(value + static_cast<float>(n * per)));
  if (!co_await UIUtils::MsgWindowAskAwait(question)) co_return;
  // The request names only the hero; the count and price worked out above serve the question
  // alone.
  co_await SendWithAwaiter<SC_OperState>(this, CS_UseLoyalBuyQuick{.HeroId = hero->Id()}, true);
}

void HeroLoyalPanel::OnHeroChange(const Ptr<Hero>& changed) {
  // The event reports changes of any hero, so those of others are ignored.
  if (changed && hero && changed->Id() == hero->Id()) Refresh();
}

void HeroLoyalPanel::Close() {
  node->SetActive(false);
  currSelectItem = nullptr;
}

}  // namespace game
