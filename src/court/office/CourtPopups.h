#pragma once

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

class OfficialWinObj;

/// The edict: a scroll addressed to the player that leads to the royal court. It closes itself after a while.
class ShengZhiWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<OfficialWinObj> obj;

  Task<> ShowShengzhi();
  void OnOk();
};

/// One line and a picture that announce a court action: done to the player, or confirming what the player did.
class ShowGiveWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> desTxt;
  Ref<Image> image;

  /// `isFromHuangdi` when the player is the one who acted.
  Task<> Show(SC_ShowGivePanel mes, bool isFromHuangdi);
  /// Completes once the pop-up closed itself, or at once without `autoClose`.
  Task<> ShowView(std::string desText, Ref<Sprite> picture, bool autoClose, float autoCloseTime);
};

}  // namespace game
