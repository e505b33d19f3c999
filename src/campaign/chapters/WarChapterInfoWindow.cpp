/*
 * Presents one instance of the war campaign and starts what a player can do with it: fight, sweep
 * or buy attempts. ShowData picks the instance, and Load turns its id into the three things the
 * drawing methods read: the table row, the parsed cost and the progress held by GodsWarManager.
 * Events heard while the window is enabled reload or redraw the parts that can change. The actions
 * check attempts and level locally where they can, then hand the request to the manager. A fight
 * passes through the army picker first and ends in the war map.
 */
#include "campaign/chapters/WarChapterInfoWindow.h"

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "assets/AC_UI.h"
#include "campaign/GodsWarManager.h"
#include "campaign/chapters/WarChapterHeros.h"
#include "campaign/war/WarMapWindow.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/army/Armies.h"
#include "config/campaign/GodsWar.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/OwnPlayer.h"
#include "items/drops/DropManager.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/army/Armies.h"
#include "protocol/campaign/GodsWar.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "protocol/player/Player.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/ItemsGainWindow.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(WarChapterInfoWindow, WindowBase,
          FIELDS(title, winCondition, allowTimes, playerLv, scoreText, costNum, costIcon, rewardCount, scoreCount,
                 fight, quickFight, fightGroup, quickFightGroup, heroPicture, addTimesBtn),
          ACTIONS(Fight, QuickFight, BuyTimes, OnGetConsumClicked));
COMPONENT(WarChapterInfoAwardItem, UIGridItemBase, FIELDS(item, types));

namespace {

constexpr TextId kNotCleared{11547}, kNoAttempts{11550}, kLevelTooLow{11551}, kPickerTitle{11552}, kSweptNothing{11553},
    kArmyWithoutSoldiers{11554}, kNoArmy{11555}, kJoinFailed{11556}, kBuyTitle{12860}, kPlayerLevel{10603},
    kMarch{5731};
constexpr std::string_view kRewardItem = "WarChapterRewardItem";
// Passed to the button groups' Show in the same form as the reward kinds below, one bit for each
// look.
constexpr int kUsableLook = 1, kUnusableLook = 2;
// The best score from which the sweep is offered. EnableToQuickFight tests the same bound as ">
// 2", so the two have to change together.
constexpr int kFullScore = 3;
// Below the world bosses' stages, so that two pictures never see each other's figures.
constexpr float kStageDepth = 20;

Ref<GameDocument> Document() { return GameDocument::Instance(); }

// None while there is no document or it has no manager yet, so callers test the result before
// using it.
Ref<GodsWarManager> War() {
  const Ref<GameDocument> document = Document();
  return document && document->GodsWarManager ? document->GodsWarManager : nullptr;
}

// Without player data the level is 0, which leaves any instance with an OpenLv above 0 closed.
int32_t OwnLevel() {
  const Ptr<PlayerData> player = OwnPlayerData();
  return player ? player->PlayerLevel : 0;
}

// Splits an "item:amount" text, so "5:20" gives x = 5 and y = 20. A text that gives no pair
// becomes 0 and 0, which the rest of the window treats as no cost: nothing owned is still enough
// for an amount of 0.
IntPair ParsePair(std::string_view text) {
  const Ptr<IntPair> pair = ParseExcelStringTool::ToVec2(text, ':');
  return pair ? *pair : IntPair{};
}

void Tip(TextId id) { UIUtils::SimpleTips(ToLanguage(id), 0.6f, 1.2f); }

}  // namespace

// ---- Hooks

void WarChapterInfoWindow::OnAwake() {
  WindowBase::OnAwake();
  // The stage may fail to load, so heros can stay empty and is tested before each use.
  if (heroPicture) heros = MountHeroStage(*heroPicture, kStageDepth);
}

void WarChapterInfoWindow::OnDestroy() {
  // The stage stands in the world rather than under the window, so it would outlive the window if
  // it were not destroyed here.
  if (heros) heros->node->Destroy();
  WindowBase::OnDestroy();
}

void WarChapterInfoWindow::DoEnable() {
  WindowBase::DoEnable();
  // Both subscriptions last only while the window is enabled, and DoDisable has to remove the same
  // two handlers.
  if (const Ref<GodsWarManager> war = War()) war->OnChapterChange.Add(this, &WarChapterInfoWindow::OnChapterChange);
  if (const Ref<GameDocument> document = Document(); document && document->PlayerManager) {
    document->PlayerManager->playerDataEvent.Add(this, &WarChapterInfoWindow::RefreshBtnState);
  }
  // Hidden under the war it opened, the window heard nothing of the progress that the war's end brought.
  if (define) UpdateData();
}

void WarChapterInfoWindow::DoDisable() {
  WindowBase::DoDisable();
  if (const Ref<GodsWarManager> war = War()) war->OnChapterChange.Remove(this, &WarChapterInfoWindow::OnChapterChange);
  if (const Ref<GameDocument> document = Document(); document && document->PlayerManager) {
    document->PlayerManager->playerDataEvent.Remove(this, &WarChapterInfoWindow::RefreshBtnState);
  }
}

void WarChapterInfoWindow::OnChapterChange() { UpdateData(); }

// ---- Filling

void WarChapterInfoWindow::ShowData(int32_t id) {
  // Load looks everything up by chapterId, so the id has to be set first. For an id without a
  // table row, nothing is drawn.
  chapterId = id;
  Load();
  if (!define) return;
  ShowHeroes();
  ShowRewards();
  ShowTitle();
  ShowScore();
  ShowWinCondition();
  ShowAttempts();
  ShowPlayerLevel();
  ShowCost();
  ShowQuickFight();
  ShowFight();
  ShowAddTimes();
}

// Leaves out the figures, the title and the win condition, which depend on the table row alone and
// so stay right for the same instance. The rewards are included because a first clear switches the
// list from AwardFirst to Award.
void WarChapterInfoWindow::UpdateData() {
  Load();
  if (!define) return;
  ShowRewards();
  ShowScore();
  ShowAttempts();
  ShowPlayerLevel();
  ShowCost();
  ShowQuickFight();
  ShowFight();
  ShowAddTimes();
}

void WarChapterInfoWindow::RefreshBtnState(Ptr<PlayerData> /*playerData*/) {
  // The event is subscribed in DoEnable and can arrive before ShowData has chosen an instance.
  if (!define) return;
  ShowCost();
  ShowQuickFight();
  ShowFight();
}

void WarChapterInfoWindow::Load() {
  define = ToGodsWarDefine(chapterId);
  cost = define ? ParsePair(define->Consume) : IntPair{};
  const Ref<GodsWarManager> war = War();
  // May be none. The drawing methods then show the instance as not cleared, with the full daily
  // attempts.
  serverData = war ? war->GetChapter(chapterId) : nullptr;
}

void WarChapterInfoWindow::ShowHeroes() {
  heroIds.clear();
  if (const auto areas = ToGodsWarAreaDefines(chapterId)) {
    for (const auto& area : *areas) {
      const Maybe<const ArmyDefine> army = area ? ToArmyDefine(area->ArmyId) : nullptr;
      // Each area contributes at most one figure, the first hero of its army's first hero type.
      // Areas without such an army or hero are skipped, and a hero found in two areas is listed
      // twice.
      if (!army || army->HeroType1 <= 0) continue;
      const auto types = ToArmyHeroTypeDefine(army->HeroType1);
      if (types && !types->empty() && types->front()) heroIds.push_back(types->front()->HeroId);
    }
  }
  // The list is passed by value, so the sorting by size in ShowHeros leaves heroIds in area order.
  // Without states every figure plays Idle. The task is not awaited, and the rest of the window
  // fills while the models load.
  if (heros) heros->ShowHeros(heroIds, {});
}

void WarChapterInfoWindow::ShowRewards() {
  Rewards.clear();
  const Ref<GameDocument> document = Document();
  if (!document || !document->DropManager) return;
  const DropManager& drops = *document->DropManager;
  size_t first = 0, fixed = 0;
  // A best score above 0 means the first-clear reward is gone, so the repeatable drops are shown
  // instead, the certain ones before those given by chance.
  if (serverData && serverData->BestScore > 0) {
    List<IntPair> certain = drops.GetFixedtems(define->Award);
    List<IntPair> chance = drops.GetShowItems(define->Award);
    UIUtils::SortReward(&certain);
    UIUtils::SortReward(&chance);
    fixed = certain.Count();
    for (const IntPair& reward : certain) Rewards.push_back(reward);
    for (const IntPair& reward : chance) Rewards.push_back(reward);
  } else {
    List<IntPair> firstClear = drops.GetFixedtems(define->AwardFirst);
    UIUtils::SortReward(&firstClear);
    first = firstClear.Count();
    for (const IntPair& reward : firstClear) Rewards.push_back(reward);
  }
  rewardCount->SetCount(kRewardItem, static_cast<int>(Rewards.Count()),
                        {this, [this, first, fixed](auto entry, int i) {
                           // The counts are captured by value because they are locals, while the
                           // rewards are read from the member list. The position alone gives the
                           // kind: with 2 certain and 3 chance drops, first is 0 and fixed is 2,
                           // so cells 0 and 1 get kind 1 and cells 2 to 4 get kind 2. Before the
                           // first clear, first covers the whole list and every cell gets kind 0.
                           const auto cell = entry.template As<WarChapterInfoAwardItem>();
                           if (!cell) return;
                           const size_t at = static_cast<size_t>(i);
                           const int kind = at < first ? 0 : at < first + fixed ? 1 : 2;
                           cell->ShowData(Rewards[i], kind);
                         }});
}

void WarChapterInfoWindow::ShowTitle() { title->SetText(ToLanguage(TextId{define->NameId})); }

void WarChapterInfoWindow::ShowScore() {
  const int32_t best = serverData ? serverData->BestScore : 0;
  scoreText->node->SetActive(best < 1);
  scoreText->SetText(ToLanguage(kNotCleared));
  scoreCount->node->SetActive(best >= 1);
  if (best >= 1) scoreCount->SetCount(best);
}

void WarChapterInfoWindow::ShowWinCondition() { winCondition->SetText(ToLanguage(TextId{define->WinDescId})); }

void WarChapterInfoWindow::ShowAttempts() {
  // With no progress the day's attempts are all left, so a DayNum of 3 reads 3/3 in green. Only
  // the first number is coloured, and it turns red at 0.
  const int32_t left = serverData ? serverData->SurplusNum : define->DayNum;
  const std::string shown = ColorUtils::withColor(Format("{0}", left), left < 1 ? ColorUtils::RED : ColorUtils::GREEN);
  allowTimes->SetText(Format("{0}/{1}", shown, define->DayNum));
}

void WarChapterInfoWindow::ShowPlayerLevel() {
  const std::string level = ColorUtils::withColor(Format("{0}", define->OpenLv),
                                                  OwnLevel() < define->OpenLv ? ColorUtils::RED : ColorUtils::GREEN);
  playerLv->SetText(Format(ToLanguage(kPlayerLevel), level));
}

void WarChapterInfoWindow::ShowCost() {
  const Maybe<const ItemDefine> item = cost.x > 0 ? ToItemDefine(cost.x) : nullptr;
  if (item) {
    if (const Ref<Sprite> icon = AC_UI::GetAssetFromUI<Sprite>(item->IconName)) costIcon->SetSprite(icon);
  }
  costNum->SetText(
      Concat(UIUtils::ResourceFormatByInt(OwnedCost()), "/", UIUtils::GetItemNumNeedString(cost.y, cost.x, true)));
}

void WarChapterInfoWindow::ShowQuickFight() {
  const bool shown = serverData && serverData->BestScore >= kFullScore;
  quickFight->SetActive(shown);
  if (shown) quickFightGroup->Show(EnableToQuickFight() ? kUsableLook : kUnusableLook);
}

void WarChapterInfoWindow::ShowFight() { fightGroup->Show(EnableToFight() ? kUsableLook : kUnusableLook); }

void WarChapterInfoWindow::ShowAddTimes() {
  // An attempt can be bought only while purchases remain and the day's attempts are not full. With
  // 1 of 2 purchases made and 0 of 3 attempts left, 2 - 1 >= 1 and 0 < 3 hold, so the button is
  // usable.
  const bool usable =
      serverData && serverData->BuyNumMax - serverData->BuyNum >= 1 && serverData->SurplusNum < define->DayNum;
  addTimesBtn->SetStatus(!usable, !usable);
}

int32_t WarChapterInfoWindow::OwnedCost() const { return cost.x > 0 ? UIUtils::GetItemNumByConfigId(cost.x) : 0; }

bool WarChapterInfoWindow::EnableToFight() const {
  // Missing progress does not block the fight; only a known count below 1 does.
  if (serverData && serverData->SurplusNum < 1) return false;
  return OwnedCost() >= cost.y;
}

bool WarChapterInfoWindow::EnableToQuickFight() const {
  return serverData && serverData->BestScore > 2 && serverData->SurplusNum > 0 && OwnedCost() >= cost.y;
}

// ---- Actions

void WarChapterInfoWindow::Fight() {
  if (!define) return;
  if (serverData && serverData->SurplusNum < 1) {
    Tip(kNoAttempts);
    return;
  }
  if (OwnLevel() < define->OpenLv) {
    UIUtils::SimpleTips(Format(ToLanguage(kLevelTooLow), define->OpenLv), 0.6f, 1.2f);
    return;
  }
  // Nothing is sent yet: the instance is joined in ArmySubmit, once the player confirms a team.
  DrillGroundWindow::OpenForOneFight({
      .title = ToLanguage(kPickerTitle),
      .confirmName = ToLanguage(kMarch),
      .confirm = {this, [this](Ptr<ArmyFormation> team) { ArmySubmit(std::move(team)); }},
      .cancel = {this, [this](Ptr<ArmyFormation> team) { ArmyCancle(std::move(team)); }},
  });
}

Task<> WarChapterInfoWindow::ArmySubmit(Ptr<ArmyFormation> team) {
  const Ptr<ArmyInfoOne> army = team ? team->GetTeamData() : nullptr;
  List<Ptr<HeroTeamInfo>> teams;
  if (army) {
    for (const auto& group : army->ArmyInfo) {
      if (!group) continue;
      // A single group without soldiers rejects the whole team, before any request is made.
      if (group->SoldNum < 1) {
        Tip(kArmyWithoutSoldiers);
        co_return;
      }
      teams.push_back(
          New<HeroTeamInfo>(HeroTeamInfo{.HeroId = group->HeroId, .SoldId = group->SoldId, .SoldNum = group->SoldNum}));
    }
  }
  // Covers a missing team, missing army data and an army whose groups are all empty entries.
  if (teams.empty()) {
    Tip(kNoArmy);
    co_return;
  }
  const Ref<GodsWarManager> war = War();
  if (!war || !define) co_return;
  // The war map opens only after the server has accepted the team; a refusal or a missing reply
  // ends here with a tip.
  if (!co_await war->JoinMap(chapterId, std::move(teams))) {
    Tip(kJoinFailed);
    co_return;
  }
  UIUtils::ReconnectToGodsWarMapWindow(define->Id);
}

// Cancelling has nothing to undo, since no request goes out before the confirmation.
void WarChapterInfoWindow::ArmyCancle(Ptr<ArmyFormation> /*team*/) {}

Task<> WarChapterInfoWindow::QuickFight() {
  if (serverData && serverData->SurplusNum < 1) {
    Tip(kNoAttempts);
    co_return;
  }
  const Ref<GodsWarManager> war = War();
  if (!war) co_return;
  // Sweeps once per click. Without a reply the method ends silently, while a reply without items
  // gets its own tip. The counters are not redrawn here; they follow OnChapterChange.
  const Ptr<SC_GodsWarClear> reply = co_await war->ClearChapter(chapterId, 1);
  if (!reply) co_return;
  if (reply->Items.empty()) {
    Tip(kSweptNothing);
    co_return;
  }
  List<UIUtils::ItemConfigIdAndNumber> items;
  for (const auto& entry : reply->Items) {
    if (entry) items.push_back({.ItemConfigId = entry->Key, .ItemNum = entry->Val});
  }
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<ItemsGainWindow>(kPopUp)) {
    window->ShowItems(std::move(items), false);
  }
}

void WarChapterInfoWindow::BuyTimes() {
  // The purchase window is filled from the progress, so there is nothing to offer without it.
  if (!serverData || !define) return;
  const auto window = UIManager::Instance().OpenWindowReturnWin<BuyTimesWindow>(UIUtils::kMaskKeepTop);
  if (!window) return;
  const IntPair price = ParsePair(define->BuyCost);
  window->ShowData(ToLanguage(kBuyTitle), serverData->BuyNumMax - serverData->BuyNum, serverData->BuyNumMax,
                   serverData->SurplusNum, define->DayNum, price.x, price.y,
                   {this, [this](int count) { return BuyTimesWithCount(count); }}, {});
}

Task<bool> WarChapterInfoWindow::BuyTimesWithCount(int count) {
  const Ref<GodsWarManager> war = War();
  if (!war || !define) co_return false;
  co_return co_await war->BuyTimes(define->Id, count);
}

void WarChapterInfoWindow::OnGetConsumClicked() { UIUtils::OpenEnergyShopWindow(); }

// ---- A reward

void WarChapterInfoAwardItem::ShowData(IntPair data, int type) {
  item->SetConfigId(data.x, data.y, true);
  // Turns kinds 0, 1 and 2 into the bits 1, 2 and 4.
  types->Show(1 << type);
}

}  // namespace game
