/*
 * Plays a film until it ends or the player skips it, then fades the image to black and hides
 * itself. Both waits end through flags: one set by the video player's end event, the other by
 * OnClickSkip.
 */
#include "app/startup/CGPlayer.h"

#include "common/time/Timer.h"
#include "engine/bundle/Bundle.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

namespace game {

COMPONENT(CGPlayer, Component, FIELDS(Img, Player, Skip), OPTIONAL(fadingTime, SkipShowTime), ACTIONS(OnClickSkip));

Task<> CGPlayer::StartPlay(std::string res, bool unload) {
  co_await StartPlay(Resources::Load<VideoClip>(res), unload);
}

Task<> CGPlayer::StartPlay(Ref<VideoClip> clip, bool unload) {
  Log::Info("CG Play Start");
  SetActive(true);
  // Shared with the event handler, which may still hold the flag after this coroutine has
  // finished.
  auto ended = std::make_shared<bool>(false);
  Player->clip = AssetRef<VideoClip>(clip);
  Player->loopPointReached.Add(this, [ended] { *ended = true; });
  Player->Play();
  // The delayed step also starts the film again if it isn't playing by then.
  Timer::DelayAction(SkipShowTime, {this,
                                    [this] {
                                      Skip->SetActive(true);
                                      if (!Player->IsPlaying()) {
                                        Log::Warning("!Player.isPlaying");
                                        Player->Play();
                                      }
                                    }})
      ->BindHost(this);
  co_await WaitUntil({this, [this, ended] { return *ended || _isSkip; }});
  Log::Info("CG Play End");
  Player->Stop();
  const Color from = Img->GetColor();
  for (float elapsed = 0; elapsed < fadingTime; elapsed += Time::Delta()) {
    Img->SetColor(Lerp(from, kBlack, elapsed / fadingTime));
    co_await NextFrame(this);
  }
  // The loop stops short of full black, since its last step lies below fadingTime. This line
  // finishes the fade, and does all of it when fadingTime is 0.
  Img->SetColor(kBlack);
  Log::Info("CG fade ended");
  SetActive(false);
  if (unload) Player->clip = nullptr;
}

void CGPlayer::OnClickSkip() {
  Skip->SetActive(false);
  _isSkip = true;
}

}  // namespace game
