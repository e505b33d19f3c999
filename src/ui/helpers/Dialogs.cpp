/*
 * Opens the shared windows and tips through which the game asks or tells the player something. The
 * confirmation functions build on one helper that waits out a scene switch and fills the box; the
 * awaiting variants then poll shared state once a frame until there is an answer. Tips go to
 * widgets on the UICanvasRoot and are dropped when these do not exist. Tip texts come from the
 * TipMsg table, either through an index built on first use or by a direct search. The remaining
 * functions open the message, text input, mail, dialog and tutorial windows, or pass a request on
 * to the server.
 */
#include "ui/helpers/Dialogs.h"

#include <algorithm>
#include <unordered_map>

#include "app/scenes/SceneDirector.h"
#include "config/app/Notices.h"
#include "config/guide/Guide.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Canvas.h"
#include "engine/core/Error.h"
#include "engine/core/Reset.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/book/PPTTutorialWindow.h"
#include "guide/dialog/DialogWindow.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "player/profile/ChangeNameWindow.h"
#include "protocol/player/Player.h"
#include "ui/framework/MsgWindow.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/tips/TipsMsg.h"

namespace game::UIUtils {
namespace {

constexpr std::string_view kMailWindow = "MailWindow";
// How a story dialog addresses the player.
constexpr TextId kAddress{10591}, kAddressSex0{10593};
constexpr int kWriteMailTab = 6;

// Built on first use from the whole table; the first row of an id wins.
Resettable<std::optional<std::unordered_map<int, Maybe<const TipMsgDefine>>>> tipMsgDefines;

// The arguments are taken by value because the coroutine may wait several frames for the scene
// switch, by which time a caller's temporaries would be gone. The result is empty when the window
// did not open, so callers test it before use.
Task<Ref<MsgWindow>> OpenBox(std::string msg, Action confirm, std::string checkText = {},
                             Callback<void(bool)> onCheck = {}) {
  while (SceneDirector::IsSwitching()) co_await NextFrame();
  const Ref<MsgWindow> box = UIManager::Instance().OpenWindowReturnWin<MsgWindow>(kPopUp);
  if (!box) co_return box;
  box->Show(msg, std::move(confirm), checkText, std::move(onCheck));
  co_return box;
}

}  // namespace

Task<Ref<MsgWindow>> MsgWindowConfirm(std::string msg, Action confirmCallback) {
  const Ref<MsgWindow> box = co_await OpenBox(std::move(msg), std::move(confirmCallback));
  const Ref<GameDocument> document = GameDocument::Instance();
  // A missing document or guide manager counts as no guide running, and the box then keeps the
  // place it was opened in.
  const bool guideRuns = document && document->GuideManager && !document->GuideManager->IsGuideEnd();
  // Raised, never lowered: with many windows open the box's own place may already lie above the tutorial's layers.
  if (box && guideRuns && box->canvas)
    box->canvas->SetSortingOrder(std::max(box->canvas->SortingOrder(), MaxSortingOrder));
  co_return box;
}

Task<Ref<MsgWindow>> MsgWindowAsk(std::string msg, Action confirmCallback, Action cancelCallback) {
  const Ref<MsgWindow> box = co_await OpenBox(std::move(msg), std::move(confirmCallback));
  // The cancel button is added after the box has been filled, since the shared helper sets up the
  // confirm side alone.
  if (box) box->ShowCancelButton(std::move(cancelCallback));
  co_return box;
}

Task<Ref<MsgWindow>> MsgWindowAskWithWindow(std::string msg, Callback<void(Ref<MsgWindow>)> confirmCallback,
                                            Action cancelCallback) {
  // The callback must be made before the box exists, yet it has to receive that box. Both sides
  // therefore share a slot on the heap, which is filled once the box has opened and read when the
  // player confirms.
  auto box = std::make_shared<Ref<MsgWindow>>();
  // Captured by value: this task completes while the box is still open, so the wrapper must keep
  // the slot alive by itself.
  const Action wrapper{kNoOwner, [box, confirmCallback] { confirmCallback(*box); }};
  *box = co_await MsgWindowAsk(std::move(msg), wrapper, std::move(cancelCallback));
  co_return *box;
}

Task<> MsgWindowAskFinishNow(Callback<int64_t()> price, Callback<std::string(int64_t)> question,
                             Callback<void(int64_t)> confirmCallback) {
  // Price and text live on the heap because the confirm callback and the loop below both use the
  // latest price, and the callback may outlive this frame.
  auto shown = std::make_shared<int64_t>(price());
  // With nothing left to buy the question is not asked, and no box opens.
  if (*shown <= 0) co_return;
  auto text = std::make_shared<std::string>(question(*shown));
  // Passes the stored price rather than asking `price` again, so the player agrees to the amount
  // on display. If the box shows 20 and the true price has just dropped to 19, the callback gets
  // 20.
  const Action confirm{kNoOwner, [shown, confirmCallback] { confirmCallback(*shown); }};
  const Ref<MsgWindow> box = co_await MsgWindowAsk(*text, confirm, {});
  // Until the box is answered, or taken over by another question.
  while (box && box->node->ActiveInHierarchy() && box->winStatus != WindowStatus::End && box->MsgTxt &&
         box->MsgTxt->Value() == *text) {
    // Asked anew at each frame, so `price` should be cheap and free of side effects.
    const int64_t now = price();
    if (now <= 0) {
      box->FinishWindow();
      co_return;
    }
    // The text is rebuilt only when the price changes. The stored copy must change together with
    // the label, because the loop compares the two to notice that another question has taken over
    // the box; changing just one of them would end the loop.
    if (now != *shown) {
      *shown = now;
      *text = question(now);
      box->MsgTxt->SetText(*text);
    }
    co_await NextFrame();
  }
}

Task<> MsgWindowConfirmAwait(std::string msg, Action confirmCallback) {
  // The flag is shared with the confirm callback, which may run many frames after this function
  // set it up.
  auto isComplete = std::make_shared<bool>(false);
  co_await MsgWindowConfirm(std::move(msg), {kNoOwner, [isComplete, confirmCallback] {
                                               *isComplete = true;
                                               // The flag is already set at this point, but the
                                               // waiting loop looks at it between frames, so the
                                               // callback has run by the time the task completes.
                                               confirmCallback();
                                             }});
  while (!*isComplete) co_await NextFrame();
}

Task<bool> MsgWindowAskAwait(std::string msg, std::string checkTextStr, Callback<void(bool)> onCheckClick) {
  // Two flags, because a cancel and a missing answer would look the same with one: `isResolved`
  // says that the waiting is over, `isSuc` what the outcome was.
  struct Answer {
    bool isSuc = false;
    bool isResolved = false;
  };
  auto answer = std::make_shared<Answer>();
  const Ref<MsgWindow> box = co_await OpenBox(std::move(msg), {kNoOwner, [answer] { *answer = {true, true}; }},
                                              std::move(checkTextStr), std::move(onCheckClick));
  // Without a box no button could ever resolve the answer, so this counts as a refusal at once.
  if (!box) co_return false;
  box->ShowCancelButton({kNoOwner, [answer] { *answer = {false, true}; }});
  while (true) {
    // Tested before the state of the box. The callbacks run before the box finishes, so a confirm
    // is still returned as true when the box has gone in the meantime.
    if (answer->isResolved) co_return answer->isSuc;
    // A box that went away by other means resolves the answer without touching `isSuc`, which is
    // still false; the next round returns it.
    if (!box || !box->node->ActiveInHierarchy()) answer->isResolved = true;
    co_await NextFrame();
  }
}

// Tips

void SimpleTips(std::string_view msg, float durationTime, float fadeOutTime) {
  // A tip raised before the canvas or its widget exists is dropped silently, not kept for later.
  // The other tip functions below follow the same rule with their own widgets.
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->TipsMsg) {
    canvas->TipsMsg->Show(std::string(msg), durationTime, fadeOutTime);
  }
}

void SimpleTipsFor(std::string_view reason, std::string_view msg, float durationTime, float fadeOutTime) {
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->TipsMsg) {
    canvas->TipsMsg->ShowFor(std::string(reason), std::string(msg), durationTime, fadeOutTime);
  }
}

void ShowScrollTips(std::string_view msg, bool isFirst) {
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->ScrollTips) {
    canvas->ScrollTips->Show(std::string(msg), isFirst);
  }
}

void SimpleItemTips(int id, int count, float durationTime, float fadeOutTime) {
  // The tip is discarded during a battle, not postponed. Without a current director the check is
  // passed over and the tip is shown.
  if (const Ref<SceneDirector> director = SceneDirector::Current(); director && director->IsInGameplayScene()) return;
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->TipsItemMsg) {
    canvas->TipsItemMsg->Show(id, count, durationTime, fadeOutTime);
  }
}

void SimpleItemTipsList(const List<IntPair>* list) {
  // A null list counts as an empty one.
  if (list) SimpleItemTipsList(*list);
}

void SimpleItemTipsList(const List<IntPair>& list) {
  // In each pair `x` is the item id and `y` the count. Going through SimpleItemTips keeps the
  // battle check for every entry.
  for (const IntPair& pair : list) SimpleItemTips(pair.x, pair.y, ItemTipsInterval, ItemTipsFadeTime);
}

void SimpleItemTipsRes(int id, int count, float durationTime, float fadeOutTime) {
  const Maybe<const ItemDefine> row = ToItemDefine(id);
  // An id without an item row is skipped in the same way as an item that is no resource.
  if (row && row->IsResItem > 0) SimpleItemTips(id, count, durationTime, fadeOutTime);
}

void SimpleItemTipsResList(const List<IntPair>& list) {
  for (const IntPair& pair : list) SimpleItemTipsRes(pair.x, pair.y, ItemTipsInterval, ItemTipsFadeTime);
}

void StopTips() {
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->TipsMsg) canvas->TipsMsg->Stop();
}

void StopItemTips() {
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->TipsItemMsg) {
    canvas->TipsItemMsg->Stop();
  }
}

void PauseItemTips(bool clearBefore) {
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->TipsItemMsg) {
    canvas->TipsItemMsg->Pause(clearBefore);
  }
}

void ResumeItemTips() {
  if (const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance(); canvas && canvas->TipsItemMsg) {
    canvas->TipsItemMsg->Resume();
  }
}

// Tip-table texts

Maybe<const TipMsgDefine> GetTipMsgById(int id) {
  auto& defines = *tipMsgDefines;
  if (!defines) {
    // The index is created before the loop, so even an empty table counts as read and is not read
    // again at the next call.
    defines.emplace();
    for (const auto row : TableLoader::Config().TipMsg()) {
      // `try_emplace` leaves an existing entry alone, so of two rows with the id 5 the earlier
      // stays and the later is just logged.
      if (!defines->try_emplace(row->Id, row).second) {
        Log::Error("配置错误 配置表TipMsg中有重复的ID({})", row->Id);
      }
    }
  }
  const auto found = defines->find(id);
  return found == defines->end() ? nullptr : found->second;
}

std::string GetTipsById(int id) {
  const Maybe<const TipMsgDefine> row = GetTipMsgById(id);
  return row ? ToLanguage(row->ContentId) : std::string();
}

// Searches the table anew at each call, without the index, so the cost grows with the table. It
// finds the same row as GetTipMsgById, since the search also stops at the first match, but reports
// no duplicates.
Maybe<const TipMsgDefine> GetTipMsgDefineById(int msgId) {
  for (const auto row : TableLoader::Config().TipMsg()) {
    if (row->Id == msgId) return row;
  }
  return nullptr;
}

std::string ToTipsContent(int id, const List<std::string>& obj) {
  const Maybe<const TipMsgDefine> row = ToTipDefine(id);
  if (!row) return {};
  std::string text = ToLanguage(row->ContentId);
  // Without arguments the text is not run through the formatter, so its placeholders and braces
  // stay as written.
  if (obj.empty()) return text;
  List<FormatArg> args;
  for (const std::string& value : obj) args.push_back(FormatArg(value));
  try {
    return FormatWith(text, args);
  } catch (const std::exception&) {
    // A faulty table text must not break the caller over a mere tip, so the failure is logged and
    // the player sees the raw text, for instance when it asks for {1} and one argument was given.
    Log::Warning("Tips Format Error, tips:{},obj:{}", text, obj.size());
    return text;
  }
}

void SetText(Ref<Text> txt, int tipsId) {
  if (!txt) return;
  const Maybe<const TipMsgDefine> row = GetTipMsgById(tipsId);
  if (!row) {
    Log::Error("TipsMsg;【{}】没有配置数据！", tipsId);
    // Cleared rather than left alone, so that a label used before does not go on showing its old
    // text.
    txt->SetText("");
    return;
  }
  txt->SetText(ToLanguage(row->ContentId));
}

// Other windows

void ShowMessageBox(std::string_view title, std::string_view content) {
  if (const auto box = UIManager::Instance().OpenWindowReturnWin<MessageBoxWindow>({})) box->Show(title, content);
}

void OpenTextInputWindow(std::string_view tittle, std::string_view textDescripton, std::string regexPatten,
                         TextInputCallback onConfirm, int itemConfigId, TextInputCallback onByItemConfirm, bool isLine,
                         std::string defaultString, int itemNum) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ChangeNameWindow>(kPopUp)) {
    window->Show(tittle, textDescripton, std::move(regexPatten), std::move(onConfirm), itemConfigId,
                 std::move(onByItemConfirm), isLine, std::move(defaultString), itemNum);
  }
}

void ShowMail(int mailType) {
  UIManager::Instance().OpenWindowByStrAndParam(kMailWindow, {std::to_string(mailType)}, kFullScreen);
}

void ShowSendMail(std::string_view targetName) {
  // The mailbox takes its parameters as text: first the tab, then the receivers. ShowMail passes
  // the tab alone.
  const List<std::string> write{std::to_string(kWriteMailTab), std::string(targetName)};
  // A mailbox that is already open gets the parameters directly and switches its page, instead of
  // being opened a second time.
  if (const Ref<WindowBase> open = UIManager::Instance().FindWindow(kMailWindow)) return open->DynamicCall(write);
  UIManager::Instance().OpenWindowByStrAndParam(kMailWindow, write, kFullScreen);
}

Task<int> ShowDialog(int dialogId, float autoCloseTime, std::optional<List<std::string>> dynamicArgs) {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<PlayerData> player = document && document->PlayerManager ? document->PlayerManager->mPlayerData : nullptr;
  const Maybe<const PlayerShowDefine> look = player ? ToPlayerShowDefine(player->Avatar) : nullptr;
  // The form of address is settled before the markup is read, since it is filled into the lines.
  // Without player data or a look row the general form is used.
  const std::string address = ToLanguage(look && look->Sex == 0 ? kAddressSex0 : kAddress);

  const Maybe<const DialogDefine> row = ToDialogDefine(dialogId);
  if (!row) throw KeyError(Format("Dialog {0} has no row", dialogId));
  // Items and answers are read in full before the window opens, so an exception from bad markup
  // leaves no empty dialog on the screen.
  List<DialogItem> items = DialogDefineExtension::GetAllDialogItems(*row, address, dynamicArgs);
  List<std::string> answers = DialogDefineExtension::GetAllAnswers(*row);

  const Ref<DialogWindow> window = UIManager::Instance().OpenWindowReturnWin<DialogWindow>({});
  // Throws rather than returning -1, which callers would take for a dialog that ended without an
  // answer.
  if (!window) throw StateError("The dialog window cannot open");
  const DialogWindow::DialogResult result = co_await window->Display(
      {.DialogItems = std::move(items), .Answers = std::move(answers), .AutoCloseTime = autoCloseTime});
  // On an Override result the window is left open; any other result closes it here, before the
  // answer is returned.
  if (result.ResultEnum != DialogWindow::DialogResultEnum::Override) UIManager::Instance().FinishWindow<DialogWindow>();
  co_return result.AnswerIndex;
}

void CancelDialog() {
  // Looks for an open window and does not create one, so a cancel with no dialog on screen has no
  // effect.
  if (const Ref<DialogWindow> window = UIManager::Instance().FindWindow<DialogWindow>()) window->CancelCurrentTask();
}

void ShowPPTTutorial(int kind) {
  if (const Ref<PPTTutorialWindow> window = UIManager::Instance().OpenWindowReturnWin<PPTTutorialWindow>({})) {
    window->Display(kind);
  }
}

// Hands back the task of SendOperation itself; no step is added before or after the request.
Task<bool> NormalRequest(MessageView data) { return SendOperation(data); }

}  // namespace game::UIUtils
