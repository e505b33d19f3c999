/*
 * Tests one configured condition of the guide against the current state of the game. IsActive
 * checks that a row is present, and AnalysisCondition picks a test by the row's Type; how Param
 * and ParamNum are read depends on that test. The tests dereference the row unchecked, so IsActive
 * is the way in. Answers are worked out afresh on each call from the managers and the open
 * windows, and what absent data means differs from test to test.
 */
#include "guide/conditions/GuideCondition.h"

#include "app/scenes/SceneDirector.h"
#include "army/DrillGroundManager.h"
#include "assets/AC_Scenes.h"
#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "city/queues/FuncQueueManager.h"
#include "city/research/ScienceManager.h"
#include "city/scene/BuildingLock.h"
#include "city/scene/CitySceneManager.h"
#include "city/scene/CitySpace.h"
#include "city/windows/BuildLevelUpWindow.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/guide/Guide.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "events/quests/QuestsManager.h"
#include "guide/progress/GuideManager.h"
#include "heroes/model/Hero.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/window/Hero2Window.h"
#include "items/ItemManager.h"
#include "items/equipment/Hero2EquipView.h"
#include "items/model/ItemBase.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/city/Buildings.h"
#include "protocol/city/Queues.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/player/Player.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/GuideLogs.h"
#include "ui/items/ItemShowView.h"
#include "worldmap/ui/MonsterDetail.h"

namespace game {

namespace UIUtils {
Ref<BuildingLock> GetCityLockItem(int landId);
}

namespace {

constexpr int32_t kFinishedMainQuest = 3;
constexpr int32_t kChapterDone = 1, kChapterBehind = 2;

// Dereferences the instance without a check, so the document must exist before a condition that
// uses it is tested.
GameDocument& Document() { return *GameDocument::Instance(); }

Ref<Node> UnderRootCanvas(std::string_view path) {
  const Ref<UICanvasRoot> root = UICanvasRoot::Instance();
  return root ? root->node->Find(path) : nullptr;
}

Ref<WindowBase> TopWindow() { return UIManager::Instance().ReturnPeekWin(); }

Ptr<PlayerData> Player() {
  const Ref<PlayerManager> players = Document().PlayerManager;
  return players ? players->mPlayerData : nullptr;
}

bool SlotShowsItem(const Ref<Hero2EquipUiitem>& slot) {
  return slot && slot->Equips && slot->Equips->node->ActiveInHierarchy();
}

template <class Test>
bool AnyShownItem(Test test) {
  return std::ranges::any_of(GuideCondition::GetCurrentEquipItem(), [&](const Ref<Hero2EquipUiitem>& slot) {
    return SlotShowsItem(slot) && slot->equip && test(*slot->equip);
  });
}

}  // namespace

GuideCondition::GuideCondition(Maybe<const GuideConditionDefine> row)
    : define(row), WhiteNames{"DialogWindow", "MsgWindow"} {}

bool GuideCondition::IsActive() const {
  if (!define) {
    UIUtils::GuideLogError("this has no condition!");
    return false;
  }
  return AnalysisCondition();
}

// Turns a fact into the answer the row asks for: ParamNum 1 wants it true, and any other number, 0
// and 2 alike, wants it false.
bool GuideCondition::Plain(bool value) const { return define->ParamNum == 1 ? value : !value; }

int32_t GuideCondition::StrictParam() const { return ParseInt(define->Param); }

// Text that is no number becomes 0, which callers take as no id: CompleteGuide then fails, while
// ChapterQuestComplete passes.
int32_t GuideCondition::LenientParam() const { return TryParseInt(define->Param).value_or(0); }

bool GuideCondition::AnalysisCondition() const {
  switch (define->Type) {
    case 1: return QuestState();
    case 2: return Window();
    // Also true when no window is open, since Window is then false.
    case 3: return !Window();
    case 4: return BuildLv();
    case 5: return BuildState();
    case 6: return QuestValue();
    case 7: return TeamCount();
    case 8: return HeroId();
    case 9: return HeroCount();
    case 15: return JoinedGang();
    case 16: return !JoinedGang();
    case 18: return SceneName();
    case 19: return CompleteGuide();
    case 20: return TeamState();
    case 21: return TransformActive();
    case 22: return HeroLvLessThan();
    case 23: return HeroLvGreaterThan();
    case 24: return HeroEquiped();
    case 25: return ChapterQuestComplete();
    case 26: return IsNotInWindows();
    case 27: return IsScienceResearching();
    case 28: return NotBuildState();
    case 29: return IsCitySpaceExist();
    case 30: return IsCitySpaceLockExist();
    case 31: return HasHeroCanEquip();
    case 32: return HasHeroCanStar();
    case 33: return HasHeroEquip();
    case 34: return HasIdleSoldierCamp();
    case 35: return IsMonsterDetail();
    case 36: return IsMonsterDetailNot();
    case 37: return CanGatherBuild();
    case 38: return IsBtnServerCondition();
    case 39: return IsInUpWindowWithId();
    case 40: return IsHeroEquipInEquipWindow();
    case 41: return HasCanMaigicEquip();
    case 42: return HasCanStrengthEquip();
    case 43: return HasCanGemEquip();
    case 44: return IsToggleOn();
    case 45: return IsScriptEnable();
    case 46: return IsTiggerHeroState();
    // Types with no case of their own, 10 or 17 for example, end here and pass.
    default: return HotFixCondition();
  }
}

bool GuideCondition::HotFixCondition() const { return true; }

bool GuideCondition::QuestState() const {
  const int32_t id = StrictParam();
  if (id <= 0) return false;
  const QuestsManager& quests = *Document().QuestsManager;
  // The value 3 is answered from the list of finished quests alone, so the quest need not be one
  // that GetQuestsById can still find.
  if (define->ParamNum == kFinishedMainQuest)
    return std::ranges::find(quests.finishQuests, id) != quests.finishQuests.end();
  const auto quest = quests.GetQuestsById(id);
  if (!quest) return false;
  switch (define->ParamNum) {
    case 0:
    case 1:
    case 2: return quest->state == define->ParamNum;
    // Beyond 0 to 2, and the 3 handled above, finding the quest is enough.
    default: return true;
  }
}

bool GuideCondition::Window() const {
  const Ref<WindowBase> top = TopWindow();
  // Part of the name is enough, in exact case: Hero matches Hero2Window.
  return top && top->node->Name().find(define->Param) != std::string::npos;
}

bool GuideCondition::BuildLv() const {
  const Ptr<CityBuilding> building = Document().BuildingManager->GetBuildingDataById(StrictParam(), false);
  return building && building->buildingData && building->buildingData->Level >= define->ParamNum;
}

bool GuideCondition::BuildState() const {
  return Document().BuildingManager->IsBuildInState(StrictParam(), static_cast<BuildingState>(define->ParamNum), true);
}

// Differs from BuildState only in the flag it passes. The result is not negated here, so the
// building manager decides both answers, including those for an id without a building.
bool GuideCondition::NotBuildState() const {
  return Document().BuildingManager->IsBuildInState(StrictParam(), static_cast<BuildingState>(define->ParamNum), false);
}

bool GuideCondition::QuestValue() const {
  const int32_t id = StrictParam();
  // No id means no demand, so the test passes. Below, a quest that is not found counts as value 0,
  // which satisfies ParamNum 0, and the match is exact: a value of 6 does not satisfy 5.
  if (id < 1) return true;
  const auto quest = Document().QuestsManager->GetQuestsById(id);
  return (quest ? quest->currentValue : 0) == define->ParamNum;
}

bool GuideCondition::TeamCount() const {
  return Document().DrillGroundManager->GetTeamCount(TeamType::Regular) == define->ParamNum;
}

bool GuideCondition::HeroId() const {
  const int32_t id = StrictParam();
  return id < 1 || Document().HeroTrainManager->GetHeroById(id) != nullptr;
}

bool GuideCondition::HeroCount() const {
  return static_cast<int32_t>(Document().HeroTrainManager->heroList.size()) == define->ParamNum;
}

bool GuideCondition::JoinedGang() const {
  const Ptr<PlayerData> player = Player();
  return player && player->GangId > 0;
}

bool GuideCondition::SceneName() const {
  const Ref<SceneDirector> director = SceneDirector::Current();
  if (!director) return false;
  return std::string_view(AC_Scenes::ToStringQuick(director->CurrentScene)).find(define->Param) !=
         std::string_view::npos;
}

bool GuideCondition::CompleteGuide() const {
  const int32_t id = LenientParam();
  // Strictly greater: id 30 passes from mustId 31 on.
  return id != 0 && Document().GuideManager->mustId > id;
}

bool GuideCondition::TeamState() const {
  const auto& queues = Document().FuncQueueManager->functionQueueList;
  const auto count = std::ranges::count_if(queues, [](const Ptr<FunctionQueue>& queue) {
    return queue && queue->data && queue->data->Type == QueueType::QtArmy;
  });
  return count == define->ParamNum;
}

// A node that is not found counts as inactive, so it passes unless ParamNum is 1. ActiveSelf is
// the node's own switch: one that is on under a hidden parent still counts as active.
bool GuideCondition::TransformActive() const {
  const Ref<Node> found = UnderRootCanvas(define->Param);
  return Plain(found && found->ActiveSelf());
}

// Heroes without dynamic data are skipped; with none left the level is 0.
int32_t GuideCondition::GetMaxHeroLv() {
  int32_t best = 0;
  for (const Ptr<Hero>& hero : Document().HeroTrainManager->heroList) {
    if (hero && hero->dynamicData()) best = std::max(best, hero->dynamicData()->Level);
  }
  return best;
}

// Equality belongs here despite the name: with ParamNum 20, a best level of 20 passes this test
// and fails HeroLvGreaterThan, so exactly one of the two holds.
bool GuideCondition::HeroLvLessThan() const { return GetMaxHeroLv() <= define->ParamNum; }

bool GuideCondition::HeroLvGreaterThan() const { return GetMaxHeroLv() > define->ParamNum; }

bool GuideCondition::HeroEquiped() const { return Plain(!Document().ItemManager->GetEquipedItemOnHero().empty()); }

bool GuideCondition::ChapterQuestComplete() const {
  const int32_t chapter = LenientParam();
  if (chapter < 1) return true;
  const QuestsManager& quests = *Document().QuestsManager;
  if (define->ParamNum == kChapterDone) {
    const auto [done, total] = quests.GetCompleteGuideQuest(chapter);
    // With no quests in the chapter, 0 of 0 counts as done.
    return done >= total;
  }
  // Passes once the current chapter is beyond the one asked about, such as 3 asked and 4 reached,
  // or when the chapters have ended. A ParamNum other than 1 and 2 makes no demand.
  if (define->ParamNum == kChapterBehind) return chapter < quests.chapterId || quests.IsChapterEnd();
  return true;
}

bool GuideCondition::InWhiteNameList(std::string_view windowName) const {
  return std::ranges::any_of(
      WhiteNames, [&](const std::string& white) { return windowName.find(white) != std::string_view::npos; });
}

bool GuideCondition::IsNotInWindows() const {
  const Ref<WindowBase> top = TopWindow();
  // Not the plain opposite of being in a listed window: with no window open, or a white-listed one
  // on top, the test fails. The white list is held against WinName, the entries of Param against
  // the node's name.
  if (!top || InWhiteNameList(top->WinName())) return false;
  const std::string_view name = top->node->Name();
  return std::ranges::none_of(Split(define->Param, '|'),
                              [&](const std::string& listed) { return name.find(listed) != std::string_view::npos; });
}

bool GuideCondition::IsScienceResearching() const {
  const bool researching = Document().ScienceManager->learningData() != nullptr;
  // The wanted answer stands in Param here, as text, so Plain, which reads ParamNum, does not fit.
  return define->Param == "1" ? researching : !researching;
}

bool GuideCondition::IsCitySpaceExist() const {
  const Ref<CitySceneManager> city = CitySceneManager::Instance();
  // Without a city scene the test fails whichever way ParamNum asks; with one, a missing space
  // counts as not shown and can satisfy the negative form.
  if (!city) return false;
  const Ref<CitySpace> space = city->GetCitySpace(LenientParam(), true);
  const bool shown = space && space->node->ActiveInHierarchy() && space->unlockGo && space->unlockGo->ActiveSelf();
  return Plain(shown);
}

bool GuideCondition::IsCitySpaceLockExist() const {
  const Ref<BuildingLock> lock = UIUtils::GetCityLockItem(LenientParam());
  return Plain(lock && lock->node->ActiveInHierarchy() && lock->Lock && lock->Lock->ActiveSelf());
}

bool GuideCondition::HasHeroCanEquip() const { return Plain(Document().HeroTrainManager->HasHeroCanDress()); }

bool GuideCondition::HasHeroCanStar() const { return Plain(Document().HeroTrainManager->HasHeroCanStar()); }

// With the hero window closed there are no slots, so ParamNum 1 fails and other values pass.
bool GuideCondition::HasHeroEquip() const { return Plain(std::ranges::any_of(GetCurrentEquipItem(), SlotShowsItem)); }

bool GuideCondition::HasIdleSoldierCamp() const { return Plain(Document().BuildingManager->IsSoldierCampIdle()); }

bool GuideCondition::IsMonsterDetail() const {
  const auto detail = UIManager::Instance().FindWindow<MonsterDetail>();
  return detail && detail->IsMonster(define->Param, define->ParamNum);
}

// Not the negation of IsMonsterDetail: the detail must be the top window here, where the other
// searches with FindWindow. Without a detail window both fail.
bool GuideCondition::IsMonsterDetailNot() const {
  const Ref<WindowBase> top = TopWindow();
  const Ref<MonsterDetail> detail = top ? top->node->Get<MonsterDetail>() : nullptr;
  return detail && !detail->IsMonster(define->Param, define->ParamNum);
}

bool GuideCondition::CanGatherBuild() const {
  return Plain(Document().BuildingManager->GetCanGatherBuild() != nullptr);
}

bool GuideCondition::IsBtnServerCondition() const {
  return Plain(Document().GuideManager->CompleteEvent(LenientParam()));
}

bool GuideCondition::IsInUpWindowWithId() const {
  const auto window = UIManager::Instance().FindWindow<BuildLevelUpWindow>();
  return window && window->IsBuildUpWindow(LenientParam());
}

bool GuideCondition::IsHeroEquipInEquipWindow() const {
  // Checked apart from the slots, because an empty list would satisfy none_of below and pass with
  // the window closed.
  if (!UIManager::Instance().FindWindow<Hero2Window>()) return false;
  const List<Ref<Hero2EquipUiitem>> slots = GetCurrentEquipItem();
  const auto addHidden = [](const Ref<Hero2EquipUiitem>& slot) {
    return slot && slot->AddObg && !slot->AddObg->ActiveSelf();
  };
  if (define->ParamNum == 1) return std::ranges::any_of(slots, addHidden);
  return std::ranges::none_of(slots, addHidden);
}

bool GuideCondition::HasCanMaigicEquip() const {
  return Plain(AnyShownItem([](const ItemBase& item) { return item.CanMagic(); }));
}

bool GuideCondition::HasCanStrengthEquip() const {
  return Plain(AnyShownItem([](const ItemBase& item) { return item.CanIntensify(); }));
}

bool GuideCondition::HasCanGemEquip() const {
  return Plain(AnyShownItem([](const ItemBase& item) { return item.CanGem(); }));
}

bool GuideCondition::IsToggleOn() const {
  const Ref<Node> found = UnderRootCanvas(define->Param);
  // Unlike in TransformActive, a missing node fails outright; a node without a toggle counts as
  // off and passes unless ParamNum is 1.
  if (!found) return false;
  const Ref<Toggle> toggle = found->Get<Toggle>();
  if (!toggle) return define->ParamNum != 1;
  return Plain(toggle->IsOn());
}

bool GuideCondition::IsScriptEnable() const {
  const List<std::string> parts = Split(define->Param, '|');
  // Param is a path and a type name, as in Main/Bag|Blinker; with no bar the whole text is a path
  // and only the node's own switch is tested.
  if (parts.size() < 2) return TransformActive();
  const Ref<Node> found = UnderRootCanvas(parts[0]);
  if (!found) return false;
  // Only a behaviour counts: a renderer or a collider of that name is not the script asked about.
  Ref<Component> script;
  for (const Ref<Component>& component : found->GetAll<Component>()) {
    const bool behaviour =
        !dynamic_cast<const Renderer*>(component.Get()) && !dynamic_cast<const Collider*>(component.Get());
    // The type name must match in full, and of several matches the last one is used.
    if (behaviour && component->Type().Name() == parts[1]) script = component;
  }
  if (!script) return define->ParamNum != 1;
  return Plain(script->Enabled());
}

bool GuideCondition::IsTiggerHeroState() const {
  const Ptr<PlayerData> player = Player();
  return player && player->TiggerVisitState == define->ParamNum;
}

// Empty when the hero window or its equipment view is absent, so callers can search the result
// unchecked. A caller that must tell a closed window from one without slots has to look for the
// window itself, as IsHeroEquipInEquipWindow does.
List<Ref<Hero2EquipUiitem>> GuideCondition::GetCurrentEquipItem() {
  const auto window = UIManager::Instance().FindWindow<Hero2Window>();
  if (!window || !window->Hero2EquipView) return {};
  return window->Hero2EquipView->EquipUiitems;
}

}  // namespace game
