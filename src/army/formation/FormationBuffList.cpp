/*
 * Builds the bonus lines of an army from table rows and shows them as icons that open a hint when
 * tapped. The utility functions turn a formation row and the heroes' traits into
 * FormationBuffData; SetData on the list then hands each line to a row cloned from the template.
 * Rows stay in itemList between calls and are reused by index, so a later call redraws them before
 * it builds new ones.
 */
#include "army/formation/FormationBuffList.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "heroes/bonds/HeroTraitWindow.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/SmallAnimations.h"

namespace game {

RECORD(FormationBuffItem::UI, FIELDS(icon, icon1, icon2, icon3, hint), OPTIONAL(animation));
COMPONENT(FormationBuffItem, Component, FIELDS(ui), ACTIONS(OnClick_ShowHint));
COMPONENT(FormationBuffList, Component, FIELDS(item, grid));

// ---- The lines

std::optional<FormationBuffData> FormationBuffUtils::ToFormationBuffData(Maybe<const FomationDefine> define) {
  if (!define) return std::nullopt;
  return FormationBuffData{.type = FormationBuffData::BuffType::Formation,
                           .icon = define->Icon,
                           .name = ToLanguage(define->NameId),
                           .effect = ToLanguage(define->DesId)};
}

std::string FormationBuffUtils::TraitIconName(std::string_view icon) {
  std::string name = LanguageManager::ToLanguageAssetName(icon, false);
  return AC_UI::IsIn_AC_UI(name) ? name : std::string(icon);
}

List<FormationBuffData> FormationBuffUtils::CreateBuffDataListByHeroes(const List<int>& heroes) {
  List<FormationBuffData> lines;
  for (const auto& [row, props] : HeroTraitWindow::GetTraiInfoOfArmy(heroes)) {
    if (!row) continue;
    lines.push_back(FormationBuffData{.type = FormationBuffData::BuffType::HeroType,
                                      .icon = TraitIconName(row->Icon),
                                      .name = ToLanguage(row->NameId),
                                      .effect = HeroTraitWindow::GetTraitDes(*row),
                                      .iconType = row->IconColor});
  }
  return lines;
}

// ---- One bonus

void FormationBuffItem::Init(FormationBuffData line) {
  data = std::move(line);
  UpdateUI();
}

void FormationBuffItem::UpdateUI() {
  const Ref<Sprite> sprite = UIUtils::GetIconByString(data.icon);
  const Ref<Image> frames[] = {ui.icon, ui.icon1, ui.icon2, ui.icon3};
  for (int i = 0; i < 4; ++i) {
    // One picture goes to each frame that is present, but the frame whose index equals iconType is
    // the one shown: 2 shows icon2 and hides the others. A value outside 0 to 3 would hide all
    // four.
    if (!frames[i]) continue;
    frames[i]->SetSprite(sprite);
    frames[i]->node->SetActive(i == data.iconType);
  }
  ui.hint->SetText(data.effect);
  // A reused row starts with its hint closed, even if it was open for the line it showed before.
  ui.hint->node->SetActive(false);
}

// Nothing else closes the hint, so a second tap puts it away.
void FormationBuffItem::OnClick_ShowHint() {
  Node& shown = *ui.hint->node;
  if (shown.ActiveSelf()) {
    shown.SetActive(false);
    return;
  }
  ui.hint->SetText(data.effect);
  // Enabled, the tween plays from the scale it finds: nothing.
  shown.SetLocalScale(ui.animation ? 0.f : 1.f);
  shown.SetActive(true);
}

// ---- The list

void FormationBuffList::SetData(const List<FormationBuffData>& datas) {
  item->node->SetActive(false);
  for (const Ref<FormationBuffItem>& shown : itemList) {
    if (shown) shown->node->SetActive(false);
  }
  for (int i = 0; i < datas.Count(); ++i) {
    // The list already holds at least i rows at this point, so one clone per step is enough. After
    // three lines, a call with one line reuses row 0 and leaves the other two hidden for later.
    if (i >= itemList.Count()) {
      const Ref<Node> copy = item->node->Instantiate(grid);
      copy->SetName(fmt::format("buff{}", i + 1));
      // Stored even if the clone lacks the component: list index and line index have to stay
      // equal, and the check below skips the gap.
      itemList.push_back(copy->Get<FormationBuffItem>());
    }
    const Ref<FormationBuffItem> row = itemList[i];
    if (!row) continue;
    row->node->SetActive(true);
    row->Init(datas[i]);
  }
}

}  // namespace game
