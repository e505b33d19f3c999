#pragma once

#include <map>

#include "network/BaseManager.h"

namespace proto {
struct SC_getRedPointState;
}

namespace game {

/// One badge: its state (1 on) and whether the player has clicked it since it came on.
struct RedPointData {
  int32_t Type = 0;
  int32_t state = 0;
  bool clicked = false;
};

/// The store of the red-dot badges. Server types are kept as the server sends them; the others are computed from the
/// features' data when a view asks. `OnPointChange` says only that a type may have changed: listeners ask again.
class RedPointManager : public BaseManager {
 public:
  static constexpr int32_t ActivityEscortNum = 2;

  Event<int32_t> OnPointChange;

  // Queries; none sends anything.
  Maybe<RedPointData> GetPointData(int32_t type);
  bool GetBoolByType(int32_t type) const;
  /// On and not clicked. Parents read their children this way.
  bool GetBoolByTypeWithClick(int32_t type) const;
  /// The type's value now: computed, or the stored state of a server type.
  bool GetRedPointEnable(int32_t type);
  /// Recomputes and stores the type, without telling anyone.
  RedPointData& GetOrCreatePointData(int32_t type);

  // Updates.
  void SetPoint(int32_t type, int32_t state, bool click);
  /// Keeps the click while the badge stays on.
  void SetPointState(int32_t type, int32_t state);
  /// Ignored for a type with no record. `clickDisapear` is the calling view's and changes nothing here.
  void SetPointClick(int32_t type, bool click, bool clickDisapear);
  /// For a feature whose data behind a computed type changed.
  void RedPointItemCallBack(int32_t type);

  // The server.
  void AskFor(int32_t type);
  void AskFor(const List<int32_t>& types);
  /// At log-in: the prayer and title requests first, whatever they answer, then all server types.
  Task<> AskForAll();
  void OnRedPoints(const Ptr<SC_getRedPointState>& data);

  // Extension points with built-in bodies.
  bool GetRedPointEnable_HotFix(int32_t type);
  void OnRedPoints_HotFix(int32_t type);
  bool HotFix_Activity();
  bool HotFix_DailyActivity();
  bool HotFix_TimeLimitActivity();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  bool ActivityUnlocked(int activityId) const;
  /// Some row of that panel type has its badge on and is open.
  bool ActivityTableTest(int panelType) const;

  std::map<int32_t, RedPointData> points;
};

}  // namespace game
