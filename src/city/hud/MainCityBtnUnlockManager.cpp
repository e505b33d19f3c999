/*
 * Decides which HUD buttons show, previews features that are still locked, and plays the change
 * from preview to button. A MainCityBtnState reads its table row again when chapters, guide or
 * player data change, then shows, hides or unlocks its button. An automatic unlock asks the server
 * first, then has the HUD's MainCityBtnUnlockManager fly the preview, and at last grows the real
 * button. The manager builds one list of rows on first need, drops the unlocked ones on each pass
 * and previews the group with the lowest ShowLock.
 */
#include "city/hud/MainCityBtnUnlockManager.h"

#include <algorithm>
#include <set>

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "city/hud/MainCityWindow.h"
#include "common/flow/ViewWaits.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/city/Buildings.h"
#include "config/records/CityBtnUnlockData.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/core/ScopeExit.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneGraph.h"
#include "engine/text/Text.h"
#include "events/quests/QuestsManager.h"
#include "guide/progress/GuideManager.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "heroes/recruit/TiggerHeroManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "ui/framework/ComponentHelpers.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/Unlocks.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

namespace U = UIBtnUnlockUtils;

constexpr float kBarOpenWait = 0.1f, kBeforeGrow = 0.9f, kGrowSeconds = 0.6f, kFlySeconds = 0.6f;
constexpr std::string_view kCityScene = "MyCity", kWorldMapScene = "WorldMap";

Ref<MainCityWindow> OpenHud() { return UIManager::Instance().FindWindow<MainCityWindow>(); }

Ref<QuestsManager> Quests() {
  const auto document = GameDocument::Instance();
  return document ? document->QuestsManager : Ref<QuestsManager>();
}

Ref<GuideManager> Guide() {
  const auto document = GameDocument::Instance();
  return document ? document->GuideManager : Ref<GuideManager>();
}

}  // namespace

bool IsInCityScene() { return SceneGraph::ActiveScene().Name() == kCityScene; }

COMPONENT(MainCityBtnState, Component, FIELDS(btnObj), OPTIONAL(id, activeOpenId, effect, element, AutoActive));

// The row is looked up once and kept, so a later change of `id` goes unnoticed. A lookup that
// finds nothing is tried again on the next call.
Maybe<const tables::CityBtnUnlockDefine> MainCityBtnState::Define() {
  if (!define_ && id != 0) define_ = ToCityBtnUnlockDefine(id);
  return define_;
}

Ptr<const IntPair> MainCityBtnState::CommonCon() {
  const auto row = Define();
  return row ? ParseExcelStringTool::ToVec2(row->Con, ':') : nullptr;
}

Ptr<const IntPair> MainCityBtnState::ChapterCon() {
  const auto row = Define();
  return row ? ParseExcelStringTool::ToVec2(row->ChapterCon, ':') : nullptr;
}

int MainCityBtnState::ChapterNum() {
  const auto chapter = ChapterCon();
  const auto quests = Quests();
  return chapter && quests ? quests->GetChapterIdByQuestsId(chapter->x) : 0;
}

// Whether the button shows is read from the state that its row names (the tutorial's progress, the chapters, the
// lord's level), and read again whenever any of them changes: a button follows the tutorial's step as it is saved,
// so a live session shows what a new sign-in on the same lord shows.
void MainCityBtnState::OnEnable() {
  Follow(true);
  InitData();
}

void MainCityBtnState::OnDisable() { Follow(false); }

void MainCityBtnState::Follow(bool on) {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document) return;
  const auto follow = [&](auto& event, auto method) {
    if (on) {
      event.Add(this, method);
    } else {
      event.Remove(this, method);
    }
  };
  if (const auto quests = Quests()) follow(quests->OnChapterChange, &MainCityBtnState::InitData);
  if (const auto guide = Guide()) follow(guide->OnGuideChange, &MainCityBtnState::InitData);
  if (const Ref<PlayerManager> player = document->PlayerManager) {
    follow(player->playerDataEvent, &MainCityBtnState::OnPlayerData);
  }
}

void MainCityBtnState::OnPlayerData(Ptr<PlayerData> /*data*/) { InitData(); }

// The cases are tested in order. Without a row only the activity counts. An unlocked row shows the
// button at once, with no animation. A row that merely meets its common condition starts
// UnlockBtnSelf when AutoActive is set, and visibility is left alone there, since the animation
// shows the button. Anything else hides it, so a closed activity hides even an unlocked button.
void MainCityBtnState::InitData() {
  const bool open = IsActiveOpen();
  const auto row = id != 0 ? Define() : Maybe<const tables::CityBtnUnlockDefine>();
  if (!row) {
    SetUnlockState(open);
  } else if (open && U::IsUnlock(*row)) {
    SetUnlockState(true);
  } else if (AutoActive && open && U::IsCommonCondition(*row)) {
    if (!unlocking_) UnlockBtnSelf();
  } else {
    SetUnlockState(false);
  }
}

bool MainCityBtnState::IsActiveOpen() const { return activeOpenId < 1 || UIUtils::CheckActivityIsOpen(activeOpenId); }

// The effect is put out in both directions: only DoBtnStateAnimation lights it, so a plain refresh
// shows the button without it.
void MainCityBtnState::SetUnlockState(bool state) {
  btnObj->SetActive(state);
  if (effect) effect->SetActive(false);
  if (element) element->SetIgnoreLayout(!state);
}

// Asks the server, opens the bar, flies the preview, grows the button, then opens the windows
// about the feature. The server goes first, so a refusal leaves the screen as it was and a later
// event may ask again.
Task<> MainCityBtnState::UnlockBtnSelf() {
  if (id <= 0) {
    Log::Warning("id is {0}", id);
    co_return;
  }
  // Asked once while it is out, however many of the row's states change meanwhile.
  unlocking_ = true;
  // Clears the flag on the early returns too; were it left set, InitData would not start this
  // unlock again.
  const ScopeExit done{[this] { unlocking_ = false; }};
  if (!co_await U::SetUnlockIdToServer(id)) co_return;
  co_await OpenTopBar();
  co_await DoBtnLockAnimation();
  co_await DoBtnStateAnimation();
  const auto row = Define();
  if (!row) co_return;
  if (row->ShowEffect > 0 && AutoActive) co_await U::OpenUnlockShowWindow(id, false);
  co_await U::OpenDialogWindow(*row);
}

// Waits only when Open gives true, so the bar has begun to unfold before a position is read. A
// parent without a folding bar passes straight through.
Task<> MainCityBtnState::OpenTopBar() {
  const Ref<Node> parent = node->Parent();
  const Ref<UpdateGameObject> bar = parent ? parent->Get<UpdateGameObject>() : Ref<UpdateGameObject>();
  if (bar && bar->Open()) co_await WaitForSeconds(this, kBarOpenWait);
}

Task<> MainCityBtnState::DoBtnLockAnimation() {
  const Ref<MainCityWindow> hud = OpenHud();
  if (!hud || !hud->unlockManager) co_return;
  co_await hud->unlockManager->DoLockAnimation(this);
  hud->unlockManager->ShowLockBtn();
}

Task<> MainCityBtnState::DoBtnStateAnimation() {
  co_await OpenTopBar();
  if (effect) effect->SetActive(true);
  if (element) element->SetIgnoreLayout(false);
  // Scaled to nothing before it is activated, or the button would stand at full size through the
  // 0.9 seconds before it grows.
  btnObj->SetLocalScale(0.f);
  btnObj->SetActive(true);
  AudioManagerExtension::PlaySound(AC_Audio::Items::renwu_shuaxin);
  co_await WaitForSeconds(this, kBeforeGrow);
  AudioManagerExtension::PlaySound(AC_Audio::Items::renwu_lingqu);
  co_await Tweens::Scale(btnObj, 1.f, kGrowSeconds).SetEase(Ease::OutBounce);
}

RECORD(MainCityBtnLock::TransformData, FIELDS(icon, name, trailEff, btnEffect));
COMPONENT(MainCityBtnLock, Component, FIELDS(data), ACTIONS(OnClick));

// Puts back what ShowEffect leaves behind, a button scaled to 0 and a trail moved to its target,
// because previews return to a pool and may be used again.
void MainCityBtnLock::ShowData(Ref<Sprite> icon, std::string_view name, Ptr<const CityBtnUnlockData> row) {
  define = std::move(row);
  node->SetActive(true);
  data.trailEff->SetActive(false);
  data.trailEff->SetLocalPosition({});
  data.btnEffect->node->SetLocalScale(1.f);
  data.icon->SetSprite(icon);
  data.name->SetText(name);
}

void MainCityBtnLock::OnClick() {
  if (!define) return;
  const std::string text = U::GetDesc(Maybe<const CityBtnUnlockData>(define.Get()));
  if (!IsWhiteSpace(text)) UIUtils::SimpleTips(text);
}

// The tweens run one after the other: the preview shrinks for 0.6 seconds, then the trail travels
// for 0.6 seconds to `tarPos`, so the caller waits 1.2 seconds in all.
Task<> MainCityBtnLock::ShowEffect(Vec3 tarPos) {
  data.trailEff->SetActive(true);
  data.btnEffect->node->SetLocalScale(1.f);
  co_await Tweens::Scale(data.btnEffect->node, 0.f, kFlySeconds).SetEase(Ease::InBounce);
  const Ref<Node> trail = data.trailEff;
  co_await Tweens::Move(trail, tarPos, kFlySeconds).SetEase(Ease::InCubic);
  if (trail) trail->SetActive(false);
}

void MainCityBtnLock::SetButtonEffect() { data.btnEffect->SetStatus(true, false); }

COMPONENT(MainCityBtnUnlockManager, Component, FIELDS(btnLockParent), OPTIONAL(Parents));

void MainCityBtnUnlockManager::OnCreate() {
  Component::OnCreate();
  InitCityBtns();
}

// The hero slot event's button takes a place in the HUD, so the previews are chosen again when it changes; they show
// once the tutorial is over, so they follow its progress as it is saved.
void MainCityBtnUnlockManager::OnEnable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->TiggerHeroManager) {
    document->TiggerHeroManager->OnCityBtnChange.Add(this, &MainCityBtnUnlockManager::OnTiggerBtnChange);
  }
  if (const auto guide = Guide()) guide->OnGuideChange.Add(this, &MainCityBtnUnlockManager::ShowLockBtn);
}

void MainCityBtnUnlockManager::OnDisable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->TiggerHeroManager) {
    document->TiggerHeroManager->OnCityBtnChange.Remove(this, &MainCityBtnUnlockManager::OnTiggerBtnChange);
  }
  if (const auto guide = Guide()) guide->OnGuideChange.Remove(this, &MainCityBtnUnlockManager::ShowLockBtn);
}

void MainCityBtnUnlockManager::OnTiggerBtnChange(Ptr<SC_TiggerHeroBtn> /*data*/) { ShowLockBtn(); }

// Runs once, from OnCreate, so a button added or enabled later is not in the list and
// ExcuteBtnAnimaiton will not find it. The first empty entry of Parents ends the search.
void MainCityBtnUnlockManager::InitCityBtns() {
  cityBtns.clear();
  for (const Ref<Node>& parent : Parents) {
    if (!parent) break;
    for (const Ref<MainCityBtnState>& btn : parent->GetAllInChildren<MainCityBtnState>()) {
      if (btn->Enabled() && btn->id != 0) cityBtns.push_back(btn);
    }
  }
}

void MainCityBtnUnlockManager::ShowLockBtn() {
  AnalysisDatas();
  SetLockBtn();
}

// Built a single time, so that the rows stay the same objects: SelectShowLockBtn compares them by
// pointer, and fresh copies would count as new on each pass.
void MainCityBtnUnlockManager::AnalysisDatas() {
  if (cityDatas) return;
  cityDatas = New<List<Ptr<const CityBtnUnlockData>>>();
  for (const auto row : TableLoader::Config().CityBtnUnlock()) {
    if (row->ShowLock > 0) cityDatas->push_back(New<CityBtnUnlockData>(row));
  }
}

// AnalysisDatas must have run, since the steps below read cityDatas unchecked. Before the guide
// ends and over the world map this only hides the previews and leaves both lists untouched.
void MainCityBtnUnlockManager::SetLockBtn() {
  const auto guide = Guide();
  if (!guide || !guide->IsGuideEnd() || SceneGraph::ActiveScene().Name() == kWorldMapScene) {
    btnLockParent->SetActive(false);
    return;
  }
  RemoveUnlockBtn();
  if (SelectShowLockBtn()) ReleaseAndCreate(*showDatas);
  btnLockParent->SetActive(!showDatas->empty());
}

void MainCityBtnUnlockManager::RemoveUnlockBtn() {
  const auto guide = Guide();
  // Backwards, so that erasing an entry does not shift those still to be looked at.
  for (size_t i = cityDatas->size(); i-- > 0;) {
    const auto& row = (*cityDatas)[i];
    // A row that waits for the server leaves only by its confirmation.
    if (!row || guide->CompleteEvent(row->Define->Id) || (row->Define->ConServer == 0 && U::IsUnlock(*row->Define))) {
      cityDatas->erase(cityDatas->begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// Gives true when the new selection holds a row that the old one lacked. From {A, B} to {B} the
// union stays at 2, so nothing is rebuilt; from {A, B} to {C} it grows to 3 and the previews are
// made again. The first call gives true whatever it finds. showDatas is replaced in either case.
bool MainCityBtnUnlockManager::SelectShowLockBtn() {
  auto selection = New<List<Ptr<const CityBtnUnlockData>>>(GetShowData());
  bool changed = !showDatas;
  if (showDatas) {
    std::set<const CityBtnUnlockData*> both;
    for (const auto& row : *showDatas) both.insert(row.Get());
    const size_t before = both.size();
    for (const auto& row : *selection) both.insert(row.Get());
    changed = both.size() > before;
  }
  showDatas = std::move(selection);
  return changed;
}

// Picks the rows that share the lowest ShowLock: of 1, 1 and 3, the two with 1 show, and the 3
// waits until both have left cityDatas. The empty list returns first because an empty range has no
// minimum to take.
List<Ptr<const CityBtnUnlockData>> MainCityBtnUnlockManager::GetShowData() const {
  List<Ptr<const CityBtnUnlockData>> rows;
  if (cityDatas->empty()) return rows;
  const auto lowest = std::ranges::min(*cityDatas, {}, [](const auto& row) { return row->Define->ShowLock; });
  for (const auto& row : *cityDatas) {
    if (row->Define->ShowLock == lowest->Define->ShowLock) rows.push_back(row);
  }
  return rows;
}

void MainCityBtnUnlockManager::ReleaseAndCreate(const List<Ptr<const CityBtnUnlockData>>& rows) {
  for (const auto& [id, preview] : lockBtns) {
    if (preview) AC_UI::Container().ReleaseToGameObjectPool(preview->node);
  }
  lockBtns.clear();
  for (const auto& row : rows) CreateCityBtnLock(row);
}

void MainCityBtnUnlockManager::CreateCityBtnLock(const Ptr<const CityBtnUnlockData>& row) {
  const Ref<MainCityBtnLock> preview = AC_UI::GetAsset<MainCityBtnLock>(AC_UI::Items::MainCityBtnLock, btnLockParent);
  if (!preview) return;
  preview->ShowData(AC_UI::GetAssetFromUI<Sprite>(row->Define->Icon), UIUtils::ToCityBtnUnlockName(row->Define.Get()),
                    row);
  lockBtns[row->Define->Id] = preview;
}

Task<> MainCityBtnUnlockManager::ExcuteBtnAnimaiton(int id) {
  const auto found = std::ranges::find_if(cityBtns, [&](const auto& btn) { return btn && btn->id == id; });
  if (found == cityBtns.end()) co_return;
  const Ref<MainCityBtnState> btn = *found;
  AnalysisDatas();
  co_await DoLockAnimation(btn);
  SetLockBtn();
  if (btn) co_await btn->DoBtnStateAnimation();
}

// The flight needs a preview and the city scene; otherwise the preview goes without one. The
// selection is made again afterwards, so that the next group can take its place.
Task<> MainCityBtnUnlockManager::DoLockAnimation(Ref<MainCityBtnState> btn) {
  const auto preview = lockBtns.find(btn->id);
  if (preview != lockBtns.end() && preview->second && IsInCityScene()) {
    co_await btn->OpenTopBar();
    co_await preview->second->ShowEffect(btn->btnObj->Position());
  }
  ReleaseLockBtn(btn->id);
  ShowLockBtn();
}

void MainCityBtnUnlockManager::ReleaseLockBtn(int id) {
  const auto preview = lockBtns.find(id);
  if (preview != lockBtns.end() && preview->second) AC_UI::Container().ReleaseToGameObjectPool(preview->second->node);
}

// Shows or hides the selection already made and chooses nothing anew. showDatas is null until the
// first selection, and the previews stay hidden until then.
void MainCityBtnUnlockManager::SetSceneChange(bool enable) {
  btnLockParent->SetActive(enable && showDatas && !showDatas->empty());
}

}  // namespace game
