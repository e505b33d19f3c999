/*
 * Puts a cover over a scene switch and relays progress to it. Open empties the bar, activates the
 * view and hides the indicators until the updater reports the cover-in complete. The handle passes
 * progress and completion on while its view exists, and the cloud component sets its own flag from
 * the first animator's playing time.
 */
#include "app/scenes/SceneLoadingView.h"

#include "common/animate/ProgressiveUpdater.h"
#include "common/text/Format.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "ui/widgets/ProgressBars.h"

namespace game {

COMPONENT(SceneLoadingView, Component, FIELDS(ProgressTxt, ProgressBar, Indicators, Updater));
COMPONENT(SceneLoadingCloudAnimation, Component, FIELDS(animator1, animator2));

namespace {

constexpr float kCloudClosed = 0.8f;

}  // namespace

Task<> SceneLoadingView::Open() {
  // Nothing has loaded yet: the cover starts from an empty bar and "00%", whatever the last switch left.
  SetProgress(0);
  SetActive(true);
  Indicators->SetActive(false);
  co_await WaitUntil({this, [this] { return Updater->IsComplete(); }});
  Indicators->SetActive(true);
}

void SceneLoadingView::SetProgress(float progress) {
  ProgressTxt->SetText(ToText(progress, "00%"));
  ProgressBar->SetPercent(progress);
}

void SceneLoadingView::SetComplete() { SetActive(false); }

void SceneLoadingViewHandle::SetProgress(float progress) {
  if (view_) view_->SetProgress(progress);
}

void SceneLoadingViewHandle::SetComplete() {
  if (view_) view_->SetComplete();
}

void SceneLoadingCloudAnimation::Paly(bool reverse) {
  IsComplete = false;
  animator1->Play("yun_shang");
  animator2->Play("yun_xia");
  animator1->speed = animator2->speed = reverse ? -1.f : 1.f;
}

void SceneLoadingCloudAnimation::OnUpdate() {
  if (IsComplete) return;
  // The first animator alone decides. With a 2 s clip the flag sets once the state time passes 1.6
  // s. A missing clip or one of zero length leaves it unset and avoids a division by zero.
  const Ptr<const AnimationClip> clip = animator1->FindClip(animator1->State());
  if (clip && clip->length > 0 && animator1->StateTime() / clip->length > kCloudClosed) IsComplete = true;
}

}  // namespace game
