/*
 * Shows one tier of the first recharge and lets the player pay towards it or claim it. The paths
 * that refresh the window ask the shop manager for the panel and end in ShowData, which picks the
 * tier's row, derives the button's state and redraws the whole window from them. Charge then acts
 * on that state: it opens the packs while the price isn't met, reads the tier again when it is in
 * doubt, and claims otherwise. A granted claim goes on to AfterClaim, which presents the hero,
 * resumes the item tips and either closes the window or loads the panel again.
 */
#include "shop/recharge/FirstRechargeWindow.h"

#include <ranges>

#include "assets/AC_UI.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "config/app/Global.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/shop/PaidShop.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollRect.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "network/GameDocument.h"
#include "protocol/shop/Recharge.h"
#include "shop/paid/RmbShopManager.h"
#include "shop/paid/RmbShopWindow.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

REGISTER_MANAGER(FirstRechargeManager);
RECORD(FirstRechargeWindow::Parts, FIELDS(textImg, iconImage, spineParent, gridCount, charge, chargeName, scroll));
COMPONENT(FirstRechargeWindow, WindowBase, FIELDS(data, titleText, askText));
COMPONENT(FirstRechargeBtn, Component, FIELDS(btnName));

namespace {

constexpr TextId kGoPay{10908}, kClaim{10901}, kClaimed{10902}, kTierAsks{55305};
constexpr int kScrollAbove = 4;

RmbShopManager& Shop() { return *GameDocument::Instance()->RmbShopManager; }

// Picked by the largest Id, whatever the order of the rows; none only when the table is empty. It
// is what the window and the button show once the current index has no row.
Maybe<const PayRewardDefine> HighestTier() {
  Maybe<const PayRewardDefine> highest;
  for (const auto row : TableLoader::Config().PayReward()) {
    if (!highest || row->Id > highest->Id) highest = row;
  }
  return highest;
}

Maybe<const PayRewardDefine> Tier(int id) {
  for (const auto row : TableLoader::Config().PayReward()) {
    if (row->Id == id) return row;
  }
  return nullptr;
}

int GradeOf(int item) {
  const Maybe<const ItemDefine> row = ToItemDefine(item);
  return row ? row->Grade : 0;
}

// Shows exactly the grade's effect among the slot's "Effects".
void ShowGradeEffect(const Ref<Node>& slot, int grade) {
  const Ref<Node> effects = slot->Find("Effects");
  if (!effects) return;
  // The grade serves as the child's index: grade 3 shows the fourth child and hides the others. A
  // grade beyond the children hides them all.
  for (int i = 0; i < effects->ChildCount(); ++i) effects->Child(i)->SetActive(i == grade);
}

}  // namespace

// ---- The window

Task<> FirstRechargeWindow::Open() {
  const Ptr<SC_OpenFirstPayPannel> panel = co_await Shop().GetFirstPayPanel();
  if (!panel) co_return;
  // As the other packs' buttons open theirs: no mask, and the HUD stays shown below it.
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<FirstRechargeWindow>({})) window->ShowData(panel);
}

void FirstRechargeWindow::DoEnable() {
  WindowBase::DoEnable();
  data.charge->onClick.Add(this, &FirstRechargeWindow::OnChargeClicked);
  Shop().OnRewardIdChange.Add(this, &FirstRechargeWindow::OnTierMoved);
}

void FirstRechargeWindow::DoDisable() {
  WindowBase::DoDisable();
  data.charge->onClick.Remove(this, &FirstRechargeWindow::OnChargeClicked);
  if (const auto document = GameDocument::Instance(); document && document->RmbShopManager)
    document->RmbShopManager->OnRewardIdChange.Remove(this, &FirstRechargeWindow::OnTierMoved);
  ReleaseSpine();
}

void FirstRechargeWindow::DoReactive() {
  WindowBase::DoReactive();
  RefreshPanel();
}

void FirstRechargeWindow::ReadWhatItShows() {
  WindowBase::ReadWhatItShows();
  if (payData) ShowData(payData);
  // ShowData clears the doubt, so the flag has to be set after it. If the request gets no answer
  // the flag stays set, and Charge asks again instead of claiming.
  tierInDoubt = true;
  ReadTierAgain();
}

void FirstRechargeWindow::OnTierMoved() {
  // Before the first panel there is nothing to compare with, and an index equal to the shown one
  // needs no new request.
  if (!payData || Shop().currentIndex() == payData->RewardIndex) return;
  tierInDoubt = true;
  ReadTierAgain();
}

Task<> FirstRechargeWindow::ReadTierAgain() {
  const Ptr<SC_OpenFirstPayPannel> panel = co_await Shop().GetFirstPayPanel();
  if (!panel) co_return;
  // Looked up after the wait: the method is static and holds no window, so one that was closed
  // meanwhile is simply not found.
  if (const auto window = UIManager::Instance().FindWindow<FirstRechargeWindow>()) window->ShowData(panel);
}

void FirstRechargeWindow::OnChargeClicked() { Charge(); }

Task<> FirstRechargeWindow::RefreshPanel() {
  const Ptr<SC_OpenFirstPayPannel> panel = co_await Shop().GetFirstPayPanel();
  if (!panel) co_return;
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<FirstRechargeWindow>(kFullScreen)) {
    window->ShowData(panel);
  }
}

void FirstRechargeWindow::ShowData(Ptr<SC_OpenFirstPayPannel> panel) {
  payData = std::move(panel);
  tierInDoubt = false;
  define = Tier(payData->RewardIndex);
  // The price is compared with the amount paid, inclusive: a row with Rmb 30 is claimable at 30
  // and below at 29. An index without a row means that no tier is left, which counts as done.
  if (!define) {
    state = StateDone;
  } else if (define->Rmb <= payData->Rmb) {
    state = StateClaimable;
  } else {
    state = StateBelow;
  }
  SetBtnState(state);
  ShowTier();
  ShowRewards();
  ShowPicture();
}

void FirstRechargeWindow::ShowTier() {
  const Maybe<const PayRewardDefine> row = define ? define : HighestTier();
  if (!row) return;
  titleText->SetText(ToLanguage(row->BtnName));
  askText->SetText(FormatText(kTierAsks, row->Rmb));
}

void FirstRechargeWindow::SetBtnState(int newState) {
  state = newState;
  const bool done = newState == StateDone;
  if (const auto effect = data.charge->node->Get<ButtonEffect>()) effect->SetStatus(done, done);
  data.charge->SetInteractable(!done);
  if (newState == StateBelow) data.chargeName->SetText(ToLanguage(kGoPay));
  if (newState == StateClaimable) data.chargeName->SetText(ToLanguage(kClaim));
  if (newState == StateDone) data.chargeName->SetText(ToLanguage(kClaimed));
}

void FirstRechargeWindow::ShowRewards() {
  const Maybe<const PayRewardDefine> row = define ? define : HighestTier();
  List<IntPair> pairs;
  if (row) {
    if (const auto parsed = ParseExcelStringTool::GetIntVec2(row->RewardId, ',', ':')) pairs = *parsed;
  }
  // The best grade comes first and equal grades keep the row's order; an item without a table row
  // counts as grade 0.
  std::ranges::stable_sort(pairs, std::ranges::greater{}, [](const IntPair& pair) { return GradeOf(pair.x); });
  const Maybe<const HeroDefine> hero = row && row->HeroId > 0 ? ToHeroDefine(row->HeroId) : nullptr;
  // The hero takes slot 0 and pushes the goods one on: with a hero and 4 goods the total is 5,
  // slot 1 shows pairs[0], and the list scrolls because 5 is above 4. Without a hero, 4 goods fill
  // slots 0 to 3 and stay fixed.
  const int heroSlots = row && row->HeroId > 0 ? 1 : 0;
  const int total = heroSlots + pairs.Count();
  data.scroll->horizontal = total > kScrollAbove;
  data.gridCount->SetCount(total);
  for (int i = 0; i < data.gridCount->ItemUsed.Count(); ++i) {
    const Ref<Node> slot = data.gridCount->ItemUsed[i];
    const Ref<ItemShowView> view = slot->Get<ItemShowView>();
    if (!view) {
      slot->SetActive(false);
      continue;
    }
    if (i < heroSlots) {
      if (hero) {
        UIUtils::ShowHeroToItemShow(*hero, *view, 1);
        ShowGradeEffect(slot, hero->Grade);
      }
      continue;
    }
    const IntPair& pair = pairs[i - heroSlots];
    view->SetConfigId(pair.x, pair.y, true);
    ShowGradeEffect(slot, GradeOf(pair.x));
  }
  if (total > kScrollAbove) data.scroll->SetNormalizedPosition({0, 0});
}

void FirstRechargeWindow::ReleaseSpine() {
  if (currentSpine) AC_UI::Container().ReleaseToGameObjectPool(currentSpine);
  // Forgotten once returned: DoDisable and ShowPicture both call this, and a kept reference would
  // go to the pool twice.
  currentSpine = {};
}

void FirstRechargeWindow::ShowPicture() {
  const Maybe<const PayRewardDefine> row = define ? define : HighestTier();
  const bool still = !row || IsWhiteSpace(row->SpineName);
  data.iconImage->node->SetActive(still);
  data.spineParent->SetActive(!still);
  ReleaseSpine();
  if (!row) return;
  if (still) {
    if (const auto sprite = UIUtils::GetIconByString(row->Img)) data.iconImage->SetSprite(sprite);
  } else {
    currentSpine = AC_UI::GetAssetFromUI<Node>(row->SpineName, data.spineParent);
  }
  const auto words = IsWhiteSpace(row->DescImg)
                         ? nullptr
                         : UIUtils::GetIconByString(LanguageManager::ToLanguageAssetName(row->DescImg));
  // The words' picture depends on the language. Without a name or a sprite its node is hidden, so
  // that the last tier's words don't stay.
  data.textImg->node->SetActive(static_cast<bool>(words));
  if (words) data.textImg->SetSprite(words);
}

Task<> FirstRechargeWindow::Charge() {
  if (state == StateBelow) {
    // The packs, over this window, which stays below to be refreshed on return.
    if (const auto shop = UIManager::Instance().OpenWindowReturnWin<RmbShopWindow>(kFullScreen)) {
      shop->ShowGiftPackage();
    }
    co_return;
  }
  if (tierInDoubt) {
    // Claimed as it stands, the claim could pay a tier other than the one shown: the tier is read again first.
    co_await ReadTierAgain();
    co_return;
  }
  // Read before the wait, since a panel arriving meanwhile may put another tier's row into define.
  const int heroId = define ? define->HeroId : 0;
  const Ptr<SC_GetFirstPayReward> reply = co_await Shop().GetFirstPayReward();
  if (!reply || !reply->Success) co_return;
  // Paired with ResumeItemTips, which AfterClaim calls on both of its branches; a new way out
  // between the two would leave the tips paused.
  UIUtils::PauseItemTips(false);
  // Locks the button before the waits in AfterClaim, so that another click can't send a second
  // claim while the hero is presented.
  SetBtnState(StateDone);
  co_await AfterClaim(heroId);
}

Task<> FirstRechargeWindow::AfterClaim(int heroId) {
  if (heroId > 0) {
    // The hero is presented first; the items' tips follow once the player closed it.
    const auto presented = std::make_shared<bool>(false);
    const Ref<HeroGainWindow> gain =
        UIUtils::OpenHeroGainWindow(heroId, {this, [presented] { *presented = true; }}, false);
    // Ends on the window's callback or once the window itself is gone, so that the tips and the
    // refresh below aren't held up for good. The two lambdas share the flag through the pointer,
    // which keeps it alive for both.
    if (gain) co_await WaitUntil({this, [presented, gain] { return *presented || !gain; }});
    UIUtils::ResumeItemTips();
    if (const auto pairs = ParseExcelStringTool::GetIntVec2(TableLoader::GlobalConfig().FirstPayReward, ',', ':')) {
      UIUtils::SimpleItemTipsResList(*pairs);
    }
  } else {
    UIUtils::ResumeItemTips();
  }
  const auto guide = GameDocument::Instance()->GuideManager;
  // While the guide still runs, or without a guide manager, the window stays open and asks for the
  // tier that is current after the claim.
  if (guide && guide->IsGuideEnd()) {
    FinishWindow();
    co_return;
  }
  co_await RefreshPanel();
}

// ---- The button

void FirstRechargeBtn::OnEnable() {
  Refresh();
  Shop().OnRewardIdChange.Add(this, &FirstRechargeBtn::Refresh);
}

void FirstRechargeBtn::OnDisable() {
  if (const auto document = GameDocument::Instance(); document && document->RmbShopManager)
    document->RmbShopManager->OnRewardIdChange.Remove(this, &FirstRechargeBtn::Refresh);
}

void FirstRechargeBtn::Refresh() {
  // The same choice as the window's title: past the last tier the button keeps the highest tier's
  // caption.
  Maybe<const PayRewardDefine> row = Tier(Shop().currentIndex());
  if (!row) row = HighestTier();
  if (row) btnName->SetText(ToLanguage(row->BtnName));
}

}  // namespace game
