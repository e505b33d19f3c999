/*
 * Takes floating battle texts from the asset pool, dresses them and lets each one go back when its
 * animation ends. The Raise methods pick a template by name and go through CreateObj, for texts
 * pinned to a point of the field, or CreateObjUI, for texts at a fixed place in the interface.
 * Both tie the updater's completion to the release, so a caller frees nothing and must not count
 * on the object after the animation. Because objects are reused, setters that take a flag write
 * both outcomes.
 */
#include "battle/view/RaiseObjViewController.h"

#include "assets/AC_UI.h"
#include "common/animate/ProgressListeners.h"
#include "common/animate/ProgressiveUpdater.h"
#include "common/text/Format.h"
#include "engine/canvas/Image.h"
#include "engine/core/Error.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "engine/text/TextEffects.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

// Updater and root are used unchecked, while the optional parts are tested before use, since a
// template may lack them.
COMPONENT(BattleRaiseViewObj, Component, FIELDS(Updater, root), OPTIONAL(Text, Image, head, headBg));

namespace {

constexpr float kLoseTextSpacing = 130;
constexpr float kLarge = 1.5f;

MaterialPool* SharedUiMaterials() {
  const auto document = GameDocument::Instance();
  return document && document->ItemManager ? document->ItemManager->itemMatPool.get() : nullptr;
}

Color OutlineOf(bool isEnemy) { return isEnemy ? ColorUtils::SKILL_RELEASE_ENEMY : ColorUtils::SKILL_RELEASE_MY; }

}  // namespace

// ---- One floating text

void BattleRaiseViewObj::SetNumber(int32_t num) { SetText(std::to_string(num)); }

void BattleRaiseViewObj::SetText(std::string_view text) {
  if (Text) Text->SetText(text);
}

void BattleRaiseViewObj::SetMainColor(Color c) {
  if (Text) Text->SetColor(Color(c.r, c.g, c.b, Text->GetColor().a));
  // Unlike the text, the image takes the colour's alpha too: with c.a at 1, a text at 0.4 stays
  // there while the image goes to 1.
  if (Image) Image->SetColor(c);
}

void BattleRaiseViewObj::SetOutlineColor(Color c) {
  if (!Text) return;
  if (const Ref<Outline> outline = Text->node->Get<Outline>()) outline->SetColor(c);
}

void BattleRaiseViewObj::SetTalkBoxForward(bool isReverse) {
  if (Image) Image->node->SetLocalScale(Vec3(isReverse ? -1.f : 1.f, 1, 1));
  SetRootPivot(isReverse);
}

// The position is zeroed after the pivot is chosen, so that the chosen bottom corner, right when
// reversed and left otherwise, lands on the parent's origin.
void BattleRaiseViewObj::SetRootPivot(bool isReverse) {
  root->SetPivot(isReverse ? Vec2(1, 0) : Vec2(0, 0));
  root->SetLocalPosition(Vec3(0));
  // Only the end of the motion depends on the direction: a reversed text finishes 115 units to the
  // left, a normal one 30 to the right, and both 120 up.
  if (const Ref<UpdateTransform> motion = root->Get<UpdateTransform>())
    motion->PositionEnd = isReverse ? Vec3(-115, 120, 0) : Vec3(30, 120, 0);
}

std::string_view BattleRaiseViewObj::HeadFrameOf(int32_t grade) {
  // Only exact grades match, so 8 and 10 get the default frame just as 1 does. The names are
  // literals, so the returned view never dangles.
  switch (grade) {
    case 7: return "battlezise";
    case 9: return "battlejinse";
    case 11: return "battlecheng";
    default: return "battlelanse";
  }
}

void BattleRaiseViewObj::SetHeadImage(int32_t grade, std::string_view headName) {
  if (headBg) headBg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(HeadFrameOf(grade)));
  if (!head) return;
  head->SetSprite(AC_UI::GetAssetFromUI<Sprite>(headName));
  UISpecialEffectExtension::SetMultiplyTex(head, AC_UI::GetAsset<Texture>(AC_UI::Items::Bar_CircleMask),
                                           SharedUiMaterials());
}

void BattleRaiseViewObj::SetLoseHead(std::string_view headName) {
  if (!head) return;
  head->SetSprite(AC_UI::GetAssetFromUI<Sprite>(headName));
  UISpecialEffectExtension::SetMultiplyTex(head, AC_UI::GetAsset<Texture>(AC_UI::Items::Bar_CircleMask),
                                           SharedUiMaterials());
  // Saturation 0 takes the colour out of head and frame alike. The frame keeps its template's
  // sprite, since no grade is known here.
  UISpecialEffectExtension::SetSaturation(head, 0, SharedUiMaterials());
  if (headBg) UISpecialEffectExtension::SetSaturation(headBg, 0, SharedUiMaterials());
}

void BattleRaiseViewObj::SetLoseSide(bool isRight) {
  const float side = isRight ? 1.f : 0.f;
  root->SetAnchors(Vec2(side, 0.5f), Vec2(side, 0.5f));
  root->SetPivot(Vec2(side, 0.5f));
  root->SetAnchoredPosition(Vec2(0));
  if (headBg) {
    headBg->node->SetAnchors(Vec2(side, 0.5f), Vec2(side, 0.5f));
    headBg->node->SetPivot(Vec2(side, 0.5f));
    headBg->node->SetAnchoredPosition(Vec2(0));
  }
  if (Text) {
    Text->node->SetAnchors(Vec2(side, 0.5f), Vec2(side, 0.5f));
    Text->node->SetPivot(Vec2(side, 0.5f));
    // The 86 units point inwards and leave room for the head: on the right the text ends 86 left
    // of the edge, on the left it starts 86 right of it.
    Text->node->SetAnchoredPosition(Vec2(isRight ? -86.f : 86.f, 0));
    Text->SetAlignment(isRight ? TextAlign::Right : TextAlign::Left);
  }
}

// Shows either the image or the head, and sets both so that a reused object can't keep the part
// its last use showed.
void BattleRaiseViewObj::SetChallengeBuff(bool isSelf) {
  if (Image) Image->node->SetActive(isSelf);
  if (head) head->node->SetActive(!isSelf);
}

// ---- The controller

RaiseObjViewController::RaiseObjViewController(Ref<Node> container, Ref<Node> left, Ref<Node> right)
    : _container(std::move(container)), _left(std::move(left)), _right(std::move(right)) {}

// Goes from the field to the screen through the main camera and back through the interface's
// camera, then drops the depth. Without either camera the answer is the origin, not a failure,
// because a running text asks again on each progress update.
Vec3 RaiseObjViewController::CalculateUIWorldPos(Vec3 worldPos) {
  const Ref<Camera> main = Camera::Main();
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  if (!main || !canvas || !canvas->UICamera) return Vec3(0);
  const Vec3 screen = main->WorldToScreenPoint(worldPos);
  const Vec3 ui = canvas->UICamera->ScreenToWorldPoint(screen);
  return {ui.x, ui.y, 0};
}

void RaiseObjViewController::SetLargeText(Ref<Node> trans, bool isLarge) {
  // Writes 1 as well as 1.5, or a pooled node once used for a large number would stay large.
  if (trans) trans->SetLocalScale(isLarge ? kLarge : 1.f);
}

Ref<BattleRaiseViewObj> RaiseObjViewController::CreateObj(std::string_view res, Vec3 worldPos) {
  const Ref<BattleRaiseViewObj> obj = AC_UI::GetAssetFromUI<BattleRaiseViewObj>(res, _container);
  if (!obj) throw KeyError(fmt::format("{} not found! BattleRaiseViewObj", res));
  const Ref<Node> at = obj->node;
  // Follows its point as the camera moves; the handler goes with this use of the pooled object.
  const auto follow = obj->Updater->OnProgressUpdate.Add(obj, [at, worldPos](float) {
    if (at) at->SetPosition(CalculateUIWorldPos(worldPos));
  });
  // Placed at once, since it would otherwise stand wherever its last use left it until the first
  // progress update.
  at->SetPosition(CalculateUIWorldPos(worldPos));
  // Assigned, not added, so the handler of an earlier use is replaced. The follower is removed
  // before the release; left in place, it would pull the reused object back to this worldPos.
  obj->Updater->OnComplete = {obj, [obj, follow] {
                                if (!obj) return;
                                obj->Updater->OnProgressUpdate.Remove(follow);
                                AC_UI::Container().ReleaseToGameObjectPool(obj->node);
                              }};
  return obj;
}

Ref<BattleRaiseViewObj> RaiseObjViewController::CreateObjUI(std::string_view res, Ref<Node> parent, Vec3 uiPos) {
  const Ref<BattleRaiseViewObj> obj = AC_UI::GetAssetFromUI<BattleRaiseViewObj>(res, parent);
  if (!obj) throw KeyError(fmt::format("{} not found! BattleRaiseViewObj", res));
  obj->node->SetLocalPosition(uiPos);
  obj->Updater->OnComplete = {obj, [obj] {
                                if (obj) AC_UI::Container().ReleaseToGameObjectPool(obj->node);
                              }};
  return obj;
}

// The sign comes from the pattern, so callers pass the size of the change as a positive number:
// 250 with "-{0}" gives "-250". The scale goes on the outer node, not on the root that the
// animation moves.
Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseNumber(std::string_view res, std::string_view pattern,
                                                            int32_t number, Vec3 worldPos, bool large) {
  const Ref<BattleRaiseViewObj> obj = CreateObj(res, worldPos);
  obj->SetText(Format(pattern, number));
  SetLargeText(obj->node, large);
  return obj;
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseDamageNumber(int32_t number, Vec3 worldPos, bool isEnemy) {
  return RaiseNumber("RaiseDamage", "-{0}", number, worldPos, isEnemy);
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseSkillDamageNumber(int32_t number, Vec3 worldPos, bool isEnemy) {
  return RaiseNumber("RaiseSkillDamage", "-{0}", number, worldPos, isEnemy);
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseCriticalDamageNumber(int32_t number, Vec3 worldPos, bool isEnemy) {
  return RaiseNumber("RaiseCriticalDamage", "-{0}", number, worldPos, isEnemy);
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseHealNumber(int32_t number, Vec3 worldPos, bool isEnemy) {
  // The own side's healing is the one to notice.
  return RaiseNumber("RaiseHeal", "+{0}", number, worldPos, !isEnemy);
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseMiss(Vec3 worldPos, bool) {
  return CreateObj("RaiseMiss", worldPos);
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseBuffText(std::string_view text, Vec3 worldPos, bool) {
  const Ref<BattleRaiseViewObj> obj = CreateObj("RaiseBuffText", worldPos);
  obj->SetText(text);
  return obj;
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseDeBuffText(std::string_view text, Vec3 worldPos, bool) {
  const Ref<BattleRaiseViewObj> obj = CreateObj("RaiseBuffText", worldPos);
  obj->SetText(text);
  return obj;
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseSkillText(std::string_view text, int32_t grade,
                                                               std::string_view headName, Vec3 worldPos, bool isEnemy) {
  const Ref<BattleRaiseViewObj> obj = CreateObj("RaiseSkillText", worldPos);
  obj->SetText(text);
  obj->SetHeadImage(grade, headName);
  obj->SetOutlineColor(OutlineOf(isEnemy));
  return obj;
}

// The one Raise method that can return null, so its caller must test the result.
Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseSkillTalk(std::string_view text, Vec3 worldPos, bool isReverse) {
  // A skill without words raises no empty bubble.
  if (text.empty()) return nullptr;
  const Ref<BattleRaiseViewObj> obj = CreateObj("RaiseSkillTalk", worldPos);
  obj->SetText(text);
  obj->SetTalkBoxForward(isReverse);
  return obj;
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseLoseText(std::string_view text, std::string_view headName,
                                                              bool isEnemy) {
  const Ref<Node> column = isEnemy ? _right : _left;
  // Counted before the new text joins the column: the first gets 0, and with two already there the
  // third gets -130 * 2 = -260.
  const Vec3 at(0, -kLoseTextSpacing * static_cast<float>(column->ChildCount()), 0);
  const Ref<BattleRaiseViewObj> obj = CreateObjUI("RaiseLoseText", column, at);
  // Stacked down from the column's top corner on the side's own edge.
  const float side = isEnemy ? 1.f : 0.f;
  obj->node->SetAnchors(Vec2(side, 1), Vec2(side, 1));
  obj->node->SetPivot(Vec2(side, 1));
  // New anchors and a new pivot change what the position is measured from, so it is given again
  // after them; -260 now means 260 below the column's top.
  obj->node->SetAnchoredPosition(Vec2(at.x, at.y));
  obj->SetLoseSide(isEnemy);
  obj->SetText(text);
  obj->SetLoseHead(headName);
  obj->SetOutlineColor(OutlineOf(isEnemy));
  return obj;
}

Ref<BattleRaiseViewObj> RaiseObjViewController::RaiseChallengeBuff(std::string_view text, Vec3 uiPos, bool isSelf) {
  const Ref<BattleRaiseViewObj> obj = CreateObjUI("RaiseChallengeBuff", _container, uiPos);
  obj->SetText(text);
  obj->SetChallengeBuff(isSelf);
  return obj;
}

}  // namespace game
