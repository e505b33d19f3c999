/*
 * Fills the ranking list of one stage level and lets the player claim the reward for their own
 * place. Load asks the server for the rankings, picks the entry for the level and has one pooled
 * row per place draw itself; the player's own line is drawn by the same row type. Reward icons
 * come from a config table looked up by level and place, not from the reply. A claim ends by
 * loading again with the id and level that Load stored.
 */
#include "heroes/recruit/TiggerHeroRankWindow.h"

#include <map>
#include <optional>

#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "config/heroes/Recruiting.h"
#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "engine/core/Reset.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Recruiting.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

COMPONENT(TiggerHeroRankItem, Component, FIELDS(threeIcon, indexTxt, nameText, timeText, reward));
COMPONENT(TiggerHeroRankWindow, WindowBase, FIELDS(rankItemMod, myRankItem, gotBtn, myIndex, emptyObj),
          ACTIONS(OnGetRewardClick, FinishWindow));

namespace {

constexpr TextId kFinishedAt{15871}, kNobody{15580}, kClaimFailed{10857};
constexpr int kLeastRows = 20;
constexpr int kClaimable = 1;

// The reward rows by level and place; made at their first use, for the whole run.
engine::Resettable<std::optional<std::map<int, std::map<int, Maybe<const TiggerHeroRankRewardDefine>>>>> _rewardDic;

// A missing row and a text that does not parse both give an empty list, so callers can loop over
// the result without a check.
List<IntPair> RewardsOf(const Maybe<const TiggerHeroRankRewardDefine>& row) {
  if (!row) return {};
  const auto pairs = ParseExcelStringTool::GetIntVec2(row->RankReward, ',', ':');
  return pairs ? *pairs : List<IntPair>{};
}

}  // namespace

// ---- A place

TiggerHeroRankItem::TiggerHeroRankItem() = default;
TiggerHeroRankItem::~TiggerHeroRankItem() = default;

void TiggerHeroRankItem::Show(int place, const Ptr<PlayerTiggerRankData>& entry, const TiggerHeroFinish& finish) {
  indexTxt->SetText(std::to_string(place));
  // Places 1 to 3 show an icon instead of the number: place 2 turns on threeIcon[1] alone, while
  // place 7 turns all icons off and shows "7". Both are set on each call because a pooled row may
  // come back with another place.
  indexTxt->node->SetActive(place > 3);
  for (int k = 1; k <= threeIcon.Count(); ++k) threeIcon[k - 1]->SetActive(place == k);
  if (entry) {
    UIUtils::SetPlayerText(nameText, entry->Name);
    const DateTime at = GetDateOfMilTime(entry->Time);
    timeText->SetText(FormatText(kFinishedAt, at.Year(), at.Month(), at.Day(), at.Hour(), at.Minute(), at.Second()));
  } else {
    nameText->SetText(ToLanguage(kNobody));
    timeText->SetText("");
  }
  // A reused row still holds the icons of its previous place; without this the new ones would be
  // added to them.
  RewardPool().RecycleAll();
  for (const IntPair& item : RewardsOf(TiggerHeroRankWindow::GetRewrdDefByLevelAndIndex(finish.Level, place))) {
    RewardPool().Get(true)->SetConfigId(item.x, item.y, true);
  }
}

DateTime TiggerHeroRankItem::GetDateOfMilTime(int64_t ms) {
  // Whole seconds, in 64 bits, and the offset in force at that moment, summer time included.
  return DateTimeUtils::ToSecDataTime(ms / 1000);
}

GoPool<ItemShowView>& TiggerHeroRankItem::RewardPool() {
  if (!_pool) _pool = std::make_unique<GoPool<ItemShowView>>(reward);
  return *_pool;
}

int TiggerHeroRankItem::Rewards() const { return _pool ? static_cast<int>(_pool->InUsingSet().size()) : 0; }

// ---- The window

TiggerHeroRankWindow::TiggerHeroRankWindow() = default;
TiggerHeroRankWindow::~TiggerHeroRankWindow() = default;

void TiggerHeroRankWindow::Show(int stageLevel, int stageId) { Load(stageLevel, stageId); }

Task<> TiggerHeroRankWindow::Load(int stageLevel, int stageId) {
  id = stageId;
  level = stageLevel;
  // The request's Level field carries the stage id; the stage level is used afterwards, to pick
  // one entry from the reply.
  const auto reply =
      co_await SendWithAwaiter<SC_TiggerHeroFinishRank>(this, CS_TiggerHeroFinishRank{.Level = id}, true);
  if (!reply.IsSuccess()) {
    FinishWindow();
    co_return;
  }
  if (!_pool) _pool = std::make_unique<GoPool<TiggerHeroRankItem>>(rankItemMod);
  // Recycled before the entry is looked up, so the empty case below leaves no rows from an earlier
  // load.
  _pool->RecycleAll();
  const auto finish = reply.Result->Rank.Find([this](const auto& entry) { return entry->Level == level; });
  if (!finish || finish->PlayerData.empty()) {
    emptyObj->SetActive(true);
    myRankItem->node->SetActive(false);
    co_return;
  }
  emptyObj->SetActive(false);
  myRankIndex = -1;
  Ptr<PlayerTiggerRankData> mine;
  // Short rankings are padded: 7 entries give 20 rows, the last 13 with a null entry but still
  // with their place's rewards, while 35 entries give 35 rows.
  const int rows = std::max(kLeastRows, finish->PlayerData.Count());
  for (int i = 0; i < rows; ++i) {
    const Ptr<PlayerTiggerRankData> entry = finish->PlayerData.HasIndex(i) ? finish->PlayerData[i] : nullptr;
    _pool->Get(true)->Show(i + 1, entry, *finish);
    // Myrank counts from zero and myRankIndex from one: Myrank 4 matches the fifth row and gives
    // 5. A value outside the rows, such as -1, matches nothing and keeps the player's line hidden.
    if (i == finish->Myrank) {
      myRankIndex = i + 1;
      mine = entry;
    }
  }
  myRankItem->node->SetActive(myRankIndex > 0);
  if (myRankIndex > 0) {
    myRankItem->Show(myRankIndex, mine, *finish);
    gotBtn->SetStatus(finish->Reward != kClaimable, finish->Reward != kClaimable);
    myIndex->node->SetActive(true);
  }
}

void TiggerHeroRankWindow::OnGetRewardClick() { Claim(); }

Task<> TiggerHeroRankWindow::Claim() {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_TiggerHeroRankReward{.Level = id}, true);
  if (reply.IsSuccess() && reply.Result->State == 1) {
    if (myRankIndex > 0) {
      // The reply brings only a state, so the items to display are read from the config for the
      // player's place.
      if (const List<IntPair> rewards = RewardsOf(GetRewrdDefByLevelAndIndex(level, myRankIndex)); !rewards.empty()) {
        UIUtils::SimpleItemTipsResList(rewards);
      }
    }
  } else {
    UIUtils::SimpleTips(ToLanguage(kClaimFailed), 0.6f, 1.2f);
  }
  // Reloads after success and failure alike, so the button follows the server's Reward value.
  Show(level, id);
}

Maybe<const TiggerHeroRankRewardDefine> TiggerHeroRankWindow::GetRewrdDefByLevelAndIndex(int level, int place) {
  if (!*_rewardDic) {
    auto& byLevel = _rewardDic->emplace();
    // try_emplace keeps the first row when two share a level and rank.
    for (const auto& row : TableLoader::Config().TiggerHeroRankReward())
      byLevel[row->Level].try_emplace(row->Rank, row);
  }
  const auto& byLevel = **_rewardDic;
  if (const auto found = byLevel.find(level); found != byLevel.end()) {
    if (const auto row = found->second.find(place); row != found->second.end()) return row->second;
  }
  Log::Error("找不到level={0} index = {1}的数据", level, place);
  return nullptr;
}

int TiggerHeroRankWindow::Rows() const { return _pool ? static_cast<int>(_pool->InUsingSet().size()) : 0; }

}  // namespace game
