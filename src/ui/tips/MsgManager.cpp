/*
 * Turns a tip message from the server into text and shows it as a marquee or a simple tip. The
 * constructor indexes the table by id; `OnTipMsg` finds the row, fills in the parameters, raises
 * `MsgEvent` and then displays the text.
 */
#include "ui/tips/MsgManager.h"

#include "network/GameDocument.h"

#include "common/text/Format.h"
#include "config/app/Notices.h"
#include "config/store/TableLoader.h"
#include "protocol/MessageDispatcher.h"
#include "protocol/app/Session.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

REGISTER_MANAGER(MsgManager);

MsgManager::MsgManager() {
  // `try_emplace` keeps the first row where an id repeats.
  for (const auto row : TableLoader::Config().TipMsg()) msgList.try_emplace(row->Id, row);
}

void MsgManager::AddListener(MessageDispatcher& d) { d.On<SC_TipMsg>(this, &MsgManager::OnTipMsg); }

bool MsgManager::InitCompleted() { return true; }

void MsgManager::OnTipMsg(const SC_TipMsg& message) {
  const auto found = msgList.find(message.MsgId);
  if (found == msgList.end()) {
    UIUtils::SimpleTips(Format("SC_TipMsg, msg id {0} not defined", message.MsgId));
    return;
  }
  const TipMsgDefine& row = *found->second;
  std::string text = ToLanguage(row.ContentId);
  if (!message.Param.empty()) {
    // The parameters name players and what they wrote; only the table's own text is markup.
    List<std::string> params;
    for (const std::string& param : message.Param) params.push_back(UIUtils::PlayerTextInRich(param));
    List<FormatArg> args;
    for (const std::string& param : params) args.push_back(FormatArg(param));
    try {
      // If the format throws, the assignment never happens, so the unfilled table text is still
      // shown.
      text = FormatWith(text, args);
    } catch (const std::exception&) {
      Log::Error("字符串格式化错误 ID = {} content:【{}】 param:{}", message.MsgId, text, message.Param.size());
    }
  }
  MsgEvent.Raise(text);
  // A non-zero position in the message overrides the table's; 0 falls back to `row.Pos`.
  const int position = message.Position != 0 ? message.Position : row.Pos;
  if (position == kMarqueeLast || position == kMarqueeFirst) {
    UIUtils::ShowScrollTips(text, position == kMarqueeFirst);
  } else {
    UIUtils::SimpleTips(text);
  }
}

}  // namespace game
