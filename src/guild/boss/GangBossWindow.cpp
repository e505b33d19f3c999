/*
 * Shows the guild's bosses as a row of models with the selected one in the middle, and beside it
 * either the panel for calling a boss or the one for a boss that is out. GangBossWindow loads the
 * list, then the guild's level and fortress, and gives the list to the model view; the view picks
 * a boss and reports it through Select, and the window chooses the panel by CanCall. A list pushed
 * by the server takes the same path through InitData, whose listsShown count ends the wait after a
 * call. The window can close during a wait, so its loading stops once node is gone.
 */
#include "guild/boss/GangBossWindow.h"

#include <algorithm>

#include "army/boss/BossModelStage.h"
#include "assets/AC_UI.h"
#include "battle/view/CharacterAnimation.h"
#include "city/hud/MainCityWindow.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/guild/Guild.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/AnimationClip.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "guild/GangManager.h"
#include "guild/OwnPlayer.h"
#include "guild/boss/GangBossPanel.h"
#include "guild/history/GangHistoryWindow.h"
#include "network/GameDocument.h"
#include "protocol/guild/Activities.h"
#include "protocol/guild/Fortress.h"
#include "protocol/guild/Membership.h"
#include "protocol/guild/Records.h"
#include "protocol/player/Player.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

COMPONENT(GangBossModelItem, Component, FIELDS(rendererTool, rawImage, killImage));
COMPONENT(GangBossModelView, Component, FIELDS(modelItems, rendererParent, leftBtn, rightBtn, nameImage));
COMPONENT(GangBossSelectPanel, Component,
          FIELDS(noBossObj, btnCostObj, BtnObj, btnIcon, btnNum, lvText, bossName, bossDesc, callBtn, condition,
                 recordList, recordPanel, maskObj),
          ACTIONS(Submit, ShowRecordWindow, HideRecordPanel));
COMPONENT(GangBossWindow, WindowBase, FIELDS(bossView, bossPanel, selectPanel, mask),
          ACTIONS(OnGetConsumClicked, Close));

namespace {

constexpr TextId kCallAsk{11394};
constexpr float kSideAlpha = 0.5f, kSideScale = 0.5f;
/// Below the stages of the other boss windows, so that no two cameras see each other's boss.
constexpr float kStageDepth = 160;

}  // namespace

// ---- A model slot

Vec3 GangBossModelItem::ModelPosition(std::string_view text) {
  const List<std::string> parts = Split(text, ',');
  // Fewer than three parts give the origin, and a part that is not a number counts as 0:
  // "1.5,x,-2" becomes (1.5, 0, -2).
  if (parts.size() < 3) return {};
  const auto number = [&](int i) { return TryParseFloat(Trim(parts[i])).value_or(0.0f); };
  return {number(0), number(1), number(2)};
}

void GangBossModelItem::Init(Ref<Node> parent, int index) {
  // Once the stage is mounted, later calls just reset the images; mounting or shifting again for a
  // new list would move the stage further sideways.
  if (!stage_ && rendererTool) {
    stage_ = MountBossStage(*rendererTool, kStageDepth);
    if (stage_) {
      // Stages stand side by side, one slot's width apart.
      stage_->SetPosition(stage_->Position() + Vec3(-xDistance * static_cast<float>(index), 0, 0));
    }
  }
  (void)parent;
  rawImage->node->SetActive(false);
  killImage->SetActive(false);
  const bool middle = index == 1;
  rawImage->SetColor(middle ? Color{1, 1, 1, 1} : Color{1, 1, 1, kSideAlpha});
  rawImage->node->SetLocalScale(middle ? 1.0f : kSideScale);
}

void GangBossModelItem::ShowData(Ptr<GangBossInfoMsg> boss, bool current) {
  // Counted on every call, also for an empty slot, so that a model still loading for the earlier
  // boss finds another number and is dropped.
  ++loads_;
  if (!boss) {
    killImage->SetActive(false);
    rawImage->node->SetActive(false);
    return;
  }
  rawImage->node->SetActive(true);
  LoadModel(std::move(boss), current);
}

// ShowData starts this without waiting for it, so loads can overlap in one slot and the latest one
// counts. A boss without a row leaves the slot's model as it was.
Task<> GangBossModelItem::LoadModel(Ptr<GangBossInfoMsg> boss, bool current) {
  const int load = loads_;
  const Maybe<const GangBossDefine> row = ToGangBossDefine(boss->ModelId);
  if (!row || !rendererTool) co_return;
  Ref<Node> model = co_await rendererTool->SetModelAsync(row->ImageName, 1, false, false);
  // Without this check a slow model could put its position and killed marker over those of a newer
  // boss, or touch a slot that was destroyed during the wait.
  if (!node || load != loads_) co_return;
  // A stage loads nothing for the model it shows already: a boss pushed again takes the one standing there, so that
  // its killed marker and its attack follow the new data.
  if (!model) model = rendererTool->CurrGo();
  if (!model) co_return;
  model->SetLocalPosition(ModelPosition(row->Vec2));
  const auto autoplay = model->Get<AutoplayCharacterAnimation>();
  if (autoplay) autoplay->Play(current ? ActionEnum::Attack : ActionEnum::Idle);
  killImage->SetActive(boss->HpCurr < 1);
  // The timer of an earlier attack would otherwise send the new one back to idle too soon.
  StopTimer();
  if (!current || !autoplay) co_return;
  // The attack lasts as long as the idle clip, after which the boss stands idle.
  const Ref<CharacterGraphAnimator> animator = autoplay->Animator();
  const Ptr<const AnimationClip> idle = animator ? animator->ClipOf(ActionEnum::Idle) : nullptr;
  const float span = idle ? idle->length : 0.0f;
  timer = Timer::DelayAction(span, {this,
                                    [this](Timer&) {
                                      // Looked up again when the timer fires, because the stage
                                      // may show another model by then.
                                      const Ref<Node> shown = rendererTool ? rendererTool->CurrGo() : nullptr;
                                      if (const auto play = shown ? shown->Get<AutoplayCharacterAnimation>() : nullptr)
                                        play->Play(ActionEnum::Idle);
                                    }})
              ->BindHost(this);
}

void GangBossModelItem::StopTimer() {
  if (timer) timer->Kill();
  timer = nullptr;
}

void GangBossModelItem::OnDisable() { StopTimer(); }

void GangBossModelItem::OnDestroy() {
  StopTimer();
  if (stage_) stage_->Destroy();
}

// ---- The model row

void GangBossModelView::OnCreate() {
  leftBtn->onClick.Add(this, &GangBossModelView::LeftSelect);
  rightBtn->onClick.Add(this, &GangBossModelView::RightSelect);
}

void GangBossModelView::OnDestroy() {
  if (leftBtn) leftBtn->onClick.RemoveAll(this);
  if (rightBtn) rightBtn->onClick.RemoveAll(this);
}

// Takes a new list and selects the first boss whose CanCall is 0, so that one that is out comes up
// before those still to be called. Select is stored first because ShowSelect calls it.
void GangBossModelView::ShowData(Ptr<SC_GangBossInfo> all, Callback<void(Ptr<GangBossInfoMsg>)> select) {
  bossAll = std::move(all);
  Select = std::move(select);
  for (int k = 0; k < modelItems.Count(); ++k) {
    if (modelItems[k]) modelItems[k]->Init(rendererParent, k);
  }
  // Stays -1 when no boss matches, and ShowSelect then clamps it to the first one. With CanCall
  // values 1, 1, 0 the row opens at index 2.
  currentIndex = -1;
  const int count = bossAll ? static_cast<int>(bossAll->Info.size()) : 0;
  for (int i = 0; i < count; ++i) {
    if (bossAll->Info[i] && bossAll->Info[i]->CanCall == 0) {
      currentIndex = i;
      break;
    }
  }
  // The index is already the current one here, so without the forced update ShowSelect would
  // return before drawing.
  ShowSelect(currentIndex, true);
}

void GangBossModelView::ShowSelect(int index, bool update) {
  const int count = bossAll ? static_cast<int>(bossAll->Info.size()) : 0;
  if (count == 0) return;  // the window shows that there is no boss
  // At either end the clamp gives the current index back, so a step past the end changes nothing.
  index = std::clamp(index, 0, count - 1);
  if (index == currentIndex && !update) return;
  currentIndex = index;
  bossOne = bossAll->Info[currentIndex];
  if (Select) Select(bossOne);
  leftBtn->node->SetActive(currentIndex >= 1 && count > 1);
  rightBtn->node->SetActive(currentIndex < count - 1 && count > 1);
  const Maybe<const GangBossDefine> row = bossOne ? ToGangBossDefine(bossOne->ModelId) : nullptr;
  nameImage->SetSprite(row ? AC_UI::GetAssetFromUI<Sprite>(LanguageManager::ToLanguageAssetName(row->NameImage))
                           : nullptr);
  for (int k = 0; k < modelItems.Count(); ++k) {
    // Slots 0, 1 and 2 take the boss before the selected one, the selected one and the boss after
    // it. With index 0 the first slot gets -1 and is emptied.
    const int at = currentIndex + k - 1;
    if (modelItems[k]) modelItems[k]->ShowData(at >= 0 && at < count ? bossAll->Info[at] : nullptr, k == 1);
  }
}

void GangBossModelView::LeftSelect() { ShowSelect(currentIndex - 1, false); }

void GangBossModelView::RightSelect() { ShowSelect(currentIndex + 1, false); }

// ---- The call

std::string GangBossSelectPanel::Conditions(int32_t guildLevel, int32_t needLevel, int32_t fortressLevel) {
  std::string text;
  // The level text is put in front of this one: guild level 3 where 5 is needed, without a
  // fortress, gives both texts with a semicolon between them. An empty result means that nothing
  // holds the call back.
  if (fortressLevel < 1) text = ToLanguage(kNeedFortress);
  if (guildLevel < needLevel) text = FormatText(kNeedLevel, needLevel) + ";" + text;
  return text;
}

// Reads the fund from the guild house data already stored and asks the server for nothing; 0 until
// that data is there, or when it has no entry for the fund.
int64_t GangBossSelectPanel::GuildFund() {
  const Ref<GameDocument> document = GameDocument::Instance();
  const Ptr<SC_GangHouse> house = document && document->GangManager ? document->GangManager->gangHouseData : nullptr;
  if (!house) return 0;
  for (const Ptr<GangRes>& res : house->Stone) {
    if (res && res->ItemId == UIUtils::GangFundId) return res->ItemNum;
  }
  return 0;
}

void GangBossSelectPanel::ShowData(Ptr<GangBossInfoMsg> boss) {
  bossOneData = std::move(boss);
  bossDefine = bossOneData ? ToGangBossDefine(bossOneData->ModelId) : nullptr;
  lvText->SetText(Format("{0}", bossDefine ? bossDefine->Lv : 0));
  bossName->SetText(bossDefine ? ToLanguage(bossDefine->NameId) : std::string());
  bossDesc->SetText(bossDefine ? ToLanguage(bossDefine->DescId) : std::string());
  btnCostObj->SetActive(true);
  BtnObj->SetActive(true);
  noBossObj->SetActive(false);
  SetCost(GuildFund());

  const GangManager& guild = Guild();
  // Data that did not come counts as level 0, so a fortress panel that failed to load shows up as
  // an unmet condition.
  GangLv = guild.mainData && guild.mainData->Gang ? guild.mainData->Gang->Level : 0;
  GangCastle = guild.gangFlagData && guild.gangFlagData->Base ? guild.gangFlagData->Base->Level : 0;
  conditionStr = Conditions(GangLv, bossDefine ? bossDefine->GangLv : 0, GangCastle);
  // The condition text and the price exclude each other: an unmet condition hides the price and
  // takes its place.
  const bool blank = Trim(conditionStr).empty();
  callBtn->SetStatus(!blank, !blank);
  btnCostObj->SetActive(blank);
  condition->node->SetActive(!blank);
  condition->SetText(conditionStr);
}

void GangBossSelectPanel::ShowNoBoss() {
  bossOneData = nullptr;
  bossDefine = nullptr;
  noBossObj->SetActive(true);
  btnCostObj->SetActive(false);
  BtnObj->SetActive(false);
  condition->node->SetActive(false);
  lvText->SetText("");
  bossName->SetText("");
  bossDesc->SetText("");
}

// Writes the cost before the fund and colours the cost: 500 is red against a fund of 300 and green
// against one of 500.
void GangBossSelectPanel::SetCost(int64_t fund) {
  btnIcon->SetSprite(UIUtils::GetItemIconByConfigID(UIUtils::GangFundId));
  const int32_t cost = bossDefine ? bossDefine->CostFund : 0;
  const std::string need = ColorUtils::withColor(UIUtils::ResourceFormat(static_cast<double>(cost)),
                                                 fund >= cost ? ColorUtils::GREEN : ColorUtils::RED);
  btnNum->SetText(" " + need + "/" + UIUtils::ResourceFormat(static_cast<double>(fund)));
}

Task<> GangBossSelectPanel::Submit() {
  if (!bossOneData || !bossDefine) co_return;
  const Maybe<const ItemDefine> fund = ToItemDefine(UIUtils::GangFundId);
  const std::string fundName = fund ? ColorUtils::withColor(ToLanguage(fund->NameId), fund->Grade) : std::string();
  const std::string ask = FormatText(kCallAsk, bossDefine->CostFund, fundName,
                                     ColorUtils::withColor(ToLanguage(bossDefine->NameId), ColorUtils::RED));
  // Copied before the question is asked, so that the answer calls the boss it named even if the
  // selection changes meanwhile.
  const int32_t modelId = bossOneData->ModelId;
  co_await UIUtils::MsgWindowAsk(ask, {this, [this, modelId] { CallBoss(modelId); }}, {});
}

Task<> GangBossSelectPanel::CallBoss(int32_t modelId) {
  const CoverWhile cover(maskObj);
  // Taken before the request, because the pushed list may be shown before the reply resumes this
  // task. Taken afterwards, it would miss that list and the cover would stay for the whole time
  // limit.
  const int shown = listsShown;
  if (!co_await Guild().CallBoss(modelId)) co_return;
  // Covered until the list that the server pushes after the call is shown, or for as long as it may take to come.
  co_await WaitUntil({this, [this, shown, until = Time::Now() + kListWaitSeconds] {
                        return listsShown != shown || Time::Now() >= until;
                      }});
}

Task<> GangBossSelectPanel::ShowRecordWindow() {
  // Emptied before asking, so that records from an earlier opening do not mix with the new ones.
  // Without a reply the list stays empty and the panel is not opened.
  Guild().BossRecordList.clear();
  if (!co_await Guild().GetBossRecord(0)) co_return;
  if (!node) co_return;
  recordPanel->SetActive(true);
  recordList->ShowData(Guild().BossRecordList);
}

void GangBossSelectPanel::HideRecordPanel() { recordPanel->SetActive(false); }

// ---- The window

void GangBossWindow::DoEnable() {
  WindowBase::DoEnable();
  Guild().OnGangBossCalled.Add(this, &GangBossWindow::OnBossCalled);
  Guild().OnBeKick.Add(this, &GangBossWindow::OnBeKicked);
}

void GangBossWindow::DoDisable() {
  WindowBase::DoDisable();
  // Goes through the document with checks, because the managers may already be gone when the
  // window closes.
  const Ref<GameDocument> document = GameDocument::Instance();
  if (!document || !document->GangManager) return;
  document->GangManager->OnGangBossCalled.Remove(this, &GangBossWindow::OnBossCalled);
  document->GangManager->OnBeKick.Remove(this, &GangBossWindow::OnBeKicked);
}

void GangBossWindow::DynamicCall(const List<std::string>& param) {
  WindowBase::DynamicCall(param);
  // Not awaited, so the window opens under its mask while the list is still loading.
  Load();
}

Task<> GangBossWindow::Load() {
  // Covered from the opening until the boss list is shown, however the loading ends.
  const CoverWhile cover(mask);
  const Ptr<PlayerData> player = OwnPlayerData();
  // A player record that is not there yet is treated like having no guild.
  if (!player || player->GangId < 1) {
    UIUtils::SimpleTips(ToLanguage(kNoGuild));
    FinishWindow();
    co_return;
  }
  const Ptr<SC_GangBossInfo> reply = co_await Guild().GetGangBoss();
  if (!node) co_return;
  if (!reply) {
    UIUtils::SimpleTips(ToLanguage(kNoReply));
    FinishWindow();
  } else if (reply->Info.empty()) {
    UIUtils::SimpleTips(ToLanguage(kNoBosses));
    FinishWindow();
  } else {
    co_await ShowData(reply);
  }
}

// Both requests must end before InitData, because the call panel reads the guild level and the
// fortress level from the guild manager as soon as a boss is selected.
Task<> GangBossWindow::ShowData(Ptr<SC_GangBossInfo> data) {
  const CoverWhile cover(mask);
  bossData = std::move(data);
  // The level and the fortress decide what can be called; the window opens whatever their answers.
  co_await Guild().GangMain();
  if (!node) co_return;
  co_await Guild().GetGangFlagPanel(0);
  if (!node) co_return;
  UIUtils::StopTips();
  InitData();
}

void GangBossWindow::InitData() {
  const bool none = !bossData || bossData->Info.empty();
  if (none) {
    // Nothing to choose from: the row stays empty and the call panel says so.
    bossOneData = nullptr;
    isBossSelect = true;
    bossPanel->node->SetActive(false);
    selectPanel->node->SetActive(true);
    selectPanel->ShowNoBoss();
    // For an empty list the view returns before it calls Select or draws anything, so the slots,
    // arrows and name picture have to be cleared here.
    bossView->ShowData(bossData, {});
    for (const auto& item : bossView->modelItems) {
      if (item) item->ShowData(nullptr, false);
    }
    bossView->leftBtn->node->SetActive(false);
    bossView->rightBtn->node->SetActive(false);
    bossView->nameImage->SetSprite(nullptr);
  } else {
    bossView->ShowData(bossData, {this, [this](Ptr<GangBossInfoMsg> boss) { OnSelectBoss(std::move(boss)); }});
  }
  // Raised after the drawing and for an empty list too, since a waiting CallBoss lifts its cover
  // when this number changes.
  ++selectPanel->listsShown;
}

// CanCall 1 brings up the call panel; another value, or a null boss, brings up the panel for a
// boss that is out.
void GangBossWindow::OnSelectBoss(Ptr<GangBossInfoMsg> boss) {
  bossOneData = std::move(boss);
  isBossSelect = bossOneData && bossOneData->CanCall == 1;
  selectPanel->node->SetActive(isBossSelect);
  bossPanel->node->SetActive(!isBossSelect);
  if (isBossSelect) {
    selectPanel->ShowData(bossOneData);
  } else {
    bossPanel->ShowData(bossOneData);
  }
}

// The selection starts over with the pushed list, so a boss just called comes up by itself when it
// is the first with CanCall 0.
void GangBossWindow::OnBossCalled(const Ptr<SC_GangBossInfo>& data) {
  bossData = data;
  InitData();
}

void GangBossWindow::OnBeKicked() { UIManager::Instance().BackToWindow<MainCityWindow>(); }

void GangBossWindow::OnGetConsumClicked() { UIUtils::OpenEnergyShopWindow(); }

void GangBossWindow::Close() { FinishWindow(); }

}  // namespace game
