#pragma once

#include "common/Prelude.h"
#include "events/activities/ActivityManager.h"
#include "ui/framework/WindowBase.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class RedPointItem;

/// One activity of the centre: its name (or, for the city activity, the kind of city), what it is about, when it
/// opens or closes, and a tap that opens its window.
class ActivityCenterUIItem : public UIGridItemBase {
  REFLECTED;

 public:
  /// The city activity, whose parameter names a kind of city and the cities in play.
  static constexpr int kCityActivity = 9;
  static constexpr std::string_view kPrefectureSeat = "11002";

  Ref<Text> titleName, desc, time, cityType;
  Ref<Image> bgIcon;
  Ref<Node> city;
  Ref<Button> btn;
  Ref<RedPointItem> pointItem;
  std::optional<ActivityInstance> activityInstance;
  std::string actType, cityIds;
  int32_t type = 0;

  /// The window that the entry of `row` opens by name: its parameter is the server's for the city activity, else the
  /// one that the row writes after '|'.
  static UIUtils::JumpWindow WindowOf(const ActivityDefine& row, bool isCity, std::string_view serverParam);

  void Set(ActivityInstance data);
  void Refresh();
  bool Active() const { return _active; }
  const std::string& ActiveStr() const { return _activeStr; }
  bool IsEqualActiveId(int id) const;
  bool IsCity() const;
  bool IsZhouFu() const;
  void AnalysisCityParam();
  void SetName(std::string_view name, bool isCity);
  void SetDesc(std::string_view name, bool isCity);
  void SetTime();
  void SetIcon(std::string_view iconName);
  void SetPoint();
  void Click();
  void TurnOtherWindow();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  bool _active = false;
  std::string _activeStr;
};

/// The activity centre: every activity the server runs that has an entry here, in the server's order.
class ActivityCenterWindow : public WindowBase {
  REFLECTED;

 public:
  /// Holds the entries, made from its template and parked in its pool between openings.
  Ref<UIGridCount> activityItemPoolParent;
  List<Ref<ActivityCenterUIItem>> listGo;

  void Show();
  Ref<Node> GetActiveItem(int activeId) const;

 protected:
  void DoEnable() override;
  void DoDisable() override;

 private:
  Task<> Load();
  Task<> PopIn(List<Ref<ActivityCenterUIItem>> entries);
};

}  // namespace game
