/*
 * Draws a guild boss that is out and, in a window of its own, the boss's reward tiers by damage
 * rank. GangBossPanel::ShowData takes the server's record, finds the table row by ModelId and
 * hands the same record to the ranking list, whose rows read from it whenever they are filled. The
 * price of a fight is also redrawn alone when player data arrives while the panel is enabled. The
 * reward window gets just the ModelId and asks the guild manager for the tiers.
 */
#include "guild/boss/GangBossPanel.h"

#include <algorithm>
#include <bit>

#include "campaign/chapters/WarChapterInfoWindow.h"
#include "city/hud/MyCityResView.h"
#include "common/text/Format.h"
#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "player/rankings/RankRewards.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/UISelectGroup.h"
#include "worldmap/WorldMapControl.h"

namespace game {

COMPONENT(GangBossBuffItem, UIGridItemBase, FIELDS(name, Num));
COMPONENT(GangBossListItem, BaseListViewItem, FIELDS(group, rank, name, hurtNum));
COMPONENT(GangBossListView, GuildListView);
COMPONENT(GangBossPanel, Component, FIELDS(noRankObj, rankView, buffCount, btnIcon, btnNum, lvText, bossCostItem),
          OPTIONAL(hpSlider, hpText), ACTIONS(Submit, ShowRewardWindow));
COMPONENT(GangBossScoreRankItem, UIGridItemBase, FIELDS(grid, select, rankText, rewardFitter, itemFitter));
COMPONENT(GangBossScoreRankWindow, WindowBase, FIELDS(grid), ACTIONS(Close));

namespace {

// Shift of the fourth badge: tier index 5 is held to 3 and gives mask 8.
constexpr int kLastBadge = 3;
constexpr int kMaxShift = 30;

/// 2^shift with the shift held to 0 .. 30, so no table or server number can overflow the mask.
int Bit(int shift) { return 1 << std::clamp(shift, 0, kMaxShift); }

// The chapters' reward cell: kind 1 is given as it is, kind 2 may drop.
constexpr std::string_view kRewardCell = "WarChapterRewardItem";
constexpr int kFixedKind = 1, kRandomKind = 2;

}  // namespace

// ---- A guild reward

void GangBossBuffItem::ShowData(const std::any& data) {
  // The pointer form of any_cast gives null for data of another type instead of throwing, so such
  // data hides the entry just as an unknown item does.
  const auto* pair = std::any_cast<IntPair>(&data);
  const Maybe<const ItemDefine> row = pair ? ToItemDefine(pair->x) : nullptr;
  node->SetActive(row != nullptr);
  if (!row) return;
  name->SetText(ToLanguage(row->NameId));
  Num->SetText(Format("{0}", pair->y));
}

// ---- The ranking

int GangBossListItem::BadgeMask(int32_t place) { return std::min(8, Bit(place - 1)); }

void GangBossListItem::ShowData(Ptr<GangRankInfo> entry, int32_t modelId, int index) {
  topData = std::move(entry);
  id = modelId;
  node->SetActive(topData != nullptr);
  if (!topData) return;
  node->SetName(Format("place{0}", index));
  // One bit per badge: ranks 1, 2 and 3 give 1, 2 and 4, while rank 10 shifts to 512 and is cut to
  // 8.
  group->Show(BadgeMask(topData->Rank));
  rank->SetText(Format("{0}", topData->Rank));
  name->SetText(UIUtils::PlayerTextInRich(topData->Name));
  hurtNum->SetText(Format("{0}", topData->Hurt));
}

void GangBossListView::ShowData(Ptr<GangBossInfoMsg> data) {
  // Kept before the rows are bound, because SetItemData reads the ranks from this member whenever
  // the list fills a row.
  boss = std::move(data);
  const int count = boss ? static_cast<int>(boss->Ranks.size()) : 0;
  list->BindRows(count, {this, [this](const int& index, Ref<BaseListViewItem> row) { SetItemData(row, index); }});
  list->SetRootPosY(list->MinRootPosY);
  list->RefreshAllItems();
}

void GangBossListView::SetItemData(Ref<BaseListViewItem> row, int index) {
  const auto item = row.As<GangBossListItem>();
  if (!item) return;
  // A row asked for outside the ranking, or without a boss, gets null and hides itself.
  const bool inside = boss && index >= 0 && index < static_cast<int>(boss->Ranks.size());
  item->ShowData(inside ? boss->Ranks[index] : nullptr, boss ? boss->ModelId : 0, index);
}

// ---- The panel

double GangBossPanel::HealthRatio(int64_t current, int64_t maximum) {
  // Keeps a zero maximum out of the division; 250 of 1000 gives 0.25, which the slider takes as it
  // is and the text shows as 25 percent.
  if (maximum == 0) return 0;
  return static_cast<double>(current) / static_cast<double>(maximum);
}

// Listens for player data while enabled, since the stock in the cost text can change with it;
// OnDisable has to remove the same handler.
void GangBossPanel::OnEnable() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->PlayerManager)
    document->PlayerManager->playerDataEvent.Add(this, &GangBossPanel::OnPlayerData);
  bossCostItem->node->SetActive(true);
}

void GangBossPanel::OnDisable() {
  const Ref<GameDocument> document = GameDocument::Instance();
  if (document && document->PlayerManager)
    document->PlayerManager->playerDataEvent.Remove(this, &GangBossPanel::OnPlayerData);
  if (bossCostItem) bossCostItem->node->SetActive(false);
}

void GangBossPanel::OnPlayerData(Ptr<PlayerData>) { ShowCost(); }

void GangBossPanel::ShowData(Ptr<GangBossInfoMsg> boss) {
  bossOneData = std::move(boss);
  // Without a record the panel keeps what it last drew, and both button handlers return early as
  // well.
  if (!bossOneData) return;
  const Maybe<const GangBossDefine> row = ToGangBossDefine(bossOneData->ModelId);
  if (hpSlider && hpText) {
    const double ratio = HealthRatio(bossOneData->HpCurr, bossOneData->HpMax);
    hpSlider->SetValue(static_cast<float>(ratio));
    hpText->SetText(Format("{0:F}%", ratio * 100));
  }
  lvText->SetText(Format("{0}", row ? row->Lv : 0));
  noRankObj->SetActive(bossOneData->Ranks.empty());
  rankView->ShowData(bossOneData);

  // The table text holds pairs of item id and count, with commas between pairs and a colon inside
  // one. A missing row empties the grid, so the last boss's rewards do not stay.
  const Ptr<List<IntPair>> rewards =
      row ? ParseExcelStringTool::GetIntVec2(row->AwardsGang, ',', ':') : Ptr<List<IntPair>>();
  buffCount->SetCount(rewards ? *rewards : List<IntPair>{});
  ShowCost();
}

void GangBossPanel::ShowCost() {
  if (!bossOneData) return;
  const Maybe<const GangBossDefine> row = ToGangBossDefine(bossOneData->ModelId);
  // A single pair of item id and amount: "3:20" asks for 20 of item 3. Without a row or a pair the
  // cost is hidden and its text emptied.
  const Ptr<IntPair> consume = row ? ParseExcelStringTool::ToVec2(row->Consume, ':') : Ptr<IntPair>();
  if (!consume) {
    bossCostItem->node->SetActive(false);
    btnNum->SetText("");
    return;
  }
  btnIcon->SetSprite(UIUtils::GetItemIconByConfigID(consume->x));
  const int owned = UIUtils::GetItemNumByConfigId(consume->x);
  const std::string stock = UIUtils::GetItemNumStringByConfigId(consume->x, owned);
  btnNum->SetText(" " + stock + "/" + UIUtils::GetItemNumNeedString(consume->y, consume->x, false));
  bossCostItem->node->SetActive(true);
  bossCostItem->Init(consume->x);
}

void GangBossPanel::Submit() {
  if (!bossOneData) return;
  if (bossOneData->HpCurr < 1) return UIUtils::SimpleTips(ToLanguage(kDefeated));
  WorldMapControl::Instance().EnterWorldMap(bossOneData->X, bossOneData->Y, true);
}

void GangBossPanel::ShowRewardWindow() {
  if (!bossOneData) return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<GangBossScoreRankWindow>({})) {
    window->ShowData(bossOneData->ModelId);
  }
}

// ---- The reward tiers

int GangBossScoreRankItem::BadgeMask(int index) { return Bit(std::min(kLastBadge, index)); }

std::string GangBossScoreRankItem::Title(int32_t first, int32_t next, bool last) {
  if (last) return Format("＞{0}", first);
  // The next tier starts at next, so this one ends just before it: 4 with next 11 covers 4 to 10,
  // and 1 with next 2 is a single rank. A next of 0, given for a missing tier, also ends here and
  // shows the first rank alone.
  if (next - first < 2) return Format("{0}", first);
  return Format("{0}-{1}", first, next - 1);
}

void GangBossScoreRankItem::Show(int32_t next, Ptr<RankReward> tier, int index, bool last) {
  rankData = std::move(tier);
  if (!rankData) return node->SetActive(false);
  node->SetName(Format("tier{0}", index));
  select->Show(BadgeMask(index));
  rankText->SetText(Title(rankData->rank, next, last));
  // Copies, because SortReward reorders the list it is pointed at, and the tier belongs to the
  // rewards that the guild manager parses once per boss.
  List<IntPair> fixed = rankData->fixRewards;
  List<IntPair> random = rankData->randomRewards;
  UIUtils::SortReward(&fixed);
  UIUtils::SortReward(&random);
  List<IntPair> rewards = fixed;
  for (const IntPair& reward : random) rewards.push_back(reward);
  // Fixed rewards come first, so the position alone tells the kind: with 2 fixed and 3 random,
  // cells 0 and 1 are fixed and 2 to 4 random.
  const int fixedCount = fixed.Count();
  grid->SetCount(kRewardCell, rewards.Count(), {this, [rewards, fixedCount](auto entry, int i) {
                                                  if (const auto cell = entry.template As<WarChapterInfoAwardItem>()) {
                                                    cell->ShowData(rewards[i],
                                                                   i < fixedCount ? kFixedKind : kRandomKind);
                                                  }
                                                }});
  itemFitter->SetHeight();
  rewardFitter->SetHeight();
}

void GangBossScoreRankWindow::ShowData(int32_t modelId) {
  const Ptr<RankRewards> tiers = Guild().GetGangBossRewards(modelId);
  const List<Ptr<RankReward>> list = tiers ? tiers->rewards : List<Ptr<RankReward>>{};
  grid->SetCount(static_cast<int>(list.Count()));
  for (int i = 0; i < grid->ItemUsed.Count(); ++i) {
    const Ref<Node> entry = grid->ItemUsed[i];
    const auto item = entry ? entry->Get<GangBossScoreRankItem>() : nullptr;
    if (!item) {
      if (entry) entry->SetActive(false);
      continue;
    }
    const bool last = i + 1 == list.Count();
    // A tier stores just its first rank, so its end comes from the start of the tier after it; 0
    // stands for no such tier.
    const int32_t next = last || !list[i + 1] ? 0 : list[i + 1]->rank;
    item->Show(next, list[i], i, last);
  }
}

void GangBossScoreRankWindow::Close() { FinishWindow(); }

}  // namespace game
