// The step types that find their target in a window or scene, move through the tutorial's places, and unlock or
// present something.

#include "app/scenes/SceneDirector.h"
#include "battle/view/GameplayController.h"
#include "campaign/chapters/WarChapterWindow.h"
#include "city/buildings/BuildingManager.h"
#include "city/hud/MainCityBtnUnlockManager.h"
#include "city/queues/QueueContent.h"
#include "city/research/ScienceWindow.h"
#include "city/scene/BuildingLock.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/ui/BuildeText.h"
#include "city/ui/CityCameraMoves.h"
#include "city/ui/MyCityUIInterface.h"
#include "city/watchtower/WarningTowerManager.h"
#include "city/windows/CityWindowOpeners.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/guide/Guide.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/core/ScopeExit.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tasks/Waits.h"
#include "events/signin/SignInWindow.h"
#include "guide/book/GuideBookWindow.h"
#include "guide/conditions/GuideCondition.h"
#include "guide/controller/GuideGroup.h"
#include "guide/map/GuideMap.h"
#include "guide/progress/GuideManager.h"
#include "guide/quest/GuideQuestWindow.h"
#include "guide/steps/GuideStep.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "heroes/window/Hero2Window.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/market/ItemMarketWindow.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "protocol/shop/Recharge.h"
#include "protocol/worldmap/Scouting.h"
#include "pve/stages/BreakThroughWindow.h"
#include "shop/paid/RmbShopManager.h"
#include "shop/recharge/FirstRechargeWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/GuideLogs.h"
#include "ui/helpers/Lookups.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/escort/EscortWindow.h"
#include "worldmap/views/WorldMapItem.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

// Most finders follow one path: clear the step's last target, get a node from a UIUtils lookup,
// then hand it to WaitForClickObj for a control or WaitForSceneObj for a scene object, whose
// result becomes the step's own. The lookups shown here return null for whatever is not there yet,
// and the polling finders take that null as a reason to look again. Camera steps move first and
// look up afterwards, sharing MoveCityCamera and the city window's mask between them. The
// remaining steps start something, wait for it or for a fixed time, and answer true once it is
// through.
constexpr float kPollSeconds = 0.2f;
constexpr float kCloudSeconds = 0.8f;
constexpr int kNothingFound = 10406;
// Passed to SimpleTips when the map search of ToMapMonster comes back without a position.
constexpr float kTipShow = 0.6f, kTipFade = 1.2f;
// How long UnLockCitySpace holds the step after telling the lock to open; Unlock itself is not
// awaited.
constexpr float kLockUnlockSeconds = 1.2f;
// Waits on either side of SetGuideBuildUnlock, so 0.3 + 0.9 = 1.2 s pass before UnlockGuideBuild
// sends its first build call.
constexpr float kBuildUnlockBefore = 0.3f, kBuildUnlockAfter = 0.9f;
// The warning is shown with the first value, while the step waits only for the second, so the
// guide can go on while the warning still stands.
constexpr float kWarningSeconds = 1.5f, kWarningWait = 0.4f;
constexpr int kFirstStepDialog = 10025, kSecondDialog = 10034, kThirdDialog = 10035, kLastDialog = 10036;
constexpr int kFirstHero = 10027, kSecondHero = 10054, kThirdHero = 10072;
// The only value of a group's Special that SpecialEvent acts on.
constexpr int32_t kSpecialReward = 1;

// The path is relative to the root canvas's node. Null stands both for a missing canvas and for a
// path that leads nowhere, so callers need a single check.
Ref<Node> UnderRootCanvas(std::string_view path) {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  return root ? root->node->Find(path) : nullptr;
}

// Null when the world map has no stage or when no object view stands on that tile. Callers that
// have just entered the map must therefore wait for the entry before asking.
Ref<Node> MapItemAt(int x, int y) {
  const Ref<WorldMapStage> stage = WorldMapStage::Instance();
  const Ref<WorldMapItem> item = stage ? stage->ObjectViewAt(x, y) : nullptr;
  return item ? item->node : nullptr;
}

}  // namespace

// ---- Lookups of the city that no window owns

namespace UIUtils {

/// The active lock marker of that plot under the scene's "LandLocks"; none while the city is not loaded.
Ref<BuildingLock> GetCityLockItem(int landId) {
  const Ref<Node> locks = Scenes::Find("LandLocks");
  if (!locks) return nullptr;
  // The first match wins. Markers that are switched off are skipped, so a plot whose marker is
  // hidden counts as having no lock.
  for (const Ref<BuildingLock>& lock : locks->GetAllInChildren<BuildingLock>()) {
    if (lock->node->ActiveInHierarchy() && lock->spaceId == landId) return lock;
  }
  return nullptr;
}

/// The harvest bubble over the first building whose hand harvest is ready. It is the bubble, not the icon inside it,
/// that takes the harvest's tap, and a replayed press reaches only the node it is given.
Ref<Node> GetCanGatherBuild() {
  // The harvest data comes from the game document and the bubble from the city's interface; Pos is
  // the land id that joins the two. If either side is missing the result is null, even when a
  // harvest is ready.
  const Ptr<HandResData> ready = GameDocument::Instance()->BuildingManager->GetCanGatherBuild();
  const Ref<MyCityUIInterface> tips = MyCityUIInterface::Instance();
  const Ref<BuildeText> plate = ready && tips ? tips->GetBuildTextByLandId(ready->Pos) : nullptr;
  return plate ? plate->gatherObj : nullptr;
}

/// The first slot of the open hero window's equipment view that shows an item.
Ref<Node> GetEquipedItemInHeroWindow() {
  for (const Ref<Hero2EquipUiitem>& slot : GuideCondition::GetCurrentEquipItem()) {
    if (slot && slot->Equips && slot->Equips->node->ActiveInHierarchy()) return slot->node;
  }
  return nullptr;
}

/// The first shown slot whose item passes the test, else the first shown slot.
template <class Test>
Ref<Node> ShownEquipSlot(Test test) {
  for (const Ref<Hero2EquipUiitem>& slot : GuideCondition::GetCurrentEquipItem()) {
    // The item is checked before the test because the test takes it by reference. A shown slot
    // without an item is passed over here but can still be returned by the fallback below, so the
    // result is null only when no slot is shown at all.
    if (slot && slot->Equips && slot->Equips->node->ActiveInHierarchy() && slot->equip && test(*slot->equip))
      return slot->node;
  }
  return GetEquipedItemInHeroWindow();
}

Ref<Node> GetCanMagicItemInHeroWindow() {
  return ShownEquipSlot([](const ItemBase& item) { return item.CanMagic(); });
}
Ref<Node> GetCanStrengthItemInHeroWindow() {
  return ShownEquipSlot([](const ItemBase& item) { return item.CanIntensify(); });
}
Ref<Node> GetCanGemItemInHeroWindow() {
  return ShownEquipSlot([](const ItemBase& item) { return item.CanGem(); });
}

/// In the open research window: the research's node, its tab chosen and the tree scrolled to it.
Ref<Node> GetScienceItemBtn(int scienceId) {
  const auto window = UIManager::Instance().FindWindow<ScienceWindow>();
  // This lookup changes the window as well as reading it, so each poll that calls it chooses the
  // tab and scrolls again until a node comes back.
  return window ? window->MoveToScience(scienceId) : nullptr;
}

/// The buy button of the open item market's entry that compares best.
Ref<Node> GetBlackManGoodItem() {
  const auto market = UIManager::Instance().FindWindow<ItemMarketWindow>();
  const Ref<ItemMarketListViewItem> best = market ? market->GetEquipItem() : nullptr;
  return best && best->BuyButton ? best->BuyButton->node : nullptr;
}

/// The current button of that quest's row in the open guide quest window: the claim when it is done, else the go.
Ref<Node> GetGuideQuestBtn(int questId) {
  // Both the window and the row may be missing while the interface is still opening; either gives
  // null, and GuideStep::GetGuideQuestBtn then asks again on the next frame.
  const auto window = UIManager::Instance().FindWindow<GuideQuestWindow>();
  const Ref<GuideQuestItem> row = window ? window->GetItemById(questId) : nullptr;
  return row ? row->GetCurrentBtn() : nullptr;
}

/// The tutorial's monster standing on that plot.
Ref<Node> GetBuildBaseMonster(int landId) {
  const Ref<CitySceneManager> city = CitySceneManager::Instance();
  const Ref<CitySpace> space = city ? city->GetCitySpace(landId, true) : nullptr;
  return space ? space->monster : nullptr;
}

}  // namespace UIUtils

// ---- Finders

Task<Ref<Node>> GuideStep::PollFor(Callback<Ref<Node>()> lookup) {
  // Comes before the first lookup, so the guide event is ended even when the target is there at
  // once.
  EndGuideEvent();
  Ref<Node> found = lookup();
  // A target found by the first lookup is returned without any wait. Otherwise the loop looks
  // again at once and then sleeps 0.2 s, so a target found inside the loop is returned one sleep
  // after it was found. Validity is tested before each further lookup, and a null result means
  // that the step became invalid.
  while (!found) {
    if (IsInvalid()) co_return nullptr;
    found = lookup();
    co_await WaitSeconds(kPollSeconds, this);
  }
  co_return found;
}

Task<bool> GuideStep::WaitForControl(Callback<Ref<Node>()> lookup) {
  if (!group || !define) co_return false;
  // The old target goes before the polling starts, since the search may last many frames and the
  // step must not keep a node from an earlier run meanwhile.
  ClearTarget();
  const Ref<Node> found = co_await PollFor(std::move(lookup));
  // Null here means that the step gave up while looking, so no click wait is begun.
  if (!found) co_return false;
  co_return co_await WaitForClickObj(found);
}

// For targets that earlier steps have already brought on screen: there is no polling, and whatever
// the single lookup gives, null included, goes to the click wait. The lookup runs after the group
// and definition check, so it may read the definition freely.
Task<bool> GuideStep::ClickFound(Callback<Ref<Node>()> lookup) {
  if (!group || !define) co_return false;
  ClearTarget();
  co_return co_await WaitForClickObj(lookup());
}

Task<bool> GuideStep::PointAtFound(Callback<Ref<Node>()> lookup) {
  if (!group || !define) co_return false;
  ClearTarget();
  co_return co_await WaitForSceneObj(lookup());
}

Task<bool> GuideStep::GetActiveItem() {
  // Read before WaitForControl makes its own check, hence the test for a definition here. The 0 is
  // never looked up, because WaitForControl returns false without a definition.
  const int activity = define ? TargetNumber() : 0;
  co_return co_await WaitForControl({this, [activity] { return UIUtils::GetActiveItem(activity); }});
}

Task<bool> GuideStep::GetCurrentSignIn() {
  co_return co_await WaitForControl({this, [] { return UIUtils::GetCurrentSignIn(); }});
}

Task<bool> GuideStep::GetBestEscortItem() {
  co_return co_await WaitForControl({this, [] { return UIUtils::GetBestEscortItem(); }});
}

Task<bool> GuideStep::GetBlackManGoodItem() {
  co_return co_await WaitForControl({this, [] { return UIUtils::GetBlackManGoodItem(); }});
}

Task<bool> GuideStep::GetLevelUpBtn() {
  co_return co_await WaitForControl({this, [] { return UIUtils::GetSpeedUpWindowBtn(); }});
}

Task<bool> GuideStep::GetGodsWarChapter() {
  // The camp to fight next in the chapter war window's open chapter, once its rows are there; its marker takes the
  // press.
  co_return co_await WaitForControl({this, [] {
                                       const Ref<Node> row = UIUtils::GetWarChapterItem();
                                       // Polling ends as soon as the row exists. If the row
                                       // carries no camp item, or the camp has no marker button,
                                       // the row itself takes the press.
                                       const Ref<WarChapterCampItem> camp =
                                           row ? row->Get<WarChapterCampItem>() : Ref<WarChapterCampItem>();
                                       return camp && camp->data.btn ? camp->data.btn->node : row;
                                     }});
}

Task<bool> GuideStep::GetGuideQuestBtn() {
  // The quest's row appears with its window, however late: the search has no end of its own while its chain runs,
  // and nothing of the tutorial stands over the screen while it looks.
  if (!group || !define) co_return false;
  ClearTarget();
  const int32_t questId = TargetNumber();
  Ref<Node> found;
  // Unlike PollFor, this looks on every frame and also requires the node to be active. A row that
  // is found but still hidden is kept and watched, not looked up again.
  while (!found || !found->ActiveInHierarchy()) {
    if (!found) found = UIUtils::GetGuideQuestBtn(questId);
    co_await NextFrame(this);
    // A chain that was stopped, or that a newer one replaced, looks no further: what it found would be pointed at
    // over the newer chain's overlay.
    if (!ChainRuns()) co_return false;
  }
  // One more frame passes between the button being active and the wait for its press.
  co_await NextFrame(this);
  co_return co_await WaitForClickObj(found);
}

Task<bool> GuideStep::GetOperBtnObj() {
  if (!group || !define) co_return false;
  ClearTarget();
  // The lookup and the click wait come after the camera has arrived, so the button is not pointed
  // at while the view is still moving.
  co_await UIUtils::CityCameraArrived();
  // Button numbers start at 1 here: a target number of 0 or below is raised to 1, while 3 stays 3.
  co_return co_await WaitForClickObj(UIUtils::GetBuildOperBtn(std::max(TargetNumber(), 1)));
}

Task<bool> GuideStep::GetQueueItemBtn() {
  // The target path holds two numbers split by '|': "2|5" asks for GetQueueItemBtn(2, 5). The
  // split happens inside the lookup, after ClickFound has made sure that there is a definition.
  co_return co_await ClickFound({this, [this] {
                                   const List<std::string> parts = Split(define->TargetPath, '|');
                                   return UIUtils::GetQueueItemBtn(ParseInt(parts.at(0)), ParseInt(parts.at(1)));
                                 }});
}

Task<bool> GuideStep::GetHeroItem() {
  co_return co_await ClickFound({this, [this] { return UIUtils::GetHeroWithType(TargetNumber()); }});
}

Task<bool> GuideStep::GetEquipItem() {
  co_return co_await ClickFound({this, [] { return UIUtils::GetEquipedItemInHeroWindow(); }});
}

Task<bool> GuideStep::GetCanMagixEquipItem() {
  co_return co_await ClickFound({this, [] { return UIUtils::GetCanMagicItemInHeroWindow(); }});
}

Task<bool> GuideStep::GetCanStrengthEquipItem() {
  co_return co_await ClickFound({this, [] { return UIUtils::GetCanStrengthItemInHeroWindow(); }});
}

Task<bool> GuideStep::GetCanGemEquipItem() {
  co_return co_await ClickFound({this, [] { return UIUtils::GetCanGemItemInHeroWindow(); }});
}

Task<bool> GuideStep::GetScienceItemBtn() {
  // The same early read as in GetActiveItem: the number is taken before WaitForControl checks the
  // definition.
  const int science = define ? TargetNumber() : 0;
  // The UIUtils prefix is needed: without it the name would find this class's own member of the
  // same name, which takes no argument and returns a task.
  co_return co_await WaitForControl({this, [science] { return UIUtils::GetScienceItemBtn(science); }});
}

Task<bool> GuideStep::GetCanGatherBuild() {
  co_return co_await ClickFound({this, [] { return UIUtils::GetCanGatherBuild(); }});
}

Task<bool> GuideStep::GetBreakThrougItem() {
  co_return co_await WaitForControl({this, [] { return UIUtils::GetBreakThrougItem(); }});
}

// An interface target: the finger points at the middle of the monster's rectangle.
Task<bool> GuideStep::GetBuildMonster() {
  if (!group || !define) co_return false;
  ClearTarget();
  co_return co_await WaitForClickObj(UIUtils::GetBuildBaseMonster(TargetNumber()));
}

Task<bool> GuideStep::GetObj() {
  co_return co_await PointAtFound({this, [this]() -> Ref<Node> {
                                     const Ref<WorldMapStage> stage = WorldMapStage::Instance();
                                     // The path is compared as text, not as a number. "1" takes
                                     // the tile at the map's current index, "4" the player's own
                                     // tile, and "2" and "3" both take the introduction map's
                                     // item. Any other text, or a "1" without a map stage, ends in
                                     // the null at the bottom.
                                     if (define->TargetPath == "1" && stage && stage->Manager()) {
                                       const WorldMapIndex centre = stage->Manager()->GetCurrentIndex(true);
                                       return MapItemAt(centre.x, centre.y);
                                     }
                                     if (define->TargetPath == "4") {
                                       const Ptr<PlayerData> player =
                                           GameDocument::Instance()->PlayerManager->mPlayerData;
                                       return player ? MapItemAt(player->X, player->Y) : nullptr;
                                     }
                                     // The first staged city of the introduction map.
                                     if (define->TargetPath == "2" || define->TargetPath == "3") {
                                       if (const Ref<WorldMapItem> item = GuideMap::Instance().MapItem)
                                         return item->node;
                                     }
                                     return nullptr;
                                   }});
}

Task<bool> GuideStep::GetCitySpaceItem() {
  co_return co_await PointAtFound({this, [this] { return UIUtils::GetCitySpaceItem(TargetNumber()); }});
}

Task<bool> GuideStep::GetCityLockItem() {
  co_return co_await PointAtFound({this, [this]() -> Ref<Node> {
                                     // Returns the marker's node, as the scene wait needs a node
                                     // and not the lock component. UnLockCitySpace goes the other
                                     // way and gets the lock back from the node.
                                     const Ref<BuildingLock> lock = UIUtils::GetCityLockItem(TargetNumber());
                                     return lock ? lock->node : nullptr;
                                   }});
}

// ---- Battles, scenes and the camera

Task<bool> GuideStep::PlayBattle(std::function<void(std::function<void()>)> start) {
  if (!group) co_return false;
  // Set before the battle starts: a start that called back at once would clear the flag first, and
  // setting it afterwards would leave the wait below without an end.
  isInBattle = true;
  // The callback holds a strong reference to the step, so it can still clear the flag after the
  // step's own run has ended.
  start([self = std::static_pointer_cast<GuideStep>(shared_from_this())] { self->isInBattle = false; });
  // A battle that cannot start because another one runs never calls back: the step waits for its group to stop it.
  while (isInBattle && group) co_await NextFrame(this);
  // Reached when the player has left the battle and also when the group was taken away during it;
  // the answer is true in both cases.
  co_return true;
}

Task<bool> GuideStep::ToBattle() {
  const auto player = GameDocument::Instance()->PlayerManager->mPlayerData;
  const std::string avatar = player ? player->Avatar : "", name = player ? player->Name : "";
  // Avatar and name are copied into the starter, so it does not depend on the player data staying
  // in place.
  co_return co_await PlayBattle(
      [avatar, name](std::function<void()> back) { GameplayController::PlayTutorial(avatar, name, std::move(back)); });
}

Task<bool> GuideStep::ToBattleFirst() { co_return co_await PlayBattle(&GameplayController::PlayTutorialFirst); }

Task<bool> GuideStep::ToBattleResource() { co_return co_await PlayBattle(&GameplayController::PlayTutorialResouce); }

Task<bool> GuideStep::ToScence() {
  if (!group) co_return false;
  // An unset scene name is a configuration error: it is logged and the step fails before any scene
  // change.
  if (define->TargetPath.empty()) {
    UIUtils::GuideLogError("没有配置场景名字");
    co_return false;
  }
  // Without a current director nothing is entered, yet the step still answers true.
  if (const Ref<SceneDirector> director = SceneDirector::Current())
    co_await director->EnterScene(define->TargetPath, true);
  co_return true;
}

// Takes the scene numbers 1 to 3, as the three callers below pass them. Without an introduction
// map the play is skipped, but scene 1 still goes on to the world map.
Task<bool> GuideStep::PlayGuideScene(int scene) {
  if (!group) co_return false;
  if (scene == 1) Log::Info("ToGuideScene_1 1");
  ShowMainCityMask(true);
  // The HUD's mask goes however the scenes end, also when the map goes first and its play with it.
  const engine::ScopeExit unmask([this] { ShowMainCityMask(false); });
  if (const Ref<GuideMapCtrl> map = GuideMap::Instance().GuideMapCtrl) {
    // The numbers count from 1 and PlayScene from 0, so scene 1 plays value 0 and scene 3 plays
    // value 2.
    co_await map->Play(static_cast<GuideMapCtrl::PlayScene>(scene - 1));
  }
  // Only the first scene leads on to the world map. The HUD's mask stays up during that move too,
  // because it is taken down when this function is left.
  if (scene == 1) {
    Log::Info("ToGuideScene_1");
    co_await GuideMapToWorld();
  }
  co_return true;
}

Task<bool> GuideStep::ToGuideScene_1() { co_return co_await PlayGuideScene(1); }
Task<bool> GuideStep::ToGuideScene_2() { co_return co_await PlayGuideScene(2); }
Task<bool> GuideStep::ToGuideScene_3() { co_return co_await PlayGuideScene(3); }

Task<bool> GuideStep::GuideMapToWorld() {
  // Awaited first, so the clouds are told to part only once the world map has been entered.
  co_await WorldMapControl::Instance().EnterWorldMap(-1, -1, true);
  // The clouds part while the map settles.
  if (const Ref<UICanvasRoot> root = UICanvasRoot::Instance()) root->CloseCloud();
  co_await WaitSeconds(kCloudSeconds, this);
  Log::Info("CloseCloud");
  co_return true;
}

Task<bool> GuideStep::MoveCamera() {
  if (!define) co_return false;
  co_return co_await UIUtils::MoveCameraToBuildAsync(TargetNumber());
}

Task<bool> GuideStep::MoveCameraToSpace() {
  if (!define) co_return false;
  co_return co_await UIUtils::MoveCameraToSpaceAsync(TargetNumber());
}

Task<bool> GuideStep::OpenBuildOperBtn() {
  if (!define) co_return false;
  // The order matters: open the ring, let one frame pass, then wait for the camera.
  // MoveToBuildAndOpenBtn keeps the same order.
  UIUtils::OpenBuildBaseOperBtn(TargetNumber());
  co_await NextFrame(this);
  // The finger points where the ring's buttons stand once the camera has framed them.
  co_await UIUtils::CityCameraArrived();
  co_return true;
}

// Kind 1 brings the city's camera to a building, kind 2 to a plot; kind 3 to the field that can be harvested, whose
// tap is then the step's whole answer.
Task<GuideStep::CityCameraMove> GuideStep::MoveCityCamera(List<int32_t> numbers) {
  // For "1:12" the camera goes to building 12 and for "2:12" to plot 12; both kinds need the
  // second number, while kind 3 reads only the first. Any other kind falls through to the default
  // result, neither moved nor answered, which both callers treat as a failed move.
  const int32_t kind = numbers.at(0);
  if (kind == 1) co_return CityCameraMove{.moved = co_await UIUtils::MoveCameraToBuildAsync(numbers.at(1))};
  if (kind == 2) co_return CityCameraMove{.moved = co_await UIUtils::MoveCameraToSpaceAsync(numbers.at(1))};
  if (kind == 3) {
    co_await UIUtils::MoveCameraToCanGatherBuild();
    // Looked up again after the move, so the bubble is the one that stands there once the camera
    // has arrived.
    const Ref<Node> collect = UIUtils::GetCanGatherBuild();
    // The callers raised this mask before the move. With no bubble to tap it is lowered here,
    // because they return the answer without touching it again.
    if (!collect) SetCityWindowMask(false);
    co_return CityCameraMove{.answer = co_await WaitForClickObj(collect)};
  }
  co_return CityCameraMove{};
}

Task<bool> GuideStep::MoveCameraToSpeedUp() {
  if (!group || !define) co_return false;
  ClearTarget();
  // Parsed before the mask goes up: a part that is not a number throws here, while the city window
  // is still unmasked.
  const List<int32_t> numbers = GetParamNum(*define);
  SetCityWindowMask(true);
  const CityCameraMove move = co_await MoveCityCamera(numbers);
  // Tests whether there is an answer, not whether it is true. An answer of false also ends the
  // step here, since the tap has already been waited for.
  if (move.answer) co_return *move.answer;
  const bool moved = move.moved;
  const Ref<MyCityUIInterface> tips = MyCityUIInterface::Instance();
  // The second number serves twice: it is where the camera went and also the key for the speed-up
  // bubble. After a failed move the bubble is not looked for.
  const Ref<Node> speedUp = moved && tips ? tips->GetSpeedUpObj(numbers.at(1)) : nullptr;
  // Every way out without a tap takes the mask down again; the click wait takes it down on the others.
  if (!speedUp) {
    SetCityWindowMask(false);
    co_return false;
  }
  co_return co_await WaitForClickObj(speedUp);
}

// The path reads kind, camera target, building whose ring opens, button. With "1:12:12:3" the
// camera goes to building 12, its ring is opened and button 3 waits for the tap; with "1:12:0:3"
// the ring is left as it is and button 3 is looked up directly. Each way out before the click wait
// must lower the mask raised here.
Task<bool> GuideStep::MoveToBuildAndOpenBtn() {
  if (!group || !define) co_return false;
  ClearTarget();
  const List<int32_t> numbers = GetParamNum(*define);
  SetCityWindowMask(true);
  const CityCameraMove move = co_await MoveCityCamera(numbers);
  if (move.answer) co_return *move.answer;
  const bool moved = move.moved;
  if (!moved) {
    SetCityWindowMask(false);
    co_return false;
  }
  if (numbers.at(2) > 0) {
    UIUtils::OpenBuildBaseOperBtn(numbers.at(2));
    co_await NextFrame(this);
    co_await UIUtils::CityCameraArrived();
  }
  // Looked up only after the ring has opened and the camera has come to rest.
  const Ref<Node> button = UIUtils::GetBuildOperBtn(numbers.at(3));
  if (!button) {
    SetCityWindowMask(false);
    co_return false;
  }
  co_return co_await WaitForClickObj(button);
}

Task<bool> GuideStep::ToMapMonster() {
  const List<std::string> parts = define ? Split(define->TargetPath, '|') : List<std::string>{};
  // Defaults for the parts that the path leaves out: "2|5" searches with 2, 5, 0, 1. A part that
  // is present but is not a number becomes 0, also in the fourth place, so "2|5|0|x" searches with
  // 2, 5, 0, 0. Parts after the fourth are ignored.
  int values[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < std::min<size_t>(parts.size(), 4); ++i) values[i] = TryParseInt(parts[i]).value_or(0);
  ClearTarget();
  // A negative first value ends the step before anything is asked of the server.
  if (values[0] < 0) co_return false;
  const Ptr<SC_Search> found =
      co_await WorldMapControl::Instance().SearchTarget(values[0], values[1], values[2], values[3]);
  if (!found) co_return false;
  // A coordinate of -1 marks a search without a result. The tip only informs the player and does
  // not end the step.
  if (found->X == -1 || found->Y == -1) UIUtils::SimpleTips(ToLanguage(kNothingFound), kTipShow, kTipFade);
  co_await WorldMapControl::Instance().EnterWorldMap(found->X, found->Y, true);
  // The map item is looked up after the map has been entered, since MapItemAt needs the map's
  // stage and a view on that tile.
  co_return co_await WaitForSceneObj(MapItemAt(found->X, found->Y));
}

// ---- Unlocks, rewards and presentations

Task<bool> GuideStep::UnLockCitySpace() {
  if (!group || !define) co_return false;
  ClearTarget();
  const int landId = TargetNumber();
  const Ref<Node> found = co_await PollFor({this, [landId]() -> Ref<Node> {
                                              const Ref<BuildingLock> lock = UIUtils::GetCityLockItem(landId);
                                              return lock ? lock->node : nullptr;
                                            }});
  // Null either because the polling gave up or because the node no longer has its lock; one check
  // below covers both.
  const Ref<BuildingLock> lock = found ? found->Get<BuildingLock>() : nullptr;
  if (!lock) co_return false;
  lock->Unlock();
  co_await WaitSeconds(kLockUnlockSeconds, this);
  co_return true;
}

Task<bool> GuideStep::UnLockMianCityBtn() {
  if (!group || !define) co_return false;
  const Ref<Node> found = UnderRootCanvas(define->TargetPath);
  // The path must lead to a node that carries MainCityBtnState; a plain node at that path makes
  // the step fail.
  const Ref<MainCityBtnState> button = found ? found->Get<MainCityBtnState>() : nullptr;
  if (!button) co_return false;
  // Awaited, so the guide goes on only when the button's unlocking is through.
  co_await button->UnlockBtnSelf();
  co_return true;
}

Task<bool> GuideStep::OpenMainCityBtns() {
  if (!define) co_return false;
  const Ref<Node> found = UnderRootCanvas(define->TargetPath);
  const Ref<MainCityBtnState> button = found ? found->Get<MainCityBtnState>() : nullptr;
  if (!button) co_return false;
  co_await button->OpenTopBar();
  co_return true;
}

Task<bool> GuideStep::SetSceneObjectActive() {
  if (!group || !define) co_return false;
  const Ref<Node> found = UnderRootCanvas(define->TargetPath);
  if (!found) co_return false;
  // The node stays on: nothing in this step switches it off again.
  found->SetActive(true);
  co_await NextFrame(this);
  co_return true;
}

// A wait of 0 or less shows the dialog at once, which is how GotHeroAnimation calls it. The task
// ends when ShowDialog does.
Task<> GuideStep::GuideDialog(int id, float waitTime) {
  if (waitTime > 0) co_await WaitSeconds(waitTime, this);
  co_await UIUtils::ShowDialog(id, 0);
}

Task<> GuideStep::GetHero(int heroId) {
  // The flag is shared between this coroutine and the window's callback, so it exists for as long
  // as either still holds it. It starts as true before the window opens, so a callback that comes
  // at once is not lost.
  auto isInwindow = std::make_shared<bool>(true);
  UIUtils::OpenHeroGainWindow(heroId, {this, [isInwindow] { *isInwindow = false; }}, false);
  while (*isInwindow) co_await NextFrame(this);
}

Task<bool> GuideStep::GotHeroAnimation() {
  // The order is the presentation: 10025 then hero 10027, 10034 then 10054, 10035 then 10072, and
  // at the end dialog 10036 with no hero after it. Each part is awaited before the next starts,
  // and nothing is read from the step's row.
  const std::pair<int, int> presentations[] = {
      {kFirstStepDialog, kFirstHero}, {kSecondDialog, kSecondHero}, {kThirdDialog, kThirdHero}};
  for (const auto& [dialog, hero] : presentations) {
    co_await NextFrame(this);
    co_await GuideDialog(dialog, 0);
    co_await GetHero(hero);
  }
  co_await NextFrame(this);
  co_await GuideDialog(kLastDialog, 0);
  co_await NextFrame(this);
  co_return true;
}

Task<bool> GuideStep::OpenPPTWindow() {
  if (!group || !define) co_return false;
  ClearTarget();
  const int bookType = TargetNumber();
  const auto book = UIManager::Instance().OpenWindowReturnWin<GuideBookWindow>(kPopUp);
  if (!book) co_return false;
  // The book is given its type before it plays, and the step lasts until the play is over.
  book->ShowPPT(bookType);
  co_await book->PlayPPT();
  co_return true;
}

Task<bool> GuideStep::OpenFirstCharge() {
  // The panel's data is fetched before the window opens, so a failed request ends the step without
  // showing an empty window.
  const Ptr<SC_OpenFirstPayPannel> answer = co_await GameDocument::Instance()->RmbShopManager->GetFirstPayPanel();
  if (!answer) co_return false;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<FirstRechargeWindow>({})) window->ShowData(answer);
  co_return true;
}

Task<bool> GuideStep::ShowWarning() {
  if (const Ref<WarningTowerMsg> warning = WarningTowerMsg::Instance()) warning->Show(kWarningSeconds, {});
  co_await WaitSeconds(kWarningWait, this);
  co_return true;
}

Task<bool> GuideStep::UnlockGuideBuild() {
  co_await WaitSeconds(kBuildUnlockBefore, this);
  if (const Ref<CitySceneManager> city = CitySceneManager::Instance()) city->SetGuideBuildUnlock();
  co_await WaitSeconds(kBuildUnlockAfter, this);
  const Ptr<List<IntPair>> pairs = ParseExcelStringTool::GetIntVec2(define ? define->TargetPath : "", '|', ':');
  // The conditional makes a copy of the list, or an empty one when nothing could be parsed, and
  // the loop keeps that copy alive across its awaits. Buildings are requested one at a time in
  // list order, each after the one before has been answered.
  for (const IntPair& pair : pairs ? *pairs : List<IntPair>{}) {
    co_await GameDocument::Instance()->BuildingManager->BuildBuilding(pair.x, pair.y);
  }
  co_return true;
}

Task<bool> GuideStep::SpecialEvent() {
  // Reads the group's definition, not the step's own, so the reward depends on the group that the
  // step belongs to.
  if (!group || !group->define) co_return false;
  // The step ends only when the reward call has returned; any other Special value answers true at
  // once.
  if (group->define->Special == kSpecialReward) co_await GameDocument::Instance()->GuideManager->GetGuideReward();
  co_return true;
}

}  // namespace game
