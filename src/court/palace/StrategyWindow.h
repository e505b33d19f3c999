#pragma once

#include <map>
#include <set>

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class GameObjectPool;
class StrategyWindow;
class Timer;

/// One court strategy: its icon and name, the office that unlocks it, its count on the target and the time left of
/// its effect there.
class StrategyItem : public Component {
  REFLECTED;

 public:
  Ref<Node> select, lockImg;
  Ref<Image> icon;
  Ref<Text> nameTxt, unLockTxt, useTimeTxt, timeTxt;
  Maybe<const GuanzhiCelueDefine> def;
  Ref<StrategyWindow> win;

  /// `data` may be none.
  void Show(const GuanzhiCelueDefine& row, bool notLock, const Ptr<CelueData>& data);
  void OnClick();
  /// The strategies that an official rank unlocks; empty for an office that unlocks none.
  static std::set<int32_t> GetGuanzhiCelue(int32_t guanzhiId);
  /// Clears what the strategies of the ranks were read into, for a new run.
  static void Reset();
};

/// The court strategies a lord of office uses against a lower one, chosen on the world map.
class StrategyWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Text> nameTxt, desTxt, useTimeTxt;
  Ref<StrategyItem> itemMod;
  Ref<GameObjectPool> pool;
  Ref<Node> useBtn;
  int32_t selectedId = 0;
  int64_t objId = 0;
  Ptr<SC_CeLuePanel> mes;
  std::string playerName;
  int64_t timeCountDown = 0;

  void DoEnable() override;
  void DoDisable() override;

  Task<> Show(int64_t target, std::string tarPlayerName, int32_t seleId);
  void Refresh();
  void OnSelect(int32_t stategyId);
  static bool IsStrategyOpen(int32_t strategyId);
  Task<> OnUseStrategy();
  Task<> OnBuyBuyTime();
  void UpdateTime();
  void OnClose();
  /// The entries on show, in order.
  List<Ref<StrategyItem>> Entries() const;

 private:
  void ShowCountDown(int64_t seconds);
  Ptr<Timer> frames_;
  List<Ref<Node>> entries_;
};

}  // namespace game
