#pragma once

#include "common/Prelude.h"
#include "common/time/DateTime.h"
#include "config/Fwd.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ButtonEffect;
class ItemShowView;
template <class T>
class GoPool;

/// One place of a stage's ranking: the mark of the first three or the number, who finished there and when, and the
/// place's reward.
class TiggerHeroRankItem : public Component {
  REFLECTED;

  List<Ref<Node>> threeIcon;
  Ref<engine::Text> indexTxt;
  Ref<engine::Text> nameText;
  Ref<engine::Text> timeText;
  Ref<ItemShowView> reward;

  TiggerHeroRankItem();
  ~TiggerHeroRankItem() override;

  void Show(int place, const Ptr<PlayerTiggerRankData>& entry, const TiggerHeroFinish& finish);
  /// Local date and time of a moment in milliseconds since 1970-01-01 UTC, with the zone's offset at that moment.
  static DateTime GetDateOfMilTime(int64_t ms);
  GoPool<ItemShowView>& RewardPool();
  int Rewards() const;

 private:
  std::unique_ptr<GoPool<ItemShowView>> _pool;
};

/// The players who finished a stage of the hero event, in the server's order and at least twenty places, the player's
/// own place apart, and its reward's claim.
class TiggerHeroRankWindow : public WindowBase {
  REFLECTED;

  Ref<TiggerHeroRankItem> rankItemMod;
  Ref<TiggerHeroRankItem> myRankItem;
  Ref<ButtonEffect> gotBtn;
  Ref<engine::Text> myIndex;
  Ref<Node> emptyObj;
  int level = 0;
  int id = 0;
  int myRankIndex = -1;

  TiggerHeroRankWindow();
  ~TiggerHeroRankWindow() override;

  void Show(int stageLevel, int stageId);
  void OnGetRewardClick();
  /// None after an error for a place without a row.
  static Maybe<const TiggerHeroRankRewardDefine> GetRewrdDefByLevelAndIndex(int level, int place);

  int Rows() const;

 private:
  Task<> Load(int stageLevel, int stageId);
  Task<> Claim();

  std::unique_ptr<GoPool<TiggerHeroRankItem>> _pool;
};

}  // namespace game
