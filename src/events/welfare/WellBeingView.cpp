/*
 * Shows the welfare steps and their counter, and claims a step on a tap. The page lists the whole
 * welfare table, while each row looks up its own state and the counter in the manager's wellData.
 * A claim goes through the manager, which edits that panel and raises OnRewardChange; the page
 * listens to it while enabled and refills the rows. So the panel must be stored in the manager
 * before ShowData runs.
 */
#include "events/welfare/WellBeingView.h"

#include "config/events/SignIn.h"
#include "config/player/QuestClaims.h"
#include "config/store/TableLoader.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "events/welfare/WellbeingManager.h"
#include "heroes/window/HeroListRows.h"
#include "network/GameDocument.h"
#include "protocol/events/SignIn.h"
#include "protocol/heroes/Heroes.h"
#include "ui/helpers/Dialogs.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

RECORD(WellBeingListItem::Parts, FIELDS(item, content, num, select, GotBtn));
COMPONENT(WellBeingListItem, UIGridItemBase, FIELDS(ui, HeroStateAndStateNameProfile), ACTIONS(WellBeingBtn));
COMPONENT(WellBeingView, Component, FIELDS(gridCount, numGroup));

namespace {

constexpr int kGold = 10;
constexpr TextId kRecharge{10916}, kRechargeWord{10917}, kVip{10918}, kCard{10919}, kCardWord{10920};
constexpr TextId kStep{10921}, kRequires{10797};
// Indexes of looks in the select group, not states: state -1 maps to look 4, 0 to 2 and 1 to 1.
constexpr int kClaimedLook = 4, kNotYetLook = 2, kClaimableLook = 1;

WellbeingManager& Welfare() { return *GameDocument::Instance()->WellbeingManager; }

}  // namespace

// ---- A step

void WellBeingListItem::ShowData(const std::any& value) {
  if (const auto* row = std::any_cast<Maybe<const WellbeingDefine>>(&value)) ShowData(*row);
}

// The hero state serves only as a key to a colour in the profile. Without a profile or an entry
// the text stays plain.
std::string WellBeingListItem::Coloured(std::string_view text, int heroState) const {
  const auto profile = HeroStateAndStateNameProfile.Get();
  const HeroStateAndStateName* entry = profile ? profile->Find(static_cast<HeroState>(heroState)) : nullptr;
  return entry ? ColorUtils::withColor(text, entry->Color) : std::string(text);
}

std::string WellBeingListItem::Content(const WellbeingDefine& row) const {
  // A condition below 1 is left out, so a row with only Vip set reads as the VIP condition alone.
  // The word that joins conditions to the counter is dropped when there are none.
  std::string conditions;
  if (row.Money >= 1) conditions += Format(ToLanguage(kRecharge), Coloured(ToLanguage(kRechargeWord), 0));
  if (row.Vip >= 1) conditions += Format(ToLanguage(kVip), Coloured(ToText(row.Vip), 2));
  if (row.Card >= 1) conditions += Format(ToLanguage(kCard), Coloured(ToLanguage(kCardWord), 7));
  return Format(ToLanguage(kStep), conditions, conditions.empty() ? std::string() : ToLanguage(kRequires),
                Coloured(ToText(row.Buynum), 2));
}

void WellBeingListItem::ShowData(Maybe<const WellbeingDefine> row) {
  define = row;
  if (!define) return;
  node->SetName(Format("step{0}", define->Id));
  ui.item->SetConfigId(kGold, define->Gold, true);
  ui.content->SetText(Content(*define));
  // These defaults stand when there is no panel or it lacks this step, which then looks not yet
  // claimable.
  int32_t state = 0, counter = 0;
  if (const auto& panel = Welfare().wellData) {
    counter = panel->Num;
    for (const auto& reward : panel->Rewards) {
      if (reward && reward->Id == define->Id) state = reward->State;
    }
  }
  SetState(state);
  ui.num->SetText(Format("{0}/{1}", counter, define->Buynum));
}

void WellBeingListItem::SetState(int32_t state) {
  if (state == quest_claim::kStepClaimed) ui.select->Show(kClaimedLook);
  if (state == quest_claim::kStepWaiting) ui.select->Show(kNotYetLook);
  if (quest_claim::StepClaimable(state)) ui.select->Show(kClaimableLook);
}

Task<> WellBeingListItem::WellBeingBtn() {
  if (!define) co_return;
  // Copied before the wait, because the refresh that a granted claim raises can give this row
  // another step before the reply returns here.
  const int gold = define->Gold;
  const Ptr<SC_GetWellbeingReward> reply = co_await Welfare().GetWellbeingReward(define->Id);
  if (reply && reply->Result)
    UIUtils::SimpleItemTips(kGold, gold, UIUtils::ItemTipsInterval, UIUtils::ItemTipsFadeTime);
}

// ---- The page

void WellBeingView::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

Task<bool> WellBeingView::WaitForShow() {
  const Ptr<SC_GetWellbeingPanel> panel = co_await Welfare().GetWellbeingPanel();
  if (!panel) co_return false;
  // Called directly as well, since the event reaches the page only while it is enabled.
  ShowData(panel);
  co_return true;
}

bool WellBeingView::AllowExit() { return true; }

void WellBeingView::OnEnable() {
  // Changes raised while the page was disabled were missed, so the held panel is read right after
  // subscribing.
  Welfare().OnRewardChange.Add(this, &WellBeingView::ShowData);
  // Shown, the page shows the panel as it is now, the counter without rolling from what it showed before.
  if (const auto& panel = Welfare().wellData) {
    ShowData(panel);
    // Has to follow ShowData, whose own Set passes true for rolling.
    numGroup->Set(panel->Num, false);
  }
}

void WellBeingView::OnDisable() { Welfare().OnRewardChange.Remove(this, &WellBeingView::ShowData); }

// Only the counter comes from the argument; the rows read their states from the manager's
// wellData.
void WellBeingView::ShowData(const Ptr<SC_GetWellbeingPanel>& panel) {
  if (!panel) return;
  List<Maybe<const WellbeingDefine>> rows;
  for (const auto row : TableLoader::Config().Wellbeing()) rows.push_back(row);
  // Fixes the order of the steps by Id, whatever order the table yields.
  std::ranges::stable_sort(rows, std::less<>(), [](const auto& row) { return row->Id; });
  gridCount->SetCount(rows);
  numGroup->Set(panel->Num, true);
}

}  // namespace game
