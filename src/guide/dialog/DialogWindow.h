#pragma once

#include <deque>

#include "guide/dialog/DialogItem.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class AudioSource;
class RawImage;
class Text;
}  // namespace engine

namespace game {

class DialogTyper;
class GameObjectPool;
class RenderTextureTool;

/// One side of the dialog: the speaker's name and the places of the three kinds of figure.
class DialogLayoutGroup : public Component {
  REFLECTED;

  Ref<Text> NameTxt;
  Ref<Node> PlayerRoleTrans;
  Ref<Node> GuideRoleTrans;
  Ref<RawImage> RenderTargetImage;
};

/// One answer button; it reports its index.
class AnswerItemView : public Component {
  REFLECTED;

  int Index = 0;
  Ref<Text> ButtonText;
  Callback<void(int)> OnAnswerItemClick;

  /// `text` is a text id written in decimal; anything else throws.
  void Setup(int index, std::string_view text, Callback<void(int)> onAnswerItemClick);
  void OnItemClick();
};

/// Plays story dialogs line by line: each line types itself out, a tap completes it and the next tap goes on, or it
/// goes on by itself after the request's auto-close time. The last line may offer answers. A newer request takes over
/// the window at once; the older one ends as overridden.
class DialogWindow : public WindowBase {
  REFLECTED;

 public:
  enum class DialogResultEnum { Normal = 0, Override = 1, Canceled = 2 };

  struct DialogResult {
    DialogResultEnum ResultEnum = DialogResultEnum::Normal;
    /// 0-based; -1 when no answer was chosen.
    int AnswerIndex = -1;
  };

  struct DialogTask {
    List<DialogItem> DialogItems;
    List<std::string> Answers;
    /// Seconds after a line has been typed; 0 or less waits for a tap.
    float AutoCloseTime = 0;
    /// Marks the request that a cancel leaves behind; it is never shown.
    bool IsCancel = false;
  };

  Ref<DialogTyper> Typer;
  Ref<DialogLayoutGroup> LeftGroup, RightGroup;
  Ref<Node> ClickSymbol;
  Ref<RenderTextureTool> RenderTextureTool;
  Ref<Node> AnswerItem;
  Ref<Node> AnswerListRoot;

  /// Ends as cancelled when the window goes before the request has ended.
  Task<DialogResult> Display(DialogTask task);
  /// The running request and every waiting one end as cancelled.
  void CancelCurrentTask();
  bool CurrentTaskShouldSkip() const;
  void OnClickNext();
  void OnClickSelectIndex(int index);

  void OnAwake() override;

 protected:
  void OnDestroy() override;

 private:
  Task<> Play(Ptr<DialogTask> task, TaskSource<DialogResult> done);
  Task<> ShowItem(DialogItem item);
  Task<> WaitForClick(float time);
  Task<> ShowAnswerList(List<std::string> answers);
  void ReleaseAnswer();
  void PlayAudioClip(const DialogItem& item, bool IsBoy);
  void StopAudioClip();
  bool TypingGoesOn();
  void ForgetEnded();

  Ref<GameObjectPool> _answerPool;
  std::deque<DialogItem> _queue;
  bool _clicked = false;
  Ref<Node> _playerSpine;
  Ref<Node> _guideSpine;
  Ref<AudioSource> _audioSource;
  Ref<Node> _stage;
  Ptr<DialogTask> _nextTask;
  Ptr<DialogTask> _currentTask;
  DialogResult _result;
  /// The callers still waiting, so that a window destroyed mid-request ends them.
  List<TaskSource<DialogResult>> _waiting;
};

}  // namespace game
