#pragma once

#include <map>

#include "common/Prelude.h"
#include "protocol/Fwd.h"

namespace engine {
class Node;
}
namespace proto {
class IMessage;
}
namespace game {
class MailBaseWindow;
}

namespace game::MailUtils {

/// The views of one reading pane by template name; each is made under the pane the first time a mail needs it.
using MailViews = std::map<std::string, Ref<MailBaseWindow>>;
/// The view of that template, made under `parent` on first use; none (logged) when the template has no mail view.
Ref<MailBaseWindow> GetMailView(MailViews& views, const std::string& item, const Ref<Node>& parent);
/// Shows the view of that template and hides the others.
void ShowOnlyMailView(const MailViews& views, const std::string& item);
/// The mail in the view its kind calls for, alone in the pane; read-only without `ShowBtn`.
void ShowMailIn(MailViews& views, const Ref<Node>& parent, const Ptr<MailInfo>& data, bool ShowBtn);

/// Stored or not: unreceived attachments, none of them with a minus sign.
bool CanMailRecieve(const Ptr<MailInfo>& mail);
/// Attachments without a minus sign, received or not: the detail view offers its receive button.
bool IsMailHasRecieveBtn(const Ptr<MailInfo>& mail);

/// Asks first (text 11142 with the title); `result` hears whether the mail went.
void DeleteMail(Ptr<MailInfo> mailData, Callback<void(bool)> result);
void DoDeleteMail(Ptr<MailInfo> mailData, Callback<void(bool)> result);
/// Receives the mail's attachments and tells the player how it went.
Task<bool> RecieveMail(Ptr<MailInfo> mailData);

/// The report a mail carries, or none for a plain mail. Bytes that are no report are logged and give none.
Ptr<SpecialMail> ParseSpecial(const MailInfo& mail);
/// Whether a report carries what its view needs: the record of its kind, and two sides for a battle.
bool IsReportShowable(const SpecialMail& special);
/// The template of the view that shows the mail.
std::string GetMailWindowName(const MailInfo& mail);

/// A mail as chat carries it: the Base64 of its record, report and attachments included.
std::string EncompressMailInfo(const MailInfo& data);
/// The mail of such a text, or none (logged) when it is not Base64 or not a mail.
Ptr<MailInfo> DecompressMailInfo(std::string_view data);
/// The shape of a payload that travels as JSON text: the Base64 of a message's bytes in the member "data".
struct SpecialData {
  std::string data;
};
/// Fills `mail`, a message of any kind, from such a JSON text and returns it; none (logged) when the text is not such
/// JSON, its member is not Base64, or its bytes are not a message of that kind.
proto::IMessage Decompress(std::string_view data, const proto::IMessage& mail);
/// Shows the mail in the pop-up over the current screen; read-only without `ShowBtn`.
void Report(Ptr<MailInfo> data, bool ShowBtn);
/// What a tap on a shared mail's link does: the mail, read-only, or nothing (logged) when the link carries none that
/// its view can show.
void OpenSharedMail(std::string_view content);

/// The kind of place of a battle by its place code; "" for a code not listed.
std::string GetScenceTypeName(int32_t scType);
std::string GetCityName(int32_t type);
std::string GetMonsterName(int32_t type);
std::string GetResName(int32_t type);
std::string GetNpcName(int32_t type);

}  // namespace game::MailUtils
