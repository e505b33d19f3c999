/*
 * Drives the label over a city building: it fills in name, level and work icon, shows a bubble
 * when the hand-harvest store is ready, and plays the harvest. Show binds a building and loads its
 * store data, and the manager's gather event reloads that data later. LateStep then decides each
 * time from the data whether the bubble is ready, while KeepBubblesClearOfHud places ready bubbles
 * across all labels and can veto one through bubbleUnderHud_. A click blocks the resource counter
 * until the request fails or the flying icons arrive. Visibility of the whole label combines
 * shown_ with the cover bits.
 */
#include "city/ui/BuildeText.h"

#include <array>
#include <cmath>

#include "assets/AC_UI.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuildBase.h"
#include "city/buildings/CityBuilding.h"
#include "city/hud/MainCityWindow.h"
#include "city/hud/MyCityResView.h"
#include "city/scene/CityBuildOffsetConfigs.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/ui/PositionView.h"
#include "city/ui/TipProgress.h"
#include "common/text/Format.h"
#include "config/app/Global.h"
#include "config/city/Buildings.h"
#include "config/store/TableLoader.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/PressContext.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/app/Session.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Resources.h"
#include "protocol/shop/Market.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(BuildeText, TipUI,
          FIELDS(nameText, lvText, gatherObj, gatherIcon, gatherIconBg, animationIcon, animationIcon1, animationIcon2,
                 gatherTween, gatherTween1, gatherTween2, itemObj, itemIcon, itemNum),
          OPTIONAL(workicon, anim_Workicon, MarketObj), ACTIONS(OnClick_Gather, IconClick));

namespace {

constexpr TextId kLevelPrefix{6660};

// The resource a building type produces into its hand-harvest store; 0 for others.
int32_t ResourceOf(int32_t type) {
  // Several types may share one resource: 1006, 1022 and 1023 all give 12. The result 0 doubles as
  // "no harvest" for RefreshGatherUI, which then leaves the icons alone.
  switch (type) {
    case 1006:
    case 1022:
    case 1023: return 12;
    case 1016: return 13;
    case 1017: return 14;
    case 1018: return 15;
    case 1019: return 16;
    default: return 0;
  }
}

BuildingManager& Manager() { return *GameDocument::Instance()->BuildingManager; }

}  // namespace

bool BuildeText::ShouldHideLevel(int32_t buildingType) {
  return buildingType == 1011 || buildingType == 1012 || buildingType == 1013 || buildingType == 1020;
}

void BuildeText::OnEnable() {
  // Hiding and showing the label can enable it repeatedly, so the flag keeps the handler from
  // being added twice. It is removed only on destruction, which means a hidden label still
  // receives gather changes.
  if (listening_) return;
  listening_ = true;
  Manager().OnGatherInfoChange.Add(this, &BuildeText::UpdateGatherInfo);
}

void BuildeText::OnDestroy() {
  // The document may already be gone at shutdown, and the manager is reached through it, so it is
  // tested first.
  if (listening_ && GameDocument::Instance()) Manager().OnGatherInfoChange.Remove(this, &BuildeText::UpdateGatherInfo);
}

// Binds the label to a building and redraws everything that depends on it. The building must have
// its cityBuilding and buildingData set, while a missing config row is allowed and gives an empty
// name. Visibility is settled last, so covers set earlier still hold.
void BuildeText::Show(Ref<CityBuildBase> building) {
  cityBuildBase = std::move(building);
  Init(cityBuildBase->node);
  const auto& record = *cityBuildBase->cityBuilding->buildingData;
  node->SetName(std::to_string(record.BuildingType));
  const auto row = cityBuildBase->cityBuilding->StaticData();
  nameText->SetText(row ? ToLanguage(row->NameId) : std::string());
  lvText->SetText(ShouldHideLevel(record.BuildingType) ? std::string()
                                                       : ToLanguage(kLevelPrefix) + std::to_string(record.Level));
  SetOffset();
  if (anim_Workicon) {
    if (!cityBuildBase->ShowWorkIcon()) {
      anim_Workicon->SetActive(false);
    } else if (row && !row->AnimWorkIcon.empty()) {
      anim_Workicon->SetActive(true);
      const std::string translated = LanguageManager::ToLanguageAssetName(row->AnimWorkIcon, false);
      // A translated icon is used only if the atlas has it; otherwise the untranslated name is
      // tried, and if that is absent too the previous sprite stays.
      const std::string name = AC_UI::IsIn_AC_UI(translated) ? translated : row->AnimWorkIcon;
      if (workicon && AC_UI::IsIn_AC_UI(name)) workicon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(name));
    }
  }
  RefreshGatherUI();
  shown_ = true;
  ApplyCovers();
}

void BuildeText::Hide() {
  shown_ = false;
  ApplyCovers();
}

// Each cover owns one bit, so covers come and go independently. Under both, covers_ is 3; taking
// UnderRing (1) away leaves 2, and the label stays hidden until UnderHud goes as well.
void BuildeText::SetCovered(Cover cover, bool covered) {
  const uint8_t now = covered ? covers_ | cover : covers_ & ~cover;
  if (now == covers_) return;
  covers_ = now;
  ApplyCovers();
}

void BuildeText::ApplyCovers() {
  const bool visible = shown_ && covers_ == 0;
  // The node is touched only on a real change, since this may be asked again with the same answer.
  if (node->ActiveSelf() != visible) node->SetActive(visible);
}

Rect BuildeText::PlateScreenRect() {
  // The label is moved to its building first; otherwise the rectangle could be that of an earlier
  // camera position.
  Follow();
  return CanvasSpace::ScreenRect(Plate());
}

Vec2 BuildeText::PlateSize() { return Plate()->LocalRect().Size(); }

Ref<Node> BuildeText::Plate() {
  // The child is looked up once and kept. A template without one falls back to the whole label.
  if (!plate_) plate_ = node->Find("plate");
  return plate_ ? plate_ : node;
}

// A fifth of the plate's height, so the room scales with zoom: a plate 40 pixels high keeps 8.
float BuildeText::RoomAround(const Rect& plate) { return plate.height / 5; }

Rect BuildeText::BubbleHomeRect() {
  Follow();
  Rect at = CanvasSpace::ScreenRect(gatherObj);
  // The current slide is taken out again: a bubble seen at x 130 with a shift of 30 has its home
  // at 100. Without this, each placement would start from the last one and the bubble would drift.
  at.x -= bubbleShift_.x;
  at.y -= bubbleShift_.y;
  return at;
}

void BuildeText::SetBubbleShift(Vec2 shift) {
  // The harvest's flights and amount start over the bubble, wherever it slid.
  const std::array<Ref<Node>, 3> parts{gatherObj, node->Find("flights"), itemObj};
  // Home positions are recorded before the first move and never again, so every later slide is
  // measured from the template and not from a shifted place.
  if (!bubbleHome_) {
    bubbleHome_.emplace();
    for (size_t i = 0; i < parts.size(); ++i) (*bubbleHome_)[i] = parts[i] ? parts[i]->LocalPosition() : Vec3(0);
  }
  if (shift == bubbleShift_) return;
  bubbleShift_ = shift;
  // The same slide on the screen at any zoom: measured through the label, which grows as the player zooms in.
  const Vec2 from = CanvasSpace::LocalToScreen(node);
  const auto start = CanvasSpace::ScreenToLocal(node, from);
  const auto end = CanvasSpace::ScreenToLocal(node, from + shift);
  const Vec3 move(start && end ? *end - *start : Vec2(0), 0);
  for (size_t i = 0; i < parts.size(); ++i) {
    if (parts[i]) parts[i]->SetLocalPosition((*bubbleHome_)[i] + move);
  }
}

void BuildeText::KeepBubblesClearOfHud(const MyCityUIInterface& overlay) {
  // Kept from frame to frame, so that placing the bubbles allocates nothing once the lists have grown.
  static List<Rect> controls, obstacles;
  // With no ready bubble there is nothing to place, and the collecting of rectangles below is
  // skipped.
  bool anyReady = false;
  for (const auto& [land, label] : overlay.BuildeTextDic) anyReady = anyReady || (label && label->bubbleReady_);
  if (!anyReady) return;
  SafeArea::Controls(controls);
  const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  obstacles.clear();
  float gap = 0;
  for (const auto& [land, label] : overlay.BuildeTextDic) {
    if (!label || !label->node->ActiveInHierarchy()) continue;
    const Rect plate = label->PlateScreenRect();
    // The last visible plate sets the gap used for the controls. With no visible plate it stays 0.
    gap = RoomAround(plate);
    obstacles.push_back(plate);
  }
  // Marks where the names end in the list, so that they can be copied out below without the tips.
  const size_t names = obstacles.size();
  for (const auto& [land, tip] : overlay.UpGradingDic) {
    if (tip && tip->node->ActiveInHierarchy()) obstacles.push_back(CanvasSpace::ScreenRect(tip->node));
  }
  // A bubble keeps from a control the room that a name keeps.
  for (Rect& control : controls)
    control = {control.x - gap, control.y - gap, control.width + 2 * gap, control.height + 2 * gap};
  obstacles.insert(obstacles.end(), controls.begin(), controls.end());
  // Where no short slide clears the bubbles and tips placed before it, a bubble still keeps off the names, its own
  // among them: a name under a bubble cannot be read. Only where that fails too does it keep clear of the controls
  // alone, so that it can be tapped.
  static List<Rect> namesAndControls;
  namesAndControls.assign(obstacles.begin(), obstacles.begin() + static_cast<std::ptrdiff_t>(names));
  namesAndControls.insert(namesAndControls.end(), controls.begin(), controls.end());
  for (const auto& [land, label] : overlay.BuildeTextDic) {
    if (!label || !label->bubbleReady_ || !label->node->ActiveInHierarchy()) continue;
    const Rect home = label->BubbleHomeRect();
    // Three tries with ever fewer obstacles: everything, then names and controls, then controls
    // alone. An empty result after the last one hides the bubble.
    std::optional<Vec2> shift = SafeArea::ClearShift(home, obstacles, screen);
    if (!shift) shift = SafeArea::ClearShift(home, namesAndControls, screen);
    if (!shift) shift = SafeArea::ClearShift(home, controls, screen);
    label->SetBubbleShift(shift.value_or(Vec2(0)));
    label->bubbleUnderHud_ = !shift;
    label->gatherObj->SetActive(!label->bubbleUnderHud_);
    // A placed bubble becomes an obstacle for those after it, so earlier labels in the dictionary
    // get first choice. A hidden bubble takes up no room.
    if (shift) obstacles.push_back({home.x + shift->x, home.y + shift->y, home.width, home.height});
  }
}

void BuildeText::SetOffset() {
  offSet = CityBuildOffsetConfigs::GetCityBuildOffsetByUniqueId(cityBuildBase->landId).UITextNameOffset;
}

// Loads the store data and, for a resource building, puts its icon on the bubble, the flying
// copies and the amount. Copies and amount are hidden and the counter is released, which clears
// what an interrupted harvest may have left when the label is shown anew.
void BuildeText::RefreshGatherUI() {
  UpdateGatherInfo();
  if (const int32_t produced = ResourceOf(cityBuildBase->cityBuilding->buildingData->BuildingType)) {
    resType = produced;
    const auto icon = UIUtils::GetItemIconByConfigID(resType);
    gatherIcon->SetSprite(icon);
    for (const auto& copy : {animationIcon, animationIcon1, animationIcon2, itemIcon}) copy->SetSprite(icon);
    for (const auto& copy : {animationIcon, animationIcon1, animationIcon2}) copy->node->SetActive(false);
    itemObj->SetActive(false);
    ShowResAnimation();
  }
}

void BuildeText::ShowResAnimation() {
  if (const auto counter = FindResView(resType)) counter->RemoveBlockAndShow();
}

Ref<MyCityResView> BuildeText::FindResView(int32_t resType) {
  const auto hud = UIManager::Instance().FindWindow<MainCityWindow>();
  if (!hud) return {};
  for (const auto& counter : hud->GetCurrentResUi()) {
    if (counter && counter->ResId == resType) return counter;
  }
  return {};
}

void BuildeText::UpdateGatherInfo() {
  // The result may be null, which LateStep takes as no bubble.
  if (cityBuildBase) data = Manager().GetHandResDataByPos(cityBuildBase->landId);
}

// Sends the harvest request for the whole resource type. On success the counter stays blocked
// here; the end of the flight set up in PlayHarvest releases it.
Task<> BuildeText::OnClick_Gather() {
  // The count waits for the icons, so that it does not jump before they arrive.
  resView = FindResView(resType);
  if (resView) resView->Block();
  // Its time-out lets the counter go too, while a late answer may still bring the icons.
  const engine::HeldWhileWaiting frozen([counter = resView] {
    if (counter) counter->RemoveBlockAndShow();
  });
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_HandRes{.ResType = resType});
  // A refusal, and a request left unanswered, let the counter go at once.
  if ((!reply.IsSuccess() || reply.Result->State != 1) && resView) resView->RemoveBlockAndShow();
}

void BuildeText::IconClick() {
  if (cityBuildBase) cityBuildBase->WorkIconClick();
}

void BuildeText::SetGatherState(GatherState state) {
  // The state starts as Start, so the template's own frame stays until the state first changes.
  if (state == gatherState) return;
  gatherState = state;
  const std::string_view frame = state == GatherState::End ? "TY175_IconFrame04_02" : "TY175_IconFrame05";
  if (AC_UI::IsIn_AC_UI(frame)) {
    gatherIconBg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(frame));
    gatherIconBg->SetNativeSize();
  }
}

void BuildeText::LateStep() {
  TipUI::LateStep();
  UpdateMarketTime();
  if (!data) {
    bubbleReady_ = false;
    gatherObj->SetActive(false);
    return;
  }
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  // In floating point: a server's time can be anything, and the difference must not overflow. Counted in whole
  // seconds, as the manager's look-up for a ready store counts them, so that the bubble and the look-up agree.
  const double waitedSeconds = std::trunc((static_cast<double>(now) - static_cast<double>(data->Pretime)) / 1000);
  // Strictly greater: with a wait time of 10, a store that has waited 10.9 seconds counts as 10
  // and is not ready; at 11 it is.
  bubbleReady_ = waitedSeconds > TableLoader::GlobalConfig().HandResWaitTime;
  // Readiness is worked out anew, but the HUD verdict is the one from the latest placement, so
  // this line does not bring back a bubble that found no room.
  gatherObj->SetActive(bubbleReady_ && !bubbleUnderHud_);
  SetGatherState(now >= data->Endtime ? GatherState::End : GatherState::Start);
  if (data->PlayState) PlayHarvest();
}

// Once per grant: the three icons fly from the bubble to the counter, which rolls up when the first arrives.
void BuildeText::PlayHarvest() {
  // Cleared before anything can return, so the grant is used up even when there is no counter to
  // fly to.
  data->PlayState = false;
  const auto counter = FindResView(resType);
  if (!counter) return;
  const List<Ref<PositionView>> flights{gatherTween, gatherTween1, gatherTween2};
  // End points and the completion handler are set on the first harvest only. Just one flight
  // carries the handler, so the amount is hidden and the counter released once, not three times.
  if (!animationInit) {
    const Vec3 target = counter->Icon ? counter->Icon->node->Position() : counter->node->Position();
    for (const auto& flight : flights) flight->SetPos(target.x, target.y);
    animationInit = true;
    const Ref<BuildeText> self = this;
    gatherTween->OnAnimationComplete = Action(this, [self, counter] {
      self->itemObj->SetActive(false);
      if (counter) counter->RemoveBlockAndShow();
    });
  }
  for (const auto& flight : flights) {
    flight->node->SetActive(true);
    flight->SetAnimationEnable(true);
  }
  const auto harvested = Manager().GetHandRes(cityBuildBase->landId);
  if (harvested && harvested->Num > 0) {
    itemNum->SetText(Format("x{0}", harvested->Num));
    itemObj->SetActive(true);
  }
}

bool BuildeText::IsMarket() const {
  // A label with no building bound is simply not a market, which lets LateStep ask at any time.
  return cityBuildBase && cityBuildBase->cityBuilding &&
         cityBuildBase->cityBuilding->buildingData->BuildingType == MarketID;
}

void BuildeText::ShowMarketObj(bool active) {
  if (MarketObj) MarketObj->SetActive(active);
}

void BuildeText::UpdateMarketTime() {
  if (!IsMarket()) {
    if (MarketObj && MarketObj->ActiveSelf()) MarketObj->SetActive(false);
    return;
  }
  // Frame times are summed so that the notices are looked through about once a second, in unscaled
  // time and therefore also while the game's time is slowed.
  currentTime += Time::UnscaledDelta();
  if (currentTime <= 1) return;
  currentTime = 0;
  const auto market = Manager().marketData;
  if (!market) return;
  const int64_t now = ServerConnector::GameSvrTime().ClientTimeMillisecond();
  bool due = false;
  for (const auto& notice : market->Notice) {
    // A notice whose time has come is switched from state 0 to 1 in the manager's own data, so it
    // stays due on later checks. One notice in state 1 is enough to show the marker, and the
    // search stops there.
    if (notice->Time > 0 && notice->Time <= now && notice->State == 0) notice->State = 1;
    if (notice->State == 1) {
      due = true;
      break;
    }
  }
  ShowMarketObj(due);
}

}  // namespace game
