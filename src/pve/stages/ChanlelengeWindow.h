#pragma once

#include <memory>

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ItemShowView;
struct StageData;
template <class T>
class GoPool;

/// What one sweep brought.
class ChanlelengeElem : public Component {
  REFLECTED;

 public:
  Ref<engine::Text> indexText;
  Ref<ItemShowView> rewardMod;

  ~ChanlelengeElem() override;

  void Show(const Ptr<QuickChallengeData>& data, int index);

 private:
  std::unique_ptr<GoPool<ItemShowView>> _pool;
};

/// Sweeps a stage won with three stars, once or for every fight left, without a battle; each sweep spends the stage's
/// fight cost and lists its spoils. The fights left follow the stage's details, which the ladder keeps up to date.
class ChanlelengeWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<ChanlelengeElem> ElemMod;
  Ref<engine::Text> useNeedText, haveText, rightButtonText;
  Ref<Node> EmptyObj, leftBtn, rightBtn;
  Color EnouphColor, NotEnouphColor;

  ~ChanlelengeWindow() override;

  void Show(Ptr<StageData> data);
  void OnOneTimeClick();
  void OnTenTimeClick();
  Task<> Send(int num);
  void OnRewardGet(const Ptr<SC_QuickChallenge>& reply);
  void RefreshItemNum();
  void SetRightBtn();

  /// Fights before the first sweep shown, then one more for each result row.
  int Index() const { return _index; }

 private:
  int32_t FightsLeft() const;

  Ptr<StageData> _data;
  std::unique_ptr<GoPool<ChanlelengeElem>> _pool;
  int _index = 0;
};

}  // namespace game
