/*
 * Shows the player's resources in two blocks, stores and production. The window gathers the rows
 * under its two parents in OnAwake, and Init, run from OnStart, gives the row at each position the
 * resource type at the same position in ResTypes. Both row kinds share ShowCommon and ShowProduce,
 * but the production row puts hourly base output and consumption in the labels where the store row
 * has the amount held and the capacity.
 */
#include "city/windows/WarehouseWindow.h"

#include "assets/AC_UI.h"
#include "city/overview/OverviewRes.h"
#include "common/text/Format.h"
#include "config/items/Items.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(WareHouseResItem, Component, FIELDS(image, iconName, currRes, protectRes, produceHour));
COMPONENT(WareHouseResInfoItem, WareHouseResItem);
COMPONENT(WarehouseWindow, WindowBase, FIELDS(itemParent, infoItemsParent));

namespace {

constexpr TextId kPerHour{10738};

// Null both for a type without an entry and for an entry that is itself null.
Ptr<ResourceData> RecordOf(int type) {
  const auto player = GameDocument::Instance()->PlayerManager;
  const auto entry = player->ResourceDataDic.Find(static_cast<ItemResType>(type));
  return entry && *entry ? (*entry)->data : Ptr<ResourceData>();
}

std::string PerHour(int32_t amount) { return Format("{0}{1}", amount, ToLanguage(kPerHour)); }

}  // namespace

// ---- The stores block

bool WareHouseResItem::ShowCommon(int type) {
  data = RecordOf(type);
  // data is null from here on, so Show stops and the store row's OnUpdate returns at once.
  if (!data) return false;
  resType_ = type;
  if (const auto item = GameDocument::Instance()->ItemManager->GetItemDefineByID(type)) {
    if (const auto sprite = AC_UI::GetAssetFromUI<Sprite>(item->IconName)) image->SetSprite(sprite);
    iconName->SetText(ToLanguage(item->NameId));
  }
  return true;
}

void WareHouseResItem::ShowProduce() {
  const auto produce = static_cast<int32_t>(OverviewResItem::GetResProduce(data->ResType, data->BaseProduce));
  produceHour->SetText(PerHour(produce));
  // Anything below 1 is red: 0 and -5 are, 1 is white.
  produceHour->SetColor(produce < 1 ? ColorUtils::RED : ColorUtils::WHITE);
}

void WareHouseResItem::Show(int type) {
  if (!ShowCommon(type)) return;
  protectRes->SetText(data->Capacity < 1 ? std::string() : Format("{0}", data->Capacity));
  ShowProduce();
  OnUpdate();
}

void WareHouseResItem::OnUpdate() {
  // Only the held amount follows the server while the window is open; each update brings a new record.
  if (!data) return;
  // If the lookup finds nothing, the last known record stays in use.
  if (const auto latest = RecordOf(resType_)) data = latest;
  if (data->Num == shownNum_) return;
  shownNum_ = data->Num;
  currRes->SetText(Format("{0}", data->Num));
}

// ---- The production block

void WareHouseResInfoItem::Show(int type) {
  if (!ShowCommon(type)) return;
  currRes->SetText(PerHour(data->BaseProduce));
  protectRes->SetText(PerHour(data->Consume));
  ShowProduce();
}

// Does nothing, unlike the store row's update, which would write the held amount over the hourly
// output in currRes.
void WareHouseResInfoItem::OnUpdate() {}

// ---- The window

void WarehouseWindow::OnAwake() {
  WindowBase::OnAwake();
  for (const auto& child : itemParent->Children()) {
    // A production row derives from the store row and can answer to both types, so it is excluded
    // here.
    if (const auto row = child->Get<WareHouseResItem>(); row && !child->Get<WareHouseResInfoItem>())
      wareHouseResItems.push_back(row);
  }
  for (const auto& child : infoItemsParent->Children()) {
    if (const auto row = child->Get<WareHouseResInfoItem>()) wareHouseResInfoItems.push_back(row);
  }
}

void WarehouseWindow::OnStart() {
  WindowBase::OnStart();
  Init();
}

void WarehouseWindow::Init() {
  for (int i = 0; i < std::ssize(ResTypes); ++i) {
    // The bounds checks allow for fewer rows than types: with four rows, a fifth type is not
    // shown.
    if (i < wareHouseResItems.Count()) wareHouseResItems[i]->Show(ResTypes[i]);
    if (i < wareHouseResInfoItems.Count()) wareHouseResInfoItems[i]->Show(ResTypes[i]);
  }
}

}  // namespace game
