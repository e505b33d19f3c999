/*
 * Shows the player's soldiers with their counts, injuries, upkeep and tags, in an order that two
 * buttons control. Refresh gathers the counts into one record per soldier id, sorts the records by
 * a weighted number and fills a pooled row from each. It runs on enabling, when idle or injured
 * soldiers change, and after a click on either sort button. The sort state is three fields: which
 * key leads, and a direction for each of the two keys. The buttons change them before Refresh
 * reads them, and enabling resets them.
 */
#include "city/overview/OverViewSolder.h"

#include <algorithm>

#include "assets/AC_UI.h"
#include "city/overview/OverviewWindow.h"
#include "city/troops/SoldierManager.h"
#include "common/formula/Met.h"
#include "common/formula/VoidLisp.h"
#include "common/text/Format.h"
#include "common/value/Numbers.h"
#include "config/app/Notices.h"
#include "config/army/Armies.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kLevel{10991}, kUnknownType{10502}, kPerHour{10992};
// Its text is a list of (tag label sprite) lists.
constexpr int kTagsTip = 20305;
// Values of _sortType: the key named here gets the weight of 1000 in GetSortedList.
constexpr int32_t kByKind = 1, kByTags = -1;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

}  // namespace

COMPONENT(OverViewSolderItem, Component,
          FIELDS(SolderName, Level, SolderType, Num, InjuredNum, ResUse, HeadIcon, HeadBg),
          OPTIONAL(SoldierTypeId, SoldierTypes));

// Returns the row so that Refresh can fill and store it in one expression. A record without a
// config row returns before a widget is written.
Ref<OverViewSolderItem> OverViewSolderItem::SetSolderData(const OverViewSolderData& data) {
  if (!data.Soldier) return this;
  const tables::SoldierDefine& soldier = *data.Soldier;
  SolderName->SetText(ToLanguage(soldier.NameId));
  HeadBg->SetSprite(UIUtils::GetItemIconBgByQuatity(soldier.Quality, UIUtils::ItemIconType::Sold));
  if (const auto head = AC_UI::GetAssetFromUI<Sprite>(soldier.IconName)) HeadIcon->SetSprite(head);
  Level->SetText(Concat(ToLanguage(kLevel), soldier.Level));
  // The type indexes a configured list, so one outside its range gets the text for an unknown
  // type.
  const bool known = soldier.Type >= 0 && static_cast<size_t>(soldier.Type) < SoldierTypeId.size();
  SolderType->SetText(
      ToLanguage(known ? SoldierTypeId[static_cast<size_t>(soldier.Type)] : static_cast<int>(kUnknownType)));
  // Idle and deployed soldiers together, with the injured apart: 120 idle, 80 deployed and 5
  // injured give 200 here and a red 5 below.
  Num->SetText(ToText(data.ActiveNum + data.InArmyNum));
  if (data.InjuredNum < 1) {
    InjuredNum->SetText("- -");
    // The colour is set in both branches because a pooled row may still be red from its last
    // soldier.
    InjuredNum->SetColor(ColorUtils::WHITE);
  } else {
    InjuredNum->SetText(ToText(data.InjuredNum));
    InjuredNum->SetColor(ColorUtils::RED);
  }
  // Counts the idle soldiers alone: wages of 0.5 with 120 idle give 60. The cast clamps a product
  // too large for int32_t.
  const int32_t upkeep = SaturateCast<int32_t>(soldier.Wages * static_cast<float>(data.ActiveNum));
  ResUse->SetText(Concat(UIUtils::ResourceFormatByInt(upkeep), ToLanguage(kPerHour)));
  ShowTags(soldier);
  return this;
}

// The slots filled before a failure stay shown.
void OverViewSolderItem::ShowTags(const tables::SoldierDefine& soldier) {
  // Hidden first, because a pooled row may still show the tags of its last soldier.
  for (const auto& slot : SoldierTypes) slot->SetActive(false);
  if (soldier.SoldierType.empty()) return;
  try {
    const auto tip = TableLoaderExtension::ToTipDefine(kTagsTip);
    if (!tip) throw StateError("no tag list");
    VoidLisp lisp;
    const Ptr<Met> tree = lisp.GetTree(ToLanguage(tip->ContentId));
    if (!tree || tree->Type != MetType::List) throw FormatError("the tag list is no list");
    // With a text such as ((1 Foot a) (2 Horse b)), tag 2 gets the label Horse and the sprite b.
    // The first entry with the right number wins, and the search stops there, so a malformed entry
    // behind it raises nothing for this tag.
    for (size_t i = 0; i < soldier.SoldierType.size(); ++i) {
      Ptr<Met> entry;
      for (const Ptr<Met>& inner : tree->Mets) {
        if (inner->Type != MetType::List || inner->Mets.size() < 3) throw FormatError("a tag is no list of three");
        if (static_cast<int32_t>(inner->Mets[0]->Num) == soldier.SoldierType[i]) {
          entry = inner;
          break;
        }
      }
      if (!entry) throw FormatError(Format("no tag {0}", soldier.SoldierType[i]));
      if (i >= SoldierTypes.size()) throw FormatError("more tags than slots");
      const Ref<Node> slot = SoldierTypes[i];
      slot->SetActive(true);
      // A slot needs a text as its first child and an image as its second.
      slot->Child(0)->Get<Text>()->SetText(entry->Mets[1]->MetContent);
      slot->Child(1)->Get<Image>()->SetSprite(AC_UI::GetAssetFromUI<Sprite>(entry->Mets[2]->MetContent));
    }
  } catch (const std::exception& error) {
    // A failure ends here, so one soldier's bad tags do not keep the remaining rows from being
    // filled.
    Log::Error("id为{0}的soldierType数据配置有问题", soldier.Id);
    Log::Error("{0}", error.what());
  }
}

COMPONENT(OverViewSolder, Component, FIELDS(Mod, EmptyObj, SortArrowView1, SortArrowView2),
          ACTIONS(OnTypeSortClicked, OnLevelSortClicked));

void OverViewSolder::OnEnable() {
  const auto soldiers = Document()->SoldierManager;
  soldiers->idleEvent.Add(this, &OverViewSolder::SoldChange);
  soldiers->injuredEvent.Add(this, &OverViewSolder::HealSoldChange);
  _sortType = _sortTypeDir = _sortLevelDir = 1;
  Refresh();
}

void OverViewSolder::OnDisable() {
  const auto document = Document();
  if (!document || !document->SoldierManager) return;
  document->SoldierManager->idleEvent.Remove(this, &OverViewSolder::SoldChange);
  document->SoldierManager->injuredEvent.Remove(this, &OverViewSolder::HealSoldChange);
}

void OverViewSolder::SoldChange(const List<Ptr<Soldier>>&) { Refresh(); }
void OverViewSolder::HealSoldChange(const List<Ptr<Soldier>>&) { Refresh(); }

// The position weighs each tag, so order matters: {2, 3} gives 12 + 36 = 48 and {3, 2} gives 18 +
// 24 = 42. No tags give 0.
int32_t OverViewSolder::TagKey(const List<int32_t>& tags) {
  int32_t key = 0;
  for (size_t i = 0; i < tags.size(); ++i) key += 6 * static_cast<int32_t>(i + 1) * tags[i];
  return key;
}

List<OverViewSolderData> OverViewSolder::GetSortedList(const OrderedMap<int, OverViewSolderData>& datas) const {
  // The leading key is multiplied by 1000 and the other breaks its ties. By kind, type 1 with tag
  // key 48 gives 1048 and type 2 with tag key 6 gives 2006, so type 1 comes first. This separates
  // the types as long as tag keys differ by less than 1000.
  const int32_t typeWeight = (_sortType == kByKind ? 1000 : 1) * _sortTypeDir;
  const int32_t levelWeight = (_sortType == kByTags ? 1000 : 1) * _sortLevelDir;
  const auto key = [&](const OverViewSolderData& data) {
    if (!data.Soldier) return 0;
    return data.Soldier->Type * typeWeight + levelWeight * TagKey(List<int32_t>(data.Soldier->SoldierType));
  };
  List<OverViewSolderData> sorted;
  for (const auto& [id, data] : datas) sorted.push_back(data);
  std::ranges::stable_sort(sorted, [&](const auto& a, const auto& b) { return key(a) < key(b); });
  return sorted;
}

void OverViewSolder::Refresh() {
  if (!_pool) _pool = std::make_unique<GoPool<OverViewSolderItem>>(Mod);
  // Rows go back to the pool before new ones are taken, so the same objects are reused; _items
  // must be cleared with them, or a row would be recycled twice.
  for (const auto& item : _items) _pool->Recycle(item);
  _items.clear();
  OrderedMap<int, OverViewSolderData> datas;
  for (const auto& [id, typed] : Document()->PlayerManager->GetAllSoldier()) {
    datas.Set(typed.SoldierId, OverViewSolderData{.SolderId = typed.SoldierId,
                                                  .Soldier = TableLoaderExtension::ToSoldierDefine(typed.SoldierId),
                                                  .ActiveNum = typed.Idle,
                                                  .InjuredNum = typed.Injured,
                                                  .InArmyNum = typed.Deployed});
  }
  EmptyObj->SetActive(datas.empty());
  for (const auto& data : GetSortedList(datas)) _items.push_back(_pool->Get(true)->SetSolderData(data));
  SortArrowView1->Set(_sortLevelDir == 1, _sortType == kByKind);
  SortArrowView2->Set(_sortTypeDir == 1, _sortType == kByTags);
}

// Each click flips the direction, even if the other key was leading before. As enabling sets it to
// 1, the first click lists the highest type first.
void OverViewSolder::OnTypeSortClicked() {
  _sortType = kByKind;
  _sortTypeDir = -_sortTypeDir;
  Refresh();
}

// Sorts by the tag key; the soldier's level plays no part in the order. The type's direction is
// kept for breaking ties.
void OverViewSolder::OnLevelSortClicked() {
  _sortType = kByTags;
  _sortLevelDir = -_sortLevelDir;
  Refresh();
}

}  // namespace game
