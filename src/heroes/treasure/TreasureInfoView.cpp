/*
 * Describes one divine weapon, either an owned copy or a configured star, and lets a worn one be
 * swapped or taken off. The window hands its item to the panel, which finds the matching entry,
 * fills pooled lines for base attributes and heroes, then passes the entry on to the block of
 * extra attributes. An owned weapon takes its numbers from the server's record, a configured one
 * from the entry's minimum values. The window has to be shown with an item before its dress action
 * does anything.
 */
#include "heroes/treasure/TreasureInfoView.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/value/Numbers.h"
#include "config/RowAssets.h"
#include "config/heroes/Heroes.h"
#include "config/items/Equipment.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/store/RowTexts.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/treasure/EquipOnlyCatchData.h"
#include "heroes/treasure/Hero2TreasureChangeWindow.h"
#include "heroes/treasure/Hero2treasureView.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/items/Items.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {

COMPONENT(HeroTreasureAddProps, Component, FIELDS(addPropTxts), OPTIONAL(normal, dark));
COMPONENT(TreasureInfoView, Component, FIELDS(propMod, addProps), OPTIONAL(heroNameTxtMod, heroHeadMod));
COMPONENT(TreasureInfoWindow, WindowBase, FIELDS(ifo, power, icon, name), ACTIONS(OnDress, OnClose));

namespace {

constexpr TextId kExtraLine{11538};
// The quality whose colour each extra attribute line takes, first line first.
constexpr int kLineQualities[] = {7, 9, 11, 13};

std::string AttributeName(int key) {
  const auto row = ToPropertyDefine(static_cast<propKey>(key));
  // An attribute without a row shows its number, so that the line is not left nameless.
  return row ? ToLanguage(TextId{row->NameId}) : std::to_string(key);
}

}  // namespace

// ---- Extra attributes

void HeroTreasureAddProps::Show(Ptr<EquipOnlyCatchData> data) {
  const auto& inForce = data->GetAddProps();
  // The top star's list decides which lines exist, the shown star's list how many are lit. Without
  // a top entry no line is filled and the last loop hides them all.
  const auto top = data->GetMaxStarData();
  const List<int> all = top ? top->GetAddProps() : List<int>{};
  const int count = std::min(addPropTxts.Count(), all.Count());
  for (int i = 0; i < count; ++i) {
    const auto& line = addPropTxts[i];
    line->node->SetActive(true);
    const auto row = ToEquipOnlyStarDefine(all[i]);
    if (!row) {
      Log::Error(Format("EquipOnlyStar中找不到ID={0}", all[i]));
    } else if (const auto quality = ToItemQuatityDefine(kLineQualities[std::min(i, 3)])) {
      // Lines past the fourth reuse the last quality: index 5 is clamped to 3, which gives 13.
      line->SetText(FormatText(kExtraLine, quality->Code, ToLanguage(TextId{quality->ColorNameId}),
                               ToLanguage(TextId{row->DescId})));
    }
    line->SetColor(i < inForce.Count() ? normal : dark);
  }
  // Lines past what this weapon lists would still read as the last weapon's.
  for (int i = std::max(count, 0); i < addPropTxts.Count(); ++i) {
    addPropTxts[i]->SetText("");
    addPropTxts[i]->node->SetActive(false);
  }
}

// ---- The panel

void TreasureInfoView::Show(Ptr<ItemBase> equip) { ShowInfo(std::move(equip), nullptr); }

void TreasureInfoView::Show(Ptr<EquipOnlyCatchData> cData) { ShowInfo(nullptr, std::move(cData)); }

void TreasureInfoView::ShowInfo(Ptr<ItemBase> equip, Ptr<EquipOnlyCatchData> cData) {
  // An owned weapon overrides any entry passed in, so the heroes and extra attributes match its
  // reported star.
  if (equip) cData = Hero2treasureView::GetData(*equip);
  if (!cData) return;
  const auto& heroes = Hero2treasureView::GetHeroListOfTreasure(cData->def->Id);

  if (!_propPool) _propPool.emplace(propMod);
  _propPool->RecycleAll();
  // Emptied along with the pool, since PropLines must list just the lines in use.
  _propLines.clear();
  List<std::pair<int, int>> values;
  if (equip) {
    if (const auto& record = equip->itemData->EquipOnly) {
      for (const auto& prop : record->Props) values.push_back({prop->Key, TruncateToInt(prop->Value)});
    }
  } else {
    for (const auto& [key, min] : cData->MinProps()) values.push_back({key, min});
  }
  // Puts both sources in the same order, by attribute key: keys 12, 3 and 7 are shown as 3, 7, 12.
  std::ranges::stable_sort(values, {}, &std::pair<int, int>::first);
  for (const auto& [key, value] : values) {
    const auto line = _propPool->Get(true);
    line->ShowData(AttributeName(key), std::to_string(value));
    _propLines.push_back(line);
  }

  if (heroNameTxtMod) {
    if (!_herNamePool) _herNamePool.emplace(heroNameTxtMod);
    _herNamePool->RecycleAll();
    for (const int heroId : heroes) {
      const auto line = _herNamePool->Get(true);
      const auto hero = ToHeroDefine(heroId);
      // A hero without a row gets an empty text, as a pooled line may still hold another hero's
      // name.
      line->SetText(hero ? HeroNameWithColor(*hero) : std::string());
    }
  }
  if (heroHeadMod) {
    if (!_heroHeadPool) _heroHeadPool.emplace(heroHeadMod);
    _heroHeadPool->RecycleAll();
    for (const int heroId : heroes) {
      const auto head = _heroHeadPool->Get(true);
      if (const auto hero = ToHeroDefine(heroId)) UIUtils::ShowHeroToItemShow(*hero, *head, -1);
    }
  }
  addProps->Show(cData);
}

List<Ref<UIKeyValueItem>> TreasureInfoView::PropLines() const { return _propLines; }

// ---- The window

void TreasureInfoWindow::Show(Ptr<ItemBase> item) {
  _item = item;
  ifo->Show(item);
  const auto row = item->GetItemDefine();
  if (!row) return;
  name->SetText(ItemNameWithColor(row));
  if (AC_UI::IsIn_AC_UI(row->IconName)) icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
  const auto& record = item->itemData->EquipOnly;
  power->SetText(std::to_string(record ? record->Power : 0));
}

Task<> TreasureInfoWindow::OnDress(bool isChange) {
  if (!_item) co_return;
  const int heroId = _item->itemData->HeroId;
  // An item that no known hero wears has nothing to swap or take off.
  if (!ToHeroDefine(heroId)) co_return;
  if (isChange) {
    // This window goes first: closing takes the window on top.
    FinishWindow();
    const auto hero = GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId);
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<Hero2TreasureChangeWindow>(kPopUp);
        window && hero) {
      window->Show(hero);
    }
    co_return;
  }
  // The window may be closed during the wait, so this reference is tested before the window is
  // touched again. A failure is logged, and the window closes all the same.
  const Ref<TreasureInfoWindow> self = this;
  if (!co_await GameDocument::Instance()->ItemManager->RemoveItemOnHero(_item)) Log::Error("失败");
  if (self) FinishWindow();
}

void TreasureInfoWindow::OnClose() { FinishWindow(); }

}  // namespace game
