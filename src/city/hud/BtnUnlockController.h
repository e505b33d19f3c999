#pragma once

#include <set>

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

class CityBtnUnlockData;

/// Finds the features that have newly met their conditions, confirms each with the server, has the HUD play its
/// button's unlock and announces it. One runner for the whole run; a pass asked for while one runs is dropped.
class BtnUnlockController : public Component {
  REFLECTED;

  /// Rows still to watch, in table order.
  Ptr<List<Ptr<const CityBtnUnlockData>>> cityDatas;
  /// Met in the current pass, and those of them announced in the notice.
  Ptr<List<Ptr<const CityBtnUnlockData>>> showDatas;
  Ptr<List<Ptr<const CityBtnUnlockData>>> showEffectDatas;
  bool IsWorking = false;
  bool playingNotices = false;

  static Ref<BtnUnlockController> Instance();
  static void ResetInstance();
  /// A pass is confirming, growing in or announcing the features it found, or waits to do so. The tutorial starts
  /// no group meanwhile, and the pass waits for a group that runs: no notice opens over the finger.
  static bool IsPlayingNotices();

  Task<> OnBtnUnlock();
  /// Runs a pass and then lifts the HUD's input mask.
  Task<> StartBtnUnlock();
  /// A pass, when the city is shown.
  void UpdateUnLockBtn();
  void UpdateLockBtn();
  /// A row that starts a tutorial: announced, confirmed, played over the city and followed by its tutorial.
  Task<> ExcuteGuideBtnUnlock(Ptr<const CityBtnUnlockData> data);
  /// One row outside the pass: confirmed, and its tutorial started; its button shows at its next refresh.
  Task<> ExcuteGuideBtnUnlock(int id);
  /// Closes the windows above the HUD.
  Task<> BackToMainCity();
  /// On entering the log-in scene: the next pass starts from the server's state of the next account.
  void Release();
  /// On leaving the log-in scene.
  void StartBtn();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void InitDatas();
  void AnalysisDatas();
  void ResetShowDatas();
  Task<> RunPass();
  Task<> PlayNotices();
  Task<> ShowUnlockAnimation();
  Task<> ShowUnlockWindow();
  void Subscribe(bool on);
  void FollowNewQuests();

  /// The rows whose notice has been shown since the last log-in. A row met while another window was on top of the
  /// HUD, or whose confirmation failed, is played again in a later pass, but its notice is not shown a second time.
  std::set<int> announced_;
};

}  // namespace game
