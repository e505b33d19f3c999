#include "army/window/DrillGroundWindow.h"

#include <algorithm>

#include "army/ArmyFormation.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/GeneralEdit.h"
#include "assets/AC_Scenes.h"
#include "assets/AC_UI.h"
#include "assets/AssetBundleManager.h"
#include "battle/view/CharacterAnimation.h"
#include "city/queues/FuncQueueManager.h"
#include "city/troops/Soldier.h"
#include "common/value/RandomUtils.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/ScopeExit.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/army/Armies.h"
#include "protocol/heroes/Heroes.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/PointerHelpers.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WaitingView.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/Sliders.h"

namespace game {

COMPONENT(DragImage, Component, FIELDS(IsDragSelf, Index),
          OPTIONAL(mListView, _dragLayer, _selectEffectObj, dragPicture));
COMPONENT(DropImage, Component, FIELDS(Index));
COMPONENT(DrillGroundListItem, BaseListViewItem,
          FIELDS(_status, _name, _icon, _statusBg, heroIconBg, heroTypeIcon, heroDistanceTypeText, loyalSlider,
                 loyalValue, _edit),
          ACTIONS(OnClick_Edit));
COMPONENT(DrillGroundGeneralItem, Component,
          FIELDS(_dragImage, _dropImage, _generalInfo, _model, _leader, _soldiers, _info, showPoint),
          OPTIONAL(_infoLayer), ACTIONS(OnClick_Edit));
COMPONENT(DrillGroundWindow, WindowBase,
          FIELDS(selfWindow, _onekeyOperation, _title, _confirmName, _genList, _grid, _formation), OPTIONAL(aidWindow),
          ACTIONS(OnClick_SaveFormationConfig, OnClick_CloseWindow, OnClick_OneKeyOperation));

namespace {

// How far the hero list glides for each pixel that a drag on a row moves, as a drag on any list's row does.
constexpr float kListScrollPerPixel = 0.8f;

float ListScroll(Vec2 delta) { return (delta.y > 0 ? 1.f : -1.f) * kListScrollPerPixel * glm::length(delta); }
constexpr propKey kLoyalty = static_cast<propKey>(501);
constexpr TextId kLevel{10660}, kNoGroup{11079}, kNoSoldiers{11081}, kArmyAway{11082};
constexpr TextId kTitle{11069}, kConfirm{11070}, kMarch{11071};
constexpr TextId kNoSoldiersAtAll{11075}, kNothingChanged{11077}, kMustering{11068};
// The step after a save is not taken when the save was not done, or its answer never came.
constexpr TextId kNotMarched{10437}, kNotRefilled{73002};
constexpr std::string_view kMarchLabel = "出 征";
// The layer that the yard's camera draws, figures included.
constexpr int kFigureLayer = 9;
constexpr int kWarrior = 1, kRanger = 2, kRangerSoldiers = 3, kMostGroups = 5;

DrillGroundManager& Army() { return *GameDocument::Instance()->DrillGroundManager; }

void Tip(TextId text) { UIUtils::SimpleTips(ToLanguage(text)); }

void EndMustering(const Ref<UICanvasRoot>& root) {
  if (root && root->WaitingView) root->WaitingView->Set(WaitingView::WaitType::Buzhen, false, ToLanguage(kMustering));
}

void SetLayerUnder(const Ref<Node>& root, int layer) {
  root->SetLayer(layer);
  for (const auto& child : root->Children()) SetLayerUnder(child, layer);
}

void SetSprite(const Ref<Image>& image, const std::string& name) {
  if (image && AC_UI::IsIn_AC_UI(name)) image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(name));
}

// The state texts of a hero row; states that are missing keep the row's text.
std::optional<TextId> StateText(HeroState state) {
  switch (state) {
    case HeroState::Idle: return TextId{8359};
    case HeroState::JoinWar: return TextId{11060};
    case HeroState::Dispatch:
    case HeroState::DispatchCitywar: return TextId{11062};
    case HeroState::Captured: return TextId{11063};
    case HeroState::Visiting: return TextId{11064};
    case HeroState::Exile: return TextId{11065};
    case HeroState::Ransom: return TextId{11066};
    default: return std::nullopt;
  }
}

// The strip behind a state that has a text: free, sent out, in this army, or away.
std::string_view StateBackground(HeroState state) {
  switch (state) {
    case HeroState::Idle: return "ZhuangtaiBG01";
    case HeroState::Dispatch: return "ZhuangtaiBG02";
    case HeroState::JoinWar: return "ZhuangtaiBG03";
    default: return "ZhuangtaiBG04";
  }
}

}  // namespace

// ---- Dragging

void DragImage::SetBlocksPointer(const Ref<Node>& target, bool blocks) {
  if (!target) return;
  auto group = target->Get<CanvasGroup>();
  if (!group) group = target->Add<CanvasGroup>();
  group->SetBlocksRaycasts(blocks);
}

void DragImage::OnBeginDrag(PointerEvent& event) {
  if (IsDragSelf) {
    Army().SetStartPoint(Index);
    SetBlocksPointer(node, false);
    if (_selectEffectObj) _selectEffectObj->SetActive(true);
    return;
  }
  // The first move decides once: a drag that leaves the row sideways carries the hero and never scrolls the list,
  // which would otherwise follow the hero's way out over it and spring back.
  scrollsList = mListView && std::abs(event.delta.y) > std::abs(event.delta.x);
  if (scrollsList) {
    mListView->OnScroll(ListScroll(event.delta));
    return;
  }
  if (!dragedObj && _dragLayer) {
    // A drag from anywhere on the row carries the portrait, so that a drag that starts beside it is no scroll.
    dragedObj = (dragPicture ? dragPicture : node)->Instantiate(_dragLayer);
    SetBlocksPointer(dragedObj, false);
  }
}

void DragImage::OnDrag(PointerEvent& event) {
  if (IsDragSelf) return;
  if (scrollsList) {
    mListView->OnScroll(ListScroll(event.delta));
    return;
  }
  if (!dragedObj) return;
  if (event.position.x < static_cast<float>(Screen::Width()) / 4) {
    // Over the hero list the copy hides.
    dragedObj->SetActive(false);
    return;
  }
  dragedObj->SetActive(true);
  Vec3 world{0};
  if (ScreenPointToWorldPoint(_dragLayer, event.position, world)) {
    dragedObj->SetAnchors({.5f, .5f}, {.5f, .5f});
    dragedObj->SetPosition(world);
  }
}

bool DragImage::ScreenPointToWorldPoint(const Ref<Node>& rect, Vec2 targetPosition, Vec3& worldPosition) {
  if (!rect) return false;
  const auto local = CanvasSpace::ScreenToLocal(rect, targetPosition);
  if (!local) return false;
  worldPosition = Vec3(rect->WorldMatrix() * glm::vec4(local->x, local->y, 0, 1));
  return true;
}

void DragImage::OnEndDrag(PointerEvent& event) {
  if (!IsDragSelf) {
    scrollsList = false;
    if (dragedObj) dragedObj->Destroy();
    dragedObj = {};
    return;
  }
  auto& army = Army();
  // Let go over the hero list: the group leaves the army.
  if (event.position.x < static_cast<float>(Screen::Width()) / 5) {
    army.RemovePoint(army.GetStartPoint());
    army.ClearStartPoint();
    army.UpdateFormationShow();
  }
  army.ClearStartPoint();
  SetBlocksPointer(node, true);
  if (_selectEffectObj) _selectEffectObj->SetActive(false);
}

void DropImage::OnPointerEnter(PointerEvent& /*event*/) { Army().SetCurrentPoint(Index); }

void DropImage::OnDrop(PointerEvent& event) {
  const auto source = event.dragged ? event.dragged->Get<DragImage>() : Ref<DragImage>{};
  if (!source || !source->Enabled() || source->scrollsList) return;
  auto& army = Army();
  const auto team = army.GetSelectTeam();
  if (!team || !team->GetTeamData()) return;
  if (source->IsDragSelf) {
    // A card dropped on a cell: it swaps with the group standing there, else takes the nearest free block.
    const int from = army.GetStartPoint() >= 0 ? army.GetStartPoint() : source->Index;
    const auto& groups = team->GetTeamData()->ArmyInfo;
    const bool occupied = std::ranges::any_of(groups, [&](const auto& group) { return group->Pos == Index; });
    army.ClearStartPoint();
    army.UpdatePoint();
    if (occupied) {
      army.SwitchPoint(from, Index);
    } else {
      army.SetStartPoint(from);
      for (const int candidate : {Index, Index - 1, Index - 1000, Index - 1001}) {
        if (candidate == from || !army.CheckPoint(candidate)) continue;
        army.SwitchPoint(from, candidate);
        break;
      }
      army.ClearStartPoint();
    }
    army.UpdateFormationShow();
    return;
  }
  const auto row = source->node->GetInParent<DrillGroundListItem>();
  curHero = row ? row->hero : nullptr;
  if (!curHero || !army.AddPointCheck(*curHero)) return;
  // A hero dropped on the slot where a card stands takes that group's place; elsewhere in a block it finds room.
  for (const auto& group : team->GetTeamData()->ArmyInfo) {
    if (group->Pos != Index) continue;
    army.RemovePoint(group->Pos);
    break;
  }
  army.AddPoint(curHero, NearestBlock(event.position));
  army.UpdateFormationShow();
}

int DropImage::NearestBlock(Vec2 screenPoint) const {
  // A group covers two by two cells and its card stands on their middle: the block whose middle is nearest the point
  // let go of starts at this cell or at the one before it on each axis. Rows count downwards, y points up.
  // A card already stands on its block: a hero let go on it takes that block.
  if (node->Get<DrillGroundGeneralItem>()) return Index;
  const auto local = CanvasSpace::ScreenToLocal(node, screenPoint);
  if (!local) return Index;
  const Rect rect = node->LocalRect();
  const Vec2 middle = rect.Min() + Vec2{rect.width, rect.height} / 2.f;
  int row = 0, column = 0;
  DrillGroundManager::GetPointValue(row, column, Index);
  // A point on the cell's middle is as near one block as the next: it keeps the cell's own, whatever the rounding of
  // the screen's scale.
  const Vec2 tie = Vec2{rect.width, rect.height} * 0.05f;
  if (local->x < middle.x - tie.x && column > 0) --column;
  if (local->y > middle.y + tie.y && row > 0) --row;
  return row * 1000 + column;
}

// ---- Rows and cards

void DrillGroundListItem::SetData(const std::any& data, Ref<ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  node->SetActive(true);
  Init(*DataAs<Ptr<Hero>>(data));
}

void DrillGroundListItem::Init(const Ptr<Hero>& data) {
  hero = data;
  // Name, level, then the level mark, which brings its own space.
  _name->SetText(
      fmt::format("{} <size=16>{}{}</size>", hero->NameWithColor(), hero->dynamicData()->Level, ToLanguage(kLevel)));
  SetSprite(_icon, hero->HeadSprite());
  SetShowStatus(hero->dynamicData()->State);
  _edit->SetActive(hero->StatusType() == HeroState::JoinWar);
  if (const auto row = hero->staticData()) {
    SetSprite(heroTypeIcon, Hero::GetHeroTypeSprite(*row));
    heroDistanceTypeText->SetText(Hero::GetHeroTypeString(*row));
  }
  if (const auto row = hero->staticData()) {
    heroIconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(row->Grade, UIUtils::ItemIconType::Hero));
  }
  const int loyalty = hero->GetCurrAttrVal(kLoyalty);
  loyalSlider->Init(static_cast<float>(loyalty), 0, static_cast<float>(Hero::MaxLoyal()));
  loyalValue->SetText(fmt::format("{}/{}", loyalty, Hero::MaxLoyal()));
}

void DrillGroundListItem::OnClick_Edit() {
  if (const auto window = node->GetInParent<DrillGroundWindow>(); window && hero) window->OnClick_OpenUnitEdit(hero);
}

void DrillGroundListItem::SetShowStatus(HeroState state) {
  const auto text = StateText(state);
  if (!text) return;
  _status->SetText(ToLanguage(*text));
  _statusBg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(StateBackground(state)));
}

void DrillGroundGeneralItem::OnCreate() {
  screenScale = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(Screen::Height(), 1)) / 1.7777778f;
}

void DrillGroundGeneralItem::OnEnable() {
  if (_info) _info->SetActive(true);
  if (_model) _model->SetActive(PlaceModel());
  ResetInfoPosition();
}

void DrillGroundGeneralItem::OnDisable() {
  if (_info) _info->SetActive(false);
  if (_model) _model->SetActive(false);
}

void DrillGroundGeneralItem::OnDestroy() {
  // The figures left the card for the yard: they go with it.
  if (_model && !_model->IsUnder(node)) _model->Destroy();
}

void DrillGroundGeneralItem::Init(const Ptr<Hero>& data) {
  heroData = data;
  _generalInfo[0]->SetText(data->Name());
  _generalInfo[1]->SetText(std::to_string(data->dynamicData()->Level));
  _generalInfo[2]->SetText("0");
  if (const auto row = data->staticData()) SetHeroModel(GameplayNameExtension::GetLowModelName(row->Model));
  // The figures stand on the yard, which only its camera draws.
  if (const auto panel = node->GetInParent<FormationDisplay>()) {
    if (const auto figures = panel->FigureRoot(); figures && _model->Parent() != figures) {
      _model->SetParent(figures);
      _model->SetLocalRotation(Quat{1, 0, 0, 0});
      _model->SetLocalScale(Vec3{1});
    }
  }
  SetLayerUnder(_model, kFigureLayer);
  if (_infoLayer) {
    _info->SetParent(_infoLayer);
    _info->SetLocalScale(Vec3{1});
    _info->SetLocalRotation(Quat{1, 0, 0, 0});
  }
  _model->SetActive(PlaceModel());
}

void DrillGroundGeneralItem::SetHeroModel(std::string modelName) {
  _leader->ModelLayerName = Layers::NameOf(kFigureLayer);
  _leader->SetModelAsync(std::move(modelName));
}

void DrillGroundGeneralItem::OnClick_Edit() {
  // A card answers only on a panel that belongs to a screen.
  const auto panel = node->GetInParent<FormationDisplay>();
  if (panel && panel->_window && heroData) panel->_window->OnClick_OpenUnitEdit(heroData);
}

void DrillGroundGeneralItem::SetSoldier(int soldierId, int count) {
  _generalInfo[2]->SetText(std::to_string(count));
  const auto row = soldierId > 0 ? ToSoldierDefine(soldierId) : nullptr;
  if (soldierId > 0 && row && row->BattleModel.empty()) {
    Log::Info("无模型士兵 Id:{0} Name:{1}", soldierId, ToLanguage(row->NameId));
  }
  // One figure for each hundred soldiers begun, as many as the card has.
  for (int i = 0; i < _soldiers.Count(); ++i) {
    const auto& figure = _soldiers[static_cast<size_t>(i)];
    const bool shown = soldierId > 0 && row && static_cast<double>(count) / 100 > i && !row->BattleModel.empty();
    figure->node->SetActive(shown);
    if (!shown) continue;
    figure->ModelLayerName = Layers::NameOf(kFigureLayer);
    figure->SetModelAsync(GameplayNameExtension::GetLowModelName(row->BattleModel));
  }
}

// Half the width of a whole group on the yard at its own scale: the soldiers stand half a unit to each side of the
// leader, and each figure with its shield reaches some way past that.
constexpr float kGroupHalfWidth = 0.85f;
// The room in screen points left between the plates of two groups side by side.
constexpr float kPlateGap = 6;

bool DrillGroundGeneralItem::PlaceModel() {
  if (!imageCam || !imageCam->Enabled() || !_model) return false;
  // The figures stand where the ray through the lower part of the card meets the yard, so that a rider's height
  // stays within its block.
  const Rect block = CanvasSpace::ScreenRect(node);
  const Ray ray = imageCam->ScreenPointToRay({block.x + block.width / 2, block.y + block.height * 0.3f});
  const float ground = FormationDisplay::kYardOrigin.y;
  if (std::abs(ray.direction.y) < 1e-4f) return false;
  const float along = (ground - ray.origin.y) / ray.direction.y;
  if (along <= 0) return false;
  const Vec3 foot = ray.origin + ray.direction * along;
  if (glm::distance(foot, _model->Position()) > 1e-4f) _model->SetPosition(foot);
  // The group is as wide as its block on the yard at that depth, whatever the screen's shape: the yard's camera keeps
  // its height while the field follows the screen's width, so a fixed size spills past the field's side at 4:3.
  const auto onYard = [&](float x) -> std::optional<Vec3> {
    const Ray side = imageCam->ScreenPointToRay({x, block.y + block.height * 0.3f});
    if (std::abs(side.direction.y) < 1e-4f) return std::nullopt;
    const float t = (ground - side.origin.y) / side.direction.y;
    if (t <= 0) return std::nullopt;
    return side.origin + side.direction * t;
  };
  const auto left = onYard(block.x), right = onYard(block.x + block.width);
  if (left && right) {
    const float scale = std::min(1.f, glm::distance(*left, *right) / 2 / kGroupHalfWidth);
    if (std::abs(_model->LocalScale().x - scale) > 1e-4f) _model->SetLocalScale(Vec3{scale});
  }
  return true;
}

void DrillGroundGeneralItem::ResetInfoPosition() {
  if (!_info) return;
  if (!imageCam || !imageCam->Enabled() || !showPoint || !_model || !_model->ActiveInHierarchy()) {
    // Without a figure the panel keeps to the card's middle.
    if (_info->AnchoredPosition() != Vec2{0}) _info->SetAnchoredPosition({0, 0});
    return;
  }
  Vec3 p = imageCam->WorldToScreenPoint(showPoint->Position());
  // The plate keeps within its own block's height, clear of the groups in front of it and of the panel's figures
  // above, and within the field's sides: the head of a figure off the camera's middle is drawn out toward the screen's
  // side, which carries a plate on the last column past the field.
  const Rect block = CanvasSpace::ScreenRect(node);
  // A plate wider than its block would meet its neighbour's: it is drawn smaller, a little narrower than the block.
  const float shown = _info->LocalScale().x > 0 ? _info->LocalScale().x : 1.f;
  const float fit =
      std::min(1.f, (block.width - kPlateGap) / std::max(CanvasSpace::ScreenRect(_info).width / shown, 1.f));
  if (std::abs(fit - shown) > 1e-3f) _info->SetLocalScale(Vec3{fit});
  const Rect plate = CanvasSpace::ScreenRect(_info);
  p.y = std::min(p.y, block.y + block.height - plate.height);
  const Rect field = CanvasSpace::ScreenRect(node->Parent());
  const float left = CanvasSpace::LocalToScreen(_info).x - plate.x, right = plate.width - left;
  const float lowest = field.x + left, highest = field.x + field.width - right;
  if (lowest <= highest) p.x = std::clamp(p.x, lowest, highest);
  const auto local = CanvasSpace::ScreenToLocal(_info->Parent(), {p.x, p.y});
  if (!local) return;
  // Drawn straight on the screen, the yard needs no correction for the aspect: the point is the panel's place.
  if (glm::distance(*local, _info->AnchoredPosition()) > 0.01f) _info->SetAnchoredPosition(*local);
}

void DrillGroundGeneralItem::OnLateUpdate() {
  // Layout moves the card after the panel lays it out, and a window can change size: the figures follow.
  if (!_model) return;
  const bool placed = PlaceModel();
  if (_model->ActiveSelf() != placed) _model->SetActive(placed);
  ResetInfoPosition();
}

// ---- Set-up

Task<> DrillGroundWindow::InitDefaultIdle() {
  co_await Init(
      DrillGroundData{.title = ToLanguage(kTitle),
                      .confirmName = ToLanguage(kConfirm),
                      .checkIdle = true,
                      .teamType = TeamType::Regular,
                      .confirm = {this,
                                  [](Ptr<ArmyFormation> team) {
                                    GameDocument::Instance()->DrillGroundManager->Send_SaveFormationConfig(team);
                                  }},
                      .cancel = {this, [this](Ptr<ArmyFormation>) { Close(); }}},
      TeamMode::Multi);
}

void DrillGroundWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  InitDefaultIdle();
}

void DrillGroundWindow::InitDefaultFight(Callback<void(int)> callback, std::string btnName, bool checkIdle,
                                         bool checkLoyalty) {
  if (btnName == kMarchLabel) btnName = ToLanguage(kMarch);
  const auto confirm = [callback, checkLoyalty](Ptr<ArmyFormation> team) { HandOver(team, callback, checkLoyalty); };
  Init(DrillGroundData{.title = ToLanguage(kTitle),
                       .confirmName = std::move(btnName),
                       .autoClose = true,
                       .checkArmy = true,
                       .checkIdle = checkIdle,
                       .teamType = TeamType::Regular,
                       .confirm = {this, confirm},
                       .cancel = {this, [this](Ptr<ArmyFormation>) { Close(); }}},
       TeamMode::Multi);
}

Ref<DrillGroundWindow> DrillGroundWindow::OpenPicker(Callback<void(int)> callback, std::string btnName, bool checkIdle,
                                                     bool checkLoyalty) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(kFullScreen);
  if (window) window->InitDefaultFight(std::move(callback), std::move(btnName), checkIdle, checkLoyalty);
  return window;
}

Ref<DrillGroundWindow> DrillGroundWindow::OpenForOneFight(DrillGroundData data) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<DrillGroundWindow>(OpenFlags{.hideTop = true});
  if (!window) return window;
  data.autoClose = true;
  data.autoSave = false;
  data.mirrorData = true;
  data.checkIdle = true;
  data.teamType = TeamType::Temp;
  if (!data.team) data.team = New<ArmyFormation>(New<ArmyInfoOne>());
  window->Init(std::move(data), TeamMode::Multi);
  return window;
}

Task<> DrillGroundWindow::HandOver(Ptr<ArmyFormation> team, Callback<void(int)> callback, bool checkLoyalty) {
  // The caller's own request must not take the save's reply: it goes out once the save has been answered.
  if (team->CheckFormationChange()) {
    const bool saved = co_await GameDocument::Instance()->DrillGroundManager->Send_SaveFormationConfig(team);
    if (!saved) {
      Tip(kNotMarched);
      // The screen is gone: what the server did not take is thrown away, and the army is the one it holds, unless a
      // screen opened since edits it again.
      if (!UIManager::Instance().FindWindow<DrillGroundWindow>() && team->CheckFormationChange()) team->Reset();
      co_return;
    }
  }
  const int id = team->GetTeamId();
  if (!checkLoyalty) {
    callback(id);
    co_return;
  }
  co_await team->CheckLoyalty({team, [callback, id] { callback(id); }});
}

Task<> DrillGroundWindow::Init(DrillGroundData data, TeamMode mode) {
  const Ref<DrillGroundManager> army = GameDocument::Instance()->DrillGroundManager;
  const auto root = UICanvasRoot::Instance();
  if (root && root->WaitingView) root->WaitingView->Set(WaitingView::WaitType::Buzhen, true, ToLanguage(kMustering));
  // The mask goes however this ends: done, failed on bad data, or dropped with the window.
  const engine::ScopeExit unmask([root] { EndMustering(root); });
  _formation->_window = this;
  selfWindow->SetActive(true);
  ShowOwnPanels(true);
  _formation->isActualPower = true;
  army->teamMode = mode;
  army->CurTeamIndex = data.showArmyId;
  // A use starts from the armies as the server holds them, as a fresh screen shows them; the pool is read after.
  army->DropUnsavedEdits(data.teamType);
  army->InitSoldiers(data.mirrorData);
  confirmed_ = false;
  _title->SetText(data.title);
  _confirmName->SetText(data.confirmName.empty() ? ToLanguage(kConfirm) : data.confirmName);
  _onekeyOperation->Parent()->SetActive(mode == TeamMode::Multi);
  if (data.teamType == TeamType::Regular) {
    _formation->ShowToggle();
    _onekeyOperation->SetActive(true);
    _formation->RefreshLockState(army->AttackArmyNum);
  } else if (data.teamType == TeamType::Temp) {
    _formation->HideToggle();
    _onekeyOperation->SetActive(false);
    army->SetTempTeams({data.team});
  }
  army->SetUseTeamType(data.teamType);
  army->UpdatePoint();
  calldata = std::move(data);
  // The list fills the band that the layout gives it.
  Layout::RebuildNow(node);
  InitHeros();
  _formation->InitEffect();
  InitGenList();
  _formation->SetFormationTag(army->CurTeamIndex);
  co_await LoadFormationScene();
}

void DrillGroundWindow::InitDefaultAid(List<Ptr<ArmyFormation>> teams) {
  auto& army = Army();
  // The aid view has no use of its own: a close must not run the previous use's cancel.
  calldata.reset();
  confirmed_ = false;
  _formation->_window = this;
  _formation->isActualPower = false;
  selfWindow->SetActive(true);
  ShowOwnPanels(false);
  _formation->HideToggle();
  army.teamMode = TeamMode::Multi;
  army.alliesTeams = std::move(teams);
  // The cards show the allies' heroes as their groups give them.
  heroes.clear();
  for (const auto& team : army.alliesTeams) {
    if (!team || !team->GetTeamData()) continue;
    for (const auto& group : team->GetTeamData()->ArmyInfo) {
      if (!group || GetHeroById(group->HeroId)) continue;
      // Another lord's hero comes with no skills of its own to show; an empty slot stands for them.
      auto hero = New<HeroInfoOne>(HeroInfoOne{.HeroId = group->HeroId, .Level = group->Level});
      hero->Skills.push_back(New<HeroSkill>());
      heroes.push_back(New<Hero>(hero));
    }
  }
  army.SetUseTeamType(TeamType::Other);
  army.CurTeamIndex = 0;
  _title->SetText(ToLanguage(kTitle));
  SetFieldInput(false);
  if (aidWindow) {
    aidWindow->InitTeam(army.alliesTeams);
  } else {
    _formation->RefreshFormation();
  }
  if (armyRayCaster) armyRayCaster->SetEnabled(false);
  LoadBehindWaiting();
}

Task<> DrillGroundWindow::LoadBehindWaiting() {
  const auto root = UICanvasRoot::Instance();
  if (root && root->WaitingView) root->WaitingView->Set(WaitingView::WaitType::Buzhen, true, ToLanguage(kMustering));
  const engine::ScopeExit unmask([root] { EndMustering(root); });
  co_await LoadFormationScene();
  // The aid view, the one use without data of its own, is read-only: taps on the yard go nowhere.
  if (armyRayCaster && !calldata) armyRayCaster->SetEnabled(false);
}

void DrillGroundWindow::ShowOwnPanels(bool own) {
  _genList->node->Parent()->SetActive(own);
  _onekeyOperation->Parent()->SetActive(own);
  if (aidWindow) aidWindow->node->SetActive(!own);
  if (const auto hint = _grid->Parent()->Parent()->Find("hint")) hint->SetActive(own);
  SetFieldInput(own);
}

void DrillGroundWindow::InitHeros() {
  heroes.clear();
  for (const auto& hero : GameDocument::Instance()->HeroTrainManager->heroList) {
    auto copy = hero->dynamicData()->Clone();
    if (calldata && calldata->mirrorData) copy->State = HeroState::Idle;
    heroes.push_back(New<Hero>(copy));
  }
}

void DrillGroundWindow::OnHeroChange(Ptr<Hero> /*hero*/) {
  // The aid view shows the allies' heroes as their groups give them, not the roster.
  if (!calldata) return;
  InitHeros();
  RefreshTeam(Army().CurTeamIndex);
}

void DrillGroundWindow::InitGenList() {
  for (const auto& hero : heroes) {
    if (hero->StatusType() == HeroState::JoinWar) hero->SetStatusType(HeroState::Idle);
  }
  if (const auto team = Army().GetSelectTeam(); team && team->GetTeamData()) {
    for (const auto& group : team->GetTeamData()->ArmyInfo) {
      if (const auto hero = GetHeroById(group->HeroId)) hero->SetStatusType(HeroState::JoinWar);
    }
  }
  GeneralListSort(true);
  _genList->UpdateList(heroes);
  RefreshTeam();
}

void DrillGroundWindow::GeneralListSort(bool useState) {
  const auto team = Army().GetSelectTeam();
  const List<Ptr<GroupInfo>> groups =
      team && team->GetTeamData() ? team->GetTeamData()->ArmyInfo : List<Ptr<GroupInfo>>{};
  const auto rank = [&](const Ptr<Hero>& hero) {
    for (size_t i = 0; i < groups.size(); ++i) {
      if (groups[i]->HeroId == hero->Id()) return static_cast<int>(i);
    }
    return static_cast<int>(groups.size());
  };
  std::ranges::stable_sort(heroes, [&](const Ptr<Hero>& x, const Ptr<Hero>& y) {
    if (useState) {
      if (rank(x) != rank(y)) return rank(x) < rank(y);
      const auto sx = static_cast<int>(x->dynamicData()->State), sy = static_cast<int>(y->dynamicData()->State);
      if (sx != sy) return sx < sy;
    }
    const int gx = x->staticData() ? x->staticData()->Grade : 0, gy = y->staticData() ? y->staticData()->Grade : 0;
    if (gx != gy) return gx > gy;
    const int px = x->GetCurrAttrVal(static_cast<propKey>(502)), py = y->GetCurrAttrVal(static_cast<propKey>(502));
    if (px != py) return px > py;
    return x->Id() < y->Id();
  });
}

// ---- Teams

void DrillGroundWindow::SelectTeam(int teamId, Action callback, bool isCheck) {
  const auto team = Army().GetSelectTeam();
  const auto leave = [this, teamId, callback] {
    RefreshTeam(teamId);
    if (callback) callback();
  };
  if (!team) {
    leave();
    return;
  }
  team->SelectTeam({this, leave}, isCheck);
}

void DrillGroundWindow::RefreshTeam() {
  _formation->RefreshFormation();
  GreyWhatAnAwayArmyRefuses();
}

bool DrillGroundWindow::IsAway() const {
  const auto team = Army().GetSelectTeam();
  const auto queues = GameDocument::Instance()->FuncQueueManager;
  return Army().GetUseTeamType() == TeamType::Regular && team && queues && !queues->ArmyIsIdle(team->GetTeamId());
}

// An army that is away keeps its groups until it is home, and the server refuses any change to it: the buttons that
// would change it are greyed, and a tap on one still says why. The confirm button is greyed where it asks for an army
// at home: the picker that hands over only an idle army, and the army editor, whose confirm saves the army.
void DrillGroundWindow::GreyWhatAnAwayArmyRefuses() {
  if (!_onekeyOperation) return;
  const bool away = IsAway();
  List<Ref<Node>> buttons;
  for (const std::string_view name : {"dissolve", "deploy", "supply"}) buttons.push_back(_onekeyOperation->Find(name));
  if (calldata && calldata->checkIdle) buttons.push_back(_onekeyOperation->Parent()->Find("confirm"));
  // Only what this greyed gets its colour back; a graphic with a material of its own is left alone either way.
  for (const Ref<Graphic>& graphic : greyed_) {
    if (graphic) UISpecialEffectExtension::SetSaturation(graphic, away ? 0 : 1);
  }
  if (!away) return;
  for (const Ref<Node>& button : buttons) {
    if (!button) continue;
    for (const Ref<Graphic>& graphic : button->GetAllInChildren<Graphic>(true)) {
      if (graphic->GetMaterial()) continue;
      UISpecialEffectExtension::SetSaturation(graphic, 0);
      greyed_.push_back(graphic);
    }
  }
}

void DrillGroundWindow::RefreshTeam(int teamId) {
  Army().CurTeamIndex = teamId;
  Army().UpdatePoint();
  _formation->InitEffect();
  InitGenList();
  _formation->SetFormationTag(teamId);
}

Ptr<Hero> DrillGroundWindow::GetHeroById(int id) const {
  for (const auto& hero : heroes) {
    if (hero->dynamicData()->HeroId == id) return hero;
  }
  return nullptr;
}

void DrillGroundWindow::OnClick_OpenUnitEdit(Ptr<Hero> data) {
  const auto team = Army().GetSelectTeam();
  if (!team || !data) return;
  if (calldata && calldata->openEdit) calldata->openEdit();
  curEditHero = data;
  const auto group = team->OpenUnitEdit(*data);
  auto& army = Army();
  army.curSelectSoldier = group->SoldId;
  army.curSelectSoldierCount = group->SoldNum;
  const int type = GeneralEdit::TypeInPool(group->SoldId);
  const auto editor = UIManager::Instance().OpenWindowReturnWin<GeneralEdit>(kPopUp);
  if (!editor) {
    // Nothing opened to end the edit: the group takes its soldiers back.
    team->CloseUnitEdit(*data);
    return;
  }
  editor->Init(data, team);
  editor->SetTab(type - 1);
}

// ---- One-key operations

void DrillGroundWindow::OnClick_OneKeyOperation(int id) {
  switch (id) {
    case 1: OneKeyDissolve(); break;
    case 2: OneKeyDeploy(); break;
    case 3: OneKeySupply(); break;
    default: break;
  }
}

void DrillGroundWindow::OneKeyDissolve() {
  const auto team = Army().GetSelectTeam();
  if (!team || !team->IsNotEmpty()) return;
  if (IsAway()) return Tip(kArmyAway);
  team->RemoveAll();
  Army().UpdatePoint();
  InitGenList();
  Army().Send_SaveFormationConfig(team);
}

Task<> DrillGroundWindow::OneKeySupply() {
  const auto team = Army().GetSelectTeam();
  if (!team) co_return;
  // The supply's reply must not be taken for the save's: it is asked for once the save has been answered.
  if (team->CheckFormationChange() && !co_await Army().Send_SaveFormationConfig(team)) {
    Tip(kNotRefilled);
    co_return;
  }
  if (!co_await Army().Send_OneKeySupply(team->GetTeamId())) co_return;
  Army().InitSoldiers(false);
}

Ptr<Hero> DrillGroundWindow::ReturnHero(const List<Ptr<Hero>>& chosen, int type) const {
  for (const auto& hero : heroes) {
    const auto row = hero->staticData();
    if (hero->dynamicData()->State != HeroState::Idle || !row || row->Leixing != type) continue;
    if (std::ranges::none_of(chosen, [&](const Ptr<Hero>& other) { return other->Id() == hero->Id(); })) return hero;
  }
  return nullptr;
}

void DrillGroundWindow::OneKeyDeploy() {
  auto& army = Army();
  const auto team = army.GetSelectTeam();
  if (!team || !team->GetTeamData()) return;
  if (GameDocument::Instance()->FuncQueueManager->ArmyInTheTask(team->GetTeamId())) return;
  List<Ptr<Hero>> warrior, rangers;
  for (const auto& group : team->GetTeamData()->ArmyInfo) {
    const auto hero = GetHeroById(group->HeroId);
    const auto row = hero ? hero->staticData() : nullptr;
    if (row && row->Leixing == kWarrior) warrior.push_back(hero);
    if (row && row->Leixing == kRanger) rangers.push_back(hero);
  }
  while (team->IsNotEmpty()) army.RemovePoint(team->GetTeamData()->ArmyInfo[0]->Pos);
  List<int> free;
  for (int row = 0; row <= DrillGroundManager::kRows - 2; ++row) {
    for (int column = 0; column <= DrillGroundManager::kColumns - 2; ++column) free.push_back(row * 1000 + column);
  }
  const bool anySoldier = std::ranges::any_of(army.soldiers, [](const auto& entry) { return entry->num > 0; });
  if (!anySoldier) {
    army.UpdateFormationShow();
    Tip(kNoSoldiersAtAll);
    return;
  }
  const int held = static_cast<int>(warrior.size() + rangers.size());
  for (int turn = held; turn < kMostGroups; ++turn) {
    if (warrior.size() <= 2) {
      if (const auto hero = ReturnHero(warrior, kWarrior)) {
        warrior.push_back(hero);
        continue;
      }
    }
    if (const auto hero = ReturnHero(rangers, kRanger)) {
      rangers.push_back(hero);
    } else if (const auto other = ReturnHero(warrior, kWarrior)) {
      warrior.push_back(other);
    }
  }
  // A block's top-left cell is drawn from the free codes; the block's neighbours can then hold no other block.
  const auto place = [&](const Ptr<Hero>& hero, const List<int>& codes) {
    const int last = static_cast<int>(codes.size()) - 1;
    const int pos = codes[static_cast<size_t>(last > 0 ? RandomUtils::RandomInt(0, last) : 0)];
    std::erase_if(free, [&](int code) {
      return std::abs(code / 1000 - pos / 1000) <= 1 && std::abs(code % 1000 - pos % 1000) <= 1;
    });
    army.AddPoint(hero, pos);
  };
  List<Ptr<Hero>> waiting;
  const auto placeIn = [&](const List<Ptr<Hero>>& heroesOfClass, auto inZone) {
    for (const auto& hero : heroesOfClass) {
      List<int> zone;
      for (const int code : free) {
        if (inZone(code)) zone.push_back(code);
      }
      if (zone.empty()) {
        waiting.push_back(hero);
      } else {
        place(hero, zone);
      }
    }
  };
  placeIn(warrior, [](int code) { return code > 1999; });
  placeIn(rangers, [](int code) { return code < 3000; });
  for (const auto& hero : waiting) {
    if (!free.empty()) place(hero, free);
  }
  // Each group takes the strongest soldiers that suit its class, as many as its hero leads.
  const auto groups = team->GetTeamData()->ArmyInfo;
  for (const auto& group : groups) {
    const auto hero = GetHeroById(group->HeroId);
    if (!hero || army.soldiers.empty()) break;
    const int limit = hero->dynamicData()->Troop;
    const auto usable = [limit](const Ptr<Soldier>& entry) {
      const auto row = entry->staticData();
      return (row ? row->Power : 0.f) * static_cast<float>(std::min(entry->num, limit));
    };
    List<Ptr<Soldier>> pool = army.soldiers;
    std::ranges::stable_sort(pool, [&](const auto& a, const auto& b) { return usable(a) > usable(b); });
    const auto row = hero->staticData();
    const bool ranged = row && row->Leixing == kRanger;
    Ptr<Soldier> chosen = pool.Find([&](const Ptr<Soldier>& entry) {
      const auto soldier = entry->staticData();
      return entry->num > 0 && soldier && ((soldier->Type == kRangerSoldiers) == ranged);
    });
    if (!chosen) chosen = pool[0];
    team->Edit(*hero, chosen->soldierId, std::min(chosen->num, limit));
  }
  for (const auto& group : groups) {
    if (group->SoldNum > 0) continue;
    Log::Info("one-key deploy leaves out {}", group->ToString());
    team->Remove(group->Pos);
  }
  // The removed groups' cells are free again.
  army.UpdatePoint();
  if (!team->CheckFormationChange()) {
    Tip(kNothingChanged);
    return;
  }
  if (calldata && calldata->autoSave) army.Send_SaveFormationConfig(team);
  army.UpdateFormationShow();
}

// ---- Confirm and close

bool DrillGroundWindow::CheckIsNotNull() const {
  const auto team = Army().GetSelectTeam();
  return team && team->IsNotEmpty();
}

bool DrillGroundWindow::CheckIsReady() const {
  const auto team = Army().GetSelectTeam();
  return team && team->CheckIsReady();
}

bool DrillGroundWindow::CheckIsIdle() const {
  const auto team = Army().GetSelectTeam();
  return team && GameDocument::Instance()->FuncQueueManager->ArmyIsIdle(team->GetTeamId());
}

void DrillGroundWindow::OnClick_SaveFormationConfig() {
  if (!calldata) return;
  if (calldata->checkArmy) {
    if (!CheckIsNotNull()) return Tip(kNoGroup);
    if (!CheckIsReady()) return Tip(kNoSoldiers);
    if (calldata->checkIdle && !CheckIsIdle()) return Tip(kArmyAway);
  } else if (calldata->checkIdle && IsAway()) {
    // The army editor's confirm saves the army, which the server refuses while it is away: the save is not sent.
    return Tip(kArmyAway);
  }
  const auto team = Army().GetSelectTeam();
  const auto confirm = calldata->confirm;
  if (calldata->autoClose) {
    // What the confirm sends could not go out: the screen stays, as nothing was done.
    if (!ServerConnector::CanSendNow()) return;
    // The picker hands the army on as it is: closing must not undo it.
    confirmed_ = true;
    Close();
  }
  if (confirm) confirm(team);
}

void DrillGroundWindow::OnClick_CloseWindow() {
  UndoEdits();
  const auto team = Army().GetSelectTeam();
  const auto cancel = calldata ? calldata->cancel : nullptr;
  if (cancel) {
    cancel(team);
  }
  Close();
}

void DrillGroundWindow::SetFieldInput(bool on) {
  const Ref<Node> field = _grid->Parent();
  auto group = field->Get<CanvasGroup>();
  if (!group) group = field->Add<CanvasGroup>();
  group->SetBlocksRaycasts(on);
}

void DrillGroundWindow::Close() {
  // The cancel action may have closed the screen already.
  if (UIManager::Instance().FindWindow<DrillGroundWindow>().Get() == this) FinishWindow();
}

void DrillGroundWindow::FinishWindow() {
  WindowBase::FinishWindow();
  // A screen that a full screen had hidden was left with its edits, kept for its showing again.
  UndoEdits();
}

void DrillGroundWindow::UndoEdits() {
  if (confirmed_) return;
  if (const auto team = Army().GetSelectTeam(); team && team->CheckFormationChange()) team->Reset();
  Army().ClearStartPoint();
}

// ---- Showing and hiding

void DrillGroundWindow::DoEnable() {
  WindowBase::DoEnable();
  if (const auto root = UICanvasRoot::Instance()) {
    if (root->FrontUI) root->FrontUI->SetActive(false);
    if (root->BackgroundUI) root->BackgroundUI->SetActive(false);
  }
  _formation->node->SetActive(true);
  ShowRayCasterLater();
  // The heroes are followed while the screen shows; shown again, it reads what changed while it was hidden.
  GameDocument::Instance()->HeroTrainManager->oneHeroEvent.Add(this, &DrillGroundWindow::OnHeroChange);
  if (std::exchange(covered_, false)) OnHeroChange(nullptr);
  // Shown again after a set-up (a full screen over it had hidden it), the screen brings its yard back.
  if (setUp_ && !sceneLoaded) LoadBehindWaiting();
}

void DrillGroundWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const auto document = GameDocument::Instance(); document && document->HeroTrainManager) {
    document->HeroTrainManager->oneHeroEvent.Remove(this, &DrillGroundWindow::OnHeroChange);
  }
  if (const auto root = UICanvasRoot::Instance()) {
    if (root->FrontUI) root->FrontUI->SetActive(true);
    if (root->BackgroundUI) root->BackgroundUI->SetActive(true);
  }
  if (armyRayCaster) armyRayCaster->node->SetActive(false);
  _formation->node->SetActive(false);
  // Closed by any means but a confirm, the army goes back to what the server holds; covered, it keeps its edits.
  covered_ = static_cast<bool>(UIManager::Instance().FindWindow<DrillGroundWindow>());
  if (!covered_) UndoEdits();
  if (armyRayCaster) armyRayCaster->SetEnabled(true);
  UnloadFormationScene();
  _formation->isActualPower = true;
}

void DrillGroundWindow::DoReactive() {
  WindowBase::DoReactive();
  const auto guide = GameDocument::Instance()->GuideManager;
  if (armyRayCaster && guide && guide->IsGuideEnd()) armyRayCaster->SetEnabled(true);
}

void DrillGroundWindow::DoDisactive() {
  WindowBase::DoDisactive();
  if (armyRayCaster) armyRayCaster->SetEnabled(false);
}

}  // namespace game
