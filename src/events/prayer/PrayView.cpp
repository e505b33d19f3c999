/*
 * Shows the prayer page: one row per prayer type, a countdown to the free prayer, and a coin
 * effect when a prayer pays out. Information reaches the rows through PrayView::ShowData, called
 * on enabling, after the page's own request and on each announced change. A prayer blocks the
 * copper counter before asking the server, and whoever finishes it must unblock it: PrayOne itself
 * when no effect can run, otherwise the effect at its end. The first visit also opens a greeting
 * dialog and a guide.
 */
#include "events/prayer/PrayView.h"

#include "city/hud/MyCityResView.h"
#include "common/pool/GameObjectPool.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/PressContext.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "events/prayer/PrayManager.h"
#include "guide/progress/GuideManager.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/events/Lottery.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/reddot/RedPointManager.h"
#include "ui/reddot/RedPointTypeUtils.h"
#include "ui/widgets/TextEffects.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

RECORD(PrayEffectItem::Parts,
       FIELDS(trailSelect, icon, num, crit, critObj, lightEff, trailEff, coinEff, itemAnimation, target),
       OPTIONAL(res));
COMPONENT(PrayEffectItem, Component, FIELDS(data));
RECORD(PrayItem::Parts, FIELDS(coinIcon, coinText, prayCount, item, select, cdObj),
       OPTIONAL(costIcon, prayCost, res, FreePrayCDText, redPoint, spent));
COMPONENT(PrayItem, Component, FIELDS(data), ACTIONS(PrayOne));
RECORD(PrayView::Parts, FIELDS(items, resView, resView_gold));
COMPONENT(PrayView, Component, FIELDS(data));

namespace {

constexpr int kCopper = 12, kGold = 10;
constexpr int kUsable = 1, kUnusable = 2;
constexpr int kNormalTrail = 1, kCritTrail = 2;
constexpr TextId kUsesLeft{10932}, kNoUsesLeft{10934}, kNotFreeYet{10935};
constexpr float kEffectShown = 2;

PrayManager& Prayers() { return *GameDocument::Instance()->PrayManager; }
int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

std::string ItemName(int id) {
  const Maybe<const ItemDefine> row = ToItemDefine(id);
  return row ? ToLanguage(row->NameId) : std::string();
}

}  // namespace

// ---- The effect

void PrayEffectItem::ShowData(int /*type*/, int num, int crit) {
  // A factor of 0 or 1 is an ordinary win; from 2 on the other trail and the factor's label are
  // shown.
  data.trailSelect->Show(crit < 2 ? kNormalTrail : kCritTrail);
  data.icon->SetSprite(UIUtils::GetItemIconByConfigID(kCopper));
  data.num->SetText(Format("{0}", num));
  data.crit->SetText(Format("X{0}", crit));
  data.critObj->SetActive(crit > 1);
  // Effects come from a pool, so the parts still on from the last use are switched off to play
  // from the start.
  for (const auto& part : {data.trailEff, data.lightEff, data.coinEff, data.itemAnimation}) part->SetActive(false);
  data.coinEff->SetPosition(data.target->Position());
  // The last flight left the trail at its target, so it is put back to its starting place.
  data.trailEff->SetLocalPosition(Vec3(0, 180, 0));
  PlayEffect(num);
}

Task<> PrayEffectItem::PlayEffect(int /*num*/) {
  co_await NextFrame(this);
  data.lightEff->SetActive(true);
  co_await WaitSeconds(Duration1, this);
  data.itemAnimation->SetActive(true);
  data.trailEff->SetActive(true);
  // The durations are moments counted from the start, so a wait is the difference of two: with
  // moments at 0.5 and 1.2 this one lasts 0.7 s.
  co_await WaitSeconds(Duration2 - Duration1, this);
  co_await Tweens::Move(data.trailEff, data.target->Position(), Duration3 - Duration2).SetEase(Ease::InCubic);
  data.coinEff->SetActive(true);
  data.trailEff->SetActive(false);
  co_await WaitSeconds(0.2f, this);
  // Ends the block that PrayOne began, so the copper rises once the coins have landed.
  if (data.res) data.res->RemoveBlockAndShow();
}

// ---- One prayer type

void PrayItem::OnCreate() {
  pool = GameObjectPool::CreateSetActivePool("pool", node);
  if (data.spent) {
    // Saturation 0 turns these graphics grey. Once at creation is enough, as the rows are not
    // rebuilt.
    for (const Ref<Graphic>& each : data.spent->GetAllInChildren<Graphic>(true)) {
      UISpecialEffectExtension::SetSaturation(each, 0);
    }
  }
}

// Milliseconds until the free prayer; 0 or less means it is due, and so does having no
// information.
int64_t PrayItem::FreeIn() const {
  const Ptr<SC_PrayInfo>& info = Prayers().prayData;
  return info ? info->FreeTime - ServerNow() : 0;
}

void PrayItem::ShowData(Ptr<PrayInfo> info) {
  prayData = std::move(info);
  if (!prayData) return;
  node->SetName(Format("prayer{0}", prayData->Type));
  data.coinIcon->SetSprite(UIUtils::GetItemIconByConfigID(kCopper));
  data.coinText->SetText(Format("{0} {1}", prayData->BaseCopper, ItemName(kCopper)));  // a space, as English needs
  data.prayCount->SetText(Format(ToLanguage(kUsesLeft), prayData->Num));
  // A first choice by the uses left. In a row with a countdown text, SetFreePrayCDTime below
  // decides again with the waiting time included, so it has to come after this.
  data.select->Show(prayData->Num < 1 ? kUnusable : kUsable);
  if (data.prayCost) data.prayCost->SetText(UIUtils::GetItemNumNeedString(prayData->Gold, kGold, false));
  if (data.costIcon) data.costIcon->SetSprite(UIUtils::GetItemIconByConfigID(kGold));
  SetFreePrayCDTime();
}

void PrayItem::SetFreePrayCDTime() {
  if (!data.FreePrayCDText || !prayData) return;
  const int64_t remain = FreeIn();
  SetCdObjEnable(remain);
  SetFreeBtnState(remain);
  SetRedPoint(remain);
  Ref<UITextTime> timer = data.FreePrayCDText->node->Get<UITextTime>();
  // ShowData runs many times on one row, so a timer already there is used again and not added
  // twice.
  if (!timer) timer = data.FreePrayCDText->node->Add<UITextTime>();
  timer->SetTimeWithRemainMillisecond(remain, {this, [this](int64_t left) { SetTimeText(left); }});
}

// The countdown is hidden when no uses are left, as waiting would bring nothing. A remainder of 1
// ms still counts as waiting here and in the two methods below.
void PrayItem::SetCdObjEnable(int64_t remain) { data.cdObj->SetActive(remain >= 1 && prayData->Num > 0); }

void PrayItem::SetFreeBtnState(int64_t remain) {
  data.select->Show(remain >= 1 || prayData->Num < 1 ? kUnusable : kUsable);
}

void PrayItem::SetRedPoint(int64_t remain) {
  if (data.redPoint) data.redPoint->SetActive(remain < 1 && prayData->Num > 0);
}

void PrayItem::SetTimeText(int64_t remain) {
  // Integer division drops the fraction: 12900 ms reads "12s".
  data.FreePrayCDText->SetText(Format("{0}s", remain / 1000));
  if (remain > 0) return;
  // The row turns usable by its own clock at zero, without new information from the server.
  SetCdObjEnable(0);
  SetFreeBtnState(0);
  SetRedPoint(0);
}

void PrayItem::SetLeftBtnRedPoint() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->RedPointManager) {
    document->RedPointManager->RedPointItemCallBack(RedPointTypeUtils::PRAY);
  }
}

Task<> PrayItem::PrayOne() {
  if (!prayData) co_return;
  if (prayData->Num < 1) {
    UIUtils::SimpleTips(ToLanguage(kNoUsesLeft));
    co_return;
  }
  // The waiting time binds the free type alone; the others need just a use left.
  if (prayData->Type == FreePrayType && FreeIn() > 0) {
    UIUtils::SimpleTips(ToLanguage(kNotFreeYet));
    co_return;
  }
  // The counter follows the goods by itself; held while the prayer is asked, its copper rises as the coins land.
  // Without the effect (no answer, a lost line, nothing won) it shows at once what is owned.
  const Ref<MyCityResView> res = data.res;
  if (res) res->Block();
  // Every way out from here on must either call this or hand the counter to the effect, or the
  // counter stays held. It captures its own reference, which remains usable after the wait.
  const auto release = [res] {
    if (res) res->RemoveBlockAndShow();
  };
  const Ptr<SC_ParyOne> reply = co_await Prayers().PrayOne(prayData->Type);
  if (!reply || reply->Copper <= 0) {
    release();
    co_return;
  }
  SetLeftBtnRedPoint();
  const Ref<Node> effect = pool->Get(data.item, data.item->Parent());
  if (!effect) {
    release();
    co_return;
  }
  effect->SetActive(true);
  effect->SetName("effect");
  if (const auto shown = effect->Get<PrayEffectItem>()) {
    // Given before ShowData, because the sequence started there unblocks this counter at its end.
    shown->data.res = data.res;
    shown->ShowData(reply->Type, reply->Copper, reply->Double);
  } else {
    release();
  }
  // Also reached when the node has no PrayEffectItem, so that it still goes back to the pool.
  ReturnLater(effect);
}

Task<> PrayItem::ReturnLater(Ref<Node> effect) {
  co_await WaitRealSeconds(kEffectShown, this);
  // The effect or the pool may be gone after the wait, so both are checked again.
  if (effect && pool) pool->Release(effect);
}

// ---- The page

void PrayView::OnAddPage(int /*pageCode*/, const std::any& /*param*/) {}

Task<bool> PrayView::WaitForShow() {
  const Ptr<SC_PrayInfo> info = co_await Prayers().GetPrayInfo();
  if (!info) {
    node->SetActive(false);
    co_return false;
  }
  // GetPrayInfo announces nothing, so the rows are filled here directly.
  ShowData(info);
  co_return true;
}

bool PrayView::AllowExit() { return true; }

void PrayView::OnEnable() {
  Prayers().OnPrayDataChange.Add(this, &PrayView::ShowData);
  data.resView->Init(kCopper);
  data.resView_gold->Init(kGold);
  // The counter is handed out before the rows are shown, so that a prayer from any row can block
  // it.
  for (const auto& item : data.items) item->data.res = data.resView;
  // Draws what is already known, without waiting for the server; with nothing stored it returns at
  // once.
  ShowData(Prayers().prayData);
}

void PrayView::OnDisable() { Prayers().OnPrayDataChange.Remove(this, &PrayView::ShowData); }

// Types the page has no row for are left out.
void PrayView::ShowData(const Ptr<SC_PrayInfo>& info) {
  if (!info) return;
  List<Ptr<PrayInfo>> prayers;
  for (const auto& each : info->Infos) {
    // Empty entries are dropped first, since the sort below reads the type of each one.
    if (each) prayers.push_back(each);
  }
  // Rows are filled by ascending type, whatever order the server sent: types 3, 1, 2 go to the
  // rows as 1, 2, 3.
  std::ranges::stable_sort(prayers, std::less<>(), [](const Ptr<PrayInfo>& each) { return each->Type; });
  for (int i = 0; i < data.items.Count() && i < prayers.Count(); ++i) data.items[i]->ShowData(prayers[i]);
  // Information can arrive while the greeting is open. The rows above are updated then, but a
  // second greeting is not started.
  if (greeting_) return;
  // The welcome is the first visit's, whichever reading brought the prayers: a re-read asks for data only, and the
  // report that the welcome was seen, sent once the player has tapped it through, is never that re-read's.
  engine::PressContext visit = engine::PressContext::Now();
  visit.readingAgain.reset();
  const engine::PressScope own(std::move(visit));
  GreetFirstVisit();
}

// A session that ends while the welcome is up takes its guide with it, and the welcome reports nothing: the next
// session's first visit is welcomed anew.
Task<> PrayView::GreetFirstVisit() {
  const Ref<GuideManager> guide = GameDocument::Instance()->GuideManager;
  // Leaves before greeting_ is set, so later information simply asks again and ends here.
  if (guide->CompleteEvent(kFirstVisitEvent)) co_return;
  greeting_ = true;
  co_await UIUtils::ShowDialog(kGreetingDialog, 0);
  // Checked again because the guide may have gone while the dialog was open.
  if (guide) co_await guide->EventGuide(kFirstVisitEvent);
  greeting_ = false;
}

}  // namespace game
