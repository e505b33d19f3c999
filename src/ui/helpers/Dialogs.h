#pragma once

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/TextId.h"
#include "config/Fwd.h"

namespace engine {
class Text;
}

namespace proto {
class MessageView;
}

namespace game {
class MsgWindow;
}  // namespace game

// Asking and telling the player: confirmation boxes, floating tips, tip-table texts and the generic request.
namespace game::UIUtils {

/// A confirmation box lies above the tutorial's layers while the main tutorial runs.
inline constexpr int MaxSortingOrder = 120;
inline constexpr float ItemTipsInterval = 0.2f;
inline constexpr float ItemTipsFadeTime = 2.0f;
/// What callers pass to `SimpleTips`.
inline constexpr float TipsShowTime = 0.6f;
inline constexpr float TipsFadeTime = 1.2f;

/// These complete once the box is shown and filled; the answer comes through the callbacks, which run before the box
/// finishes. A box already on top is filled again.
Task<Ref<MsgWindow>> MsgWindowConfirm(std::string msg, Action confirmCallback);
Task<Ref<MsgWindow>> MsgWindowAsk(std::string msg, Action confirmCallback, Action cancelCallback);
Task<Ref<MsgWindow>> MsgWindowAskWithWindow(std::string msg, Callback<void(Ref<MsgWindow>)> confirmCallback,
                                            Action cancelCallback);
/// Asks to spend gold on time, a finish-now: the question names what `price` gives and follows it while the box is
/// open, since the time that it buys runs down. A confirm hands `confirmCallback` the price that the box showed then;
/// the box goes by itself once nothing is left to buy (a price of 0 or less). Completes when the box is gone.
Task<> MsgWindowAskFinishNow(Callback<int64_t()> price, Callback<std::string(int64_t)> question,
                             Callback<void(int64_t)> confirmCallback);
/// Completes only through the confirm button, after the callback ran.
Task<> MsgWindowConfirmAwait(std::string msg, Action confirmCallback);
/// True after confirm; false after cancel or when the box goes away unanswered.
Task<bool> MsgWindowAskAwait(std::string msg, std::string checkTextStr = {}, Callback<void(bool)> onCheckClick = {});

void SimpleTips(std::string_view msg, float durationTime = TipsShowTime, float fadeOutTime = TipsFadeTime);
/// A tip that its source raises again and again (a field's check at each keystroke): raised again for the same
/// `reason` while its tip is up, it renews that tip rather than stacking another.
void SimpleTipsFor(std::string_view reason, std::string_view msg, float durationTime = TipsShowTime,
                   float fadeOutTime = TipsFadeTime);
void ShowScrollTips(std::string_view msg, bool isFirst);
/// Nothing while a battle plays.
void SimpleItemTips(int id, int count, float durationTime, float fadeOutTime);
void SimpleItemTipsList(const List<IntPair>* list);
void SimpleItemTipsList(const List<IntPair>& list);
/// Only for resource items.
void SimpleItemTipsRes(int id, int count, float durationTime, float fadeOutTime);
void SimpleItemTipsResList(const List<IntPair>& list);
void StopTips();
void StopItemTips();
void PauseItemTips(bool clearBefore);
void ResumeItemTips();

/// The first row of an id wins; a repeat is logged once, when the table is first read.
Maybe<const TipMsgDefine> GetTipMsgById(int id);
/// "" without a row.
std::string GetTipsById(int id);
Maybe<const TipMsgDefine> GetTipMsgDefineById(int msgId);
/// The row's text filled with the arguments; a format that does not fit them gives the text unfilled.
std::string ToTipsContent(int id, const List<std::string>& obj = {});
void SetText(Ref<Text> txt, int tipsId);

void ShowMessageBox(std::string_view title, std::string_view content);

/// Gets the text typed and whether it matched the pattern.
using TextInputCallback = Callback<void(std::string, bool)>;
/// The one-field text box over a mask: an empty, non-matching or unchanged text is refused with a tip. With a cost item
/// (an id of 1 or more) `onConfirm` runs when the player owns `itemNum` of it and `onByItemConfirm` otherwise.
void OpenTextInputWindow(std::string_view tittle, std::string_view textDescripton, std::string regexPatten,
                         TextInputCallback onConfirm, int itemConfigId, TextInputCallback onByItemConfirm, bool isLine,
                         std::string defaultString, int itemNum);
/// The mailbox on one of its tabs.
void ShowMail(int mailType);
/// The mailbox's page for a new message to these receivers (names parted by ";"), the mailbox opening first if need be.
void ShowSendMail(std::string_view targetName);
/// Plays a story dialog and gives the index of the answer chosen, -1 without one. Bad markup or a missing row throws
/// before the window opens. `dynamicArgs`, when given (even empty), fill the text's placeholders.
Task<int> ShowDialog(int dialogId, float autoCloseTime,
                     std::optional<List<std::string>> dynamicArgs = List<std::string>{});
/// Ends the dialog that plays, and those waiting, as cancelled.
void CancelDialog();
/// A picture tutorial of the PPTTutorial table, paged with arrows.
void ShowPPTTutorial(int kind);

/// True only when the server answers `SC_OperState` with state 1.
Task<bool> NormalRequest(MessageView data);

}  // namespace game::UIUtils
