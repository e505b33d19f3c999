/*
 * Presents a newly gained hero: the model appears with an attack, effects and a sound while curves
 * drive its image. Show only records the request; OnUpdate waits some frames and then starts
 * Present once, which loads the model through ShowAni. OnStartShow sets the clock, and OnUpdate
 * runs the curves from it until animationTime is over. _isAnimation is set from Show until that
 * end, and Close and CloseDisable do nothing meanwhile. The UIUtils functions at the end are entry
 * points that open the window or, for a hero already owned, show a tip about the shards.
 */
#include "heroes/recruit/HeroGainWindow.h"

#include "assets/AC_UI.h"
#include "assets/AudioManagerExtension.h"
#include "battle/logic/ActionConfigs.h"
#include "battle/view/CharacterAnimation.h"
#include "common/text/Format.h"
#include "common/text/ParseExcelStringTool.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/anim/AnimationClip.h"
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
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ModelContainers.h"

namespace game {

RECORD(HeroVisitRewardColors,
       FIELDS(ColorType, Icon_yanwu_color, Icon_kuangkuang_color, Icon_quanquan_color, Icon_lizi_color,
              Model_huawen_color, Model_shizi_color, Model_yanwu_color, Model_glow_color, Model_bao_color,
              Model_lizi_color, Model_yanwu_alp_color, Model_shandian_color),
       OPTIONAL(Equip_Effect_color));
SETTINGS(HeroVisitRewardColorProfile, FIELDS(HeroVisitRewardColors));
COMPONENT(HeroGainPerEffectObj, Component);
COMPONENT(HeroGainWindow, WindowBase,
          FIELDS(rawImg, renderTextureTool, HeroParticleSystemTran, HeroVisitRewardColorProfile, heroNameTxt,
                 heroTypeImg, heroDistanceTypeText),
          OPTIONAL(scaleCurve, alphaCurve, positionYCurve, animationTime, posYone, autoCloseTime, waitFrame),
          ACTIONS(Close, OnReAni));

namespace {
// The figure's own stage, apart from the hero window's, which may be open below.
constexpr std::string_view kGainStage = "HeroGainStage";
constexpr TextId kCameAsShards{14986};
}  // namespace

// The first entry whose ColorType equals the grade wins; null means there is none. The result
// points into the profile's own list, so it must not outlive that list.
const HeroVisitRewardColors* HeroVisitRewardColorProfile::Find(int grade) const {
  for (const auto& colors : HeroVisitRewardColors) {
    if (colors.ColorType == grade) return &colors;
  }
  return nullptr;
}

// ---- Opening and closing

void HeroGainWindow::OnAwake() {
  WindowBase::OnAwake();
  stage_ = AC_UI::GetAssetFromUI<Node>(kGainStage);
  if (stage_ && renderTextureTool) {
    renderTextureTool->RenderCamera = stage_->FindDeep("stageCamera")->Get<Camera>();
    renderTextureTool->Root = stage_->FindDeep("modelRoot");
  }
  // At scale zero the image stays hidden until the curves take over.
  if (rawImg) rawImg->node->SetLocalScale(Vec3(0.f));
}

void HeroGainWindow::OnDestroy() {
  if (stage_) stage_->Destroy();
  WindowBase::OnDestroy();
}

void HeroGainWindow::Show(int id, Callback<void()> onFinishWin, bool autoCloseWin) {
  // Makes OnUpdate present again even if the window has already shown a hero. An id of 0 is never
  // presented.
  _showed = false;
  _id = id;
  autoClose = autoCloseWin;
  _isAnimation = true;
  _onFisish = std::move(onFinishWin);
  SetHeroTexts(id);
  // The time counts from here, model loading included, and Close is ignored during the animation.
  // autoCloseTime therefore has to be longer than both together.
  if (autoClose) FinishWindowInTime(autoCloseTime);
}

void HeroGainWindow::Close() {
  if (_isAnimation) return;
  if (rawImg) rawImg->node->SetLocalScale(Vec3(0.f));
  FinishWindow();
  RunFinish();
}

// Like Close, but the window is only switched off, not finished; the callback runs in both cases.
void HeroGainWindow::CloseDisable() {
  if (_isAnimation) return;
  node->SetActive(false);
  RunFinish();
}

void HeroGainWindow::RunFinish() {
  // Taken first: the callback may show this window again with a new one.
  const Callback<void()> finish = std::move(_onFisish);
  // A moved-from callback need not be empty. Clearing it makes sure that a second close does not
  // run it again.
  _onFisish = {};
  if (finish) finish();
}

void HeroGainWindow::FinishWindowInTime(float second) { CloseAfter(second); }

Task<> HeroGainWindow::CloseAfter(float second) {
  co_await WaitSeconds(second, this);
  Close();
}

void HeroGainWindow::ShowIdleAfterTime(float time, Callback<void()> doSomeThing) {
  RunAfter(time, std::move(doSomeThing));
}

Task<> HeroGainWindow::RunAfter(float time, Callback<void()> doSomeThing) {
  co_await WaitSeconds(time, this);
  if (doSomeThing) doSomeThing();
}

// ---- The presentation

void HeroGainWindow::OnUpdate() {
  // With waitFrame at 2, the first two updates only count and the third presents. Show does not
  // reset the counter.
  if (frame < waitFrame) {
    ++frame;
    return;
  }
  if (!_showed && _id != 0) {
    _showed = true;
    Present(_id);
    return;
  }
  // While the model loads, _startTime is still that of an earlier run or unset. Running the curves
  // from it could end the animation before the figure is there.
  if (_presenting || !_isAnimation) return;
  // The lower bound avoids a division by zero: with animationTime 0, a frame of 0.016 s gives r =
  // 160. The curves get t, capped at 1, while the end is judged by r.
  const double r = (Time::Now() - _startTime) / std::max(animationTime, 0.0001f);
  const float t = static_cast<float>(std::min(r, 1.0));
  if (rawImg) {
    rawImg->node->SetLocalScale(Vec3(scaleCurve.Evaluate(t)));
    rawImg->node->SetLocalPosition({0, posYone * positionYCurve.Evaluate(t), 0});
    rawImg->SetColor({1, 1, 1, alphaCurve.Evaluate(t)});
  }
  if (heroNameTxt) {
    Color color = heroNameTxt->GetColor();
    color.a = alphaCurve.Evaluate(t);
    heroNameTxt->SetColor(color);
  }
  if (r >= 1) {
    _isAnimation = false;
    OnEndShow();
  }
}

Task<> HeroGainWindow::Present(int id) {
  _presenting = true;
  co_await ShowAni(id);
  // Reached for an unknown id too, where ShowAni returns early. OnUpdate can then run the
  // animation out, so that Close works again.
  _presenting = false;
}

void HeroGainWindow::OnReAni() { ShowAni(_id); }

Task<> HeroGainWindow::ShowAni(int id) {
  const auto row = TableLoaderExtension::ToHeroDefine(id);
  if (!row) co_return;
  // Off during loading, so that the previous or a half-ready figure does not show; it comes back
  // on once the load has finished.
  renderTextureTool->node->SetActive(false);
  SetHeroTexts(id);
  const HeroVisitRewardColors* colors =
      HeroVisitRewardColorProfile ? HeroVisitRewardColorProfile->Find(row->Grade) : nullptr;
  // Awaited, so the clock in OnStartShow starts only when loading is done. If no figure comes,
  // that is logged and the texts and effects still play.
  const Ref<Node> figure = co_await renderTextureTool->SetModelAsync(row->Model, 1, true, false);
  if (figure) {
    if (const auto animator = figure->Get<CharacterGraphAnimator>()) {
      if (const auto attack = animator->ClipOf(ActionEnum::Attack)) {
        animator->PlayAnimation(ActionEnum::Attack);
        // The idle animation takes over after the length of the attack clip. Without such a clip
        // neither is started here.
        ShowIdleAfterTime(attack->length, {animator, [animator] { animator->PlayAnimation(ActionEnum::Idle); }});
      }
    }
  } else {
    Log::Error("hero model of id:{} is null", id);
  }
  renderTextureTool->node->SetActive(true);
  if (rawImg) rawImg->node->SetLocalScale(Vec3(0.f));
  OnStartShow(colors);
}

void HeroGainWindow::OnStartShow(const HeroVisitRewardColors* colorConfig) {
  // Clock and flag are set before the check for the effects node, so the image animates without
  // effects too; the sound, however, is skipped then.
  _startTime = Time::Now();
  _isAnimation = true;
  if (!HeroParticleSystemTran) return;
  if (colorConfig) {
    const std::array<Color, 8> colors{colorConfig->Model_huawen_color,    colorConfig->Model_shizi_color,
                                      colorConfig->Model_yanwu_color,     colorConfig->Model_glow_color,
                                      colorConfig->Model_bao_color,       colorConfig->Model_lizi_color,
                                      colorConfig->Model_yanwu_alp_color, colorConfig->Model_shandian_color};
    // The colours follow the order of kEffectPaths. The index is not checked against the array, so
    // there may be at most eight paths.
    for (size_t i = 0; i < kEffectPaths.size(); ++i) {
      const Ref<Node> part = HeroParticleSystemTran->Find(kEffectPaths[i]);
      if (const auto system = part ? part->Get<ParticleSystem>() : nullptr) system->startColor = colors[i];
    }
  }
  if (const Ref<Node> burst = HeroParticleSystemTran->Find(kEffectPaths[0])) {
    if (const auto system = burst->Get<ParticleSystem>()) system->Restart();
  }
  AudioManagerExtension::PlaySound(AC_Audio::Items::zhaomuwujiang_02, false);
}

void HeroGainWindow::OnEndShow() {}

// Called from Show, so the texts are right before the model loads, and again from ShowAni. An
// unknown id leaves the former texts in place.
void HeroGainWindow::SetHeroTexts(int id) {
  const auto row = TableLoaderExtension::ToHeroDefine(id);
  if (!row) return;
  if (heroNameTxt) heroNameTxt->SetText(UIUtils::GetColoredNameOfHero(*row));
  const std::string typeSprite = Hero::GetHeroTypeSprite(*row);
  if (heroTypeImg && AC_UI::IsIn_AC_UI(typeSprite)) heroTypeImg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(typeSprite));
  if (heroDistanceTypeText) heroDistanceTypeText->SetText(Hero::GetHeroTypeString(*row));
}

Ref<HeroGainWindow> UIUtils::OpenHeroGainWindow(int heroId, Callback<void()> onFinishWin, bool autoClose) {
  const auto window = UIManager::Instance().OpenWindowReturnWin<HeroGainWindow>(kMaskKeepTop);
  // If no window opens, onFinishWin is dropped without being called, and the caller gets null.
  if (window) window->Show(heroId, std::move(onFinishWin), autoClose);
  return window;
}

void UIUtils::ShowHeroOrItsShards(int heroId, bool ownedBefore) {
  if (!ownedBefore) {
    OpenHeroGainWindow(heroId, {}, false);
    return;
  }
  const auto hero = TableLoaderExtension::ToHeroDefine(heroId);
  // Commas part the pairs and a colon parts id from count. From "1001:30,1002:5" the tip uses just
  // the first pair: item 1001, 30 pieces. Without a pair there is no tip.
  const auto pairs = hero ? ParseExcelStringTool::GetIntVec2(hero->VisitConvert, ',', ':') : nullptr;
  if (!hero || !pairs || pairs->empty()) return;
  const auto item = TableLoaderExtension::ToItemDefine(pairs->front().x);
  SimpleTips(FormatText(kCameAsShards, GetColoredNameOfHero(*hero), pairs->front().y,
                        item ? ToLanguage(item->NameId) : std::string{}),
             0.6f, 1.2f);
}

}  // namespace game
