/*
 * Runs the counter-attack map window: ShowMap loads the configured map and places items for its
 * lands, then the window follows the land, news and quit events of the ForeignMnager, whose state
 * the classes here read. Selecting a land other than the army's own offers the move button. A move
 * plays the march on the client first and asks the server only when the marker arrives. A land
 * with an event and an answer plays the effect script configured for that pair. Two things hold
 * back the next move: the window's isLine flag during a march and the manager's stopTime during
 * the pause after it.
 */
#include "pve/invasion/EnemyMapWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "assets/AC_Characters.h"
#include "assets/AC_UI.h"
#include "battle/logic/ActionConfigs.h"
#include "battle/view/CharacterAnimation.h"
#include "campaign/war/WarEffectManager.h"
#include "common/animate/ProgressiveUpdater.h"
#include "common/scene/OrloUtils.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Notices.h"
#include "config/events/Invasion.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/UIFog.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/events/Invasion.h"
#include "protocol/player/Player.h"
#include "pve/MapPointPool.h"
#include "pve/invasion/FamousData.h"
#include "pve/invasion/ForeignMnager.h"
#include "ui/framework/ComponentHelpers.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ArcAndGraph.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"

namespace game {

COMPONENT(ForeignRound, Component, FIELDS(text, TextObj));
COMPONENT(EnemyMapEventEffect, Component, OPTIONAL(city));
COMPONENT(EnemyMapBtns, Component, FIELDS(roundItems, btns), ACTIONS(MoveTo, Info));
RECORD(EnemyCityItem::TransformData, FIELDS(selectGroup, NameTxt, cityBtn, cityImg, btnParent, selectObj, root3D,
                                            nameAndSelect, effect, renderTool, rawImage));
// nameParent may be left unset, and SetCityImageRect then leaves the name where it is.
COMPONENT(EnemyCityItem, Component, FIELDS(data), OPTIONAL(nameParent));
COMPONENT(EnemyMapLine, Component, FIELDS(character, lineImg, army, rawImage, nameTxt));
RECORD(EnemyRecordListItem::TransformData, FIELDS(infoType, infoContent));
COMPONENT(EnemyRecordListItem, UIGridItemBase, FIELDS(data));
RECORD(EnemyRecordView::TransformData, FIELDS(toggle, arraw, listContent, updater, listView));
COMPONENT(EnemyRecordView, Component, FIELDS(data));
RECORD(EnemyMapWindow::TransformData,
       FIELDS(closeBtn, mapImg, uiFog, title, time, successCondition, textTime, cityItem, cityParent, contentRect,
              scrollRect, recordView, mapLine, cameraManager, btns));
COMPONENT(EnemyMapWindow, WindowBase, FIELDS(data));

COMPONENT(EnemyMapRenderObjParent, Component);
COMPONENT(EnemySoldEffect, Component, FIELDS(parents, Root3D, root), OPTIONAL(soldName));

Ref<ForeignRound> ForeignRound::instance;
// The most recently created parent; EnemySoldEffect tests it for null, since a figure can start
// before any such parent exists.
Ref<EnemyMapRenderObjParent> EnemyMapRenderObjParent::instance;

namespace {

// Texts of the counter-attack map. The event's own title and energy lines; the question before leaving; the three
// reasons of an end and the line that names one; the two refusals of a move; the news' label.
constexpr TextId kMapTitle{11110};
constexpr TextId kEnergy{11111};
constexpr TextId kAskQuit{11112};
constexpr TextId kEndEnergy{11113};
constexpr TextId kEndTime{11114};
constexpr TextId kEndOther{11115};
constexpr TextId kEndMessage{11116};
constexpr TextId kMarching{11117};
constexpr TextId kCannotMoveYet{11118};
constexpr TextId kRegrouping{11121};
constexpr TextId kRecordType{11119};
// One-based, as SetBtns counts: 1 stands for btns[0].
constexpr int kMoveButton = 1;
// In the units of a land point's x and y; a distance of exactly 300 still counts as near.
constexpr float kRevealDistance = 300;

// The one clock for the pause, the end time and the march, in milliseconds; mixing in a device
// clock would shift them against each other.
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// Null when there is no document or no manager in it, so callers test the result, also while
// components are being torn down.
Ref<ForeignMnager> Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->ForeignMnager ? document->ForeignMnager : nullptr;
}

// Cuts toward zero instead of rounding: 0.1239 becomes 0.123 and -0.1239 becomes -0.123.
float Truncate3(float value) { return std::trunc(value * 1000) / 1000; }

// A land without a point yields the default vector, which looks like a real position; code that
// must tell the two apart tests pointData() itself, as InitData does.
Vec2 PointOf(EnemyLandData& land) {
  const Ptr<FamousPointData> point = land.pointData();
  return point ? Vec2{point->x, point->y} : Vec2{};
}

}  // namespace

// ---- 3D objects

void EnemyMapRenderObjParent::OnCreate() { instance = this; }

void EnemyMapRenderObjParent::SetItem(Ref<Node> item) {
  if (item) item->SetParent(node);
}

// Puts a copy of soldName under the parents. A parent whose copy does not load is skipped, so objs
// can be shorter than parents and the indices need not match.
void EnemySoldEffect::OnFirstFrame() {
  objs.clear();
  for (const Ref<Node>& parent : parents) {
    const Ref<Node> figure = AC_Characters::GetAssetFromCharacters<Node>(soldName, parent);
    if (!figure) continue;
    ComponentUtil::NormalizeTransform(figure);
    objs.push_back(figure);
  }
  // Comes after the loop so that figures attached below Root3D get the layer as well.
  OrloUtils::SetLayerRecursively(Root3D, RenderTextureTool::RenderTextureLayerName);
  if (EnemyMapRenderObjParent::instance) EnemyMapRenderObjParent::instance->SetItem(root);
}

void EnemySoldEffect::OnDestroy() {
  // OnFirstFrame may have moved root under the shared parent, where it would outlive this
  // component if it were not destroyed here.
  if (root) root->Destroy();
  objs.clear();
}

// ---- The pause between moves

void ForeignRound::OnCreate() { instance = this; }

void ForeignRound::OnFirstFrame() {
  // The event reports only later changes; the direct call after it picks up a pause that is
  // already running.
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnStopTimeChange.Add(this, &ForeignRound::OnTimeChange);
  OnTimeChange();
}

void ForeignRound::OnDestroy() {
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnStopTimeChange.Remove(this, &ForeignRound::OnTimeChange);
}

// No manager or no stop time means no pause. The pause ends once less than 1 ms is left: with Time
// at 5000, server time 4999 still blocks and 5000 allows the move.
bool ForeignRound::CanMove() {
  const Ref<ForeignMnager> manager = Manager();
  return !manager || !manager->stopTime || manager->stopTime->Time - ServerNow() < 1;
}

void ForeignRound::OnTimeChange() {
  const bool waiting = !CanMove();
  TextObj->SetActive(waiting);
  // A false CanMove implies that the manager and its stopTime exist, which is why neither is
  // tested again here.
  if (waiting) SetText(Manager()->stopTime->Time - ServerNow());
}

void ForeignRound::SetText(int64_t remain) {
  // GetOrAdd keeps a single countdown component on the text's node, however many pauses follow.
  // Its callback receives milliseconds and shows whole seconds, so 2999 reads as 2.
  const Ref<UITextTime> countDown = text->node->GetOrAdd<UITextTime>();
  countDown->SetTimeWithRemainMillisecond(remain, {this, [this](int64_t left) {
                                                     text->SetText(FormatText(kRegrouping, left / 1000));
                                                     if (left > 0) return;
                                                     TextObj->SetActive(!CanMove());
                                                     if (const Ref<ForeignMnager> manager = Manager())
                                                       manager->stopTime = nullptr;
                                                   }});
}

// ---- A land's event

std::string EnemyMapEventEffect::ScriptOf(const WokouFGEventDefine& row, int32_t answer) {
  switch (answer) {
    case 0: return row.Biaoxian1;
    case 1: return row.Biaoxian2;
    case 2: return row.Biaoxian3;
    default: return {};
  }
}

void EnemyMapEventEffect::ShowData(Ptr<EnemyLandData> land, bool reconnectMode) {
  const Ptr<WKLandInfo> info = land ? land->landInfo : nullptr;
  // Pushes that repeat the event and answer already shown are dropped, so a running script is not
  // started again: after event 5 with answer 0, another 5/0 returns here, while 5/1 goes on.
  // shown_ lets the very first call through.
  if (shown_ && info && info->Event == eventId && info->Answer == answerIndex) return;
  reconnect = reconnectMode;
  eventId = info ? info->Event : 0;
  // -1 marks a land without info; it differs from answer 0, which is a real answer with a script.
  answerIndex = info ? info->Answer : -1;
  landData = std::move(land);
  shown_ = true;
  InitEffect();
}

Task<> EnemyMapEventEffect::InitEffect() {
  const Ptr<WKLandInfo> info = landData ? landData->landInfo : nullptr;
  // There is something to play only with a positive event id and an answer of 0 or more. Otherwise
  // effects left from an earlier event are removed.
  if (!info || info->Event <= 0 || info->Answer < 0) {
    HideEffect();
    co_return;
  }
  eventDefine = ToWokouFGEventDefine(info->Event);
  if (!eventDefine) co_return;
  const std::string script = ScriptOf(*eventDefine, info->Answer);
  if (script.empty()) {
    HideEffect();
    Log::Info("反攻事件 {0} 没有表现{1} {2}", info->Event, info->Answer, eventDefine->Name);
    co_return;
  }
  co_await PlayScript(script);
}

// Groups are split at '|' and run one after another, while the actions inside a group are split at
// ',' and start together. For example "1:x:2,3:4:1|2:y" creates effect x for 2 seconds and plays
// animation 4 for 1 second, waits the longer 2 seconds, then changes the picture to y.
Task<> EnemyMapEventEffect::PlayScript(std::string script) {
  stopped_ = false;
  for (const std::string& group : Split(script, '|')) {
    co_await ExcuteActionGroup(group);
    // Set by a group whose time could not be read; the groups after it must not run.
    if (stopped_) co_return;
  }
}

Task<> EnemyMapEventEffect::ExcuteActionGroup(std::string group) {
  const std::string name = eventDefine ? eventDefine->Name : std::string();
  if (group.empty()) {
    Log::Warning("没有事件表现！：{0}  {1} {2} {3}", eventId, name, group, name);
    co_return;
  }
  float groupTime = 0;
  for (const std::string& action : Split(group, ',')) {
    // An action reads type:name:time. The time is in seconds and may be left out, which counts as
    // 0.
    const List<std::string> fields = Split(action, ':');
    // An action without both a type and a name is skipped alone; the rest of its group still runs.
    if (fields.size() < 2) {
      Log::Warning("配置错误：{0}  {1} {2}", eventId, name, group);
      continue;
    }
    float time = 0;
    if (fields.size() > 2) {
      const auto parsed = TryParseDouble(fields[2]);
      // A time that is no number ends this land's presentation here, later groups included.
      if (!parsed) {
        Log::Error("the event {0} has a time that is no number: {1}", eventId, action);
        stopped_ = true;
        co_return;
      }
      time = static_cast<float>(*parsed);
    }
    // The longest action decides the group's length, so times of 2 and 1 give a wait of 2 seconds,
    // not 3.
    groupTime = std::max(groupTime, time);
    // In reconnect mode timed actions are left out and untimed ones applied without waiting, so
    // the land goes straight to the lasting result: "1:x:2,2:y" only sets picture y.
    if (!(time > 0 && reconnect)) ExcuteAction(fields[0], fields[1], time);
  }
  if (!reconnect && groupTime > 0) co_await WaitSeconds(groupTime, this);
}

void EnemyMapEventEffect::ExcuteAction(const std::string& type, const std::string& name, float time) {
  // A skipped action still counts toward the group's wait, because the caller takes its time
  // before calling.
  if (name.empty() || type.empty() || IsThisDisabled()) return;
  Log::Info("Excute action Name:{0}  Type:{1}  Time:{2}  CurrentTime:{3}", name, type, time, Time::Now());
  if (type == "1") {
    CreateEffect(name, time);
  } else if (type == "2") {
    ChangeImg(name, time);
  } else if (type == "3") {
    PlayAnimation(name, time);
  } else if (type == "4") {
    PlayCharEffect(name, time);
  }
}

// The copy is kept in pools so that HideEffect can remove it early. With a time of 0 no removal is
// scheduled, and the effect stays until HideEffect runs or its node goes.
void EnemyMapEventEffect::CreateEffect(const std::string& name, float time) {
  const Ref<Node> effect = AC_UI::GetAssetFromUI<Node>(name, node);
  if (!effect) return;
  ComponentUtil::NormalizeTransform(effect);
  pools.push_back(effect);
  effect->SetActive(true);
  DelayCall(time, {this, [this, effect] {
                     std::erase(pools, effect);
                     // HideEffect may have destroyed the effect during the delay, hence the second
                     // test.
                     if (effect) effect->Destroy();
                   }});
}

// Nothing reverts the picture later, so a time given for this action only lengthens the group's
// wait.
void EnemyMapEventEffect::ChangeImg(const std::string& name, float /*time*/) { city->SetItemImg(name); }

// The name is the number of an ActionEnum value, and text that is no number falls back to Idle.
// After a positive time the model returns to Idle; with a time of 0 the animation is left as it
// is.
void EnemyMapEventEffect::PlayAnimation(const std::string& name, float time) {
  city->PlayModelAnimtion(TryParseInt(name).value_or(static_cast<int>(ActionEnum::Idle)));
  DelayCall(time, {this, [this] { city->PlayModelAnimtion(static_cast<int>(ActionEnum::Idle)); }});
}

void EnemyMapEventEffect::PlayCharEffect(const std::string& name, float time) {
  city->PlayEffect(name);
  DelayCall(time, {this, [this] { city->HideEffect(); }});
}

// Runs complete only after a positive time, and only if the node is still active by then. A time
// of 0 or less drops complete instead of calling it at once, and that is what makes untimed
// effects last.
Task<> EnemyMapEventEffect::DelayCall(float time, Action complete) {
  if (time <= 0) co_return;
  co_await WaitSeconds(time, this);
  if (!IsThisDisabled() && complete) complete();
}

bool EnemyMapEventEffect::IsThisDisabled() const { return !node || !node->ActiveSelf(); }

// Removes only what CreateEffect made; a changed picture, a model animation or a character effect
// is left alone.
void EnemyMapEventEffect::HideEffect() {
  for (const Ref<Node>& effect : pools) {
    if (effect) effect->Destroy();
  }
  pools.clear();
}

void EnemyMapEventEffect::OnDestroy() { pools.clear(); }

// ---- The button ring

void EnemyMapBtns::SetBtns(const List<int>& lists, Ref<Node> parentTrans, Action onMove) {
  node->SetActive(true);
  OnMove = std::move(onMove);
  List<Ref<Node>> shown;
  for (int i = 1; i <= static_cast<int>(btns.size()); ++i) {
    // The list holds one-based button numbers: {1} shows btns[0] and hides the others. Numbers
    // beyond the buttons match nothing and are ignored.
    const bool on = std::ranges::find(lists, i) != lists.end();
    btns[i - 1]->SetActive(on);
    if (on) shown.push_back(btns[i - 1]);
  }
  roundItems->ShowList(shown);
  // The lands share one ring, so it is moved onto the land in question; without a parent it stays
  // where it was last.
  if (parentTrans) node->SetPosition(parentTrans->Position());
}

void EnemyMapBtns::HideBtns() { node->SetActive(false); }

Task<> EnemyMapBtns::MoveTo() {
  if (OnMove) OnMove();
  co_return;
}

void EnemyMapBtns::Info() {}

// ---- A land

void EnemyCityItem::OnCreate() {
  data.cityBtn->onClick.Add(this, &EnemyCityItem::OnSelect);
  // The effect needs its land before a script runs, since the picture, animation and character
  // steps call back through city without a test.
  data.effect->city = this;
}

void EnemyCityItem::OnDestroy() {
  if (data.cityBtn) data.cityBtn->onClick.Remove(this, &EnemyCityItem::OnSelect);
}

void EnemyCityItem::OnSelect() {
  if (OnClick) OnClick(Ref<EnemyCityItem>(this));
}

// The configured row takes precedence over the server's info; 0 means that neither is known.
int32_t EnemyCityItem::LandId() const {
  if (!landData) return 0;
  if (const auto row = landData->define()) return row->LandId;
  return landData->landInfo ? landData->landInfo->LandId : 0;
}

// First display of a land. Without reconnect the effect is told nothing yet, so that a later
// UpdatePoint can play the event in full.
void EnemyCityItem::ShowPointData(Ptr<EnemyLandData> landInfo, Callback<void(Ref<EnemyCityItem>)> onClick,
                                  bool reconnect) {
  landData = std::move(landInfo);
  OnClick = std::move(onClick);
  SetItemType();
  SetName();
  SetCity();
  // Comes after SetCity, so that a picture set by the event's script replaces the configured one
  // instead of being overwritten by it.
  if (reconnect) data.effect->ShowData(landData, true);
}

// Leaves out SetCity on purpose of order: a picture that an event has changed must survive later
// pushes.
void EnemyCityItem::UpdatePoint(Ptr<EnemyLandData> landInfo) {
  landData = std::move(landInfo);
  data.effect->ShowData(landData, false);
  SetItemType();
  SetName();
}

void EnemyCityItem::SetItemType() {
  const Ref<ForeignMnager> manager = Manager();
  if (!manager || !landData) return;
  // Show receives a bit mask with one bit for the type: type 0 passes 1 and type 2 passes 4.
  data.selectGroup->Show(1 << static_cast<int>(manager->GetType(*landData)));
}

void EnemyCityItem::SetName() {
  const Ref<ForeignMnager> manager = Manager();
  const Ref<GameDocument> document = GameDocument::Instance();
  // The land where the army stands carries the player's name instead of its own. The name
  // therefore depends on currentLandID and has to be set again on the old and the new land after a
  // move.
  if (manager && LandId() == manager->currentLandID && document && document->PlayerManager &&
      document->PlayerManager->mPlayerData) {
    UIUtils::SetPlayerText(data.NameTxt, document->PlayerManager->mPlayerData->Name);
    return;
  }
  const auto row = landData ? landData->define() : Maybe<const WokouFGMapDefine>();
  data.NameTxt->SetText(row ? ToLanguage(row->NameId) : std::string());
}

void EnemyCityItem::SetCity() {
  const auto row = landData ? landData->define() : Maybe<const WokouFGMapDefine>();
  if (!row) return;
  // Icon reads kind:name, with a scale added for models: "1:a" shows picture a, and "2:b:1.5"
  // shows model b at scale 1.5. A scale that is missing or no number is passed on as 0, and other
  // kinds change nothing.
  const List<std::string> fields = Split(row->Icon, ':');
  if (fields.size() < 2) {
    Log::Error("据点图片错误！检查配置表WardiFGMap");
    return;
  }
  if (fields[0] == "1") {
    SetItemImg(fields[1]);
  } else if (fields[0] == "2") {
    const float scale = fields.size() > 2 ? static_cast<float>(TryParseDouble(fields[2]).value_or(0)) : 0.f;
    SetItemModel(fields[1], scale);
  }
}

void EnemyCityItem::SetItemImg(const std::string& Name) {
  // An event script can set a picture on a land that shows a model, so the model view has to be
  // switched off first.
  ShowModel(false);
  const Ref<Sprite> sprite = UIUtils::GetIconByString(Name);
  data.cityImg->SetSprite(sprite);
  Log::Info("enemy land picture {0}", Name);
  // The item takes the picture's own size; without a sprite it falls back to the 200 by 200 that
  // the model view uses.
  const Vec2 size = sprite ? Vec2{sprite->rect.width, sprite->rect.height} : Vec2{200, 200};
  SetCityImageRect(size.x, size.y);
}

// The model view is switched on before the load ends. In between, isModel_ is true while charAni
// may still be null, and PlayModelAnimtion stores requests in pendingAction_.
Task<> EnemyCityItem::SetItemModel(std::string name, float scale) {
  ShowModel(true);
  const Ref<Node> model = co_await data.renderTool->SetModelAsync(name, scale, false, false);
  if (!model) co_return;
  charAni = model->GetOrAdd<AutoplayCharacterAnimation>();
  // Plays the last animation asked for during the load; 0 means that none was asked for, and Idle
  // is played.
  PlayModelAnimtion(pendingAction_ != 0 ? pendingAction_ : static_cast<int>(ActionEnum::Idle));
  pendingAction_ = 0;
}

void EnemyCityItem::ShowModel(bool show) {
  isModel_ = show;
  data.rawImage->node->SetActive(show);
  data.renderTool->node->SetActive(show);
  // The picture is hidden through its alpha and its node stays active, unlike the two nodes of the
  // model view.
  data.cityImg->SetColor(Color{1, 1, 1, show ? 0.f : 1.f});
  if (show) SetCityImageRect(200, 200);
}

void EnemyCityItem::SetCityImageRect(float x, float y) {
  data.cityImg->node->SetSize({x, y});
  if (nameParent) {
    data.nameAndSelect->SetParent(nameParent);
    // The name now hangs under nameParent and no longer follows the item, so its place is
    // computed: a height of 200 puts it 100 above the item's position. The item must have its
    // final position before this runs, which GetPoolItem sees to, and both parents must share the
    // same local space.
    data.nameAndSelect->SetLocalPosition(node->LocalPosition() + Vec3{0, y * 0.5f, 0});
  }
}

// Ignored while a picture is shown. Until the model has loaded, only the latest request is kept,
// so two calls during the load play just the second.
void EnemyCityItem::PlayModelAnimtion(int aniName) {
  if (!isModel_) return;
  if (!charAni) {
    pendingAction_ = aniName;
    return;
  }
  charAni->Play(static_cast<ActionEnum>(aniName));
}

Task<> EnemyCityItem::PlayEffect(std::string name) {
  effectObj = co_await AC_Characters::GetAssetAsyncFromCharacters<Node>(name);
  if (!effectObj) co_return;
  effectObj->SetParent(data.root3D);
  OrloUtils::SetLayerRecursively(effectObj, RenderTextureTool::RenderTextureLayerName);
  ComponentUtil::NormalizeTransform(effectObj);
}

// The effect goes back to the character catalog's pool; the item lets go of it, so that a second hide cannot hand the
// pool a copy that another land has taken since.
void EnemyCityItem::HideEffect() {
  if (!effectObj) return;
  AC_Characters::Container().ReleaseToGameObjectPool(effectObj);
  effectObj = nullptr;
}

void EnemyCityItem::SetSelected(bool b) {
  Select = b;
  data.selectObj->SetActive(b);
}

// ---- The march

void EnemyMapLine::ShowData(Ptr<EnemyLandData> start, Ptr<EnemyLandData> target, float seconds, Action complete) {
  landData = std::move(start);
  targetData = std::move(target);
  time = seconds;
  Complete = std::move(complete);
  // Progress is computed from this start on the server clock and not summed up per frame, so slow
  // or skipped frames do not lengthen the march.
  currentTime = ServerNow();
  // For a fresh march isStart is still false here, so InitData places the marker without
  // completing anything. Even a march of 0 seconds then completes in the first OnUpdate, after the
  // line has been set up.
  InitData();
  isStart = true;
  army->SetActive(true);
  lineImg->SetActive(true);
}

void EnemyMapLine::InitData() {
  // Without both points the geometry stays as it was, but the march still runs its time and calls
  // Complete, so the window is not left waiting.
  if (!landData || !targetData || !landData->pointData() || !targetData->pointData()) return;
  startPos = PointOf(*landData);
  endPos = PointOf(*targetData);
  const Vec2 delta = endPos - startPos;
  const float distance = std::hypot(delta.x, delta.y);
  // The line is a whole number of picture widths long, two fewer than fit between the lands and
  // never below zero. At a width of 100, a distance of 550 gives 5 - 2 = 3 widths, or 300, and a
  // distance of 150 gives 0.
  const float repeats = std::max(0.f, std::trunc(distance / width) - 2);
  lineImg->SetSize({repeats * width, lineImg->Size().y});
  lineWidth = repeats * width;
  // Degrees measured from the x axis: a target straight along positive y gives 90.
  angle = std::atan2(delta.y, delta.x) * 180.f / std::numbers::pi_v<float>;
  lineImg->SetLocalRotation(Vec3{0, 0, angle});
  character->SetLocalRotation(Vec3{0, 0, 201 - angle});
  node->SetLocalPosition(Vec3{(startPos + endPos) * 0.5f, 0});
  SetArmyPos();
  nameTxt->node->SetActive(false);
}

void EnemyMapLine::SetArmyPos() {
  // If the server clock is corrected backwards, the elapsed time would turn negative; it then
  // counts as 0 and the marker waits at the start.
  const int64_t elapsed = std::max<int64_t>(0, ServerNow() - currentTime);
  allTime = time;
  // The elapsed time is in milliseconds and time in seconds: 1500 ms of a 3 second march give 0.5.
  // A time of 0 counts as finished, which also avoids the division by zero.
  const float progress =
      std::clamp(time != 0 ? static_cast<float>(static_cast<double>(elapsed) / (time * 1000.0)) : 1.f, 0.f, 1.f);
  // The line's node sits between the lands; the marker is placed relative to it.
  const Vec2 middle = (startPos + endPos) * 0.5f;
  // With lands at x 0 and x 400 the node sits at 200, so a quarter of the way gives 100 - 200 =
  // -100.
  army->SetLocalPosition(Vec3{startPos + (endPos - startPos) * progress - middle, 0});
  if (progress >= 1 && isStart) OnComplete();
}

void EnemyMapLine::OnComplete() {
  // Cleared before the callback, so that no later update can complete the same march again and
  // send a second request.
  isStart = false;
  if (Complete) Complete();
  army->SetActive(false);
  lineImg->SetActive(false);
}

void EnemyMapLine::OnUpdate() {
  if (isStart) SetArmyPos();
}

// ---- The news

std::string EnemyRecordListItem::GetTypeName() { return ToLanguage(kRecordType); }

void EnemyRecordListItem::SetData(Ptr<ForeignRecordData> entry, int /*index*/) {
  recordData = std::move(entry);
  ShowRecord();
}

void EnemyRecordListItem::ShowRecord() {
  if (!recordData) return;
  data.infoType->SetText("[" + GetTypeName() + "] " +
                         DateTimeUtils::ToMilliDateTimeStrFormat(recordData->time, "HH:mm:ss"));
  std::string content;
  const size_t count = recordData->datas.size();
  for (size_t i = 0; i < count; ++i) {
    const auto& record = recordData->datas[i];
    const auto row = ToTipDefine(record.Id);
    std::string line;
    if (!row) {
      Log::Error("tips id：{0} 不存在，检查配置！", record.Id);
      // Only the entry with the unknown id is left out; the others are still shown.
      continue;
    }
    // A text without parameters bypasses the formatter, so braces in it are shown as they are.
    if (record.Parm.empty()) {
      line = ToLanguage(row->ContentId);
    } else {
      List<FormatArg> args;
      for (const std::string& value : record.Parm) args.push_back(FormatArg(value));
      // A text whose placeholders do not fit its parameters can throw; catching it here costs one
      // line instead of the whole record.
      try {
        line = FormatWith(ToLanguage(row->ContentId), args);
      } catch (const std::exception& error) {
        Log::Error("record {0} does not format: {1}", record.Id, error.what());
        continue;
      }
    }
    content += line;
    if (i + 1 < count) content += "\n";
  }
  data.infoContent->SetText(content);
}

void EnemyRecordView::OnCreate() { data.toggle->onValueChanged.Add(this, &EnemyRecordView::ShowListContent); }

void EnemyRecordView::OnDestroy() {
  if (data.toggle) data.toggle->onValueChanged.Remove(this, &EnemyRecordView::ShowListContent);
}

void EnemyRecordView::OnEnable() {
  // The view listens only while enabled, and enabling does not redraw the list; changes missed in
  // between appear with the next Show or the next change.
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnRecordChange.Add(this, &EnemyRecordView::UpdateList);
}

void EnemyRecordView::OnDisable() {
  if (const Ref<ForeignMnager> manager = Manager()) manager->OnRecordChange.Remove(this, &EnemyRecordView::UpdateList);
}

void EnemyRecordView::Show() { UpdateList(); }

void EnemyRecordView::UpdateList() {
  const Ref<ForeignMnager> manager = Manager();
  // A copy of the list that the cell callback captures, so that its count and indices stay valid
  // even if the manager's records change before a cell is filled.
  const List<Ptr<ForeignRecordData>> entries = manager ? manager->records : List<Ptr<ForeignRecordData>>{};
  data.listView->SetCount(static_cast<int>(entries.size()),
                          {this, [entries](Ref<UIGridItemBase> cell, int i) {
                             if (const Ref<EnemyRecordListItem> row = cell.As<EnemyRecordListItem>()) {
                               row->SetData(entries[i], i);
                             }
                           }});
}

void EnemyRecordView::ShowListContent(bool b) {
  data.arraw->SetLocalScale(b ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
  if (b) {
    data.updater->Trigger();
  } else {
    data.updater->ReverseTrigger();
  }
}

// ---- The window

void EnemyMapWindow::DoEnable() {
  WindowBase::DoEnable();
  // Listening follows the enabled state and is undone in DoDisable, so the manager's events do not
  // reach a disabled window.
  AddListener();
}

void EnemyMapWindow::DoDisable() {
  WindowBase::DoDisable();
  RemoveListener();
}

void EnemyMapWindow::OnDestroy() {
  WindowBase::OnDestroy();
  // A march still under way ends with the window.
  isLine = false;
  // The map was loaded into the shared WorldMapControl by LoadMap, so it does not go away with
  // this window's own nodes.
  WorldMapControl::Instance().Unload2DMap();
}

void EnemyMapWindow::AddListener() {
  data.closeBtn->onClick.Add(this, &EnemyMapWindow::CloseBtn);
  if (const Ref<ForeignMnager> manager = Manager()) {
    manager->OnLandChange.Add(this, &EnemyMapWindow::UpdatePoint);
    manager->OnLandsChange.Add(this, &EnemyMapWindow::UpdatePoints);
    manager->OnWKQuit.Add(this, &EnemyMapWindow::Quit);
  }
}

void EnemyMapWindow::RemoveListener() {
  data.closeBtn->onClick.Remove(this, &EnemyMapWindow::CloseBtn);
  if (const Ref<ForeignMnager> manager = Manager()) {
    manager->OnLandChange.Remove(this, &EnemyMapWindow::UpdatePoint);
    manager->OnLandsChange.Remove(this, &EnemyMapWindow::UpdatePoints);
    manager->OnWKQuit.Remove(this, &EnemyMapWindow::Quit);
  }
}

Task<> EnemyMapWindow::ShowMap(int id, bool reconnect) {
  // A flag left over from an earlier showing would make OnMove refuse moves as if a march were
  // under way.
  isLine = false;
  define = ToWokouDefine(id);
  fgDefine = ToWokouFGDefine(id);
  const Ref<ForeignMnager> manager = Manager();
  mapData = nullptr;
  // The id finds the row in WokouFGDefine, and that row names the map. If either lookup fails,
  // mapData stays null and LoadMap is given an empty name.
  if (manager && fgDefine) {
    if (const auto found = manager->enemyData->maps.Find(fgDefine->MapId)) mapData = *found;
  }
  points.clear();
  if (mapData) {
    for (const auto& point : mapData->points) points.emplace(point->id, point);
  }
  co_await PrepareEffect();
  co_await LoadMap(mapData ? mapData->mapName : std::string(), reconnect);
}

// The result is true even when an asset did not load, so soldAround and soldAttack still need a
// null test before use.
Task<bool> EnemyMapWindow::PrepareEffect() {
  soldAround = co_await AC_UI::GetAssetAsyncFromUI<Node>("SoldAround", node);
  if (soldAround) soldAround->SetActive(false);
  soldAttack = co_await AC_UI::GetAssetAsyncFromUI<Node>("SoldAttack", node);
  if (soldAttack) soldAttack->SetActive(false);
  co_return true;
}

// The order matters: the old items are parked first, CreatePoints then fills lists and selects the
// army's land, CenterContent centres on that selection, and SetFog reads the positions of the
// placed items.
Task<> EnemyMapWindow::LoadMap(std::string name, bool reconnect) {
  ClearMapItems();
  co_await WorldMapControl::Instance().Load2DMapByName(name, {}, false);
  if (const Ptr<RenderTexture> texture = WorldMapControl::Instance().GetMapTexture(2000, 1800)) {
    data.mapImg->SetTexture(texture);
  }
  CreatePoints(reconnect);
  CenterContent();
  SetInfo();
  ActionCount();
  data.recordView->Show();
  StartCountDown();
  // SetFog gives up while the content has no size; waiting for the end of the frame lets the
  // layout settle first.
  co_await EndOfFrame(this);
  SetFog();
}

// Items are put aside for GetPoolItem to reuse, so showing another map need not instantiate them
// all anew.
void EnemyMapWindow::ClearMapItems() { MapPointPool::ParkAll(lists, pools); }

Ref<EnemyCityItem> EnemyMapWindow::CreateItem() {
  const Ref<Node> copy = data.cityItem->Instantiate(data.cityParent);
  copy->SetActive(true);
  return copy->GetOrAdd<EnemyCityItem>();
}

Ref<EnemyCityItem> EnemyMapWindow::GetPoolItem(Vec2 position) {
  Ref<EnemyCityItem> item = MapPointPool::Unpark(pools);
  if (!item) {
    item = CreateItem();
  }
  // The position is set before the caller shows the land, because the name's position is derived
  // from it.
  item->node->SetLocalPosition(Vec3{position, 0});
  return item;
}

void EnemyMapWindow::CreatePoints(bool reconnect) {
  const Ref<ForeignMnager> manager = Manager();
  maps.clear();
  if (!manager || !define) return;
  if (const auto rows = ToWokouFGMapListDefine(define->Id)) {
    for (const auto row : *rows) maps.push_back(row.Get());
  }
  for (const WokouFGMapDefine* row : maps) {
    const auto land = manager->landDatas.Find(row->LandId);
    const Ptr<FamousPointData> point = land ? (*land)->pointData() : nullptr;
    if (!point) {
      Log::Error("据点{0}没有point 信息！", row->LandId);
      break;
    }
    const Ref<EnemyCityItem> item = GetPoolItem({point->x, point->y});
    lists.Set(row->LandId, item);
    item->ShowPointData(*land, {this, &EnemyMapWindow::OnSelect}, reconnect);
    // The army's land becomes both the start of the next march and the first selection. OnSelect
    // shows no move button for it.
    if (row->LandId == manager->currentLandID) {
      SetLastItem(item);
      OnSelect(item);
    }
  }
}

// Selecting the same item again toggles it, and selecting another moves the selection.
// currentSelectItem is kept after a deselection, so a third click on the same land selects it once
// more.
void EnemyMapWindow::OnSelect(Ref<EnemyCityItem> item) {
  if (!item) return;
  bool deselect = false;
  if (item == currentSelectItem) {
    deselect = item->Select;
    item->SetSelected(!item->Select);
  } else {
    item->SetSelected(true);
    // currentSelectItem still means the previous item here; it is replaced only at the end of the
    // method.
    UnSelectLast();
  }
  const Ref<ForeignMnager> manager = Manager();
  if (deselect || (manager && item->LandId() == manager->currentLandID)) {
    data.btns->HideBtns();
  } else {
    ShowBtns(item);
  }
  currentSelectItem = item;
}

void EnemyMapWindow::UnSelectLast() {
  if (currentSelectItem) currentSelectItem->SetSelected(false);
}

void EnemyMapWindow::ShowBtns(Ref<EnemyCityItem> item) {
  data.btns->SetBtns({kMoveButton}, item->GetBtnParent(), {this, &EnemyMapWindow::OnMove});
}

// isLine blocks from the start of a march until the server has answered, and CanMove blocks during
// the pause. A refused move leaves the buttons open, so the player can press again.
void EnemyMapWindow::OnMove() {
  if (isLine) {
    UIUtils::SimpleTips(ToLanguage(kMarching));
    return;
  }
  if (!ForeignRound::CanMove()) {
    UIUtils::SimpleTips(ToLanguage(kCannotMoveYet));
    return;
  }
  data.btns->HideBtns();
  MoveClick(currentSelectItem);
}

void EnemyMapWindow::MoveClick(Ref<EnemyCityItem> item) {
  // Without the army's own land there is nowhere to march from.
  if (!item || !lastSelectItem) return;
  data.mapLine->node->SetActive(true);
  ShowLine(item);
}

void EnemyMapWindow::ShowLine(Ref<EnemyCityItem> end) {
  isLine = true;
  // The march takes TimeCD seconds on the client, and the request goes out on arrival. The
  // callback holds its own target, so selecting another land on the way does not redirect the
  // army.
  data.mapLine->ShowData(lastSelectItem->landData, end->landData, TimeCD, {this, [this, end] {
                                                                             data.mapLine->node->SetActive(false);
                                                                             data.btns->HideBtns();
                                                                             QuestToRemote(end);
                                                                           }});
}

Task<> EnemyMapWindow::QuestToRemote(Ref<EnemyCityItem> item) {
  const Ref<ForeignMnager> manager = Manager();
  const bool moved = manager && co_await manager->FGMove(item->LandId());
  if (moved) {
    // Only an accepted move shifts the start of the next march; after a refusal the army still
    // sets out from the old land.
    SetLastItem(item);
    SetCityInMiddleOfScreen(item);
  }
  // Cleared after a refusal too, or no further move could be made in this window.
  isLine = false;
}

void EnemyMapWindow::SetLastItem(Ref<EnemyCityItem> item) { lastSelectItem = item; }

void EnemyMapWindow::CenterContent() { SetCityInMiddleOfScreen(currentSelectItem); }

void EnemyMapWindow::SetCityInMiddleOfScreen(Ref<EnemyCityItem> item) {
  if (item) data.cameraManager->CenterToSelected(item->node, true, true);
}

// Turns a position relative to the content's centre, with y upwards, into fractions counted from
// the top left corner: in a content of 2000 by 1000, the point (500, 250) becomes 0.75 and 0.25.
// The radius is a fraction of the height alone.
std::tuple<float, float, float> EnemyMapWindow::FogZone(Vec2 local, Vec2 content) {
  return {Truncate3((local.x + content.x * 0.5f) / content.x), Truncate3((content.y * 0.5f - local.y) / content.y),
          Truncate3(Radius / content.y)};
}

void EnemyMapWindow::SetFog() {
  const Ref<ForeignMnager> manager = Manager();
  if (!manager) return;
  const Vec2 content = data.contentRect->Size();
  // FogZone divides by both sides, so without a size there is nothing to compute yet.
  if (content.x <= 0 || content.y <= 0) return;
  List<UIFog::Zone> zones;
  for (const auto& [id, item] : lists) {
    if (!item || !item->landData) continue;
    // The army's own land gets a zone even if IsLandVisible says no.
    if (id != manager->currentLandID && !ForeignMnager::IsLandVisible(*item->landData)) continue;
    const Vec3 at = item->node->LocalPosition();
    zones.push_back(FogZone({at.x, at.y}, content));
  }
  data.uiFog->Set(&zones);
}

void EnemyMapWindow::UpdatePoint(const Ptr<EnemyLandData>& info) {
  // A land without an item (the map still loading, or a land without a point) only refreshes fog and energy.
  if (info && info->landInfo) {
    if (const auto item = lists.Find(info->landInfo->LandId); item && *item) (*item)->UpdatePoint(info);
  }
  // The push may have moved the army: the land it left no longer shows it, nor the player's name.
  for (const auto& [id, item] : lists) {
    if (!item || !item->landData) continue;
    item->SetItemType();
    item->SetName();
  }
  SetFog();
  ActionCount();
}

void EnemyMapWindow::UpdatePoints() {
  SetFog();
  const Ref<ForeignMnager> manager = Manager();
  if (manager) {
    for (const auto& [id, item] : lists) {
      // An item whose land the manager does not list keeps the data it had.
      if (const auto land = manager->landDatas.Find(id); land && item) item->UpdatePoint(*land);
    }
  }
  ActionCount();
  // Started again because the record's EndTime may differ after a full update.
  StartCountDown();
}

void EnemyMapWindow::ActionCount() {
  const Ref<ForeignMnager> manager = Manager();
  if (!manager || !manager->ReInfos) return;
  // Energy below zero is shown as 0.
  data.successCondition->SetText(FormatText(kEnergy, std::max(0, manager->ReInfos->Energy)));
}

void EnemyMapWindow::SetInfo() {
  data.title->SetText(FormatText(kMapTitle, define ? ToLanguage(define->NameId) : std::string()));
}

void EnemyMapWindow::StartCountDown() {
  const Ref<ForeignMnager> manager = Manager();
  if (!manager || !manager->ReInfos) return;
  data.textTime->SetTimeWithTarMilliTimestamp(
      manager->ReInfos->EndTime,
      {this, [this](int64_t remain) {
         // Limited before the cast, since a 64-bit count of seconds may not fit an int.
         const auto seconds = static_cast<int>(std::min<int64_t>(remain / 1000, std::numeric_limits<int>::max()));
         data.time->SetText(UIUtils::ToTimespanFormatStrInShort(seconds, false));
       }});
}

// A land shows if its own State is not 0 or if such a land lies within kRevealDistance: points at
// (0, 0) and (180, 240) are exactly 300 apart and still count.
bool EnemyMapWindow::GetItemIsShow(EnemyLandData& land) {
  const Ref<ForeignMnager> manager = Manager();
  if (!manager) return false;
  const Vec2 here = PointOf(land);
  for (const auto& [id, other] : manager->landDatas) {
    if (!other || !other->landInfo || other->landInfo->State == 0) continue;
    if (other.Get() == &land) return true;
    const Vec2 delta = PointOf(*other) - here;
    if (std::hypot(delta.x, delta.y) <= kRevealDistance) return true;
  }
  return false;
}

void EnemyMapWindow::CloseBtn() {
  // A window that shows no counter-attack has none to leave, and the server would refuse to end one: it just closes.
  if (!define) {
    FinishWindow();
    return;
  }
  UIUtils::MsgWindowAsk(ToLanguage(kAskQuit), {this, &EnemyMapWindow::OnQuitAsked}, {});
}

void EnemyMapWindow::OnQuitAsked() { QuitMap(); }

Task<> EnemyMapWindow::QuitMap() {
  const Ref<ForeignMnager> manager = Manager();
  // The window closes only once the manager reports success; after a failure it stays open and a
  // march goes on.
  if (!manager || !co_await manager->Quit()) co_return;
  isLine = false;
  FinishWindow();
}

// Handles an end announced by the manager, unlike QuitMap, which the player starts. The window
// stays behind the message until it is confirmed.
void EnemyMapWindow::Quit() {
  const Ref<ForeignMnager> manager = Manager();
  const Ptr<SC_WKFGins> record = manager ? manager->ReInfos : nullptr;
  // Without the counter-attack's record neither energy nor time can be told.
  TextId reason = kEndOther;
  // Energy is tested first, so if both have run out the message names energy.
  if (record && record->Energy < 1) {
    reason = kEndEnergy;
  } else if (record && record->EndTime - ServerNow() < 1) {
    reason = kEndTime;
  }
  UIUtils::MsgWindowConfirm(FormatText(kEndMessage, ToLanguage(reason)), {this, &EnemyMapWindow::OnQuitConfirmed});
}

void EnemyMapWindow::OnQuitConfirmed() {
  isLine = false;
  FinishWindow();
}

}  // namespace game
