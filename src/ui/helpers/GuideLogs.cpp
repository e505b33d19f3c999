/*
 * Sends the tutorial's debug lines to the log at three levels, all behind the one predicate that
 * NetworkLogger holds, and can feed the item manager a made-up item record.
 */
#include "ui/helpers/GuideLogs.h"

#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/transport/NetworkLogger.h"
#include "protocol/items/Items.h"

namespace game::UIUtils {

bool IsGuideLogOn() {
  const auto& needToLog = NetworkLogger::NeedToLog();
  // The predicate may be empty, and calling it then would fail, so it is tested first; empty
  // counts as off.
  return needToLog && needToLog();
}

void GuideLog(std::string_view message) {
  if (IsGuideLogOn()) Log::Info("{}", message);
}

void GuideLogWarning(std::string_view message) {
  if (IsGuideLogOn()) Log::Warning("{}", message);
}

void GuideLogError(std::string_view message) {
  if (IsGuideLogOn()) Log::Error("{}", message);
}

void TestAddItem() {
  // Numbers that no record and no lord of a server holds.
  constexpr int64_t kTestRecordId = 9'000'000'001, kTestPlayerId = 9'000'000'001;
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->ItemManager) return;
  document->ItemManager->OnItemAddUpdateMes(New<SC_ItemAddUpdate>(
      SC_ItemAddUpdate{.Id = kTestRecordId, .PlayerId = kTestPlayerId, .ModelId = 2001004, .Count = 1, .Kind = 1}));
}

}  // namespace game::UIUtils
