/*
 * Draws one soldier stack as a list row and opens the full-screen details window for it on a tap.
 * SetData unpacks the entry and Init keeps the stack for that tap; the level-up window calls
 * SetData without a list to draw its two sides.
 */
#include "city/troops/window/SoldierListItem.h"

#include "city/troops/Soldier.h"
#include "city/troops/window/SoldierDetails.h"
#include "config/army/Armies.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

RECORD(SoldierListItem::UI, FIELDS(icon, iconBg, count, name));
COMPONENT(SoldierListItem, BaseListViewItem, FIELDS(ui), ACTIONS(OnClick_Select));

void SoldierListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  if (const auto soldier = DataAs<Ptr<Soldier>>(entry)) Init(*soldier);
}

void SoldierListItem::Init(const Ptr<Soldier>& obj) {
  data = obj;
  ui.count->SetText(std::to_string(data->num));
  const auto row = data->staticData();
  ui.name->SetText(row ? ToLanguage(row->NameId) : std::string());
  ui.icon->SetSprite(data->HeadIcon());
  // Without a table row there is no quality to choose a frame by.
  if (row) ui.iconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Quality, UIUtils::ItemIconType::Sold));
}

void SoldierListItem::OnClick_Select() {
  // No soldier is set until Init has run, and a tap before that does nothing.
  if (!data) return;
  const auto soldier = data;
  UIManager::Instance().OpenWindow<SoldierDetails>([soldier](Ref<SoldierDetails> window) { window->Init(soldier); },
                                                   kFullScreen);
}

}  // namespace game
