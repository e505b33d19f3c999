/*
 * Draws war buffs in three places: as icons in a strip, as markers on map cells, and in a popup
 * that explains one of them. The strip turns an area or a single buff id into a list of items,
 * reuses or clones children of its grid, and hands one item to each icon; a long press on an icon
 * opens the popup with that item's id and value. The markers follow the manager's OnMapBuffs event
 * and are kept in a list that grows but does not shrink, with the surplus hidden. Names, pictures
 * and descriptions come from the buff table by id.
 */
#include "campaign/war/WarBuffIconManager.h"

#include "assets/AC_UI.h"
#include "campaign/GodsWarManager.h"
#include "campaign/map/GodsWarUtil.h"
#include "campaign/war/GodsWarInstance.h"
#include "campaign/war/WarObjManager.h"
#include "common/text/Format.h"
#include "config/campaign/GodsWar.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

// Language id of the popup's title, the same for buffs and items.
constexpr int32_t kBuffTitle = 11347;

// An empty name, or one the UI atlas doesn't hold, leaves the image with the sprite it had.
void SetSpriteByName(const Ref<Image>& image, const std::string& name) {
  if (image && !name.empty() && AC_UI::IsIn_AC_UI(name)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(name));
}

}  // namespace

RECORD(WarBuffIconItem::TransformData, FIELDS(icon), OPTIONAL(num, press, buffObj, debuffObj));
COMPONENT(WarBuffIconItem, Component, FIELDS(data));
COMPONENT(WarBuffIconManager, Component, FIELDS(buffGrid));
COMPONENT(WarMapBuffItem, Component, FIELDS(icon));
COMPONENT(WarBuffItem, Component);
COMPONENT(WarMapBuffManager, Component);
RECORD(WarPopWindow::TransformData, FIELDS(buffLook, itemLook, buffIcon, itemIcon, title, name, desc));
COMPONENT(WarPopWindow, WindowBase, FIELDS(data));

// ---- Icons

List<Ref<WarBuffIconItem>> WarBuffIconItem::Fill(Ref<Node> grid, int count) {
  // The grid needs at least one child, since the first is both the template and icon 0. With 2
  // children and a count of 4, children 0 and 1 are reused and two clones are added; a later count
  // of 1 hides children 1 to 3.
  List<Ref<WarBuffIconItem>> icons;
  const Ref<Node> first = grid->Child(0);
  for (int i = 0; i < count; ++i) {
    Ref<Node> entry = i < grid->ChildCount() ? grid->Child(i) : first->Instantiate(grid);
    entry->SetName(i == 0 ? "icon" : Format("icon{0}", i));
    entry->SetActive(true);
    // A child without the component is hidden and left out, so the list can be shorter than count.
    // Callers therefore loop over the list returned, not over their own count.
    if (const auto icon = entry->Get<WarBuffIconItem>()) {
      icons.push_back(icon);
    } else {
      entry->SetActive(false);
    }
  }
  for (int i = count; i < grid->ChildCount(); ++i) grid->Child(i)->SetActive(false);
  return icons;
}

void WarBuffIconItem::ShowData(Ptr<GodsWarBuffItem> shown) {
  item = std::move(shown);
  const Maybe<const GodsWarBuffDefine> row = ToGodsWarBuffDefine(item->Id);
  SetSpriteByName(data.icon, row ? row->Icon : std::string());
  if (data.num) data.num->SetText(item->Num >= 1 ? std::to_string(item->Count) : std::string());
}

void WarBuffIconItem::OnPress() {
  // The local pointer keeps the buff alive while the window opens, even if ShowData replaces the
  // item meanwhile.
  const Ptr<GodsWarBuffItem> shown = item;
  if (!shown) return;
  if (const auto popup = UIManager::Instance().OpenWindowReturnWin<WarPopWindow>({})) {
    popup->Show(shown->Id, shown->Num, true);
  }
}

// Paired with OnDisable, so a hidden icon doesn't listen and showing it again doesn't subscribe it
// twice.
void WarBuffIconItem::OnEnable() {
  if (data.press) data.press->onLongPress.Add(this, &WarBuffIconItem::OnPress);
}

void WarBuffIconItem::OnDisable() {
  if (data.press) data.press->onLongPress.Remove(this, &WarBuffIconItem::OnPress);
}

// ---- The strip

void WarBuffIconManager::ShowData(const Ptr<GodsWarArea>& area) {
  // Without an area the strip is emptied, so the buffs of an earlier cell don't stay on show.
  if (!area) {
    ShowBuffs({});
    return;
  }
  List<Ptr<GodsWarBuffItem>> buffs;
  for (const auto& buff : area->BuffIds) buffs.push_back(buff);
  ShowBuffs(buffs);
}

void WarBuffIconManager::ShowData(int32_t buffId) {
  if (buffId <= 0) {
    ShowBuffs({});
    return;
  }
  // Only the id is known here, so the other fields of the item keep their defaults.
  ShowBuffs({New<GodsWarBuffItem>(GodsWarBuffItem{.Id = buffId})});
}

void WarBuffIconManager::ShowBuffs(const List<Ptr<GodsWarBuffItem>>& buffs) {
  const List<Ref<WarBuffIconItem>> icons = WarBuffIconItem::Fill(buffGrid, buffs.Count());
  for (int i = 0; i < icons.Count(); ++i) icons[i]->ShowData(buffs[i]);
}

// ---- Buffs on cells

void WarMapBuffItem::ShowData(Ptr<GodsWarRefBuff> buff) {
  buffData = std::move(buff);
  // A buff without a point gets cell id 0, and SetPosition then leaves the marker where it stood.
  posId = buffData->CurrPoint ? GodsWarUtil::GodsWarPointToIntId(*buffData->CurrPoint) : 0;
  SetPosition();
  SetIcon();
}

void WarMapBuffItem::SetPosition() {
  if (buffData->CurrPoint) {
    node->SetAnchoredPosition(GodsWarUtil::ToVector2(Location{buffData->CurrPoint->X, buffData->CurrPoint->Y}));
  }
}

void WarMapBuffItem::SetIcon() {
  const Maybe<const GodsWarBuffDefine> row = ToGodsWarBuffDefine(buffData->BuffId);
  SetSpriteByName(icon, row ? row->MapIcon : std::string());
}

void WarMapBuffManager::OnCreate() {
  GameDocument::Instance()->GodsWarManager->OnMapBuffs.Add(this, &WarMapBuffManager::UpdateBuff);
}

void WarMapBuffManager::OnDestroy() {
  // The document or its manager may already be gone when this component is destroyed, so both are
  // tested before unsubscribing.
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->GodsWarManager) {
    document->GodsWarManager->OnMapBuffs.Remove(this, &WarMapBuffManager::UpdateBuff);
  }
}

void WarMapBuffManager::UpdateBuff(const Ptr<SC_GodsWarBuffs>& message) {
  if (!GameDocument::Instance()->GodsWarManager->isWarBuffDirty) return;
  // A null message counts as no buffs and hides each marker. With 5 markers and 3 buffs, markers 0
  // to 2 are redrawn and 3 and 4 are hidden for later use.
  const int count = message ? message->Buffs.Count() : 0;
  for (int i = 0; i < count; ++i) {
    const Ref<WarMapBuffItem> marker = GetBuff(i);
    marker->node->SetActive(true);
    marker->ShowData(message->Buffs[i]);
  }
  for (int i = count; i < buffs.Count(); ++i) buffs[i]->node->SetActive(false);
}

// CreateMapBuff must append one marker per call, or this loop would not end. Asking for index 2 of
// an empty list creates three.
Ref<WarMapBuffItem> WarMapBuffManager::GetBuff(int index) {
  while (buffs.Count() <= index) CreateMapBuff();
  return buffs[index];
}

void WarMapBuffManager::CreateMapBuff() {
  const auto* war = GodsWarInstance::Instance();
  const Ref<WarMapBuffItem> marker = war->ObjManager->mapBuffCreater->CreateObj<WarMapBuffItem>();
  marker->node->SetName(Format("buff{0}", buffs.Count()));
  buffs.push_back(marker);
}

// ---- The popup

void WarPopWindow::Show(int32_t id, int32_t num, bool isBuff) {
  data.buffLook->SetActive(isBuff);
  data.itemLook->SetActive(!isBuff);
  if (isBuff) {
    InitBuff(id, num);
  } else {
    InitItem(id);
  }
}

void WarPopWindow::InitBuff(int32_t id, int32_t num) {
  if (ShowRow(id)) data.desc->SetText(Describe(id, num));
}

void WarPopWindow::InitItem(int32_t id) {
  if (const Maybe<const GodsWarBuffDefine> row = ShowRow(id))
    data.desc->SetText(LanguageManager::ToLanguage(row->DescId));
}

Maybe<const GodsWarBuffDefine> WarPopWindow::ShowRow(int32_t id) {
  const Maybe<const GodsWarBuffDefine> row = ToGodsWarBuffDefine(id);
  if (!row) {
    // The empty row returned also tells InitBuff and InitItem to write no description into the
    // closing window.
    FinishWindow();
    return row;
  }
  data.title->SetText(LanguageManager::ToLanguage(kBuffTitle));
  SetSpriteByName(data.buffIcon, row->Icon);
  data.name->SetText(row->Name);
  return row;
}

std::string WarPopWindow::Describe(int32_t id, int32_t num) {
  const Maybe<const GodsWarBuffDefine> row = ToGodsWarBuffDefine(id);
  if (!row) return {};
  const std::string format = LanguageManager::ToLanguage(row->DescFormatId);
  if (num == 0 || format.find('{') == std::string::npos) return LanguageManager::ToLanguage(row->DescId);
  // A negative number brings its own sign, so only positive ones get one added: 5 becomes "+5" and
  // -3 stays "-3". A format "Attack {0}" then reads "Attack +5".
  const std::string value = Format("{0}{1}", num >= 1 ? "+" : "", num);
  return Format(format, value);
}

}  // namespace game
