#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class UITextTime;

/// The buttons a selection offers, as flags.
namespace WarBtnType {
enum : int32_t {
  None = 0,
  NormalAttack = 1,
  Rest = 2,
  Cancle = 4,
  Next = 8,
  FirstAttack = 32,
  Move = 64,
  NightAttack = 128,
};
}  // namespace WarBtnType

/// One operation button. It greys itself by its operation's row and says why when a refused press comes.
class WarBtnItem : public Component {
  REFLECTED;

 public:
  Ref<Button> btn;
  Ref<ButtonEffect> btnEffect;
  bool target = true, energyEnaugh = true, timeLimit = true, move = false;
  int32_t operId = 0;
  Event<> onClick;

  void SetOperId(int32_t id) { operId = id; }
  void SetBtnState(int32_t energy, bool hasTarget, bool withMove);
  void SetGray(bool hasTarget, bool energy, bool allowed, bool withMove);
  void BtnClick();
  /// Takes the button and its look from the item's own object where none is set.
  void Reset();
  /// The tip a press gets, empty when it passes.
  std::string RefusalTip() const;

 protected:
  void OnCreate() override;
};

/// The operation bar of the war map, with the switch of automatic play and its count-down.
class WarBtnManager : public Component {
  REFLECTED;

 public:
  Ref<WarBtnItem> normalAttackBtn, nightAttackBtn, nightRest, normalRest, cancleBtn, nextBtn, firstAttackBtn, moveBtn;
  Ref<Button> autoBtn, cdBtn;
  Ref<Node> autoOn, autoOff;
  Ref<Text> cdText;
  Ref<Image> cdImage;
  Ref<Node> mask;

  /// Shows the buttons of the `WarBtnType` mask `state`, greyed for the unit's energy `action`.
  void SetBtnsState(int32_t state, int32_t action, bool hasTarget, bool withMove);
  void SetAuto();
  void NormalAttack();
  void NightActtck();
  void FirstActtck();
  void NightRest();
  void NormalRest();
  void Cancle();
  void Next();
  Task<> AutoBtn();
  void CdClick();
  void SetAutoCd();
  /// Milliseconds until automatic play may be switched again; 0 before the first word on it.
  int64_t GetCdTime() const;
  /// The share of the count-down left; 0 when it has no length.
  static float CdFill(int64_t remaining, int64_t total);

 protected:
  void OnCreate() override;

 private:
  void NextSate(int32_t state);
  void CancleState(int32_t state);
  void NormalRestState(int32_t state);
  void NightRestState(int32_t state);
  void NormalAttackState(int32_t state, int32_t action, bool hasTarget, bool withMove);
  void NightAttackState(int32_t state, int32_t action, bool hasTarget, bool withMove);
  void FirstAttackState(int32_t state, int32_t action, bool hasTarget, bool withMove);
  void MoveState(int32_t state, int32_t action);
  static void SetBtnGray(const Ref<WarBtnItem>& btn, int32_t energy, bool hasTarget, bool withMove);
  void ShowAutoLook(bool on);
  void OnCdTick(int64_t remaining);
  int64_t cdTotal_ = 0;
};

}  // namespace game
