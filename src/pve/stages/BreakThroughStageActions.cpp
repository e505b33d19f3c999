// The stage page's own actions: showing a stage, the fight and the encouragement, the story and the tip, the rewards
// shown, sweeping, buying fights and fight items, the champions of every fifth stage, and claiming a page's star boxes.

#include <algorithm>
#include "army/ArmyFormation.h"
#include "army/window/DrillGroundWindow.h"
#include "city/hud/AdditiveTypeDefine.h"
#include "city/hud/BuffManager.h"

#include "common/containers/Sort.h"
#include "common/pool/MaterialPool.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/items/Items.h"
#include "config/items/QuickPurchases.h"
#include "config/pve/Challenge.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "items/drops/DropManager.h"
#include "items/rewards/ItemByAndUseWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/army/Armies.h"
#include "protocol/pve/Challenge.h"
#include "pve/stages/BreakThroughManager.h"
#include "pve/stages/BreakThroughWindow.h"
#include "pve/stages/ChanlelengeWindow.h"
#include "pve/stages/RankViews.h"
#include "ui/framework/BuyTimesWindow.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr TextId kStageTitle{10824}, kRewards{10825}, kFirstRewards{10826}, kNoFightsYet{10842}, kNoBuff{1835},
    kArmyTitle{10843}, kNotEnoughCost{10845}, kNoArmy{10846}, kEmptyGroup{10848}, kChallengeStarted{10850},
    kChallengeRefused{10853}, kInspireLocked{10855};
// Fights left on a passed stage (the id the stage page's own text used is another feature's).
constexpr TextId kFightsLeft{67750};
constexpr TextId kSweepNeedsThreeStars{10844}, kBuyFightsTitle{12860}, kBuyFightsOnPassed{12880}, kBuyTipAsk{15868},
    kTipTitle{14923}, kBoxRewards{10639}, kBoxNotClaimed{10857};
// The tale's title and the champions' labels. The first clear's label has an id of its own: the one the page was
// given names the teams' power limit.
constexpr TextId kStoryTitle{14922}, kStrongest{14955}, kFastest{14956}, kFirst{69063};
// The claim label that the reward pop-up turns into its own.
constexpr std::string_view kClaimWord = "领取";
// A sweep needs at least this many stars; OnBtnLeftClick turns the player away below it.
constexpr int kThreeStars = 3;
constexpr int kMillisecondsPerSecond = 1000;
// Written into a claimed box's State. BreakThroughPage::SetData compares the reported State with 2
// to draw a box as opened, so the two values must stay equal.
constexpr int kOpenedBox = 2;

// Dereferences the document and its manager without a test, so a caller needs both to exist. Code
// that may run after log-out has to check them itself, as BreakThroughWindow::OnDestroy does.
BreakThroughManager& Stages() { return *GameDocument::Instance()->BreakThroughManager; }

// An id without an item row gives an empty name, so a text built around it still appears, with a
// gap where the name would be.
std::string ItemName(int32_t id) {
  const auto item = ToItemDefine(id);
  return item ? ToLanguage(item->NameId) : std::string();
}

}  // namespace

// Defined here because a std::unique_ptr member needs its complete type where the destructor is
// compiled, and this file includes the pool, rank and item view headers.
BreakThroughWindow::~BreakThroughWindow() = default;

// ---- The stage, the fight and the encouragement

IntPair BreakThroughWindow::GetConsum(int32_t stageId) {
  // Consume holds an item id and a count around a colon: "1001:5" gives x = 1001 and y = 5. An
  // unknown stage or a text that does not parse gives a default pair. The page's price and the
  // check before a fight both come from here, so they agree.
  const auto row = ToChallengeHeroDefine(stageId);
  const auto pair = row ? ParseExcelStringTool::ToVec2(row->Consume, ':') : nullptr;
  return pair ? *pair : IntPair{};
}

// Runs by two ways: OpenStagePage calls it directly for a locked stage, and OnOneStageData calls
// it once the details of the selected stage arrive. It must therefore cope with a stage that has
// no FullData.
void BreakThroughWindow::ShowStagePage(Ptr<StageData> data) {
  if (!data) {
    Log::Error("empty");
    FinishWindow();
    return;
  }
  // OpenStagePage raises the flag on each opening and PlayStory lowers it, so a later refresh of
  // the same page does not start the dialog again.
  if (showDialog) PlayStory(*data);
  // A stage shown without details does not hold its tip.
  const bool ownsTip = data->FullData && data->FullData->Jinnang == 1;
  keyOpenObj->SetActive(ownsTip);
  keyCloseObj->SetActive(!ownsTip);
  // Kept for ShowKey, which reads the tip flag from it to choose between opening the tip and
  // selling it.
  _inShowStageData = data;
  StagePage->SetActive(true);
  RefreshTwoArmyInfo(data);

  // The id can be tested directly because the difficulty adds a multiple of 1000, itself divisible
  // by 5: 2015 is stage 15 and ranked, 2016 is not.
  const bool ranked = data->Id() % 5 == 0;
  rankRoot->SetActive(ranked);
  keyBtnObj->SetActive(ranked);
  if (ranked) ShowRankOverView(data);
  // ChallengeState::Unlock marks a stage that cannot be entered yet, despite its name. A stage
  // without base data counts as one.
  const ChallengeState state = data->BaseData() ? data->BaseData()->State : ChallengeState::Unlock;
  const bool locked = state == ChallengeState::Unlock;
  const bool passed = state == ChallengeState::Pass;
  // Stays zero without details; the number reaches the screen only on a passed stage, through
  // canFightNumTxt.
  const int32_t attempts = !locked && data->FullData ? data->FullData->FightTime : 0;
  std::string title = FormatText(kStageTitle, GetStageNumById(data->Id()));
  if (data->Define && data->Define->NameId != 0) title += " " + ToLanguage(data->Define->NameId);
  indexTxt->SetText(title);
  ShowRewards(*data, passed);
  rewardLabelTxt->SetText(ToLanguage(passed ? kRewards : kFirstRewards));
  // A passed stage shows both fight buttons, the current one just FightBtn2, and a locked one
  // neither.
  FightBtn1->SetActive(passed);
  FightBtn2->SetActive(!locked);

  // This text remains when there are no details or when no buff row has the id in Up.
  int buffText = kNoBuff;
  if (data->FullData) {
    for (const auto& row : TableLoader::Config().ChallengeHeroBuff()) {
      if (row && row->Id == data->FullData->Up) {
        buffText = row->DesId;
        break;
      }
    }
  }
  encourageTxt->SetText(ToLanguage(buffText));
  canFightNumTxt->SetText(passed ? FormatText(kFightsLeft, attempts) : ToLanguage(kNoFightsYet));

  // The price is read for the selected stage, not from data. A point selects its stage before
  // opening it and OnOneStageData shows the selected one alone, so both name the same stage.
  const IntPair cost = GetConsum(SelectedStageId());
  NeedItemNum->SetText(std::to_string(cost.y));
  NeedItemicon->SetSprite(UIUtils::GetItemIconByConfigID(cost.x));
}

void BreakThroughWindow::OnChangeHeroClick() {
  // Without a held army the window still gets an empty team to edit. The result of CheckArmy is
  // tested for null below for the same reason.
  const Ptr<ArmyInfoOne> held = Stages().Army() ? Stages().Army() : New<ArmyInfoOne>();
  const auto army = UIUtils::CheckArmy(held);
  DrillGroundWindow::OpenForOneFight({.title = ToLanguage(kArmyTitle),
                                      .team = New<ArmyFormation>(army ? army : New<ArmyInfoOne>()),
                                      .confirm = {this, [this](Ptr<ArmyFormation> formation) {
                                                    // A null formation leaves the held army as it was.
                                                    if (formation) OnHeroSelected(formation->GetTeamData());
                                                  }}});
}

// Takes the army confirmed in the drill ground, makes it the held one, redraws its power and
// formation through ShowMyArmyInfo and stores it.
void BreakThroughWindow::OnHeroSelected(Ptr<ArmyInfoOne> army) {
  if (!army) return;
  // The groups are copied one by one, so that whatever CheckArmy does to them and later edits of
  // the formation do not reach each other. Null groups are left out.
  const auto copy = New<ArmyInfoOne>();
  for (const auto& group : army->ArmyInfo) {
    if (group) copy->ArmyInfo.push_back(New<GroupInfo>(*group));
  }
  const auto cleaned = UIUtils::CheckArmy(copy);
  // Must come before Save, which writes the army the manager holds.
  Stages().SetArmy(cleaned);
  ShowMyArmyInfo(cleaned);
  Stages().Save();
}

// The checks run from the price to the army to its groups, and the first that fails shows its tip
// and ends the click before anything is sent.
Task<> BreakThroughWindow::OnBtnRightClick() {
  // Read once before the wait, so the stage remembered after the reply is the one that was asked
  // for, even if the selection has moved meanwhile.
  const int32_t stageId = SelectedStageId();
  const IntPair cost = GetConsum(stageId);
  if (UIUtils::GetItemNumByConfigId(cost.x) < cost.y) {
    const auto item = ToItemDefine(cost.x);
    UIUtils::SimpleTips(FormatText(kNotEnoughCost, item ? ToLanguage(item->NameId) : std::string()));
    co_return;
  }
  const Ptr<ArmyInfoOne> army = Stages().Army();
  if (!army || army->ArmyInfo.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoArmy));
    co_return;
  }
  CS_Challenge request{.Id = stageId};
  // A single null group or one without soldiers stops the whole request; the remaining groups are
  // not sent without it.
  for (const auto& group : army->ArmyInfo) {
    if (!group || group->SoldNum < 1) {
      UIUtils::SimpleTips(ToLanguage(kEmptyGroup));
      co_return;
    }
    request.Army.push_back(New<ChallengeArmy>(
        ChallengeArmy{.HeroId = group->HeroId, .SoldId = group->SoldId, .SoldNum = group->SoldNum, .Pos = group->Pos}));
  }
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, request, true);
  // A missing reply and a State other than 1 are both treated as a refusal.
  if (reply.Result && reply.Result->State == 1) {
    UIUtils::SimpleTips(ToLanguage(kChallengeStarted));
    // Both values are set only once the server has accepted, because shouldOpen makes the manager
    // reopen this window after a battle.
    Stages().shouldOpen = true;
    Stages().lastStartChallengeStage = stageId;
  } else {
    UIUtils::SimpleTips(ToLanguage(kChallengeRefused));
  }
}

Task<> BreakThroughWindow::OnEncourageBtnClick() {
  // Encouragement is open for the current stage and for passed ones; a missing stage gets the same
  // tip as a locked one.
  const auto stage = Stage(SelectedStageId());
  if (!stage || !stage->BaseData() || stage->BaseData()->State == ChallengeState::Unlock) {
    UIUtils::SimpleTips(ToLanguage(kInspireLocked));
    co_return;
  }
  // The reply is not read. The encouragement text follows FullData->Up, which changes when
  // OnOneStageData receives new details.
  co_await SendWithAwaiter<SC_OperState>(this, CS_ChallengeInspire{.Level = SelectedStageId()}, true);
}

// ---- Story and tip

void BreakThroughWindow::PlayStory(const StageData& data) {
  // Lowered first, so that a refresh arriving while the dialog plays does not start it a second
  // time.
  showDialog = false;
  // Recorded even when the stage has no dialog. Being a set, it is unchanged by a repeated id, and
  // the window stores it in OnDestroy.
  Stages().DialogPassed().insert(data.Id());
  // Not awaited: the dialog plays over the page.
  if (data.Define && data.Define->DialogId != 0) UIUtils::ShowDialog(data.Define->DialogId, 0, std::nullopt);
}

void BreakThroughWindow::ShowStory() {
  const auto row = ToChallengeHeroDefine(SelectedStageId());
  if (!row) return;
  UIUtils::OpenThen<TipPanelColorWindow>(UIUtils::kMaskKeepTop, [&](Ref<TipPanelColorWindow> panel) {
    panel->Show(ToLanguage(row->StoryTextId), ToLanguage(kStoryTitle));
  });
}

void BreakThroughWindow::OpenKeyWindow(int keyId) {
  UIUtils::OpenThen<TipPanelColorWindow>(UIUtils::kMaskKeepTop, [&](Ref<TipPanelColorWindow> panel) {
    panel->Show(ToLanguage(keyId), ToLanguage(kTipTitle));
  });
}

Task<> BreakThroughWindow::ShowKey() {
  const auto row = ToChallengeHeroDefine(SelectedStageId());
  if (!row) co_return;
  // A stage shown without details does not hold its tip.
  if (_inShowStageData && _inShowStageData->FullData && _inShowStageData->FullData->Jinnang == 1) {
    OpenKeyWindow(row->KeyId);
    co_return;
  }
  // Reads a list of item and count pairs, of which the first is the price: "1001:50,1002:3" asks
  // for 50 of item 1001.
  const auto prices = ParseExcelStringTool::GetIntVec2(row->JinnangBuy, ',', ':');
  if (!prices || prices->empty()) {
    Log::Error("Stage {0} sells its tip for nothing: \"{1}\"", row->Id, row->JinnangBuy);
    co_return;
  }
  const IntPair price = prices->front();
  // The id and the text id are taken before the question is asked, so the tip bought and then
  // opened belongs to the stage the player was asked about.
  const int32_t stageId = row->Id;
  const int keyId = row->KeyId;
  if (!co_await UIUtils::MsgWindowAskAwait(FormatText(kBuyTipAsk, price.y, ItemName(price.x)))) co_return;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_BuyJinNang{.Id = stageId});
  // A refused or missing reply opens nothing and shows no message. The owned flag is not touched
  // here; it comes with the stage's details.
  if (reply.Result && reply.Result->State == 1) OpenKeyWindow(keyId);
}

// ---- Rewards and the inspiration's price

void BreakThroughWindow::ShowRewards(const StageData& data, bool passed) {
  // Stays empty without a drop manager or a table row, and the old items are still cleared below.
  List<IntPair> items;
  if (const auto& drops = GameDocument::Instance()->DropManager; drops && data.Define) {
    if (passed) {
      // What a win pays, with its counts; the group's previews stand only for what it does not pay surely, since their
      // count of one would read as an amount.
      items = drops->GetFixedtems(data.Define->Reward);
      for (const IntPair& shown : drops->GetShowItems(data.Define->Reward)) {
        // The test runs against the growing list, so a preview listed twice is added once. Fixed
        // {101, 5} with previews {101, 1} and {102, 1} gives {101, 5} and {102, 1}.
        if (std::ranges::none_of(items, [&](const IntPair& item) { return item.x == shown.x; })) items.push_back(shown);
      }
    } else {
      items = drops->GetFixedtems(data.Define->FirstReward);
    }
  }
  // Higher grades come first; an item without a row counts as grade 0.
  SortByDescending(items, [](const IntPair& item) {
    const auto row = ToItemDefine(item.x);
    return row ? row->Grade : 0;
  });
  if (!_rewardPool) _rewardPool = std::make_unique<GoPool<ItemShowView>>(RewadMod);
  // Has to come before the loop, or the items of the stage shown earlier would remain beside the
  // new ones.
  _rewardPool->RecycleAll();
  for (const IntPair& item : items) _rewardPool->Get(true)->SetConfigId(item.x, item.y, true);
  scrollRect->SetNormalizedPosition({0, 0});
}

void BreakThroughWindow::ShowInspireCost() {
  // The setting has the form "item:amount". A part that is missing leaves its side blank: no
  // number gives icon id 0, no second part an empty amount.
  const auto parts = Split(TableLoader::GlobalConfig().ChallengeInspire, ':');
  GoldIcon->SetSprite(UIUtils::GetItemIconByConfigID(parts.empty() ? 0 : TryParseInt(parts[0]).value_or(0)));
  GoldTxt->SetText(parts.size() > 1 ? parts[1] : std::string());
}

// ---- Sweeping, fights and fight items

void BreakThroughWindow::OnBtnLeftClick() {
  const auto stage = Stage(SelectedStageId());
  if (!stage || stage->Star < kThreeStars) {
    UIUtils::SimpleTips(ToLanguage(kSweepNeedsThreeStars));
    return;
  }
  UIUtils::OpenThen<ChanlelengeWindow>(UIUtils::kMaskKeepTop,
                                       [&](Ref<ChanlelengeWindow> sweep) { sweep->Show(stage); });
}

void BreakThroughWindow::OnAddChallengeBtnClicked() {
  // The state is checked here because OnAddChallengeNumClicked opens the purchase window without
  // looking at it.
  const auto stage = Stage(SelectedStageId());
  if (stage && stage->BaseData() && stage->BaseData()->State == ChallengeState::Pass) {
    OnAddChallengeNumClicked();
  } else {
    UIUtils::SimpleTips(ToLanguage(kBuyFightsOnPassed));
  }
}

void BreakThroughWindow::OnAddChallengeNumClicked() {
  const auto stage = Stage(SelectedStageId());
  const auto cost = ParseExcelStringTool::ToVec2(TableLoader::GlobalConfig().ChallengeBuyTimeCost, ':');
  const IntPair price = cost ? *cost : IntPair{};
  const auto& buffs = GameDocument::Instance()->BuffManager;
  const int total = buffs ? buffs->GetBuffPairByType(AdditiveTypeDefine::ChallengeBuyTime).Value : 0;
  // The conditional makes a temporary pointer, which the const reference keeps alive to the end of
  // the function.
  const auto& details = stage ? stage->FullData : nullptr;
  const int32_t allowed = stage && stage->Define ? stage->Define->Time : 0;
  UIUtils::OpenThen<BuyTimesWindow>(UIUtils::kMaskKeepTop, [&](Ref<BuyTimesWindow> window) {
    // Without details the counts taken from them are passed as zero, so the window can still open.
    window->ShowData(ToLanguage(kBuyFightsTitle), details ? details->CanBuyTime : 0, total,
                     details ? details->FightTime : 0, allowed, price.x, price.y,
                     {this, [this](int time) { return OnBuyFightTime(time); }}, {});
  });
}

Task<bool> BreakThroughWindow::OnBuyFightTime(int /*time*/) {
  // True is returned for State 1 alone; a missing reply counts as a failed purchase.
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_BuyChallengeTime{.Level = SelectedStageId()});
  co_return reply.Result&& reply.Result->State == 1;
}

void BreakThroughWindow::OnGetConsumClicked() {
  List<int32_t> items = quick_purchase::ChallengeItems(TableLoader::GlobalConfig().GetChallengeConsumeItems);
  UIUtils::OpenThen<ItemByAndUseWindow>(UIUtils::kMaskKeepTop, [&](Ref<ItemByAndUseWindow> window) {
    window->Show(items, ItemByAndUseWindow::kUseItemsTitle, false);
  });
}

// ---- Champions

void BreakThroughWindow::ShowRankOverView(const Ptr<StageData>& data) {
  if (!_rankPool) _rankPool = std::make_unique<GoPool<RankOverviewItem>>(rankOverViewItemMod);
  _rankPool->RecycleAll();
  // Stands in when the details are missing, so the empty notice and the loop need no case of their
  // own.
  const List<Ptr<ChallengeRankShow>> none;
  const auto& ranks = data && data->FullData ? data->FullData->Ranks : none;
  noOneRank->SetActive(ranks.empty());
  for (const auto& rank : ranks) {
    if (!rank) continue;
    std::string label;
    // An unknown type keeps an empty label, and its champion is still listed.
    switch (rank->Type) {
      case 1: label = ToLanguage(kStrongest); break;
      case 2: label = ToLanguage(kFastest); break;
      case 3: label = ToLanguage(kFirst); break;
      default: break;
    }
    const auto item = _rankPool->Get(true);
    item->window = Ref<BreakThroughWindow>(this);
    item->Show(label, rank->PlayerName, std::to_string(rank->UseTime / kMillisecondsPerSecond) + "s",
               std::to_string(rank->Power), rank->Armys);
  }
}

void BreakThroughWindow::ShowRankArmyInfo(const List<Ptr<ChallengeArmy>>& armys) {
  rankArmyInfoPanel->SetActive(true);
  if (!_rankAmyInfoItempool) _rankAmyInfoItempool = std::make_unique<GoPool<RankAmyInfoItem>>(rankAmyInfoItemMod);
  // Clears the army viewed before; otherwise its groups would stay in the panel.
  _rankAmyInfoItempool->RecycleAll();
  for (const auto& army : armys) {
    if (army) _rankAmyInfoItempool->Get(true)->Show(army);
  }
}

void BreakThroughWindow::CloseRankArmyInfo() { rankArmyInfoPanel->SetActive(false); }

// ---- A star box

void ChallengeBoxView::OnClicked() {
  // Nothing opens until Show has given the view a row.
  if (!define_) return;
  const auto& drops = GameDocument::Instance()->DropManager;
  RewardView::Items items;
  if (drops) {
    for (const IntPair& item : drops->GetFixedtems(define_->Reward)) items.emplace_back(item.x, item.y);
  }
  // Copied by value because the claim callback runs later, when the pooled view may already stand
  // for another box.
  const int32_t id = define_->Id;
  UIUtils::OpenThen<RewardView>(UIUtils::kMaskKeepTop, [&](Ref<RewardView> popup) {
    // The claim is offered only in the CanOpen state; in the others the pop-up just lists the
    // contents.
    popup->SetItems(items,
                    {this,
                     [this, id](const RewardView::Items& claimed) {
                       List<IntPair> list;
                       for (const auto& [item, count] : claimed) list.push_back({item, count});
                       AskReward(id, list);
                     }},
                    state == ChallengeBoxState::CanOpen, false, ToLanguage(kBoxRewards), kClaimWord);
  });
}

// The list is taken by value: the coroutine goes on after the caller's local list is gone.
Task<> ChallengeBoxView::AskReward(int32_t id, List<IntPair> rewardList) {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_OpenChallengeBox{.BoxId = id});
  if (!reply.Result || reply.Result->State != 1) {
    UIUtils::SimpleTips(ToLanguage(kBoxNotClaimed));
    co_return;
  }
  UIUtils::SimpleItemTipsResList(rewardList);
  if (_win) {
    // The window's record has to change too, because BreakThroughPage::SetData redraws boxes from
    // it and would otherwise offer this one again. A box the server had not reported gets a new
    // entry.
    if (const auto held = _win->boxes.Get(id)) {
      held->State = kOpenedBox;
    } else {
      _win->boxes.Set(id, New<ChallengeBox>(ChallengeBox{.BoxId = id, .State = kOpenedBox}));
    }
  }
  Show(define_, ChallengeBoxState::Opened);
}

}  // namespace game
