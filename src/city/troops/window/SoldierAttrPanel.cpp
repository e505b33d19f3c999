/*
 * Fills a panel with one line for each base attribute of a soldier kind, followed by upkeep, load
 * and power from its table row. Show first collects all texts as name and value pairs, then asks
 * the pool for that many lines and fills them by index.
 */
#include "city/troops/window/SoldierAttrPanel.h"

#include "city/troops/Soldier.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Format.h"
#include "config/army/Armies.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/heroes/Heroes.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(SoldierAttrItem, Component, FIELDS(attrName, val));
COMPONENT(SoldierAttrPanel, Component, FIELDS(item, parent, desc), ACTIONS(Hide));

namespace {
constexpr TextId kUpkeep{10733};
constexpr TextId kLoad{10734};
constexpr TextId kPower{10735};
}  // namespace

void SoldierAttrItem::Show(const AttrUI& attrUI) {
  attrName->SetText(attrUI.name);
  val->SetText(attrUI.val);
}

void SoldierAttrPanel::OnCreate() {
  itemPool = GameObjectPool::CreateSetActivePool("itemPoolPool", node);
  // The template lies in the window only to be copied and must not show as a line.
  item->SetActive(false);
}

void SoldierAttrPanel::Show(const Ptr<Soldier>& soldier) {
  node->SetActive(true);
  const auto row = soldier->staticData();
  // Without a table row the lines and the description are left as they were.
  if (!row) return;
  List<SoldierAttrItem::AttrUI> rows;
  for (const auto& [key, value] : soldier->baseAttrProps) {
    // The load has a row of its own below, from the table's weight.
    if (key == propKey::SoldierWeight) continue;
    // An attribute missing from the property table still gets its line, with an empty name.
    const auto property = ToPropertyDefine(key);
    rows.push_back({property ? ToLanguage(property->NameId) : std::string(), ToText(value)});
  }
  rows.push_back({ToLanguage(kUpkeep), ToText(row->Wages) + "/h"});
  rows.push_back({ToLanguage(kLoad), std::to_string(row->Weight)});
  rows.push_back({ToLanguage(kPower), ToText(row->Power)});
  // The pool is asked for the exact number of lines. Six base attributes, one of them the load,
  // give five lines plus the three fixed ones, eight in all.
  listGo =
      itemPool->ConstrainAndGetList<SoldierAttrItem>(item, parent, rows.Count(), [&](Ref<SoldierAttrItem> line, int i) {
        // The template was switched off in OnCreate, so each line is switched on here.
        line->node->SetActive(true);
        line->Show(rows[i]);
      });
  desc->SetText(row->SolStr);
}

void SoldierAttrPanel::Hide() { node->SetActive(false); }

}  // namespace game
