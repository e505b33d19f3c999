/*
 * Draws the wish shop and the draw history, and runs the purchase of an offer. The shop window
 * takes its state from the wish manager, through an event it listens to while enabled or through a
 * direct ShowData call, and hands one table row and the purchases left to the offer in every used
 * grid copy. An offer keeps that row, so its Buy can check the price, ask the player and send the
 * order through the manager. The history window reads the manager's stored records, and its list
 * view sorts a copy of them before display.
 */
#include "heroes/recruit/WishShopWindow.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/events/WishPool.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "network/GameDocument.h"
#include "protocol/events/WishPool.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

COMPONENT(WishShopItem, UIGridItemBase, FIELDS(itemIcon, tool, itemName, costIcon, costNum, soldOutObj, buyBtn),
          ACTIONS(Buy));
COMPONENT(WishShopWindow, WindowBase, FIELDS(itemGrid, icon, num), ACTIONS(FinishWindow));
COMPONENT(WishRecordListItem, BaseListViewItem, FIELDS(text));
COMPONENT(WishRecordListView, UGUIListView);
COMPONENT(WishRecordWindow, WindowBase, FIELDS(listView, noObjTip), ACTIONS(FinishWindow));

namespace {

constexpr TextId kTooLittle{10705}, kAskBuy{14391};
constexpr int kHeroOffer = 1;
constexpr float kPopSeconds = 0.3f, kPopGap = 0.1f;
constexpr std::string_view kOfferStage = "HeroGainStage";
constexpr float kStageSpacing = 40;

WishManager& Wishes() { return *GameDocument::Instance()->WishManager; }

/// The price item and count of a row; none when the price is blank.
std::optional<std::pair<int, int>> PriceOf(const WishPoolShopDefine& row) {
  // The text holds "item:count" pairs split by commas, and the first pair alone is the price:
  // "5:100,6:20" gives {5, 100}.
  const auto pairs = ParseExcelStringTool::GetIntVec2(row.Consume, ',', ':');
  if (!pairs || pairs->empty()) return std::nullopt;
  return std::pair{pairs->front().x, pairs->front().y};
}

void SetIcon(const Ref<engine::Image>& image, int itemId) {
  const auto item = TableLoaderExtension::ToItemDefine(itemId);
  // An item without a known icon leaves the image as it was.
  if (image && item && AC_UI::IsIn_AC_UI(item->IconName)) {
    image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(item->IconName));
  }
}

}  // namespace

// ---- One offer

void WishShopItem::ShowData(Maybe<const WishPoolShopDefine> row, int left) {
  // Both fields are set before the null check, so Buy on an offer without a row returns at once.
  define = row;
  num = left;
  if (!define) return;
  const bool hero = define->Type == kHeroOffer;
  if (tool) tool->node->SetActive(hero);
  if (itemIcon) itemIcon->node->SetActive(!hero);
  if (hero) {
    if (const auto heroRow = TableLoaderExtension::ToHeroDefine(define->ItemId)) {
      EnsureStage();
      if (tool) tool->SetModel(heroRow->Model, 1, false, false);
      // The name stays in a field because Buy repeats it in its question.
      ItemNameStr = ColorUtils::withColor(ToLanguage(heroRow->NameId), heroRow->Grade);
    }
  } else if (const auto item = TableLoaderExtension::ToItemDefine(define->ItemId)) {
    SetIcon(itemIcon, define->ItemId);
    ItemNameStr = ColorUtils::withColor(ToLanguage(item->NameId), item->Grade);
  }
  itemName->SetText(ItemNameStr);
  if (const auto price = PriceOf(*define)) {
    costIcon->node->SetActive(true);
    SetIcon(costIcon, price->first);
    costNum->SetText(UIUtils::GetItemNumNeedString(price->second, price->first, true));
  } else {
    // Grid copies are used again for other rows, so a blank price has to clear what an earlier row
    // left.
    costIcon->node->SetActive(false);
    costNum->SetText("");
  }
  const bool soldOut = num < 1;
  soldOutObj->SetActive(soldOut);
  buyBtn->SetStatus(soldOut, soldOut);
}

// Checks stock and funds on the client before asking. A blank price skips the funds check and
// leaves the cost out of the question.
Task<> WishShopItem::Buy() {
  if (!define || num < 1) co_return;
  const auto price = PriceOf(*define);
  if (price && UIUtils::GetItemNumByConfigId(price->first) < price->second) {
    UIUtils::SimpleTips(ToLanguage(kTooLittle));
    co_return;
  }
  std::string cost;
  if (price) {
    const auto item = TableLoaderExtension::ToItemDefine(price->first);
    const std::string name = item ? ColorUtils::withColor(ToLanguage(item->NameId), item->Grade) : std::string{};
    cost = Format("{0} x{1} ", name, price->second);
  }
  // A shop update during the waits below may give this copy another row, so the order keeps its
  // own.
  const auto row = define;
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kAskBuy, cost, ItemNameStr))) co_return;
  UIUtils::PauseItemTips(false);
  // Read before the purchase, because afterwards a newly bought hero would count as already owned.
  const bool owned = GameDocument::Instance()->HeroTrainManager->GetHeroById(row->ItemId) != nullptr;
  const bool bought = co_await Wishes().BuyItem(row->Id, 1);
  if (bought && row->Type == kHeroOffer) UIUtils::ShowHeroOrItsShards(row->ItemId, owned);
  UIUtils::ResumeItemTips();
}

// Makes the stage once and keeps it for later heroes. With a spacing of 40, the offer at index 0
// moves 80 along x and the one at index 1 moves 120.
void WishShopItem::EnsureStage() {
  if (stage_ || !tool) return;
  stage_ = AC_UI::GetAssetFromUI<Node>(kOfferStage);
  if (!stage_) return;
  // Each offer's stage stands apart from the others and from the hero windows'.
  stage_->SetPosition(stage_->Position() + Vec3{kStageSpacing * static_cast<float>(index + 2), 0, 0});
  // The stage asset must hold nodes with these two names, the first carrying a Camera.
  tool->RenderCamera = stage_->FindDeep("stageCamera")->Get<Camera>();
  tool->Root = stage_->FindDeep("modelRoot");
  // Enabling again makes the picture with the stage's camera.
  tool->node->SetActive(false);
  tool->node->SetActive(true);
}

void WishShopItem::OnDestroy() {
  // The stage was made without a parent, so it has to be destroyed along with the offer.
  if (stage_) stage_->Destroy();
  UIGridItemBase::OnDestroy();
}

void WishShopItem::OnDisable() {
  // Covers an offer that is hidden while Buy still waits with the tips paused.
  UIUtils::ResumeItemTips();
  UIGridItemBase::OnDisable();
}

// ---- The shop

void WishShopWindow::DoEnable() {
  WindowBase::DoEnable();
  Wishes().OnWishShopChange.Add(this, &WishShopWindow::UpdateShop);
  // The first drawing after opening pops in; later ones appear at full size.
  showTween = true;
}

void WishShopWindow::DoDisable() {
  Wishes().OnWishShopChange.Remove(this, &WishShopWindow::UpdateShop);
  showTween = true;
  WindowBase::DoDisable();
}

void WishShopWindow::UpdateShop() { ShowData(Wishes().wishShop); }

void WishShopWindow::ShowData(Ptr<SC_WishPoolShop> data) {
  shopData = std::move(data);
  const int count = shopData ? static_cast<int>(shopData->Shop.size()) : 0;
  itemGrid->SetCount(count);
  itemlists.clear();
  // The loop stops at the shorter of the two lists, since the grid may hold fewer copies than the
  // shop has offers.
  for (int i = 0; i < count && i < static_cast<int>(itemGrid->ItemUsed.size()); ++i) {
    const Ref<Node> copy = itemGrid->ItemUsed[i];
    const auto offer = copy->Get<WishShopItem>();
    if (!offer) {
      copy->SetActive(false);
      continue;
    }
    const auto& entry = *shopData->Shop[i];
    offer->ShowData(TableLoaderExtension::ToWishPoolShopDefine(entry.Id), entry.Time);
    copy->SetLocalScale(Vec3(showTween ? 0.f : 1.f));
    itemlists.push_back(offer);
  }
  // The currency is what the first offer costs.
  if (count > 0) {
    if (const auto first = TableLoaderExtension::ToWishPoolShopDefine(shopData->Shop[0]->Id)) {
      if (const auto price = PriceOf(*first)) {
        SetIcon(icon, price->first);
        num->SetText(Format("x{0}", UIUtils::GetItemNumByConfigId(price->first)));
      }
    }
  }
  if (showTween) PopIn();
}

Task<> WishShopWindow::PopIn() {
  // Cleared before the first wait, so a redraw during the animation does not shrink the offers to
  // zero again.
  showTween = false;
  // ShowData clears and refills itemlists, so the loop walks a copy across its waits.
  const List<Ref<WishShopItem>> offers = itemlists;
  for (size_t i = 0; i < offers.size(); ++i) {
    if (!offers[i]) continue;
    Tweens::Scale(offers[i]->node, 1.f, kPopSeconds).SetEase(Ease::OutBack);
    // The wait grows with the index: the first five offers start at about 0, 0, 0.1, 0.3 and 0.6
    // seconds.
    co_await WaitSeconds(static_cast<float>(i) * kPopGap, this);
  }
}

// ---- The history

void WishRecordListItem::SetData(const std::any& entry, Ref<ListView> list) {
  BaseListViewItem::SetData(entry, list);
  // Blanked first, so an entry of another type shows an empty line instead of the previous record.
  text->SetText("");
  const auto* record = DataAs<WishRecord>(entry);
  if (!record) return;
  data = *record;
  InitData();
}

void WishRecordListItem::InitData() { text->SetText(data.GetDesc()); }

void WishRecordListView::ShowData(const List<WishRecord>& records) {
  datas = records;
  // Records with equal times keep the order in which they came.
  std::ranges::stable_sort(datas, [](const WishRecord& a, const WishRecord& b) { return a.time > b.time; });
  UpdateList(datas);
}

void WishRecordWindow::DoEnable() {
  WindowBase::DoEnable();
  ShowData();
}

void WishRecordWindow::ShowData() {
  WishManager& wishes = Wishes();
  // Must come before records is read; when there are still none, the list is empty and the tip
  // shows.
  wishes.GetRecords();
  const List<WishRecord> records = wishes.records ? wishes.records->records : List<WishRecord>{};
  listView->ShowData(records);
  noObjTip->SetActive(records.empty());
}

}  // namespace game
