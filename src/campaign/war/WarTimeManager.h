#pragma once

#include "common/Prelude.h"
#include "config/Fwd.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"

namespace engine {
class RawImage;
class Text;
}  // namespace engine

namespace game {

/// The round, the time of day with its tint and bonuses, and the win condition of the running war.
class WarTimeManager : public Component {
  REFLECTED;

 public:
  /// One icon per time of day, in order.
  List<Ref<Node>> timeIcons;
  Ref<Text> round, timeText, winConditionText;
  Ref<RawImage> rawImage;
  int32_t currentTime = 0;
  Maybe<const GodsWarTimeDefine> currentDefine;
  Ptr<SC_GodsWarInfo> data;

  void SetWarInfo(const Ptr<SC_GodsWarInfo>& info);
  void SetWinConditionText();
  int32_t ViewRange() const;
  int32_t MoveRange() const;
  int32_t AttackRange() const;
  static Color TintOf(int32_t timeType);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

/// The banner between rounds: the player's round numbered, the other side's with running dots.
class WarLoadingManager : public Component {
  REFLECTED;

 public:
  static constexpr int maxPointCount = 3;

  Ptr<SC_GodsWarInfo> currentRound;
  float Duration = 2;
  Ref<Node> enemyObj, nextObj;
  Ref<Text> roundText, enemyText;
  float currentTime = 0;
  float pointDuration = 0.5f;
  bool isEnemy = false;
  int pointCount = 0;

  void ShowData(const Ptr<SC_GodsWarInfo>& shown, float duration, Action OnComplete, bool AutoClose);
  void StopLoadingAnimation();

 protected:
  void OnUpdate() override;
  void OnDisable() override;
};

/// The victory or defeat banner at the end of a war.
class WarEndManager : public Component {
  REFLECTED;

 public:
  float Duration = 2;
  Action OnComplete;
  Ref<Node> successObj, failedObj;

  void ShowData(bool success, float duration, Action onComplete);
  void StopEndAnimation();

 private:
  void Finish();
};

}  // namespace game
