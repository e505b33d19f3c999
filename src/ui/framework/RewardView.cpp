/*
 * Fills a reward window with a title, a grid of items and an optional claim button, and passes the
 * claim on to the caller. `SetItems` stores the list and the callback that `RecievedBtn` uses
 * later. The button handlers are attached only while the window is enabled.
 */
#include "ui/framework/RewardView.h"

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

constexpr TextId kDetails{10839}, kClaim{10901};
constexpr std::string_view kDetailsWord = "详情", kClaimWord = "领取";

}  // namespace

COMPONENT(RewardView, WindowBase, FIELDS(tittleTxt, closeBtn, gridCount), OPTIONAL(btnTxt, recieveBtn));

void RewardView::SetItems(Items list, Callback<void(const Items&)> recieve, bool got, bool hideBtn,
                          std::string_view tittle, std::string_view buttonName) {
  // The fixed word acts as a key for the translated text; any other title is shown as given. The
  // button's caption below works alike.
  tittleTxt->SetText(tittle == kDetailsWord ? ToLanguage(kDetails) : std::string(tittle));
  if (btnTxt) btnTxt->SetText(buttonName == kClaimWord ? ToLanguage(kClaim) : std::string(buttonName));
  Recieve = std::move(recieve);
  items = std::move(list);
  canGot = got;
  gridCount->SetCount(items.Count());
  if (recieveBtn) {
    if (const auto effect = recieveBtn->node->Get<ButtonEffect>()) effect->SetStatus(!canGot, !canGot);
    recieveBtn->SetInteractable(canGot);
    recieveBtn->SetActive(!hideBtn);
  }
  // Grid copies and `items` are matched by index, so the grid must be sized from the same list
  // first.
  for (int i = 0; i < gridCount->ItemUsed.Count(); ++i) {
    const Ref<Node> copy = gridCount->ItemUsed[i];
    const Ref<ItemShowView> view = copy->Get<ItemShowView>();
    if (!view) {
      copy->SetActive(false);
      continue;
    }
    const auto [id, count] = items[i];
    view->SetConfigId(id, UIUtils::GetItemNumByConfigId(id), true);
    // Written after `SetConfigId`, so that the label ends up with the reward's own count: 5 reads
    // "x5".
    if (view->vNum) view->vNum->SetText(Format("x{0}", count));
  }
}

void RewardView::RecievedBtn() {
  // The callback runs before the window finishes, while `items` is still in place. Without a
  // callback the button just closes the window.
  if (Recieve) Recieve(items);
  AudioManagerExtension::PlaySound(AC_Audio::Items::dianji);
  FinishWindow();
}

void RewardView::CloseBtn() {
  AudioManagerExtension::PlaySound(AC_Audio::Items::tips_guanbi);
  FinishWindow();
}

void RewardView::DoEnable() {
  WindowBase::DoEnable();
  // Paired with the removal in `DoDisable`; without it, each reopening would add another handler
  // and a single tap would claim more than once.
  if (recieveBtn) recieveBtn->onClick.Add(this, &RewardView::RecievedBtn);
  closeBtn->onClick.Add(this, &RewardView::CloseBtn);
}

void RewardView::DoDisable() {
  WindowBase::DoDisable();
  if (recieveBtn) recieveBtn->onClick.Remove(this, &RewardView::RecievedBtn);
  closeBtn->onClick.Remove(this, &RewardView::CloseBtn);
}

}  // namespace game
