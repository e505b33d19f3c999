/*
 * Shows how much of a resource the player owns and lists the packs that give more of it. Each
 * window's `SetResource` is the single path that fills it: it reads the owned amount, sets the
 * texts and hands `PackRows` to the list. Resource and item events run that same path again, so a
 * purchase or a used pack updates the window without further code. The first window also works out
 * the shortfall and its gold price, and its rows read `isEnougth` back through `resWindow` before
 * acting. `AimNumber` must be set before `SetResource`, which derives all of these from it.
 */
#include "items/rewards/GameResourceSupllyWindow.h"

#include <cmath>
#include "config/items/ItemIds.h"

#include "city/buildings/BuildingManager.h"
#include "common/text/Format.h"
#include "common/value/Numbers.h"
#include "config/city/Facilities.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "items/rewards/GameResource.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Descriptions.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(GameResourceSupllyWindow, WindowBase,
          FIELDS(viewResImage, viewResName, viewResHaveNumber, viewAimNumber, listview, Aim0Show),
          ACTIONS(OnBuyToEnoughButtonClicked, OnClose));
COMPONENT(GameResourceSuplly2Window, WindowBase,
          FIELDS(viewResImage, viewResName, viewResHaveNumber, viewResMaxText, viewFillTimeMaxText, listview),
          OPTIONAL(ResHouseBuildingId), ACTIONS(OnClose));
COMPONENT(ResourceSupplyListViewItem, BaseListViewItem,
          FIELDS(viewTopLine, viewItemEffctNember, viewItemEffectResName, viewItemEffctNember_2, viewItemNumber,
                 viewItemEmpty, viewItemNotEmpty, ViewGoldNum, itemSho),
          OPTIONAL(viewIcon), ACTIONS(OnUseItemClicked, OnBuyAddUse));

COMPONENT(ResSupllyButton, Component, OPTIONAL(resType));

namespace {

constexpr TextId kTitleTail{10805}, kNeedHead{10806}, kAlreadyEnough{10808}, kAskBuyShortfall{10811}, kGivesHead{10812},
    kAskBuyPack{10813};

ItemManager& Items() { return *GameDocument::Instance()->ItemManager; }
PlayerManager& Player() { return *GameDocument::Instance()->PlayerManager; }

// Null when the player's data has no entry for the type. The first window then counts 0 as owned,
// the second leaves the amount blank.
Maybe<const PlayerManager::ResourceInfoItem> Held(ItemResType type) {
  const auto entry = Player().ResourceDataDic.Get(type);
  return entry.Get();
}

/// The rows of the packs of one resource, in the resource's order.
List<GameResourceListViewItemData> PackRows(const Ptr<GameResource>& resource, int windowType,
                                            Ref<GameResourceSupllyWindow> window) {
  List<GameResourceListViewItemData> rows;
  // A resource's id is also an item id, so its name comes from the item table. It is resolved
  // once, as all the rows share it.
  const auto resourceRow = TableLoaderExtension::ToItemDefine(resource->id);
  const std::string resName = resourceRow ? ToLanguage(resourceRow->NameId) : std::string();
  for (const auto& [itemId, amount] : resource->SupplyMap) {
    // Null when the bag holds none of this pack; the row is still listed, with a count of 0, so
    // that it can be bought.
    const Ptr<ItemBase> owned = Items().GetItemBaseByModelID(itemId);
    rows.push_back({.WindowType = windowType,
                    .ItemConfigID = itemId,
                    .itemSprit = Items().GetSpriteByConfigID(itemId),
                    .index = rows.Count(),
                    .res = resource,
                    .itemEffectNumber = UIUtils::ResourceFormat(amount),
                    .item = TableLoaderExtension::ToItemDefine(itemId),
                    .ItemNumberHave = owned ? owned->ItemNumer() : 0,
                    .resName = resName,
                    .resWindow = window});
  }
  return rows;
}

// Both windows use this for the icon and name; only the first asks for the tail text. An id
// without a row gives an empty name, followed by the tail if one was asked for.
void ShowResource(const Ref<engine::Image>& icon, const Ref<engine::Text>& name, int id, bool withTail) {
  icon->SetSprite(Items().GetSpriteByConfigID(id));
  const auto row = TableLoaderExtension::ToItemDefine(id);
  const std::string title = row ? ToLanguage(row->NameId) : std::string();
  name->SetText(withTail ? title + ToLanguage(kTitleTail) : title);
}

}  // namespace

// ---- The top-up window

void GameResourceSupllyWindow::DoEnable() {
  WindowBase::DoEnable();
  // Two sources are watched because the window shows both: the owned amount comes from the
  // player's resources, the pack counts from the bag.
  Player().resourceEvent.Add(this, [this](const auto&) { OnResourceChange(); });
  Items().OnItemChangeAction.Add(this, &GameResourceSupllyWindow::OnItemChanged);
}

void GameResourceSupllyWindow::DoDisable() {
  // The document and its managers are tested here, unlike in `DoEnable`, because a window can be
  // disabled while they are already gone. The `Items()` and `Player()` helpers dereference without
  // a test and would not do here.
  if (const auto document = GameDocument::Instance()) {
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
    if (document->ItemManager) document->ItemManager->OnItemChangeAction.RemoveAll(this);
  }
  WindowBase::DoDisable();
}

void GameResourceSupllyWindow::SetResource(Ptr<GameResource> resource) {
  Aim0Show->SetActive(AimNumber != 0);
  // The parameter is a copy of the pointer, so a refresh that passes `res` itself works: the copy
  // is moved back into the member.
  res = std::move(resource);
  ShowResource(viewResImage, viewResName, res->id, true);
  const auto held = Held(res->resType);
  const double owned = held ? held->Num() : 0;
  viewResHaveNumber->SetText(UIUtils::ResourceFormat(owned));
  // Kept unrounded; the buy button rounds it up. With 1000 needed and 400 owned it is 600, with
  // 1500 owned it is -500.
  resNeed = AimNumber - owned;
  const double worth = UIUtils::GetValueByID(res->id), goldWorth = UIUtils::GetValueByID(kGold);
  // The shortfall is converted by relative worth and rounded up to whole gold. If 600 are missing,
  // each worth 2, and one gold is worth 10, the price is 600 * 2 / 10 = 120; a result of 120.1
  // would become 121. The cast limits a huge result to the range of the integer.
  _goldNeedOfAddAtOnece = SaturateCast<int32_t>(std::ceil((AimNumber - owned) * worth / goldWorth));
  // Owning exactly the aim is enough. The rows read this flag at the moment of a click, so they
  // follow each refresh without being told.
  isEnougth = owned >= AimNumber;
  viewResHaveNumber->SetColor(isEnougth ? ColorUtils::GREEN : ColorUtils::RED);
  viewAimNumber->SetText(ToLanguage(kNeedHead) + UIUtils::ResourceFormat(AimNumber));
  listview->UpdateList(PackRows(res, 1, this));
}

void GameResourceSupllyWindow::OnBuyToEnoughButtonClicked() {
  // This test also keeps a zero or negative shortfall, and the price computed from it, out of the
  // question and the request below.
  if (isEnougth) {
    UIUtils::SimpleTips(ToLanguage(kAlreadyEnough));
    return;
  }
  // Rounded up: a fractional need (training costs) would otherwise stay short, and the last purchase ask for 0.
  const int amount = SaturateCast<int>(std::ceil(resNeed));
  // Type and amount are copied into the callback, so the player confirms the amount worked out
  // when the question opened, even if a refresh changes `resNeed` meanwhile.
  const ItemResType type = res->resType;
  UIUtils::MsgWindowAsk(FormatText(kAskBuyShortfall, _goldNeedOfAddAtOnece),
                        {this, [type, amount] { Items().BuyResByGold(type, amount); }}, {});
}

void GameResourceSupllyWindow::OnClose(bool flag) {
  // The opener is told before the window finishes, and may have given no callback.
  if (CloseAction) CloseAction(flag);
  FinishWindow();
}

void GameResourceSupllyWindow::OnResourceChange() {
  Log::Info("reload");
  // Events can arrive between enabling and the first `SetResource`; there is nothing to refresh
  // until then.
  if (res) SetResource(res);
}

void GameResourceSupllyWindow::OnItemChanged() { OnResourceChange(); }

// ---- The second window

void GameResourceSuplly2Window::DoEnable() {
  WindowBase::DoEnable();
  Player().resourceEvent.Add(this, [this](const auto&) { OnResourceChange(); });
  Items().OnItemChangeAction.Add(this, &GameResourceSuplly2Window::OnItemChanged);
}

void GameResourceSuplly2Window::DoDisable() {
  if (const auto document = GameDocument::Instance()) {
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
    if (document->ItemManager) document->ItemManager->OnItemChangeAction.RemoveAll(this);
  }
  WindowBase::DoDisable();
}

void GameResourceSuplly2Window::SetResource(ItemResType type) {
  _res = type;
  // `_res` starts at the enum's zero value, which cannot itself say that no resource was given, so
  // this flag tells `OnResourceChange` whether a refresh has a subject.
  _hasRes = true;
  ShowResource(viewResImage, viewResName, static_cast<int>(type), false);
  const auto held = Held(type);
  viewResHaveNumber->SetText(held ? ToText(held->Num()) : std::string());
  // Cleared first, so the capacity stays blank when there is no such building or its level has no
  // row, and a refresh leaves no old figure.
  viewResMaxText->SetText({});
  if (const auto buildings = GameDocument::Instance()->BuildingManager) {
    for (const auto& [land, building] : buildings->CityBuildingDic) {
      if (building->buildingData->BuildingType != ResHouseBuildingId) continue;
      if (const auto row = TableLoaderExtension::ToBuildingWareHouseDefine(building->buildingData->Level)) {
        viewResMaxText->SetText(UIUtils::ResourceFormatByInt(row->TotalCapcity));
      }
      // The first building of the type decides, even when its level has no capacity row;
      // capacities of several are not added up.
      break;
    }
  }
  const auto resource = GameResourceContainer::Instance().GetResourceByType(type);
  // A type without a container entry empties the list. The null window means these rows have no
  // target to compare with.
  listview->UpdateList(resource ? PackRows(resource, 2, nullptr) : List<GameResourceListViewItemData>{});
}

void GameResourceSuplly2Window::OnClose(bool flag) {
  if (CloseAction) CloseAction(flag);
  FinishWindow();
}

void GameResourceSuplly2Window::OnResourceChange() {
  if (_hasRes) SetResource(_res);
}

void GameResourceSuplly2Window::OnItemChanged() { OnResourceChange(); }

// ---- A resource button

void ResSupllyButton::OnFirstFrame() {
  Component::OnFirstFrame();
  if (const auto button = node->Get<engine::Button>()) button->onClick.Add(this, [] {});
}

// ---- A pack row

void ResourceSupplyListViewItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  node->SetActive(true);
  // The row keeps its own copy, so the click handlers do not depend on the list's entry staying
  // alive.
  data = *DataAs<GameResourceListViewItemData>(entry);
  viewTopLine->SetActive(data.index == 0);
  itemSho->SetConfigId(data.ItemConfigID, 0, true);
  viewItemNumber->SetText(ToText(data.ItemNumberHave));
  viewItemEffctNember->SetText(data.itemEffectNumber);
  viewItemEffectResName->SetText(data.resName);
  viewItemEffctNember_2->SetText(ToLanguage(kGivesHead) + data.itemEffectNumber + " " + data.resName);
  viewItemEmpty->SetActive(data.ItemNumberHave == 0);
  viewItemNotEmpty->SetActive(data.ItemNumberHave != 0);
  // A fractional price is shown rounded up: 9.2 becomes 10. Without an item row the price is
  // blank.
  ViewGoldNum->SetText(data.item ? ToText(static_cast<int>(std::ceil(data.item->Gold))) : std::string());
}

// Both button handlers call this first and stop on true, so the tip is shown in place of the
// action, not along with it.
bool ResourceSupplyListViewItem::SaysEnough() const {
  if (!data.resWindow || !data.resWindow->isEnougth) return false;
  UIUtils::SimpleTips(ToLanguage(kAlreadyEnough));
  return true;
}

void ResourceSupplyListViewItem::OnUseItemClicked() {
  if (SaysEnough()) return;
  const int itemId = data.ItemConfigID;
  // With a single pack there is no amount to choose, so it is used without the dialog.
  if (data.ItemNumberHave == 1) {
    if (const auto owned = Items().GetItemBaseByModelID(itemId)) Items().UseItem(owned, 1);
    return;
  }
  UIUtils::OpenItemUseDialogByConfigID(itemId, data.ItemNumberHave,
                                       {this,
                                        [itemId](int amount) {
                                          // Looked up again at confirmation, as the pack may have
                                          // left the bag while the dialog was open; then nothing
                                          // is used. Only the id is captured, because the row may
                                          // show another entry by that time.
                                          if (const auto owned = Items().GetItemBaseByModelID(itemId))
                                            Items().UseItem(owned, amount);
                                        }},
                                       {this, [] { Log::Info("camceld"); }}, UIUtils::kMaskKeepTop);
}

void ResourceSupplyListViewItem::OnBuyAddUse() {
  // The order matters for a row without configuration: the player still gets the tip when enough
  // is owned, and otherwise the click does nothing.
  if (SaysEnough() || !data.item) return;
  const int itemId = data.ItemConfigID;
  UIUtils::MsgWindowAsk(FormatText(kAskBuyPack, data.item->Gold),
                        {this, [itemId] { Items().BuyAddUseResItem(itemId, 1); }}, {});
}

}  // namespace game
