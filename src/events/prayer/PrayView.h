#pragma once

#include "common/Prelude.h"
#include "ui/tabs/CommonTabPageWindow.h"

namespace proto {
struct PrayInfo;
struct SC_PrayInfo;
}  // namespace proto

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GameObjectPool;
class MyCityResView;
class RedPointItem;
class UISelectGroup;

/// The copper of one prayer: a light, a coin trail flying to the counter, the coins landing, then the counter's gain.
class PrayEffectItem : public Component {
  REFLECTED;

 public:
  static constexpr float Duration1 = 0.45f, Duration2 = 0.75f, Duration3 = 1.2f;

  struct Parts {
    REFLECTED;
    Ref<UISelectGroup> trailSelect;
    Ref<Image> icon;
    Ref<Text> num, crit;
    Ref<Node> critObj, lightEff, trailEff, coinEff, itemAnimation, target;
    Ref<MyCityResView> res;
  } data;

  void ShowData(int type, int num, int crit);
  Task<> PlayEffect(int num);
};

/// One prayer type: the copper it yields, the uses left, its price or the free prayer's wait, and its button.
class PrayItem : public Component {
  REFLECTED;

 public:
  static constexpr int FreePrayType = 1;

  struct Parts {
    REFLECTED;
    Ref<Image> coinIcon, costIcon;
    Ref<Text> coinText, prayCount, prayCost;
    Ref<Node> item;
    Ref<UISelectGroup> select;
    Ref<MyCityResView> res;
    Ref<Text> FreePrayCDText;
    Ref<Node> redPoint, cdObj;
    /// The button shown while the prayer cannot be made: drawn grey, as an unavailable button is, and still tapped
    /// for the reason.
    Ref<Node> spent;
  } data;
  Ptr<PrayInfo> prayData;
  Ref<GameObjectPool> pool;

  void ShowData(Ptr<PrayInfo> info);
  Task<> PrayOne();
  void SetFreePrayCDTime();
  void SetCdObjEnable(int64_t remain);
  void SetFreeBtnState(int64_t remain);
  void SetRedPoint(int64_t remain);
  void SetTimeText(int64_t remain);
  void SetLeftBtnRedPoint();

 protected:
  void OnCreate() override;

 private:
  /// Milliseconds until the free prayer, by the server's clock.
  int64_t FreeIn() const;
  Task<> ReturnLater(Ref<Node> effect);
};

/// The prayers for copper, one row per prayer type, with the copper and gold owned.
class PrayView : public Component, public CommonTabPageWindow::ITabPagePrefab {
  REFLECTED;

 public:
  static constexpr int32_t kFirstVisitEvent = 4;
  /// The priest's welcome on the first visit.
  static constexpr int kGreetingDialog = 10032;

  struct Parts {
    REFLECTED;
    List<Ref<PrayItem>> items;
    Ref<MyCityResView> resView, resView_gold;
  } data;

  void OnAddPage(int pageCode, const std::any& param) override;
  Task<bool> WaitForShow() override;
  bool AllowExit() override;
  void ShowData(const Ptr<SC_PrayInfo>& info);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task<> GreetFirstVisit();
  bool greeting_ = false;
};

}  // namespace game
