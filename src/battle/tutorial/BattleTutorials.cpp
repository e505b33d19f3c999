/*
 * Plays three scripted tutorial battles: Init creates formations and shows dialogs between waits,
 * and two of the scripts also hang steps on tick orders that come due later. Init starts with
 * Begin, which records the battle's serial, so that IsCurrent can tell whether the script still
 * belongs to the running battle. The waits throw once it does not, which ends the sequence. Tick
 * steps are launched through RunStep, which logs a failure instead of passing it on. The skill
 * steps read the hero members that Init stores last.
 */
#include "battle/tutorial/BattleTutorials.h"

#include <stdexcept>

#include "assets/AC_Audio.h"
#include "assets/AC_Battle.h"
#include "battle/aim/SkillAiming.h"
#include "battle/data/GameplayConfig.h"
#include "battle/logic/GameplayContext.h"
#include "battle/logic/GameplayFactory.h"
#include "battle/model/GameContext.h"
#include "battle/view/GameplayController.h"
#include "common/audio/AudioManager.h"
#include "common/scene/TransfUtils.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "engine/entities/Systems.h"
#include "engine/scene/Node.h"
#include "engine/tasks/Waits.h"
#include "protocol/battle/LiveBattle.h"
#include "ui/helpers/Dialogs.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

namespace {

constexpr float kSkillDialogClose = 3;

Task<> WaitForDialog(int dialogId, float autoCloseTime) { co_await UIUtils::ShowDialog(dialogId, autoCloseTime); }

const GameplayConfig& Config() { return *GameplayConfig::Value(); }

/// The figure a marker is drawn from: the hero's scene object when it has one.
Ref<Node> FigureOf(const Ref<GameEntity>& hero) {
  return hero && hero->hasGameObject() ? hero->gameObject().GameObject : Ref<Node>();
}

/// Places a marker at the hero when the hero has no figure to follow.
void PlaceAt(const Ref<Splat>& marker, const Ref<GameEntity>& hero) {
  // A marker whose hero has a figure was already given that figure to follow, so it is left alone
  // here.
  if (marker && hero && !FigureOf(hero)) marker->node->SetPosition(GameplayContext::GetCorrectedPosition(*hero));
}

/// Steps by tick order; the map refuses two steps on one order.
void Schedule(OrderedMap<int32_t, std::function<void()>>& events, int32_t order, std::function<void()> step) {
  events.Add(order, std::move(step));
}

}  // namespace

// Scripts call the dialog through this replaceable pointer; whatever is put here must complete
// when the dialog is over, since the sequences await it.
Task<> (*TutorialScript::ShowDialog)(int dialogId, float autoCloseTime) = &WaitForDialog;

// ---- Shared

void TutorialScript::Begin() {
  const Ref<GameplayController> controller = GameplayController::Instance();
  // Has to run before the first wait, because IsCurrent compares against this serial. Without a
  // controller it stays at -1.
  _battleSerial = controller ? controller->BattleSerial() : -1;
}

bool TutorialScript::IsCurrent() const {
  const Ref<GameplayController> controller = GameplayController::Instance();
  // The serial catches the case where a new battle has begun under the same controller: host and
  // context are then valid again, but belong to another fight.
  return _host && controller && GameplayContext::IsInit && controller->BattleSerial() == _battleSerial;
}

Task<> TutorialScript::WaitOnHost(float seconds) {
  co_await WaitSeconds(seconds, _host.Get());
  // Throwing rather than returning unwinds the awaiting sequence too, so no later line creates
  // formations or dialogs in a battle that is gone.
  if (!IsCurrent()) throw StateError("the tutorial's battle has ended");
}

Task<> TutorialScript::WaitPlain(float seconds) {
  // Bound to the scene's controller all the same: a step whose scene is gone never wakes in it.
  co_await WaitSeconds(seconds, _host.Get());
  if (!IsCurrent()) throw StateError("the tutorial's battle has ended");
}

// The tick callbacks drop the returned task, so nobody awaits it and an exception has to be dealt
// with here.
Task<> TutorialScript::RunStep(Task<> body) {
  try {
    co_await std::move(body);
  } catch (const std::exception& e) {
    Log::Error("Tutorial step failed: {0}", e.what());
    // A step that stops with the clock paused must not leave the battle standing still.
    if (IsCurrent()) GameplayContext::GameTimePaused(false);
  }
}

// Takes out the first entry with this hero id, skipping null entries, so that the caller can
// create the rest now and this one later. A missing hero throws, since the script cannot go on
// without it.
Ptr<proto::ActorData> TutorialScript::FindAndRemove(List<Ptr<proto::ActorData>>& actorData, int32_t heroId) {
  for (auto it = actorData.begin(); it != actorData.end(); ++it) {
    if (*it && (*it)->HeroConfigId == heroId) {
      // Keeps its own pointer, because the erase destroys the list's element and invalidates the
      // iterator.
      Ptr<proto::ActorData> found = *it;
      actorData.erase(it);
      return found;
    }
  }
  throw std::invalid_argument(Format("hero {0} not found in BattleTutorial", heroId));
}

// Brings one formation into a battle already under way. The systems are initialized again to take
// in the newcomer, and the summoning effect is created before Execute, so the same pass handles
// both.
GameEntity& TutorialScript::CreateFormationAndUpdate(Ptr<proto::ActorData> actorData, entities::Systems& rootSystems) {
  GameEntity& formation = GameplayFactory::CreateFormation(std::move(actorData));
  rootSystems.Initialize();
  GameplayFactory::CreateEffect(SceneObjectContainerType::Battle,
                                std::string(AC_Battle::ToStringQuick(AC_Battle::Items::zhaohuan)), formation);
  rootSystems.Execute();
  return formation;
}

// Reads "actorId:textId" items parted by commas: "7:300,8:301" gives actor 7 the text 300 and
// actor 8 the text 301. The try surrounds the whole loop, so a bad item ends the parsing but keeps
// the names read before it: "7:300,x,8:301" names actor 7 alone. Nicknames are decoration, so an
// error is logged and the battle goes on.
std::map<int32_t, std::string> TutorialScript::ParseNicknames(std::string_view text) {
  std::map<int32_t, std::string> nicks;
  try {
    for (const std::string& item : Split(text, ',')) {
      // Blank items are passed over, so a trailing comma does no harm.
      if (IsWhiteSpace(item)) continue;
      const auto parts = Split(item, ':');
      if (parts.size() != 2) throw std::invalid_argument(Format("nickname item \"{0}\" is not actorId:textId", item));
      const int32_t actorId = std::stoi(parts[0]);
      const int32_t textId = std::stoi(parts[1]);
      if (nicks.contains(actorId)) throw std::invalid_argument(Format("actor {0} is nicknamed twice", actorId));
      std::string nick = LanguageManager::ToLanguage(textId);
      if (nick.empty()) throw std::invalid_argument(Format("nickname text {0} is missing", textId));
      nicks.emplace(actorId, std::move(nick));
    }
  } catch (const std::exception& e) {
    Log::Error("Tutorial nicknames \"{0}\": {1}", text, e.what());
  }
  return nicks;
}

void TutorialScript::CreateFormations(const List<Ptr<proto::ActorData>>& actors,
                                      const std::map<int32_t, std::string>& nicks, entities::Systems& rootSystems) {
  for (const auto& actor : actors) {
    if (!actor) continue;
    GameEntity& formation = GameplayFactory::CreateFormation(actor);
    // Set before the systems run below, so their first pass already finds the nickname. Actors
    // without an entry get none.
    if (const auto nick = nicks.find(actor->FormationActorId); nick != nicks.end()) formation.AddHeroNick(nick->second);
  }
  // Runs once for the whole group, after the last formation exists.
  rootSystems.Initialize();
  rootSystems.Execute();
}

// ---- The skill tutorial

Task<> BattleTutorials::Init(List<Ptr<proto::ActorData>> protoActorData, Ptr<entities::Systems> rootSystems) {
  Begin();
  const auto& config = Config();
  auto events = New<OrderedMap<int32_t, std::function<void()>>>();
  Schedule(*events, config.FirstSkillTickOrder, [this] { FirstSkill(); });
  Schedule(*events, config.SecondSkillTickOrder, [this] { SecondSkill(); });
  Schedule(*events, config.ThirdSkillTickOrder, [this] { ThirdSkill(); });
  // Installed before the first wait, so that a tick played while the introduction still runs finds
  // its step.
  GameplayContext::Game().ReplaceTickOrderEvent(events);
  List<Ptr<proto::ActorData>> copy = protoActorData;
  // All three heroes are taken out before this method creates any formation, so a wrong hero id in
  // the config throws before the field is half filled.
  const Ptr<proto::ActorData> first = FindAndRemove(copy, config.FirstHeroId);
  const Ptr<proto::ActorData> second = FindAndRemove(copy, config.SecondHeroId);
  const Ptr<proto::ActorData> third = FindAndRemove(copy, config.ThirdHeroId);
  CreateFormations(copy, ParseNicknames(config.TutorialHeroNicks), *rootSystems);
  // From here each hero gets the same beat: a dialog, half a second, the formation, then a second
  // to look at it.
  co_await WaitOnHost(3);
  co_await ShowDialog(config.FirstDialogId, 4);
  co_await WaitOnHost(0.5f);
  GameEntity& firstFormation = CreateFormationAndUpdate(first, *rootSystems);
  co_await WaitOnHost(1);
  co_await ShowDialog(config.SecondDialogId, 3);
  co_await WaitOnHost(0.5f);
  GameEntity& secondFormation = CreateFormationAndUpdate(second, *rootSystems);
  co_await WaitOnHost(1);
  co_await ShowDialog(config.ThirdDialogId, 4);
  co_await WaitOnHost(0.5f);
  GameEntity& thirdFormation = CreateFormationAndUpdate(third, *rootSystems);
  // Stored only after the third entrance. Until then the skill steps find no hero, FigureOf gives
  // an empty node and PlaceAt leaves the marker where it is, so the configured tick orders should
  // fall later than this.
  _firstHeroEntity = &GameplayContext::GetHeroFromFormation(firstFormation);
  _secondHeroEntity = &GameplayContext::GetHeroFromFormation(secondFormation);
  _thirdHeroEntity = &GameplayContext::GetHeroFromFormation(thirdFormation);
  co_await WaitOnHost(1);
}

void BattleTutorials::FirstSkill() { RunStep(FirstSkillBody()); }
void BattleTutorials::SecondSkill() { RunStep(SecondSkillBody()); }
void BattleTutorials::ThirdSkill() { RunStep(ThirdSkillBody()); }

Task<> BattleTutorials::FirstSkillBody() {
  const auto& config = Config();
  const Ref<GameSplatController> splats = GameSplatController::Current();
  // The marker is handed the address of _aim, so it is a member that outlives this step.
  // ThirdSkillBody overwrites the same object, and the two steps must therefore not overlap.
  _aim = TutorialIconOperationProvider(TransfUtils::AngleToDir(config.FirstSkillDir));
  if (splats) {
    PlaceAt(splats->ShowRay(FigureOf(_firstHeroEntity), &_aim, config.FirstSkillLen, config.FirstSkillWidth, &_handler),
            _firstHeroEntity);
  }
  co_await SkillStep(config.FirstSkillDialogId, 1);
}

Task<> BattleTutorials::SecondSkillBody() {
  const auto& config = Config();
  const Ref<GameSplatController> splats = GameSplatController::Current();
  // Without a splat controller only the marker is dropped; the pause and the dialog still take
  // place.
  if (splats) {
    if (const Ref<Circle> circle = splats->ShowCircle(config.SecondSkillRadius, &_handler, false)) {
      // The circle lies at a configured point of the field, not at the hero as the ray and the
      // sector do.
      circle->SetPos(config.SecondSkillPos);
    }
  }
  co_await SkillStep(config.SecondSkillDialogId, 3);
}

Task<> BattleTutorials::ThirdSkillBody() {
  const auto& config = Config();
  const Ref<GameSplatController> splats = GameSplatController::Current();
  _aim = TutorialIconOperationProvider(TransfUtils::AngleToDir(config.ThirdSkillDir));
  if (splats) {
    PlaceAt(
        splats->ShowSector(FigureOf(_thirdHeroEntity), &_aim, config.ThirdSkillLen, config.ThirdSkillAngle, &_handler),
        _thirdHeroEntity);
  }
  co_await SkillStep(config.ThirdSkillDialogId, 2);
}

// Expects the marker to be drawn already. The clock stands still while the dialog explains it,
// then runs for closingTime seconds with the marker still shown, and only then are the splats
// reset.
Task<> BattleTutorials::SkillStep(int dialogId, float closingTime) {
  GameplayContext::GameTimePaused(true);
  co_await ShowDialog(dialogId, kSkillDialogClose);
  // The dialog can outlast the battle, and unpausing then could start the clock of a later one.
  if (!IsCurrent()) co_return;
  GameplayContext::GameTimePaused(false);
  // Throws if the battle ends meanwhile, which also skips the Reset below, so a later battle's
  // markers are not cleared.
  co_await WaitPlain(closingTime);
  if (const Ref<GameSplatController> splats = GameSplatController::Current()) splats->Reset();
}

// ---- The first battle

Task<> BattleTutorialsFirst::Init(List<Ptr<proto::ActorData>> protoActorData, Ptr<entities::Systems> rootSystems) {
  Begin();
  const auto& config = Config();
  auto events = New<OrderedMap<int32_t, std::function<void()>>>();
  Schedule(*events, config.FirstBattle_FirstDialogTick, [this] { FirstDialog(); });
  Schedule(*events, config.FirstBattle_SecondDialogTick, [this] { SecondDialog(); });
  Schedule(*events, config.FirstBattle_ThirdDialogTick, [this] { ThirdDialog(); });
  Schedule(*events, config.FirstBattle_ForthDialogTick, [this] { FourthDialog(); });
  Schedule(*events, config.FirstBattle_FifthDialogTick, [this] { FifthDialog(); });
  GameplayContext::Game().ReplaceTickOrderEvent(events);
  // No hero is held back and none is nicknamed: the whole cast enters at once.
  CreateFormations(protoActorData, {}, *rootSystems);
  co_await WaitOnHost(1);
  const Ptr<List<IntPair>> dialogs = ParseExcelStringTool::GetIntVec2(config.FirstBattle_PrepareDialogId, ',', ':');
  if (!dialogs) co_return;
  for (const IntPair& dialog : *dialogs) {
    // Each pair holds the dialog id and its closing time: (12, 3) shows dialog 12 with a closing
    // time of 3.
    co_await ShowDialog(dialog.x, static_cast<float>(dialog.y));
    co_await WaitOnHost(0.5f);
  }
}

// The list is taken by value because the coroutine may still be suspended after the caller's
// string is gone. One pause spans all the dialogs, so the battle does not move between them.
Task<> BattleTutorialsFirst::TimedDialogs(std::string list) {
  const Ptr<List<IntPair>> dialogs = ParseExcelStringTool::GetIntVec2(list, ',', ':');
  GameplayContext::GameTimePaused(true);
  if (dialogs) {
    for (const IntPair& dialog : *dialogs) co_await ShowDialog(dialog.x, static_cast<float>(dialog.y));
  }
  if (!IsCurrent()) co_return;
  GameplayContext::GameTimePaused(false);
  co_await WaitPlain(0.1f);
}

void BattleTutorialsFirst::FirstDialog() { RunStep(FirstDialogBody()); }
void BattleTutorialsFirst::SecondDialog() { RunStep(SecondDialogBody()); }
void BattleTutorialsFirst::ThirdDialog() { RunStep(ThirdDialogBody()); }
void BattleTutorialsFirst::FourthDialog() { RunStep(FourthDialogBody()); }
void BattleTutorialsFirst::FifthDialog() { RunStep(FifthDialogBody()); }

// These bodies are plain functions that pass on the task of TimedDialogs, which RunStep then
// awaits directly.
Task<> BattleTutorialsFirst::FirstDialogBody() { return TimedDialogs(Config().FirstBattle_FirstDialogId_1); }
Task<> BattleTutorialsFirst::SecondDialogBody() { return TimedDialogs(Config().FirstBattle_SecondDialogId_1); }
Task<> BattleTutorialsFirst::FourthDialogBody() { return TimedDialogs(Config().FirstBattle_ForthDialogId_1); }
Task<> BattleTutorialsFirst::FifthDialogBody() { return TimedDialogs(Config().FirstBattle_FifthDialogId_1); }

Task<> BattleTutorialsFirst::ThirdDialogBody() {
  const auto& config = Config();
  GameplayContext::GameTimePaused(true);
  co_await ShowDialog(config.FirstBattle_ThirdDialogID_1, 7);
  if (!IsCurrent()) co_return;
  GameplayContext::GameTimePaused(false);
  const std::string firstVoice = LanguageManager::ToLanguageAssetName(config.FirstBattle_ThirdVoice_1, true);
  const bool hasFirst = AC_Audio::IsIn_AC_Audio(firstVoice);
  if (hasFirst) AudioManager::PlaySound(firstVoice, false);
  // Leaves the first voice 4.4 seconds before the second. The wait happens even when there is no
  // first voice, so the step's length stays the same.
  co_await WaitPlain(4.4f);
  // The second voice follows only a first one that exists.
  if (hasFirst)
    AudioManager::PlaySound(LanguageManager::ToLanguageAssetName(config.FirstBattle_ThirdVoice_2, true), false);
  co_await WaitPlain(0.1f);
}

// ---- The resource battle

Task<> BattleTutorialResource::Init(List<Ptr<proto::ActorData>> protoActorData, Ptr<entities::Systems> rootSystems) {
  // This script schedules no tick steps; its whole course is the sequence below, with one featured
  // hero entering after the others.
  Begin();
  const auto& config = Config();
  List<Ptr<proto::ActorData>> copy = protoActorData;
  const Ptr<proto::ActorData> featured = FindAndRemove(copy, config.TutorialResourceBattleHeroId);
  CreateFormations(copy, ParseNicknames(config.TutorialResourceHeroNickNames), *rootSystems);
  co_await WaitOnHost(1.5f);
  CreateFormationAndUpdate(featured, *rootSystems);
  co_await WaitOnHost(1);
  const Ptr<List<int>> dialogs = ParseExcelStringTool::ToIntList(config.TutorialResourceBattleDialogId, ',');
  // No dialog list ends the script here, with the formations already in place.
  if (!dialogs) co_return;
  for (const int dialog : *dialogs) {
    co_await ShowDialog(dialog, 8);
    co_await WaitOnHost(0.5f);
  }
}

}  // namespace game
