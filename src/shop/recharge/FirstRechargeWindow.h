#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace proto {
struct SC_OpenFirstPayPannel;
}

namespace game {

class UIGridCount;

/// Registered like every feature's manager; the first recharge's state is the paid shop's.
class FirstRechargeManager : public BaseManager {};

/// The first recharge's current tier: its goods and hero, its picture, and a button that claims the tier once it is
/// paid for and sends the player to the packs before.
class FirstRechargeWindow : public WindowBase {
  REFLECTED;

 public:
  static constexpr int StateBelow = 1, StateClaimable = 2, StateDone = 3;

  struct Parts {
    REFLECTED;
    Ref<Image> textImg, iconImage;
    Ref<Node> spineParent;
    Ref<UIGridCount> gridCount;
    Ref<Button> charge;
    Ref<Text> chargeName;
    Ref<ScrollRect> scroll;
  } data;
  /// The tier's title, as its button reads, and what it asks to be paid in all.
  Ref<Text> titleText, askText;

  /// Asks for the current tier and opens the window with it once it came.
  static Task<> Open();
  void ShowData(Ptr<SC_OpenFirstPayPannel> payData);
  void SetBtnState(int state);
  Task<> Charge();
  int State() const { return state; }

 protected:
  void DoEnable() override;
  void DoDisable() override;
  void DoReactive() override;
  /// Shown again as it stood, then asks for the current tier, which a claim answered while the line was down may
  /// have moved.
  void ReadWhatItShows() override;

 private:
  void OnChargeClicked();
  void ShowTier();
  void ShowRewards();
  void ShowPicture();
  void ReleaseSpine();
  Task<> RefreshPanel();
  /// The tier moved on under it (a late answer, a push): it asks for the current one.
  void OnTierMoved();
  /// Asks for the current tier and shows it, should the window still be open when it comes.
  static Task<> ReadTierAgain();
  Task<> AfterClaim(int heroId);

  Ptr<SC_OpenFirstPayPannel> payData;
  Maybe<const PayRewardDefine> define;
  int state = StateDone;
  /// What it shows may no longer be the current tier: a claim waits until the tier was read again, since the claim
  /// names no tier and is paid as the current one.
  bool tierInDoubt = false;
  Ref<Node> currentSpine;
};

/// Keeps a first-recharge button's caption on the current tier.
class FirstRechargeBtn : public Component {
  REFLECTED;

 public:
  Ref<Text> btnName;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh();
};

}  // namespace game
