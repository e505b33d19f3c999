/*
 * Plays requests through a chain of coroutines that look at shared state once a frame. Display
 * hands a request to Play, which waits until _currentTask is free, then shows each line, waits for
 * a tap or the auto-close time and, after the last line, for an answer. Taps and newer requests
 * are merely recorded, in _clicked and _nextTask; the running flow notices them at its next check
 * and ends itself. Each request keeps a TaskSource in _waiting until it is resolved or rejected,
 * which lets OnDestroy end the callers that are left.
 */
#include "guide/dialog/DialogWindow.h"

#include "assets/AC_Audio.h"
#include "assets/AC_UI.h"
#include "common/audio/AudioManager.h"
#include "common/pool/GameObjectPool.h"
#include "common/text/Parse.h"
#include "config/heroes/Heroes.h"
#include "config/player/Player.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Image.h"
#include "engine/core/Error.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/dialog/DialogTyper.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

constexpr TextId kShadowHeroName{15378}, kGuideName{11056};
constexpr std::string_view kGuideFigure = "spineXinshou";
constexpr std::string_view kModelStage = "HeroModelStage";
constexpr std::string_view kBoyVoicePrefix = "b_";
constexpr int kMaleSex = 1;

/// Marks the wait as timed out; it is never stopped, since a finished wait no longer looks at the mark.
Task<> MarkTimedOut(float seconds, Ptr<bool> timedOut) {
  co_await WaitSeconds(seconds);
  *timedOut = true;
}

// Null while there is no document or it has no player manager, so the result must be checked.
Ptr<PlayerData> Player() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
}

}  // namespace

COMPONENT(DialogLayoutGroup, Component, FIELDS(NameTxt, PlayerRoleTrans, GuideRoleTrans, RenderTargetImage));
COMPONENT(AnswerItemView, Component, FIELDS(ButtonText), ACTIONS(OnItemClick));
COMPONENT(DialogWindow, WindowBase,
          FIELDS(Typer, LeftGroup, RightGroup, ClickSymbol, RenderTextureTool, AnswerItem, AnswerListRoot),
          ACTIONS(OnClickNext, OnClickSelectIndex));

// ---- Answers

void AnswerItemView::Setup(int index, std::string_view text, Callback<void(int)> onAnswerItemClick) {
  Index = index;
  const std::optional<int> id = TryParseInt(text);
  // Thrown during ShowAnswerList, this reaches the catch in Play and rejects the whole request.
  if (!id) throw FormatError(Format("An answer must be a text id, not \"{0}\"", text));
  ButtonText->SetText(ToLanguage(*id));
  OnAnswerItemClick = std::move(onAnswerItemClick);
  node->SetActive(true);
}

void AnswerItemView::OnItemClick() {
  if (OnAnswerItemClick) OnAnswerItemClick(Index);
}

// ---- Window

void DialogWindow::OnAwake() {
  WindowBase::OnAwake();
  const Ref<Node> holder = Node::Create("Pool", node);
  _answerPool = GameObjectPool::CreateSetActivePool("answerPool", holder, false);
  // The template stays hidden; Setup switches on the buttons made from it.
  AnswerItem->SetActive(false);
  ClickSymbol->SetActive(false);
  // The hero stands on a stage out of sight, whose camera draws into the speaking side's picture.
  _stage = AC_UI::GetAssetFromUI<Node>(kModelStage);
  if (_stage) {
    RenderTextureTool->RenderCamera = _stage->FindDeep("stageCamera")->Get<Camera>();
    RenderTextureTool->Root = _stage->FindDeep("modelRoot");
    // Until a hero speaks the camera has no picture to draw into, and must not draw over the screen.
    RenderTextureTool->RenderCamera->SetEnabled(false);
  }
}

void DialogWindow::OnDestroy() {
  // The flows of a destroyed window never resume; their callers end as cancelled rather than wait for ever.
  for (const TaskSource<DialogResult>& waiting : std::exchange(_waiting, {})) {
    // The member list has already been emptied, so nothing that runs during Resolve can change the
    // list being walked.
    waiting.Resolve(DialogResult{DialogResultEnum::Canceled, -1});
  }
  // The stage was created without a parent, unlike the guide's figure, so it is destroyed by hand.
  if (_stage) _stage->Destroy();
  WindowBase::OnDestroy();
}

Task<DialogWindow::DialogResult> DialogWindow::Display(DialogTask task) {
  TaskSource<DialogResult> done(kNoOwner);
  // Listed before Play starts, because a request without lines can run to its end inside that call
  // and ForgetEnded must find it here.
  _waiting.push_back(done);
  Play(New<DialogTask>(std::move(task)), done);
  return done.GetTask();
}

Task<> DialogWindow::Play(Ptr<DialogTask> task, TaskSource<DialogResult> done) {
  // Set before the wait, since this is what makes the running request give way. If B and then C
  // arrive while A runs, _nextTask is C, so B, once it gets its turn, ends as Override after
  // passing through its first line.
  _nextTask = task;
  while (_currentTask) co_await NextFrame(this);
  _currentTask = task;
  _queue.assign(task->DialogItems.begin(), task->DialogItems.end());
  _result = {};
  try {
    // The buttons of an earlier request stay in place until here; nothing clears them when that
    // request ends.
    ReleaseAnswer();
    while (!_queue.empty()) {
      co_await ShowItem(_queue.front());
      co_await WaitForClick(_currentTask->AutoCloseTime);
      StopAudioClip();
      // The line is popped only afterwards, so a size of 1 means the last line. TypingGoesOn also
      // relies on the current line still being at the front.
      if (_queue.size() == 1 && !_currentTask->Answers.empty()) co_await ShowAnswerList(_currentTask->Answers);
      _queue.pop_front();
      if (CurrentTaskShouldSkip()) {
        // Reached after the last line too, so a request replaced at that moment does not end as
        // Normal.
        _result.ResultEnum = _nextTask->IsCancel ? DialogResultEnum::Canceled : DialogResultEnum::Override;
        break;
      }
    }
  } catch (...) {
    // A line that cannot be shown ends its request; the window stays free for the next one.
    _currentTask = nullptr;
    _queue.clear();
    // The caller awaiting Display receives the exception; the window was freed first.
    done.Reject(std::current_exception());
    ForgetEnded();
    co_return;
  }
  // Freed before Resolve, so that a caller who asks for the next dialog straight away does not
  // find this one still running.
  _currentTask = nullptr;
  done.Resolve(_result);
  ForgetEnded();
}

void DialogWindow::ForgetEnded() {
  std::erase_if(_waiting, [](const TaskSource<DialogResult>& waiting) { return !waiting.IsPending(); });
}

void DialogWindow::CancelCurrentTask() {
  _clicked = true;
  // This request never reaches Play. It only makes _nextTask differ from _currentTask; with
  // nothing running it has no effect, and the next Display replaces it.
  _nextTask = New<DialogTask>(DialogTask{.IsCancel = true});
}

bool DialogWindow::CurrentTaskShouldSkip() const {
  // Compares identity, not content: asking for the same lines again still replaces the running
  // request.
  return _nextTask && _currentTask && _nextTask.Get() != _currentTask.Get();
}

void DialogWindow::OnClickNext() { _clicked = true; }

void DialogWindow::OnClickSelectIndex(int index) { _result.AnswerIndex = index; }

Task<> DialogWindow::ShowItem(DialogItem item) {
  const bool right = item.Dir == DialogItem::Direction::Right;
  const Ref<DialogLayoutGroup> side = right ? RightGroup : LeftGroup;
  (right ? LeftGroup : RightGroup)->SetActive(false);
  side->SetActive(true);

  using Type = DialogItem::DialogType;
  // The name stands on a plate of its own, which narration leaves out with it.
  const Ref<Node> plate = side->NameTxt->node->Parent();
  (plate && plate != side->node ? plate : side->NameTxt->node)->SetActive(item.Type != Type::Raw);
  side->RenderTargetImage->SetActive(item.Type == Type::Hero);
  RenderTextureTool->SetActive(item.Type == Type::Hero);
  side->PlayerRoleTrans->SetActive(item.Type == Type::Player);
  side->GuideRoleTrans->SetActive(item.Type == Type::Guide);

  bool isBoy = false;
  switch (item.Type) {
    case Type::Hero:
      // A shadow hero hides its name, but its model is still drawn, so HeroConfig must be set in
      // both cases.
      side->NameTxt->SetText(item.isShadowHero ? ToLanguage(kShadowHeroName) : ToLanguage(item.HeroConfig->NameId));
      RenderTextureTool->SetModel(item.HeroConfig->Model, 1, false, item.isShadowHero);
      RenderTextureTool->ChangeTargetImage(side->RenderTargetImage);
      break;
    case Type::Player: {
      // Made for the first line that needs it and kept; later lines move the same figure to the
      // side that speaks. The guide's figure works the same way.
      if (!_playerSpine) _playerSpine = UIUtils::CreateSelfSpineRole(side->PlayerRoleTrans);
      if (!_playerSpine) throw NoneError("The player has no figure to speak with");
      _playerSpine->SetParent(side->PlayerRoleTrans);
      const Ptr<PlayerData> player = Player();
      UIUtils::SetPlayerText(side->NameTxt, player ? player->Name : std::string());
      const Maybe<const PlayerShowDefine> look = player ? ToPlayerShowDefine(player->Avatar) : nullptr;
      isBoy = look && look->Sex == kMaleSex;
      break;
    }
    case Type::Guide:
      if (!_guideSpine) _guideSpine = AC_UI::GetAssetFromUI<Node>(kGuideFigure, side->GuideRoleTrans);
      _guideSpine->SetParent(side->GuideRoleTrans);
      side->NameTxt->SetText(ToLanguage(kGuideName));
      break;
    case Type::Raw: break;
  }

  // Drops a tap left over from before, which would otherwise complete this line at its first
  // character.
  _clicked = false;
  PlayAudioClip(item, isBoy);
  co_await Typer->Run(item.Word, {this, &DialogWindow::TypingGoesOn});
}

bool DialogWindow::TypingGoesOn() {
  if (!_clicked && !CurrentTaskShouldSkip()) return true;
  // The typer has shown only part of the line, so the full text is put in before false stops it.
  if (!_queue.empty()) Typer->WordText->SetText(_queue.front().Word);
  StopAudioClip();
  return false;
}

Task<> DialogWindow::WaitForClick(float time) {
  // Shared with MarkTimedOut, which may still write to it after a tap has ended this wait.
  const Ptr<bool> timedOut = New<bool>(false);
  // Not awaited, so the clock runs beside the loop below. It starts once the typing is over.
  if (time > 0) MarkTimedOut(time, timedOut);
  ClickSymbol->SetActive(true);
  // The tap that completed the typing must not also move on to the next line.
  _clicked = false;
  while (!_clicked && !*timedOut && !CurrentTaskShouldSkip()) {
    co_await NextFrame(this);
  }
  ClickSymbol->SetActive(false);
}

Task<> DialogWindow::ShowAnswerList(List<std::string> answers) {
  // -1 stands for no choice yet; the loop below runs until OnClickSelectIndex stores a button's
  // index.
  _result.AnswerIndex = -1;
  const List<Ref<AnswerItemView>> buttons =
      _answerPool->ConstrainAndGetList<AnswerItemView>(AnswerItem, AnswerListRoot, answers.Count());
  for (int i = 0; i < buttons.Count(); ++i) {
    buttons[i]->Setup(i, answers[i], {this, &DialogWindow::OnClickSelectIndex});
  }
  while (_result.AnswerIndex == -1 && !CurrentTaskShouldSkip()) co_await NextFrame(this);
}

// Takes the first child until none is left, which relies on each release moving the button out of
// AnswerListRoot.
void DialogWindow::ReleaseAnswer() {
  while (AnswerListRoot->ChildCount() > 0) _answerPool->ReleaseForPrefab(AnswerListRoot->Child(0), AnswerItem);
}

void DialogWindow::PlayAudioClip(const DialogItem& item, bool IsBoy) {
  std::string name = LanguageManager::ToLanguageAssetName(item.audioClip, true);
  if (IsBoy) {
    // For a male player the prefixed clip is tried first: "x1" becomes "b_x1", and plain "x1" is
    // used when there is no such asset.
    std::string boy = LanguageManager::ToLanguageAssetName(Concat(kBoyVoicePrefix, item.audioClip), true);
    if (AC_Audio::IsIn_AC_Audio(boy)) name = std::move(boy);
  }
  if (item.audioClip.empty() || !AC_Audio::IsIn_AC_Audio(name)) {
    // A line without a voice also silences the one before it.
    StopAudioClip();
    return;
  }
  _audioSource = AudioManager::PlaySound(name, false);
}

void DialogWindow::StopAudioClip() {
  if (!_audioSource) return;
  _audioSource->Stop();
  _audioSource->clip = {};
}

}  // namespace game
