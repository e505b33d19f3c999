/*
 * Shows an item's icon beside an amount, or hides its node when given no data.
 */
#include "city/hud/ResourcesShow.h"

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(ResourcesShow, Component, FIELDS(value, icon));

void ResourcesShow::Init(std::optional<std::pair<int32_t, int64_t>> data) {
  if (!data) {
    OnHide();
    return;
  }
  OnShow();
  // Stored before UpdateShow, which reads it from the member and can therefore be called again
  // alone to redraw.
  resData = data;
  UpdateShow();
}

void ResourcesShow::OnShow() { node->SetActive(true); }

void ResourcesShow::OnHide() { node->SetActive(false); }

void ResourcesShow::UpdateShow() {
  if (!resData) return;
  value->SetText(Format("{0}", resData->second));
  // An id without a row leaves the previous sprite in place, while the amount is already updated.
  if (const auto row = TableLoaderExtension::ToItemDefine(resData->first))
    icon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->IconName));
}

}  // namespace game
