/*
 * Draws the ranks as toggle badges joined by lines and keeps the details beside them in step with
 * the selected badge. SetOfficialList assigns sorted ranks to the badges, hooks their callbacks
 * and switches on the badge of the requested rank. From there a toggle change runs through
 * ToggleChange and SetToggleSelect, which lights the badge and calls SetCurrent to refill the
 * emblem, name and bonuses. A tap by the player takes the same path, so the details have one
 * source.
 */
#include "court/office/OfficialListWindow.h"

#include <algorithm>
#include <cmath>

#include "assets/AC_UI.h"
#include "campaign/war/WarEffectManager.h"
#include "common/pool/MaterialPool.h"
#include "config/court/Offices.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/OfficialRows.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/helpers/Lookups.h"
#include "ui/lists/EasyGrid.h"

namespace game {

COMPONENT(OfficialListItem, Component, FIELDS(Icon, Bg, Name));
COMPONENT(OfficialListLine, Component, FIELDS(line));
COMPONENT(OfficialListWindow, WindowBase, FIELDS(iconImage, nameImage, buffGrid, items, ScrollCenter),
          ACTIONS(OnClose));

namespace {

constexpr float kSelectedLight = 1.6f;

Ref<Sprite> UiSprite(const std::string& name) { return AC_UI::GetAssetFromUI<Sprite>(name); }

}  // namespace

// ---- Badges

void OfficialListItem::OnCreate() {
  toggle = node->Get<Toggle>();
  // Lighting and resetting a badge both use this pool, so it has to exist before the first
  // selection.
  materialPool = std::make_unique<MaterialPool>();
}

void OfficialListItem::OnEnable() {
  // Paired with the removal in OnDisable, so a badge enabled again listens once and a disabled one
  // not at all.
  if (toggle) toggle->onValueChanged.Add(this, &OfficialListItem::ToggleChange);
}

void OfficialListItem::OnDisable() {
  if (toggle) toggle->onValueChanged.Remove(this, &OfficialListItem::ToggleChange);
}

void OfficialListItem::OnDestroy() {
  if (materialPool) materialPool->Clear();
}

void OfficialListItem::Show(const GuanZhiDefine& rank) {
  // Looked up again by id, so the badge holds the table's row and not the caller's reference.
  define = ToGuanZhiDefine(rank.Id);
  Icon->SetSprite(UiSprite(rank.Icon));
  Name->SetSprite(UiSprite(rank.NameImage));
}

bool OfficialListItem::IsEqualDefine(const GuanZhiDefine& rank) const { return define && define->Id == rank.Id; }

void OfficialListItem::ToggleChange(bool b) { SetToggleSelect(b); }

void OfficialListItem::SetToggleSelect(bool select) {
  // Switching off only removes the glow. The callback is left to the badge that is switched on, so
  // a change of selection reports the new rank alone.
  if (!select) {
    UISpecialEffectExtension::ResetSpecialEffect(Bg, materialPool.get());
    UISpecialEffectExtension::ResetSpecialEffect(Icon, materialPool.get());
    return;
  }
  UISpecialEffectExtension::SetLight(Bg, kSelectedLight, materialPool.get());
  UISpecialEffectExtension::SetLight(Icon, kSelectedLight, materialPool.get());
  if (OnToggleSelect && define) OnToggleSelect(*define);
}

void OfficialListItem::Set(Ref<Sprite> icon, Ref<Sprite> bg, Ref<Sprite> name, Vec3 localPostion) {
  Icon->SetSprite(std::move(icon));
  Bg->SetSprite(std::move(bg));
  Name->SetSprite(std::move(name));
  // The native size comes from the picture, so it is taken after the new sprites are set.
  Bg->SetNativeSize();
  Name->SetNativeSize();
  node->SetLocalPosition(localPostion);
}

void OfficialListLine::SetLine(Ref<Node> from, Ref<Node> to) {
  const Vec3 a = from->LocalPosition(), b = to->LocalPosition();
  // Between badges at (0, 0, 0) and (30, 40, 0) the line is 50 wide and centred on (15, 20, 0).
  node->SetWidth(glm::length(Vec2{b.x - a.x, b.y - a.y}));
  node->SetLocalPosition((a + b) * 0.5f);
  const float length = glm::length(b - a);
  // Two badges on one spot give no direction; dividing by the length would spoil the rotation, so
  // the old one stays.
  if (length <= 0) return;
  // The shortest turn of +x onto the way from one badge to the other; straight back is a half turn in the plane.
  const Vec3 x{1, 0, 0}, way = (b - a) / length;
  const Vec3 axis = glm::cross(x, way);
  // Rounding can push the product just past 1, where acos gives no number.
  const float along = glm::clamp(glm::dot(x, way), -1.f, 1.f);
  // For a way straight up, (0, 1, 0), the axis is +z and the product 0, hence a quarter turn. A
  // way along x has a cross product of zero, which cannot be normalised, so its two directions are
  // handled apart.
  node->SetRotation(glm::length(axis) > 1e-6f ? glm::angleAxis(std::acos(along), glm::normalize(axis))
                    : along > 0               ? Quat{1, 0, 0, 0}
                                              : glm::angleAxis(glm::pi<float>(), Vec3{0, 0, 1}));
}

// ---- The chart

void OfficialListWindow::Show(const GuanZhiDefine& rank) { SetOfficialList(rank); }

void OfficialListWindow::SetOfficialList(const GuanZhiDefine& rank) {
  auto ranks = UIUtils::FilterOfficial(TableLoader::Config().GuanZhi());
  std::ranges::stable_sort(ranks, [](const auto& a, const auto& b) { return a->Id > b->Id; });
  // Stops at the shorter list: ranks beyond the last badge are not shown, and badges beyond the
  // last rank are left as they were.
  for (int i = 0; i < std::min(ranks.Count(), items.Count()); ++i) {
    items[i]->Show(*ranks[i]);
    // Hooked before any toggle is switched on below, or the first selection would leave the
    // details unfilled.
    items[i]->OnToggleSelect = {this, &OfficialListWindow::SetCurrent};
  }
  for (const auto& item : items) {
    if (!item->IsEqualDefine(rank) || !item->toggle) continue;
    // Turning on a toggle that is on raises nothing.
    if (item->toggle->IsOn()) item->SetToggleSelect(true);
    item->toggle->SetOn(true);
    if (!ScrollCenter) continue;
    // The view and the badges must have their sizes and places before the aim is taken.
    Layout::RebuildNow(ScrollCenter->node);
    ScrollCenter->CenterToSelected(item->node, true, true);
  }
}

void OfficialListWindow::SetCurrent(const GuanZhiDefine& rank) {
  SetUpBuff(rank);
  SetIconAndName(rank);
}

void OfficialListWindow::SetUpBuff(const GuanZhiDefine& rank) {
  List<int32_t> bonuses(rank.Buff.begin(), rank.Buff.end());
  buffGrid->UpdateList(bonuses);
  for (int i = 0; i < std::min(bonuses.Count(), buffGrid->ui.list.Count()); ++i) {
    const auto row = buffGrid->ui.list[i]->node->Get<OfficialBuffItem>();
    const auto additive = ToAdditiveDefine(bonuses[i]);
    // A bonus id without a table row, or a cell without the row component, is hidden rather than
    // left showing unfilled content.
    if (!row || !additive) {
      buffGrid->ui.list[i]->SetActive(false);
      continue;
    }
    row->ShowPlus(*additive);
  }
}

void OfficialListWindow::SetIconAndName(const GuanZhiDefine& rank) {
  iconImage->SetSprite(UiSprite(rank.Icon));
  nameImage->SetSprite(UiSprite(rank.NameImage));
}

void OfficialListWindow::OnClose() { FinishWindow(); }

}  // namespace game
