/*
 * Lets the player pick an appearance from a moving strip and asks the server for it. InitShow
 * builds the cells and figures from the table and selects the one now worn. From then on OnUpdate
 * drives everything by _state: a touch drags the surface, a release or an arrow goes through
 * SetPIndex, and the strip then eases to the chosen index and rests. RestyleFigures runs at the
 * end of each update, so scale and colour follow the position. _pIndex is the link between the
 * strip, the arrows and OnConfirm.
 */
#include "player/profile/PlayerChangeShowWindow.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Lookups.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kAlreadyWorn{10877};
constexpr TextId kChangeShow{10878};

Ptr<PlayerData> Own() { return GameDocument::Instance()->PlayerManager->mPlayerData; }

void Tint(const Ref<Node>& figure, Color color) {
  for (const Ref<Graphic>& graphic : figure->GetAllInChildren<Graphic>(true)) graphic->SetColor(color);
}

}  // namespace

COMPONENT(PlayerChangeShowWindow, WindowBase,
          FIELDS(RightButton, LeftNutton, ChangeShowButton, Content, ModImg, GoldIcon, TouchablePanel, LeftMark,
                 RightMark, CenterItem, GoldText),
          OPTIONAL(SpineScale, SpineLocalPosition, NotCenterColor, CenterScale, AutoMoveSpeedPerPixel),
          ACTIONS(ButtonClicek, OnChangeButtonClicked, OnCloseAction));

void PlayerChangeShowWindow::OnStart() {
  WindowBase::OnStart();
  InitShow();
}

// Moves nothing itself: it stores the index and switches to ControlByAuto, and the following
// updates bring Content to the place given by GetPosXFromIndex.
void PlayerChangeShowWindow::SetPIndex(int index) {
  _pIndex = index;
  RefreshArrow(index);
  _state = PlayerChangeShowState::ControlByAuto;
}

void PlayerChangeShowWindow::InitShow() {
  const Ptr<PlayerData> own = Own();
  // The cost is written as item:count, so 3:50 would mean fifty of item 3; a part that is absent
  // counts as 0.
  const List<std::string> cost = Split(TableLoader::GlobalConfig().ChangeAvatarConsume, ':');
  const int costItem = cost.Count() > 0 ? ParseInt(cost[0]) : 0;
  const int costCount = cost.Count() > 1 ? ParseInt(cost[1]) : 0;
  GoldIcon->SetSprite(UIUtils::GetItemIconByConfigID(costItem));
  // A player with a free change left sees 0 instead of the configured count.
  GoldText->SetText(own && own->FreeAvatar >= 1 ? std::string("0") : ToText(costCount));

  ChooseAbleSprites.clear();
  for (const auto row : TableLoader::Config().PlayerShow()) {
    ChooseAbleSprites.push_back({.Config = row});
    // When no row matches the worn avatar, ThisShowId keeps its value; if no row has that id
    // either, _pIndex is left alone and the strip settles where it pointed.
    if (own && row->AvatarName == own->Avatar) ThisShowId = row->Id;
  }
  ClearSpineObjs();
  for (int i = 0; i < ChooseAbleSprites.Count(); ++i) {
    const auto& row = ChooseAbleSprites[i].Config;
    if (row->Id == ThisShowId) {
      _thisIndex = i;
      SetPIndex(i);
    }
    const Ref<Node> cell = ModImg->node->Instantiate(Content);
    cell->SetLocalScale(ModImg->node->LocalScale());
    cell->SetActive(true);
    // The figure animates its own scale, so the strip scales a stand that carries it.
    const Ref<Node> stand = Node::Create("stand", cell);
    stand->SetLocalScale(SpineScale);
    stand->SetLocalPosition(SpineLocalPosition);
    if (!UIUtils::CreateSpineRole(row->AvatarName, stand)) Log::Warning("the look {} has no figure", row->AvatarName);
    // The stand is kept even when its figure could not be made, so that an index means the same
    // look in ChooseAbleSprites, _allSpines and _allImagesList.
    _allSpines.push_back(stand);
    _allImagesList.push_back(cell->Get<Image>());
  }
  // SetPIndex ran inside the loop while _allImagesList was still growing, so its right arrow was
  // judged by a partial count; this call uses the full one.
  RefreshArrow(_pIndex);
  // An empty cell after the last, so that the last can come to the centre.
  const Ref<Node> tail = ModImg->node->Instantiate(Content);
  tail->SetLocalScale(ModImg->node->LocalScale());
  tail->SetActive(true);

  // The same step is measured twice, in the strip's own units and in world units;
  // GetLocalFromWorld uses their ratio to convert a touch position.
  _elemWidth = ModImg->node->Size().x;
  _elemWorldWidth = RightMark->Position().x - LeftMark->Position().x;
  _touchPanelInitPosition = ModImg->node->Position();
  _state = PlayerChangeShowState::ControlByAuto;
  ChangeShowButton->onClick.Add(this, &PlayerChangeShowWindow::OnConfirm);
}

// Compares the touch with that of the last update to find the moment of press and of release. A
// press notes where the surface stood, and a release picks the look nearest to where it was left.
void PlayerChangeShowWindow::OnUpdate() {
  const bool touched = TouchablePanel->OnTouched;
  const Vec3 surface = TouchablePanel->node->Position();
  if (_laskFramTouched && !touched) {
    SetPIndex(GetNearlyIndexOfWorld(surface.x));
  } else if (!_laskFramTouched && touched) {
    _touchedTimePosition = surface;
    _state = PlayerChangeShowState::ControlByScroll;
  }
  _laskFramTouched = touched;
  if (_state == PlayerChangeShowState::ControlByScroll) {
    // The position is the one at the press plus the whole finger travel since then, so no error
    // adds up from frame to frame. Only x follows the finger.
    TouchablePanel->node->SetPosition(
        {_touchedTimePosition.x + TouchablePanel->InTouchPos.x - TouchablePanel->TouchDownPos.x, surface.y, surface.z});
  } else if (_state == PlayerChangeShowState::ControlByAuto) {
    const float target = GetPosXFromIndex(_pIndex);
    const float current = Content->AnchoredPosition().x;
    // Each update covers a share of the gap that is left, so the strip slows as it arrives: with
    // speed 10 and a frame of 0.02 s, a gap of 200 shrinks by 40. Below one unit it jumps to the
    // target, as easing alone would keep closing in without an end.
    if (std::abs(target - current) >= 1) {
      SetContentPos(current + (target - current) * AutoMoveSpeedPerPixel * Time::Delta());
    } else {
      SetContentPos(target);
      _state = PlayerChangeShowState::InStatic;
      _staticX = target;
    }
  }
  RestyleFigures();
}

void PlayerChangeShowWindow::RestyleFigures() {
  // The distance between the first two figures is the yardstick for the fade, so fewer than two
  // leaves the styling as it is. This also covers the lists emptied by ClearSpineObjs.
  if (_allSpines.Count() < 2 || !_allSpines[0] || !_allSpines[1]) return;
  RawImgScaleChageDistance = _allSpines[1]->Position().x - _allSpines[0]->Position().x;
  const float centre = CenterItem->Position().x;
  for (const Ref<Node>& figure : _allSpines) {
    if (!figure) continue;
    const float d = std::abs(figure->Position().x - centre);
    if (d >= RawImgScaleChageDistance) {
      figure->SetLocalScale(SpineScale);
      Tint(figure, NotCenterColor);
    } else {
      // t runs from 0 at one spacing away to 1 at the centre. With a spacing of 2, a figure 0.5
      // away has t = 0.75: CenterScale 0.3 gives a factor of 1.225, and an alpha of 0.5 rises to
      // 0.875. A spacing of zero never gets here, because d is then at least as large.
      const float t = 1 - d / RawImgScaleChageDistance;
      figure->SetLocalScale(SpineScale * (1 + t * CenterScale));
      Tint(figure, Color{NotCenterColor.r + t * (1 - NotCenterColor.r), NotCenterColor.g + t * (1 - NotCenterColor.g),
                         NotCenterColor.b + t * (1 - NotCenterColor.b), NotCenterColor.a + t * (1 - NotCenterColor.a)});
    }
    figure->SetLocalPosition(SpineLocalPosition);
  }
}

void PlayerChangeShowWindow::RefreshArrow(int index) {
  LeftNutton->node->SetActive(index > 0);
  RightButton->node->SetActive(index < _allImagesList.Count() - 1);
}

void PlayerChangeShowWindow::ButtonClicek(int deltIndex) {
  const int index = _pIndex + deltIndex;
  if (index >= 0 && index < _allImagesList.Count()) SetPIndex(index);
}

// Only shows a tip; the request is sent by OnConfirm, which InitShow attaches to ChangeShowButton.
void PlayerChangeShowWindow::OnChangeButtonClicked() { UIUtils::SimpleTips(ToLanguage(kChangeShow)); }

Task<> PlayerChangeShowWindow::OnConfirm() {
  // The index is checked because it addresses the table rows directly and the list may be empty.
  if (_pIndex < 0 || _pIndex >= ChooseAbleSprites.Count()) co_return;
  const std::string avatar = ChooseAbleSprites[_pIndex].Config->AvatarName;
  const Ptr<PlayerData> own = Own();
  if (own && avatar == own->Avatar) {
    UIUtils::SimpleTips(ToLanguage(kAlreadyWorn));
    co_return;
  }
  // The new avatar comes with the next record; the reply says nothing that is shown.
  SendWithAwaiter<SC_ChangeAvatar>(kNoOwner, CS_ChangeAvatar{.Avatar = avatar}, true);
  FinishWindow();
}

// The strip moves left as the index grows: with a width of 200, index 3 lies at -600.
float PlayerChangeShowWindow::GetPosXFromIndex(int index) const { return -_elemWidth * static_cast<float>(index); }

float PlayerChangeShowWindow::GetLocalFromWorld(float w) const {
  return (w - _touchPanelInitPosition.x) * (_elemWidth / _elemWorldWidth);
}

// Inverse of GetPosXFromIndex, rounded to the nearest cell and held within the list. With a width
// of 200, x = -300 gives 1.5 and so index 2, while x = -260 gives 1.3 and so index 1.
int PlayerChangeShowWindow::GetNearlyIndexOfLocal(float x) const {
  const int count = ChooseAbleSprites.Count();
  const float v = -x / _elemWidth;
  if (v >= static_cast<float>(count - 1)) return count - 1;
  if (v <= 0) return 0;
  return static_cast<int>(std::floor(v + 0.5f));
}

int PlayerChangeShowWindow::GetNearlyIndexOfWorld(float x) const { return GetNearlyIndexOfLocal(GetLocalFromWorld(x)); }

void PlayerChangeShowWindow::SetContentPos(float x) {
  Content->SetAnchoredPosition({x, Content->AnchoredPosition().y});
}

void PlayerChangeShowWindow::OnCloseAction() { FinishWindow(); }

void PlayerChangeShowWindow::DoDisable() {
  ClearSpineObjs();
  WindowBase::DoDisable();
}

// A figure may already be gone, hence the check. Both lists are emptied together because their
// indexes go in step.
void PlayerChangeShowWindow::ClearSpineObjs() {
  for (const Ref<Node>& figure : _allSpines) {
    if (figure) figure->Destroy();
  }
  _allSpines.clear();
  _allImagesList.clear();
}

}  // namespace game
