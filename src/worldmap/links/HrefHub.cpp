/*
 * Turns the text of a tapped link into an action: GoOut cuts it at "|", picks a handler by the
 * first piece and gives it the second. The handlers cut that content again, at "," or ":", and
 * read the numbers with ParseNumber, so a malformed number ends the tap before a window opens or a
 * request leaves. Joining a guild is a coroutine that waits for the player's answer; GoOut starts
 * it without awaiting it.
 */
#include "worldmap/links/HrefHub.h"

#include <charconv>

#include "army/team/TeamOpeners.h"
#include "common/text/Strings.h"
#include "config/events/Activities.h"
#include "config/store/TableLoaderExtension.h"
#include "guild/GangManager.h"
#include "guild/mass/MassInfoWindow.h"
#include "network/GameDocument.h"
#include "social/mail/MailUtils.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Unlocks.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/WorldMapControl.h"

namespace game {
namespace {

constexpr TextId kMassEnded = 10401;
constexpr TextId kHelpEnded = 10403;
constexpr TextId kAskJoinGang = 12807;
constexpr std::string_view kChatWindow = "ChatWindow";
// Apply, as opposed to withdrawing an application.
constexpr int kApply = 1;

}  // namespace

template <class T>
std::optional<T> HrefHub::ParseNumber(std::string_view text) {
  // The trimmed copy must live until the comparison with end, since from_chars works on pointers
  // into it. The number has to fill the whole text: " 42 " gives 42 and "-3" gives -3, while
  // "12a", "+5", an empty text and a value too large for T give none.
  const std::string trimmed = Trim(text);
  T value{};
  const char* end = trimmed.data() + trimmed.size();
  const auto [at, error] = std::from_chars(trimmed.data(), end, value);
  if (error != std::errc{} || at != end || trimmed.empty()) return std::nullopt;
  return value;
}

// The template's body is in this source file, so other sources can link only against the types
// instantiated here. A further number type needs its own line.
template std::optional<int32_t> HrefHub::ParseNumber<int32_t>(std::string_view);
template std::optional<int64_t> HrefHub::ParseNumber<int64_t>(std::string_view);

void HrefHub::GoOut(std::string_view allContent) {
  const List<std::string> pieces = Split(allContent, '|');
  // Only the first two pieces count: "pos|120,340|x" goes to 120,340 and the rest is ignored.
  if (pieces.Count() < 2) return;
  const std::string& kind = pieces[0];
  const std::string& content = pieces[1];
  if (kind == "report") {
    GotoReport(content);
  } else if (kind == "joinGang") {
    GotoJoinGang(content);
  } else if (kind == "help") {
    GotoHelp(content);
  } else if (kind == "pos") {
    GotoWorld(content);
  } else if (kind == "escort") {
    GotoGangEscort(content);
  } else if (kind == "joinTeam") {
    JoinTeam(content);
  } else if (kind == "mass") {
    GotoMass(content);
  }
}

void HrefHub::GotoWorld(std::string_view pos) {
  const List<std::string> pieces = Split(pos, ',');
  if (pieces.Count() < 2) return;
  const std::optional<int32_t> x = ParseNumber<int32_t>(pieces[0]);
  const std::optional<int32_t> y = ParseNumber<int32_t>(pieces[1]);
  if (!x || !y) return;
  // A position below 0 would enter without moving: the map's edge is the nearest tile.
  WorldMapControl::Instance().EnterWorldMap(std::max(0, *x), std::max(0, *y), true);
  // Reached only after both numbers were read, so a broken position link leaves the chat open.
  if (const Ref<WindowBase> chat = UIManager::Instance().FindWindow(kChatWindow)) chat->FinishWindow();
}

void HrefHub::GotoReport(std::string_view content) { MailUtils::OpenSharedMail(content); }

void HrefHub::GotoMass(std::string_view content) {
  const List<std::string> pieces = Split(content, ':');
  // Too few pieces and unreadable pieces end differently: "7:2" shows the tip, whereas "7:2:x" has
  // its three pieces and stops silently below.
  if (pieces.Count() < 3) {
    UIUtils::SimpleTips(ToLanguage(kMassEnded));
    return;
  }
  const auto playerId = ParseNumber<int64_t>(pieces[0]);
  const auto armyId = ParseNumber<int32_t>(pieces[1]);
  const auto massId = ParseNumber<int64_t>(pieces[2]);
  if (!playerId || !armyId || !massId) return;
  UIUtils::OpenMassWindow(*playerId, *armyId, *massId);
}

void HrefHub::GotoHelp(std::string_view content) {
  const List<std::string> pieces = Split(content, ':');
  if (pieces.Count() < 3) {
    UIUtils::SimpleTips(ToLanguage(kHelpEnded));
    return;
  }
  // The player and help ids are read as 64 bits and the army id as 32, so an army number beyond
  // the 32-bit range counts as unreadable.
  const auto playerId = ParseNumber<int64_t>(pieces[0]);
  const auto armyId = ParseNumber<int32_t>(pieces[1]);
  const auto helpId = ParseNumber<int64_t>(pieces[2]);
  if (!playerId || !armyId || !helpId) return;
  UIUtils::OpenMassHelpWindow(*playerId, *armyId, *helpId);
}

Task<> HrefHub::GotoGangEscort(std::string_view content) {
  (void)content;
  const Maybe<const ActivityDefine> row = ToActivityDefine(GangEscortActiveId);
  if (!row) co_return;
  std::string unmet;
  if (!UIUtils::AnalysisAllUnlockLevel(*row, &unmet)) {
    UIUtils::SimpleTips(unmet);
    co_return;
  }
  // TODO(guild): await EscortManager.Send_CheckJoin, then GangEscortWindow over the hidden top window, Init(0)
}

// GoOut does not wait for this task, which may outlive the pieces it cut, so the content is taken
// by value and not as a view.
Task<> HrefHub::GotoJoinGang(std::string content) {
  const List<std::string> pieces = Split(content, ':');
  const std::optional<int64_t> gangId = ParseNumber<int64_t>(pieces[0]);
  // The id is checked before the question, so the player is never asked about a guild the link
  // does not name.
  if (!gangId) co_return;
  if (!co_await UIUtils::MsgWindowAskAwait(ToLanguage(kAskJoinGang))) co_return;
  co_await JoinGang(*gangId);
}

Task<> HrefHub::JoinGang(int64_t gangId) {
  // The document is fetched here, after the player's answer, and not held across the wait; if it
  // or its guild manager is missing by then, no application is sent.
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->GangManager) co_return;
  co_await document->GangManager->JoinGang(gangId, kApply);
}

void HrefHub::JoinTeam(std::string_view content) {
  // Only the first piece is used: "88:x" opens team 88.
  const List<std::string> pieces = Split(content, ':');
  const std::optional<int64_t> teamId = ParseNumber<int64_t>(pieces[0]);
  if (!teamId) return;
  UIUtils::OpenTeamInfoWindow(*teamId);
}

}  // namespace game
