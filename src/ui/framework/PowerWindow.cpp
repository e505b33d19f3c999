/*
 * Shows a change of power as a number with an arrow, and closes itself when its time is up. `Show`
 * fills in the number, starts the clip and only stores the attribute rows. An animation event from
 * the clip later reaches `AniEvent`, which lays the rows out and pops them in. `OnUpdate` watches
 * the clock that `Show` started.
 */
#include "ui/framework/PowerWindow.h"

#include "assets/AC_Audio.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "config/player/Bonuses.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "ui/helpers/Layout.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/UIAnimationEvent.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {
namespace {

constexpr int kUp = 1, kDown = 2;
constexpr float kPopFrom = 1.3f;

}  // namespace

COMPONENT(PowerListItem, UIGridItemBase, FIELDS(title, count));
COMPONENT(PowerWindow, WindowBase, FIELDS(powerNum, upOrDown, atributeGrid, ani, aniEvent),
          OPTIONAL(AutoCloseTime, animationFrame));

void PowerListItem::Show(const std::pair<int, std::string>& data) {
  // An id without a table row leaves the title blank but still shows its value.
  const auto row = ToPropertyDefine(data.first);
  title->SetText(row ? ToLanguage(row->NameId) : "");
  count->SetText(data.second);
}

void PowerWindow::Show(List<std::pair<int, std::string>> rows, int power, float autoTime, bool autoClose) {
  AudioManagerExtension::PlaySound(AC_Audio::Items::wujiang_shengji);
  property = std::move(rows);
  AutoCloseTime = autoTime;
  // Clears the rows of an earlier call, which would otherwise stand there until the clip's event
  // brings the new ones.
  atributeGrid->SetCount(0);
  // Only gains need a sign added: 5 reads "+5", while 0 and losses are written as they are. Zero
  // takes the up arrow.
  powerNum->SetText(power < 1 ? ToText(power) : Format("+{0}", power));
  upOrDown->Show(power < 0 ? kDown : kUp);
  // The speed follows the target frame rate: 30 against a target of 60 plays the clip at 0.5.
  ani->speed = animationFrame / static_cast<float>(Time::TargetFrameRate());
  ani->Play("powerAni");
  _startTime = static_cast<float>(Time::Now());
  _autoClose = autoClose;
  _shown = true;
}

void PowerWindow::DoEnable() {
  WindowBase::DoEnable();
  // After a `Show` the clock already runs and must not start over.
  if (!_shown) _startTime = static_cast<float>(Time::Now());
  aniEvent->ActionOne = {this, &PowerWindow::AniEvent};
}

void PowerWindow::DoDisable() {
  WindowBase::DoDisable();
  aniEvent->ActionOne = {};
}

void PowerWindow::AniEvent(std::string) {
  if (IsRunning()) SetProperty(property);
}

void PowerWindow::SetProperty(const List<std::pair<int, std::string>>& rows) {
  atributeGrid->SetCount(rows.Count());
  const List<Ref<Node>> used = atributeGrid->ItemUsed;
  for (int i = 0; i < used.Count(); ++i) {
    const Ref<PowerListItem> item = used[i]->Get<PowerListItem>();
    if (!item) {
      used[i]->SetActive(false);
      return;
    }
    // `height` is negative, so rows run downwards: the third sits at -110.
    used[i]->SetLocalPosition({0, static_cast<float>(i) * height, 0});
    item->Show(rows[i]);
  }
  TweenScaleGridItem();
}

void PowerWindow::TweenScaleGridItem() {
  UIUtils::TweenScaleGridItem(atributeGrid->node, Vec3(kPopFrom), atributeGrid->ItemUsed.Count());
}

void PowerWindow::OnUpdate() {
  // One opened with no change of power to announce has nothing to stay for, and goes after the same time.
  const bool closes = _autoClose || !_shown;
  if (!closes || static_cast<float>(Time::Now()) - _startTime <= AutoCloseTime) return;
  _autoClose = false;
  FinishWindow();
}

}  // namespace game
