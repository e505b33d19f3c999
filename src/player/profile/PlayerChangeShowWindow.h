#pragma once

#include "config/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Button;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace game {

class TouchablePanel;

/// One appearance that may be chosen.
struct PlayerShowEntity {
  Maybe<const PlayerShowDefine> Config;
};

enum class PlayerChangeShowState { InStatic = 0, ControlByScroll = 1, ControlByAuto = 2, ControlBySpeed = 3 };

/// The lord's appearances side by side on a strip that follows a finger or the arrows and settles on one; the figure
/// at the centre grows and brightens, and confirming asks the server for it. Built once, when it starts.
class PlayerChangeShowWindow : public WindowBase {
  REFLECTED;

 public:
  List<PlayerShowEntity> ChooseAbleSprites;
  Ref<Button> RightButton, LeftNutton, ChangeShowButton;
  Ref<Node> Content;
  Ref<Image> ModImg, GoldIcon;
  Ref<game::TouchablePanel> TouchablePanel;
  Ref<Node> LeftMark, RightMark, CenterItem;
  Ref<Text> GoldText;
  int ThisShowId = 0;
  Vec3 SpineScale{1}, SpineLocalPosition{0};
  float RawImgScaleChageDistance = 0;
  Color NotCenterColor{1, 1, 1, 0.5f};
  float CenterScale = 0.3f;
  float AutoMoveSpeedPerPixel = 10;

  int PIndex() const { return _pIndex; }
  void SetPIndex(int index);
  PlayerChangeShowState State() const { return _state; }
  const List<Ref<Node>>& Figures() const { return _allSpines; }

  void RefreshArrow(int index);
  void ButtonClicek(int deltIndex);
  void OnChangeButtonClicked();
  Task<> OnConfirm();
  float GetPosXFromIndex(int index) const;
  float GetLocalFromWorld(float w) const;
  int GetNearlyIndexOfLocal(float x) const;
  int GetNearlyIndexOfWorld(float x) const;
  void SetContentPos(float x);
  void OnCloseAction();

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void DoDisable() override;

 private:
  void InitShow();
  void RestyleFigures();
  void ClearSpineObjs();

  float _elemWorldWidth = 1;
  float _elemWidth = 200;
  List<Ref<Image>> _allImagesList;
  List<Ref<Node>> _allSpines;
  int _pIndex = 0;
  int _thisIndex = 0;
  Vec3 _touchPanelInitPosition{0};
  PlayerChangeShowState _state = PlayerChangeShowState::ControlByAuto;
  float _staticX = 0;
  bool _laskFramTouched = false;
  Vec3 _touchedTimePosition{0};
};

}  // namespace game
