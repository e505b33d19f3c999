/*
 * Plays the result of a draw as a chain of cards, inside a window with a button for another draw.
 * Show builds and links one RewardItem per reward; the next OnUpdate starts the first, and each
 * card starts its successor once it has grown in. A hero card first goes through ShowHero, a
 * coroutine that flies the model to the card. The steps share _skiped: once it is set, no card
 * starts or advances and a running flight ends at its next frame. The last card or OnSkip calls
 * OnSHowingFinished, which swaps the buttons.
 */
#include "heroes/recruit/HeroAndItemReward.h"

#include <limits>

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/RowAssets.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/Hero.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "protocol/heroes/Recruiting.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/ModelContainers.h"
#include "ui/widgets/TextEffects.h"

namespace game {

// The curves and times are optional because the class gives each of them a default.
COMPONENT(HeroAndItemReward, Component,
          FIELDS(ItemShowMod, HeroParticleSystemTran, RenderTextureTool, HeroRanderTextrue, HeroName, heroTypeImg,
                 heroDistanceTypeText, HeadItem, TestAim, SkippBtn, TwoBottomButtons, HeroVisitRewardColorProfile),
          OPTIONAL(ScaleCurve, ZRotationCurve, HeroShowCurve, HeroModPositionCurve, HeadAnimationTime, AnimationTime),
          ACTIONS(OnSkip, OnConfirm));
COMPONENT(HeroAndItemRewardWindow, WindowBase,
          FIELDS(rewardView, leftBtnText, onceIcon, onceText, freeText, onceCostObj, countTimeText),
          ACTIONS(OnLeftBtnClicked, FinishWindow));

namespace {

constexpr TextId kStillShowing{10737}, kFreeIn{14387};
// Values of RollReward::Type. RwId is an item id for kItem but a hero id for the other two, even
// though kHeroAsItems ends up showing an item on its card.
constexpr int kItem = 0, kHero = 1, kHeroAsItems = 2;
constexpr int kDefaultGrade = 5;
constexpr float kPi = 3.1415927f;
// The reveal's own stage, beside the new-hero window's.
constexpr std::string_view kRevealStage = "HeroGainStage";
constexpr float kStageOffset = -40;

// Colour i goes to path i, so both lists must keep the same order. The shorter list sets the end,
// and a path without a node or particle system is passed over.
void ColourEffects(const Ref<Node>& root, std::span<const std::string_view> paths, std::span<const Color> colours) {
  if (!root) return;
  for (size_t i = 0; i < paths.size() && i < colours.size(); ++i) {
    const Ref<Node> part = root->Find(paths[i]);
    if (const auto system = part ? part->Get<ParticleSystem>() : nullptr) system->startColor = colours[i];
  }
}

}  // namespace

// ---- One card

void RewardItem::Start() {
  // OnSkip has already brought the cards to full size, so the chain must stop here rather than
  // grow one again.
  if (view->Skipped()) return;
  State = kWaiting;
  if (!ShowHeroMode) {
    OnStartAnimation();
    return;
  }
  // The card hands over shared ownership of itself, so it outlives the flight even if a new Show
  // clears the list. Its State stays kWaiting meanwhile, which makes Update leave it alone until
  // ShowHero calls OnStartAnimation.
  view->ShowHero(Ptr<RewardItem>(std::static_pointer_cast<RewardItem>(shared_from_this())));
}

void RewardItem::OnStartAnimation() {
  if (view->Skipped()) return;
  State = kAnimating;
  _startTime = Time::Now();
  // A kHero card stays silent here, as ShowHero has played its own sound. A kHeroAsItems card gets
  // both: one for the flight, this one for the item.
  if (Data && Data->Type != kHero) AudioManagerExtension::PlaySound(AC_Audio::Items::zhaomuwujiang_01, false);
  SetIconColours();
  if (Transform) {
    if (const Ref<Node> effects = Transform->Find(HeroAndItemReward::kCardEffectPaths[0])) {
      if (const auto system = effects->Get<ParticleSystem>()) system->Restart();
    }
  }
}

void RewardItem::SetIconColours() const {
  if (!ColorConfig || !Transform) return;
  const std::array<Color, 4> colours{ColorConfig->Icon_yanwu_color, ColorConfig->Icon_kuangkuang_color,
                                     ColorConfig->Icon_quanquan_color, ColorConfig->Icon_lizi_color};
  ColourEffects(Transform, HeroAndItemReward::kCardEffectPaths, colours);
}

void RewardItem::Update() {
  if (State != kAnimating) return;
  auto elapsed = static_cast<float>(Time::Now() - _startTime);
  // The overshoot is cut off after the next card has been started, so the last step lands exactly
  // on the curves' end: with 0.5 s, an elapsed 0.53 becomes 0.5 and p is 1.
  if (elapsed > AnimationTime) {
    State = kFinished;
    if (NextItem) {
      NextItem->Start();
    } else {
      view->OnSHowingFinished();
    }
    elapsed = AnimationTime;
  }
  if (!Transform) return;
  const float p = elapsed / AnimationTime;
  Transform->SetLocalScale(Vec3(view->ScaleCurve.Evaluate(p)));
  // The rotation curve counts in half turns: a value of 0.5 gives about 1.57, a quarter turn in
  // radians.
  Transform->SetLocalEuler({0, 0, view->ZRotationCurve.Evaluate(p) * kPi});
}

// ---- The display

void HeroAndItemReward::OnCreate() {
  if (ItemShowMod) ItemShowMod->SetActive(false);
  stage_ = AC_UI::GetAssetFromUI<Node>(kRevealStage);
  if (stage_ && RenderTextureTool) {
    // HeroGainWindow loads a stage of the same name and leaves it where it is. The shift keeps the
    // two figures and cameras apart when both exist.
    stage_->SetPosition(stage_->Position() + Vec3{kStageOffset, 0, 0});
    RenderTextureTool->RenderCamera = stage_->FindDeep("stageCamera")->Get<Camera>();
    RenderTextureTool->Root = stage_->FindDeep("modelRoot");
  }
  // The parent of the render tool stays off until ShowHero needs it, and goes off again after each
  // flight.
  if (RenderTextureTool) RenderTextureTool->node->Parent()->SetActive(false);
}

void HeroAndItemReward::OnDestroy() {
  if (stage_) stage_->Destroy();
  Component::OnDestroy();
}

// Item tips are held back for as long as this component is enabled; OnDisable is the counterpart
// and must stay paired with it.
void HeroAndItemReward::OnEnable() { UIUtils::PauseItemTips(true); }

void HeroAndItemReward::OnDisable() { UIUtils::ResumeItemTips(); }

// A step that fails is logged and ends the show where it stands; the skip button still ends the reveal.
void HeroAndItemReward::Show(const List<Ptr<RollReward>>& rewards) {
  try {
    if (TestAim) RenderTextureToolInitPostion = TestAim->Position();
    if (TwoBottomButtons) TwoBottomButtons->SetActive(false);
    _isShowing = true;
    for (const auto& card : _views) {
      if (card) card->Destroy();
    }
    _views.clear();
    _cards.clear();
    if (SkippBtn) SkippBtn->SetActive(true);
    for (const auto& reward : rewards) {
      if (reward) BuildCard(reward);
    }
    // The first card starts in the next OnUpdate, not here. _skiped must be cleared as well, or a
    // skip in an earlier show would keep OnUpdate from doing anything.
    _startFrom0 = true;
    _skiped = false;
    ShoeHeandImgAnimation();
  } catch (const std::exception& error) {
    Log::Error("the draw's cards cannot be shown: {}", error.what());
  }
}

void HeroAndItemReward::BuildCard(const Ptr<RollReward>& reward) {
  const Ref<Node> copy = ItemShowMod->Instantiate(ItemShowMod->Parent());
  // At scale zero the card is active but invisible until its own Update grows it.
  copy->SetLocalScale(Vec3(0.f));
  copy->SetActive(true);
  auto card = New<RewardItem>();
  card->Transform = copy;
  card->view = this;
  // Links the cards in reply order: for three rewards the first points to the second and the
  // second to the third. The third has no NextItem, which is how Update knows that the show is
  // over.
  if (!_cards.empty()) _cards.back()->NextItem = card;
  // Stays in force when the row is not found or the type is none of the three; the grade picks the
  // colour set below.
  int grade = kDefaultGrade;
  const Ref<ItemShowView> icon = copy->GetInChildren<ItemShowView>(true);
  if (icon) {
    if (reward->Type == kHeroAsItems) {
      // VisitConvert is read as item id and count: "1001:30" shows item 1001 with 30. An empty
      // text or unknown hero gives 0 and 0. The grade comes from the item, while the flight still
      // shows the hero.
      const auto hero = TableLoaderExtension::ToHeroDefine(reward->RwId);
      const auto parts = hero ? Split(hero->VisitConvert, ':') : List<std::string>{};
      const int itemId = parts.empty() ? 0 : ParseInt(parts[0]);
      const int count = parts.size() > 1 ? ParseInt(parts[1]) : 0;
      const auto controller = ItemShowControler::GetNewItemShowControler(itemId, true);
      controller->IsShowTips = false;
      controller->SetConfigID(itemId, count)->ShowItemToView(*icon);
      card->ShowHeroMode = true;
      if (const auto item = TableLoaderExtension::ToItemDefine(itemId)) grade = item->Grade;
    } else if (reward->Type == kHero) {
      if (const auto hero = TableLoaderExtension::ToHeroDefine(reward->RwId)) {
        UIUtils::ShowHeroToItemShow(*hero, *icon, -1);
        if (const auto name = icon->GetItemNameText()) name->SetText(HeroNameWithColor(*hero));
        grade = hero->Grade;
      }
      card->ShowHeroMode = true;
    } else if (reward->Type == kItem) {
      const auto controller = ItemShowControler::GetNewItemShowControler(reward->RwId, true);
      controller->IsShowTips = false;
      controller->SetConfigID(reward->RwId, reward->RwNum)->ShowItemToView(*icon);
      if (const auto item = TableLoaderExtension::ToItemDefine(reward->RwId)) grade = item->Grade;
    }
  }
  card->Data = reward;
  // Points into the profile rather than copying. It is null without a profile or a matching grade,
  // and the effects then keep the colours they have.
  card->ColorConfig = HeroVisitRewardColorProfile ? HeroVisitRewardColorProfile->Find(grade) : nullptr;
  _cards.push_back(card);
  _views.push_back(copy);
}

void HeroAndItemReward::OnUpdate() {
  if (_skiped) return;
  if (_startFrom0) {
    _startFrom0 = false;
    if (!_cards.empty()) _cards.front()->Start();
  }
  // A copy: the last card's step may end the reveal, and a new show may replace the list.
  const List<Ptr<RewardItem>> cards = _cards;
  for (const auto& card : cards) card->Update();
}

// Flies the hero's model from the start point to the card, then lets the card grow. The card is
// taken by value, so it stays alive across the frames this coroutine waits.
Task<> HeroAndItemReward::ShowHero(Ptr<RewardItem> card) {
  if (_skiped) co_return;
  const std::array<Color, 8> colours =
      card->ColorConfig
          ? std::array<Color, 8>{card->ColorConfig->Model_huawen_color,    card->ColorConfig->Model_shizi_color,
                                 card->ColorConfig->Model_yanwu_color,     card->ColorConfig->Model_glow_color,
                                 card->ColorConfig->Model_bao_color,       card->ColorConfig->Model_lizi_color,
                                 card->ColorConfig->Model_yanwu_alp_color, card->ColorConfig->Model_shandian_color}
          : std::array<Color, 8>{};
  if (card->ColorConfig) ColourEffects(HeroParticleSystemTran, HeroGainWindow::kEffectPaths, colours);
  if (HeroParticleSystemTran) {
    if (const Ref<Node> burst = HeroParticleSystemTran->Find(HeroGainWindow::kEffectPaths[0])) {
      if (const auto system = burst->Get<ParticleSystem>()) system->Restart();
    }
  }
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhaomuwujiang_02, false);
  const Ref<Node> stageObject = RenderTextureTool ? RenderTextureTool->node->Parent() : nullptr;
  if (HeroRanderTextrue) HeroRanderTextrue->SetPosition(RenderTextureToolInitPostion);
  if (stageObject) stageObject->SetActive(true);
  if (const auto hero = TableLoaderExtension::ToHeroDefine(card->Data->RwId)) {
    if (HeroName) HeroName->SetText(ColorUtils::withColor(ToLanguage(hero->NameId), hero->Grade));
    const std::string typeSprite = Hero::GetHeroTypeSprite(*hero);
    if (heroTypeImg && AC_UI::IsIn_AC_UI(typeSprite)) {
      heroTypeImg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(typeSprite));
    }
    if (heroDistanceTypeText) heroDistanceTypeText->SetText(Hero::GetHeroTypeString(*hero));
    // Not awaited: the flight's clock starts below whether or not the model has arrived.
    if (RenderTextureTool) RenderTextureTool->SetModelAsync(hero->Model, 1, false, false);
  }
  const Vec3 target = card->Transform ? card->Transform->Position() : RenderTextureToolInitPostion;
  const double startTime = Time::Now();
  while (true) {
    const auto elapsed = static_cast<float>(Time::Now() - startTime);
    // Both endings pass through here. After a skip the stage still has to be hidden, while
    // OnStartAnimation returns at once and leaves the card as OnSkip set it.
    if (elapsed > AnimationTime || _skiped) {
      if (stageObject) stageObject->SetActive(false);
      card->OnStartAnimation();
      co_return;
    }
    // With the default 2 s and curves, 0.5 s gives p = 0.25: the figure is at scale 0.8 and a
    // quarter of the way to the card.
    const float p = elapsed / AnimationTime;
    if (HeroRanderTextrue) {
      HeroRanderTextrue->SetLocalScale(Vec3(HeroShowCurve.Evaluate(p)));
      HeroRanderTextrue->SetPosition(RenderTextureToolInitPostion +
                                     (target - RenderTextureToolInitPostion) * HeroModPositionCurve.Evaluate(p));
    }
    co_await NextFrame(this);
  }
}

void HeroAndItemReward::OnSHowingFinished() {
  _isShowing = false;
  if (SkippBtn) SkippBtn->SetActive(false);
  if (TwoBottomButtons) TwoBottomButtons->SetActive(true);
}

// The flag goes first, so that nothing animates a card afterwards. Colours are set for all cards
// because those whose turn had not come have not received theirs yet.
void HeroAndItemReward::OnSkip() {
  _skiped = true;
  for (const auto& card : _cards) {
    if (card->Transform) card->Transform->SetLocalScale(Vec3(1.f));
    card->SetIconColours();
  }
  OnSHowingFinished();
}

void HeroAndItemReward::OnConfirm() {
  if (_isShowing) UIUtils::SimpleTips(ToLanguage(kStillShowing));
}

Task<> HeroAndItemReward::ShoeHeandImgAnimation() {
  // Show does not wait for this animation, so a second Show may come while it runs. The flag then
  // keeps a second loop from scaling the same node.
  if (_isHeadAnimation || !HeadItem) co_return;
  _isHeadAnimation = true;
  const double startTime = Time::Now();
  while (Time::Now() - startTime < HeadAnimationTime) {
    HeadItem->SetLocalScale(Vec3(ScaleCurve.Evaluate(static_cast<float>(Time::Now() - startTime) / HeadAnimationTime)));
    co_await NextFrame(this);
  }
  // The last frame inside the loop usually falls a little short of the end, so the final scale is
  // set outright.
  HeadItem->SetLocalScale(Vec3(1.f));
  _isHeadAnimation = false;
}

// ---- The window

void HeroAndItemRewardWindow::Show(const List<Ptr<RollReward>>& rewards, Callback<void()> onLeftBtn,
                                   std::string_view leftBtnName) {
  leftBtnText->SetText(leftBtnName);
  onLeftBtnClicked = std::move(onLeftBtn);
  rewardView->Show(rewards);
}

void HeroAndItemRewardWindow::OnLeftBtnClicked() {
  if (onLeftBtnClicked) onLeftBtnClicked();
}

// The parameter free is the time in milliseconds from which the wish costs nothing; 0 therefore
// counts as free. It is stored before HasFree reads it. Whether the cost or the free text shows is
// settled at the time of this call.
void HeroAndItemRewardWindow::SetOnceCost(int id, int num, int64_t free) {
  costId = id;
  costNum = num;
  freeTime = free;
  const auto item = TableLoaderExtension::ToItemDefine(costId);
  if (item && AC_UI::IsIn_AC_UI(item->IconName)) onceIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(item->IconName));
  onceText->SetText(UIUtils::GetItemNumNeedString(costNum, costId, true));
  const bool free_ = HasFree();
  onceCostObj->SetActive(!free_);
  freeText->SetActive(free_);
}

bool HeroAndItemRewardWindow::HasFree() const { return UIUtils::ClientTimeMillisecond() >= freeTime; }

// Reads freeTime, so SetOnceCost has to come first.
void HeroAndItemRewardWindow::SetFreeCountTime() {
  // The count-down runs even while the wish is free, so the text is right once it shows.
  countTimeText->node->SetActive(!HasFree());
  countTimeText->node->GetOrAdd<UITextTime>()->SetTimeWithTarMilliTimestamp(
      freeTime, {this, [this](int64_t left) {
                   // The remaining time arrives in milliseconds: 90500 left is formatted as 90
                   // seconds.
                   countTimeText->SetText(
                       FormatText(kFreeIn, UIUtils::ToTimespanFormatStrInShort(static_cast<int>(left / 1000), false)));
                 }});
}

}  // namespace game
