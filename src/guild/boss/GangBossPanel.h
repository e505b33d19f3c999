#pragma once

#include <any>

#include "common/Prelude.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/TextId.h"
#include "config/Fwd.h"
#include "guild/GuildListView.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"
#include "ui/lists/ListView.h"
#include "ui/lists/UIGridCount.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace game {

class ItemShowView;
class MyCityResView;
class RankReward;
class UIContentHeightFitter;
class UISelectGroup;

/// One of the rewards that the whole guild gets from the boss.
class GangBossBuffItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<Text> name, Num;

  /// An item id and its count; an item without a row hides the entry.
  void ShowData(const std::any& data) override;
};

/// One member's place in the damage ranking.
class GangBossListItem : public BaseListViewItem {
  REFLECTED;

 public:
  Ptr<GangRankInfo> topData;
  int32_t id = 0;
  Ref<UISelectGroup> group;
  Ref<Text> rank, name, hurtNum;

  void ShowData(Ptr<GangRankInfo> entry, int32_t modelId, int index);

  /// Ranks 1 to 3 their own badge, the rest the fourth.
  static int BadgeMask(int32_t place);
};

/// The members' damage against the boss, in the server's order.
class GangBossListView : public GuildListView {
  REFLECTED;

 public:
  Ptr<GangBossInfoMsg> boss;

  void ShowData(Ptr<GangBossInfoMsg> data);
  void SetItemData(Ref<BaseListViewItem> row, int index);
};

/// The boss while it is out: health, level, the guild's rewards, the ranking, what a fight costs, and the ways to the
/// boss and to its reward tiers.
class GangBossPanel : public Component {
  REFLECTED;

 public:
  static constexpr TextId kDefeated{11393};

  Ptr<GangBossInfoMsg> bossOneData;
  Ref<Node> noRankObj;
  Ref<GangBossListView> rankView;
  Ref<UIGridCount> buffCount;
  Ref<Image> btnIcon;
  Ref<Text> btnNum;
  /// Optional: health shows only when both are there.
  Ref<Slider> hpSlider;
  Ref<Text> hpText;
  Ref<Text> lvText;
  Ref<MyCityResView> bossCostItem;

  void ShowData(Ptr<GangBossInfoMsg> boss);
  void Submit();
  void ShowRewardWindow();

  /// Current over maximum; an empty maximum draws an empty bar.
  static double HealthRatio(int64_t current, int64_t maximum);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowCost();
  void OnPlayerData(Ptr<PlayerData> data);
};

/// One reward tier: its ranks, its badge and what it gives.
class GangBossScoreRankItem : public UIGridItemBase {
  REFLECTED;

 public:
  Ref<UIGridCount> grid;
  Ref<UISelectGroup> select;
  Ref<Text> rankText;
  Ref<UIContentHeightFitter> rewardFitter, itemFitter;
  Ptr<RankReward> rankData;

  void Show(int32_t next, Ptr<RankReward> tier, int index, bool last);

  /// The first three tiers their own badge, the rest the fourth.
  static int BadgeMask(int index);
  /// "＞11" for the last tier, "1" for a tier of one rank, else "4-10".
  static std::string Title(int32_t first, int32_t next, bool last);
};

/// The rewards of a boss by damage rank.
class GangBossScoreRankWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<UIGridCount> grid;

  void ShowData(int32_t modelId);
  void Close();
};

}  // namespace game
