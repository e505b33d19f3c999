/*
 * Draws the arena from one stored panel, pvpData, and turns the player's taps into requests. A
 * panel comes in through ShowData, either from PvpManager when it opens the window or through
 * OnPanel while the window is enabled, and redraws everything. Buying attacks, resetting the
 * cool-down and setting the defence instead write their reply's fields into pvpData and redraw the
 * parts concerned. An attack goes from a target row to Challenge, then to the drill ground's
 * confirmation and StartFight, which decides whether the arena reopens after the battle.
 */
#include "pve/arena/PvpWindow.h"

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/window/DrillGroundWindow.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Global.h"
#include "config/app/Notices.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guild/OwnPlayer.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "player/rankings/RankingBoard.h"
#include "protocol/army/Armies.h"
#include "protocol/player/Player.h"
#include "protocol/pve/Arena.h"
#include "protocol/shop/Market.h"
#include "pve/arena/PvpManager.h"
#include "pve/arena/PvpRecordWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

COMPONENT(PvpChallengeItem, Component, FIELDS(headIcon, name, power, rank, figntBtn), OPTIONAL(lv),
          ACTIONS(FightClick));
COMPONENT(PvpHeadItem, Component, FIELDS(select, iconBg, headIcon, starGrid, starBg), ACTIONS(ClickAdd));
COMPONENT(PvpWindow, WindowBase,
          FIELDS(rankNum, power, currentNum, buyNum, cdTime, buyCost, restCostNum, buyBtn, armyBtn, refreshBtn,
                 resetObj, resetCostIcon, pvpGrid, heroGrid),
          ACTIONS(Refresh, BuyTimes, ResetTime, SetArmy, OpenMarket, OpenRank, OpenRecord, OpenMoBai, OnClose));

namespace {

constexpr TextId kNotRanked{10827}, kBuyCost{12821}, kNoAttacksLeft{12825}, kCoolingDown{12826}, kNotEnoughItems{10784},
    kAttackTitle{12810}, kAttackConfirm{11739}, kDefenceTitle{12816}, kDefenceConfirm{11600};

// Dereferences without a check, so the document and its manager must exist; DoDisable, which has
// to cope with their absence, tests them itself.
PvpManager& Arena() { return *GameDocument::Instance()->PvpManager; }

int64_t Now() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

// While the own player's data is missing, nobody counts as the player.
bool IsMe(int64_t id) {
  const auto player = OwnPlayerData();
  return player && player->Id == id;
}

// A cost cell of the settings: the item and how many of it; none when the cell is not one.
struct Cost {
  int item = 0;
  int count = 0;
  // Owning exactly the count is enough: 50 of 50 passes, 49 does not.
  bool Affordable() const { return UIUtils::GetItemNumByConfigId(item) >= count; }
  // Says so when the player lacks the items.
  bool AffordableOrTip() const {
    if (Affordable()) return true;
    UIUtils::SimpleTips(ToLanguage(kNotEnoughItems));
    return false;
  }
  Color Shade() const { return Affordable() ? ColorUtils::BLUE : ColorUtils::RED; }
};

// The pair's x is the item and its y the count. An unreadable cell becomes item 0 with count 0, so
// it asks for nothing.
Cost ReadCost(std::string_view cell) {
  const Ptr<IntPair> pair = ParseExcelStringTool::ToVec2(cell, ':');
  return pair ? Cost{pair->x, pair->y} : Cost{};
}

Cost BuyTimesCost() { return ReadCost(TableLoader::GlobalConfig().PvpBuyTimesCost); }
Cost ResetTimeCost() { return ReadCost(TableLoader::GlobalConfig().PvpResetTimeCost); }

// Greys a button and stops its taps, or gives them back.
void Enable(const Ref<ButtonEffect>& button, bool on) {
  // Both arguments switch something off, hence the negation: enabling passes false twice.
  if (button) button->SetStatus(!on, !on);
}

void ShowSprite(const Ref<Image>& image, std::string_view name) {
  if (image) image->SetSprite(UIUtils::GetIconByString(name));
}

}  // namespace

// ---- A target

void PvpChallengeItem::ShowData(Ptr<PvpTarget> data, bool fight, Callback<void(int32_t, int64_t)> onClick) {
  // The data must not be null, since it is read straight away; ShowTargets hides the rows of empty
  // targets instead of calling this.
  target = std::move(data);
  OnClick = std::move(onClick);
  ShowSprite(headIcon, target->Head);
  UIUtils::SetPlayerText(name, target->Name);
  power->SetText(Format("{0}", target->Power));
  rank->SetText(Format("{0}", target->Rank));
  // The level is the one optional field of this row, so a template may lack it.
  if (lv) lv->SetText(Format("{0}", target->Level));
  // The player can appear among the targets; that row keeps its button grey even when attacks are
  // possible.
  canFight = fight && !IsMe(target->Id);
  Enable(figntBtn, canFight);
}

void PvpChallengeItem::FightClick() {
  // Passes on only the rank and id. Whether an attack is possible right now is checked again in
  // PvpWindow::Challenge, as things may have changed since the row was drawn.
  if (OnClick && target) OnClick(target->Rank, target->Id);
}

// ---- A defence slot

void PvpHeadItem::ShowData(Ptr<GroupInfo> group, int stars, Action onClick) {
  groupInfo = std::move(group);
  star = stars;
  OnClick = std::move(onClick);
  // State 1 is the filled slot and 2 the empty one.
  select->Show(groupInfo ? 1 : 2);
  starBg->SetActive(star > 0);
  // A star count below zero draws none, and the background above is hidden for zero as well.
  starGrid->SetCount(std::max(star, 0));
  // An empty slot still has its tap action, which was set above.
  if (!groupInfo) return;
  if (const auto hero = ToHeroDefine(groupInfo->HeroId)) {
    ShowSprite(headIcon, hero->HeadIcon);
    iconBg->SetSprite(UIUtils::GetItemIconBgByQuatity(hero->Grade, UIUtils::ItemIconType::Hero));
  }
}

void PvpHeadItem::ClickAdd() {
  if (OnClick) OnClick();
}

// ---- The window

void PvpWindow::DoEnable() {
  WindowBase::DoEnable();
  // Subscribed only while the window is enabled; DoDisable removes both handlers by their owner,
  // so each new subscription here needs its removal there.
  Arena().OnPanel.Add(this, &PvpWindow::OnPanel);
  if (const auto players = GameDocument::Instance()->PlayerManager) {
    players->resourceEvent.Add(this, [this](const auto&) { OnResourceChange(); });
  }
}

void PvpWindow::DoDisable() {
  WindowBase::DoDisable();
  // The document or its managers may already be gone when the window is disabled.
  if (const auto document = GameDocument::Instance()) {
    if (document->PvpManager) document->PvpManager->OnPanel.RemoveAll(this);
    if (document->PlayerManager) document->PlayerManager->resourceEvent.RemoveAll(this);
  }
}

void PvpWindow::ShowData(Ptr<SC_OpenPvpPanel> panel) {
  if (!panel) return;
  // The arena is in view again, so a pending reopen is cancelled. Only an attack accepted after
  // this point sets it again.
  Arena().shouldOpen = false;
  pvpData = std::move(panel);
  // Any arriving panel frees the refresh button, not just the one Refresh asked for.
  Enable(refreshBtn, true);
  ShowRank();
  ShowPower();
  ShowAttacks();
  ShowBuyCost();
  ShowReset();
  ShowCountDown();
  ShowArmyButton();
  ShowDefence();
  ShowTargets();
}

void PvpWindow::OnPanel(const Ptr<SC_OpenPvpPanel>& panel) { ShowData(panel); }

void PvpWindow::ShowRank() {
  rankNum->SetText(pvpData->Rank < 1 ? ToLanguage(kNotRanked) : Format("{0}", pvpData->Rank));
}

void PvpWindow::ShowPower() { power->SetText(Format("{0}", pvpData->Power)); }

void PvpWindow::ShowAttacks() {
  currentNum->SetText(Format("{0}/{1}", pvpData->PvpNum, pvpData->PvpNumAll));
  buyNum->SetText(Format("{0}", pvpData->CanBuyNum));
  // Attacks can be bought only below the maximum and while purchases remain: 3/5 with 2 left
  // enables the button, 5/5 greys it.
  Enable(buyBtn, pvpData->PvpNum < pvpData->PvpNumAll && pvpData->CanBuyNum > 0);
}

void PvpWindow::ShowBuyCost() {
  const Cost cost = BuyTimesCost();
  const auto item = ToItemDefine(cost.item);
  // The count is blue when the player owns enough and red otherwise; an unknown item leaves its
  // name empty.
  buyCost->SetText(Format(ToLanguage(kBuyCost), ColorUtils::withColor(Format("{0}", cost.count), cost.Shade()),
                          item ? ToLanguage(item->NameId) : std::string()));
}

void PvpWindow::ShowReset() {
  // The strict comparison mirrors CanFightNow: at exactly NextPvpTime the reset block is hidden
  // and attacks are open.
  const bool cooling = Now() < pvpData->NextPvpTime;
  resetObj->SetActive(cooling);
  if (!cooling) return;
  const Cost cost = ResetTimeCost();
  if (const auto item = ToItemDefine(cost.item)) ShowSprite(resetCostIcon, item->IconName);
  restCostNum->SetText(ColorUtils::withColor(Format("{0}", cost.count), cost.Shade()));
}

void PvpWindow::ShowCountDown() {
  // When the time runs out, the reset block disappears and the targets' buttons are worked out
  // anew, without asking the server.
  UIUtils::SetCountDownTimeWithEnd(cdTime, pvpData->NextPvpTime, Action(this, [this] {
                                     ShowReset();
                                     ShowTargets();
                                   }));
}

// An unranked player, with a rank below 1, gets a grey button.
void PvpWindow::ShowArmyButton() { Enable(armyBtn, pvpData->Rank >= 1); }

void PvpWindow::ShowDefence() {
  // The number of slots is fixed and does not follow the army: with three groups, slots 0 to 2
  // show heroes and slots 3 and 4 get null and look empty.
  heroGrid->SetCount(MaxTeamCount);
  // Both branches give a temporary list, a copy in the first case, which the reference keeps alive
  // until the method ends.
  const auto& groups = pvpData->ArmyInfo ? pvpData->ArmyInfo->ArmyInfo : List<Ptr<GroupInfo>>{};
  for (int i = 0; i < heroGrid->ItemUsed.Count(); ++i) {
    const Ref<Node> copy = heroGrid->ItemUsed[i];
    const Ref<PvpHeadItem> slot = copy->Get<PvpHeadItem>();
    if (!slot) {
      copy->SetActive(false);
      continue;
    }
    const Ptr<GroupInfo> group = i < groups.Count() ? groups[i] : nullptr;
    int stars = 0;
    if (group) {
      // Stars are not part of the group; they come from the panel's separate list, matched by
      // hero. A hero without an entry there shows none.
      if (const auto entry = pvpData->DefAmrys.Find([&](const auto& d) { return d && d->HeroId == group->HeroId; })) {
        stars = entry->Start;
      }
    }
    // Filled and empty slots alike open the army picker.
    slot->ShowData(group, stars, Action(this, [this] { SetArmy(); }));
  }
}

// Times are in milliseconds, with the present taken from the server's clock.
bool PvpWindow::CanFightNow() const { return Now() >= pvpData->NextPvpTime && pvpData->PvpNum > 0; }

void PvpWindow::ShowTargets() {
  pvpGrid->SetCount(pvpData->Targets.Count());
  // Worked out once, so all rows of one drawing agree.
  const bool fight = CanFightNow();
  for (int i = 0; i < pvpGrid->ItemUsed.Count(); ++i) {
    const Ref<Node> copy = pvpGrid->ItemUsed[i];
    const Ref<PvpChallengeItem> row = copy->Get<PvpChallengeItem>();
    // Indexing the targets relies on SetCount leaving no more used copies than there are targets.
    if (!row || !pvpData->Targets[i]) {
      copy->SetActive(false);
      continue;
    }
    row->ShowData(pvpData->Targets[i], fight, {this, [this](int32_t rank, int64_t id) { Challenge(rank, id); }});
  }
}

void PvpWindow::OnResourceChange() {
  // Resources can change before the first panel has been shown, because the handler is added in
  // DoEnable.
  if (!pvpData) return;
  // Only the colours of the two costs depend on what the player owns, so the rest is left alone.
  ShowBuyCost();
  ShowReset();
}

// ---- Actions

Task<> PvpWindow::Refresh() {
  // Grey while the request runs, so taps cannot stack requests. The panel itself is drawn through
  // OnPanel, and the button is freed below even if none arrives.
  Enable(refreshBtn, false);
  co_await Arena().GetPvpPanel();
  Enable(refreshBtn, true);
}

Task<> PvpWindow::BuyTimes() {
  if (!pvpData || !BuyTimesCost().AffordableOrTip()) co_return;
  const Ptr<SC_buyPvpNum> reply = co_await Arena().BuyNum();
  // Without a reply the stored numbers stay. The panel is tested again because time has passed
  // since the first check.
  if (!reply || !pvpData) co_return;
  pvpData->PvpNum = reply->Num;
  pvpData->CanBuyNum = reply->BuyNum;
  ShowAttacks();
  // A player who had no attacks left may have some now, so the fight buttons need updating too.
  ShowTargets();
}

Task<> PvpWindow::ResetTime() {
  if (!pvpData || !ResetTimeCost().AffordableOrTip()) co_return;
  const Ptr<SC_ResetPvpTime> reply = co_await Arena().ResetTime();
  if (!reply || !pvpData) co_return;
  pvpData->NextPvpTime = reply->Time;
  ShowReset();
  ShowCountDown();
}

// Checks against the current panel rather than the tapped row, and reports missing attacks before
// the cool-down. Nothing is sent yet: rank and id are copied into the confirmation, which the
// player may give much later or not at all.
void PvpWindow::Challenge(int32_t rank, int64_t id) {
  if (!pvpData) return;
  if (pvpData->PvpNum < 1) return UIUtils::SimpleTips(ToLanguage(kNoAttacksLeft));
  if (Now() < pvpData->NextPvpTime) return UIUtils::SimpleTips(ToLanguage(kCoolingDown));
  DrillGroundWindow::OpenForOneFight({.title = ToLanguage(kAttackTitle),
                                      .confirmName = ToLanguage(kAttackConfirm),
                                      .checkArmy = true,
                                      .confirm = {this, [this, rank, id](Ptr<ArmyFormation> formation) {
                                                    StartFight(formation->GetTeamData(), rank, id);
                                                  }}});
}

Task<> PvpWindow::StartFight(Ptr<ArmyInfoOne> armyInfo, int32_t rank, int64_t id) {
  const bool accepted = co_await Arena().PvpStart(std::move(armyInfo), rank, id);
  if (accepted) {
    // Set only after acceptance; PvpManager::OnSceneIn reads it when the player comes back from
    // the battle.
    Arena().shouldOpen = true;
    co_return;
  }
  Arena().shouldOpen = false;
  // A refusal or a missing reply may mean the shown panel is out of date, so a new one is
  // requested; OnPanel draws it.
  co_await Arena().GetPvpPanel();
}

void PvpWindow::SetArmy() {
  if (!pvpData) return;
  // The picker needs an army object in each case: an empty one stands in when the panel has none
  // and, below, when CheckArmy returns none.
  const Ptr<ArmyInfoOne> army = pvpData->ArmyInfo ? UIUtils::CheckArmy(pvpData->ArmyInfo) : New<ArmyInfoOne>();
  DrillGroundWindow::OpenForOneFight(
      {.title = ToLanguage(kDefenceTitle),
       .confirmName = ToLanguage(kDefenceConfirm),
       .checkArmy = true,
       .team = New<ArmyFormation>(army ? army : New<ArmyInfoOne>()),
       .confirm = {this, [this](Ptr<ArmyFormation> formation) { SetArmyFormation(formation); }}});
}

Task<> PvpWindow::SetArmyFormation(Ptr<ArmyFormation> formation) {
  if (!formation) co_return;
  const Ptr<ArmyInfoOne> armyInfo = formation->GetTeamData();
  const Ptr<SC_SetDefArmy> reply = co_await Arena().SetDefArmy(armyInfo);
  // Until the server has answered, the panel keeps the old defence, so a failed request changes
  // nothing on screen.
  if (!reply || !pvpData) co_return;
  // The reply is read only for stars and power; the army stored is the one that was sent.
  pvpData->ArmyInfo = armyInfo;
  pvpData->DefAmrys = reply->DefAmrys;
  pvpData->Power = reply->Power;
  ShowPower();
  ShowDefence();
}

void PvpWindow::OpenMarket() { UIUtils::OpenMarket(MarketType::MktpJingji, std::nullopt); }

void PvpWindow::OpenRank() {
  // The leaderboard window opens over the arena and keeps it underneath.
  RankingBoard::Open(ToRankDefine(RankDefineId));
}

Task<> PvpWindow::OpenRecord() {
  const Ptr<SC_PvpFightLog> reply = co_await Arena().GetRecord();
  // Without a reply no record window opens, whereas a reply with no entries opens it with its
  // hint.
  if (!reply) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<PvpRecordWindow>(kPopUp)) window->ShowData(reply);
}

Task<> PvpWindow::OpenMoBai() { co_await Arena().OpenMoBaiWindow(); }

void PvpWindow::OnClose() { FinishWindow(); }

}  // namespace game
