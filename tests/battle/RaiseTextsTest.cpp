/*
 * Raises the floating battle texts through one controller and checks what each shows, where it
 * sits and what becomes of it. The fixture builds a tagged camera and a HUD with a left and a
 * right column, then hands those nodes to the controller that the tests call. World texts are
 * compared with the controller's own projection of a point to the UI, while lose texts are
 * compared with their place in a column. Time is driven by hand, because returning to the pool and
 * closing up a column happen only after a text has played out.
 */
#include "battle/view/RaiseObjViewController.h"
#include "common/animate/ProgressListeners.h"
#include "common/animate/ProgressiveUpdater.h"
#include "engine/canvas/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/text/Text.h"
#include "engine/text/TextEffects.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UIManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {
namespace {

/// A HUD's container and its two lose-text columns over a field seen by a main camera.
class RaiseTextsTest : public test::ClientTest {
 protected:
  RaiseTextsTest() {
    // The camera stands 20 up and 20 back and tilts down by 45 degrees, so the world origin, where
    // many of the texts are raised, lies in the middle of its view. The tag comes with it because
    // a later test fetches it through Camera::Main().
    const Ref<Node> eye = Node::Create("Eye");
    eye->SetTag("MainCamera");
    eye->Add<Camera>();
    eye->SetPosition({0, 20, -20});
    eye->SetLocalEuler({45, 0, 0});
    hud = InstantiateXml(R"(<Node name="hud" anchor="stretch">
                              <Node name="left" anchor="left" pos="200 100"/><Node name="right" anchor="right" pos="-200 100"/>
                            </Node>)",
                         UIManager::Instance().root);
    raise.emplace(hud, hud->FindDeep("left"), hud->FindDeep("right"));
    Frame();
  }

  Ref<Node> hud;
  // Optional because the controller takes the HUD's nodes, which exist only once the constructor's
  // body has built them.
  std::optional<RaiseObjViewController> raise;
};

TEST_F(RaiseTextsTest, NumbersReadAndSizeByWhoseTheyAre) {
  struct Case {
    const char* name;
    // The four number methods share this signature, so one loop can run them through a member
    // pointer.
    Ref<BattleRaiseViewObj> (RaiseObjViewController::*raise)(int32_t, Vec3, bool);
    int32_t number;
    bool enemy;
    std::string text;
    float scale;
  };
  // The side that gets the larger scale flips between harm and healing: 250 damage with the enemy
  // flag reads -250 at 1.5 and 40 without it stays at 1, while a heal of 80 is 1 with the flag and
  // 1.5 without. Numbers go in positive, and the method adds the sign.
  const Case cases[] = {
      {"RaiseDamage", &RaiseObjViewController::RaiseDamageNumber, 250, true, "-250", 1.5f},
      {"RaiseDamage", &RaiseObjViewController::RaiseDamageNumber, 40, false, "-40", 1},
      {"RaiseSkillDamage", &RaiseObjViewController::RaiseSkillDamageNumber, 1200, true, "-1200", 1.5f},
      {"RaiseCriticalDamage", &RaiseObjViewController::RaiseCriticalDamageNumber, 999, false, "-999", 1},
      {"RaiseHeal", &RaiseObjViewController::RaiseHealNumber, 80, true, "+80", 1},
      {"RaiseHeal", &RaiseObjViewController::RaiseHealNumber, 80, false, "+80", 1.5f},
  };
  for (const auto& c : cases) {
    const Ref<BattleRaiseViewObj> obj = ((*raise).*c.raise)(c.number, Vec3(0), c.enemy);
    // The clone's name carries the template's name, so this shows which template the method
    // picked.
    EXPECT_EQ(obj->node->Name(), std::string(c.name) + "(Clone)");
    EXPECT_EQ(obj->Text->PlainText(), c.text) << c.name;
    EXPECT_EQ(obj->node->LocalScale(), Vec3(c.scale)) << c.name;
  }
  EXPECT_EQ(raise->RaiseMiss(Vec3(0), true)->Text->PlainText(), "Miss");
  EXPECT_EQ(raise->RaiseBuffText("Iron Wall", Vec3(0), false)->Text->PlainText(), "Iron Wall");
  Picture("RaiseTexts");
}

TEST_F(RaiseTextsTest, AWorldTextFollowsItsPointAndItsPooledObjectForgetsIt) {
  const Vec3 point(3, 0, 4);
  const Ref<BattleRaiseViewObj> first = raise->RaiseDamageNumber(10, point, false);
  Frame(3);
  // The expected place is worked out afresh from the camera as it stands now. After the camera
  // moves, the same expression gives another value, which the text must have followed.
  EXPECT_EQ(first->node->Position(), RaiseObjViewController::CalculateUIWorldPos(point));
  // The camera moves: the text stays over the point.
  Camera::Main()->node->SetPosition({5, 20, -20});
  Frame(2);
  EXPECT_EQ(first->node->Position(), RaiseObjViewController::CalculateUIWorldPos(point));
  // A point nine units away must project elsewhere, or the equality above would prove nothing.
  EXPECT_NE(first->node->Position(), RaiseObjViewController::CalculateUIWorldPos(point + Vec3(9, 0, 0)));

  // At its end it goes back to the pool; taken again, it follows only its new point.
  Advance(1.5s);
  EXPECT_FALSE(first->node->ActiveSelf());
  const Ref<BattleRaiseViewObj> again = raise->RaiseDamageNumber(20, point + Vec3(9, 0, 0), false);
  // The test still holds the first object, so an equal address means real reuse and not a new
  // object in freed memory.
  EXPECT_EQ(again.Get(), first.Get());
  Frame(3);
  // A follower left over from the first use would pull the text back toward the old point during
  // these frames.
  EXPECT_EQ(again->node->Position(), RaiseObjViewController::CalculateUIWorldPos(point + Vec3(9, 0, 0)));
  EXPECT_EQ(again->Text->PlainText(), "-20");
}

TEST_F(RaiseTextsTest, LoseTextsStackHeadsTakeTheirFramesAndTalkBoxesFaceTheirSide) {
  List<Ref<BattleRaiseViewObj>> column;
  for (int i = 0; i < 3; ++i) column.push_back(raise->RaiseLoseText("Routed!", "RandomHead", false));
  // Each text hangs 130 below the one before it: 0, -130, -260.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(column[i]->node->LocalPosition(), Vec3(0, -130.f * i, 0));
  // Once they have played out the column closes up again.
  Advance(3s);
  EXPECT_EQ(raise->RaiseLoseText("Routed!", "RandomHead", false)->node->LocalPosition(), Vec3(0));
  // The last argument picks the column and the outline colour: true puts the text under the right
  // node in the enemy colour.
  const Ref<BattleRaiseViewObj> lost = raise->RaiseLoseText("Routed!", "RandomHead", true);
  EXPECT_EQ(lost->node->Parent().Get(), hud->FindDeep("right").Get());
  EXPECT_EQ(lost->Text->node->Get<Outline>()->GetColor(), ColorUtils::SKILL_RELEASE_ENEMY);

  struct Frame {
    int grade;
    std::string_view sprite;
  };
  // The grade chooses the frame behind the head, and grades may share one: 5 and 8 both give
  // battlelanse.
  for (const auto& [grade, sprite] : {Frame{8, "battlelanse"}, Frame{9, "battlejinse"}, Frame{5, "battlelanse"},
                                      Frame{7, "battlezise"}, Frame{11, "battlecheng"}}) {
    const Ref<BattleRaiseViewObj> skill = raise->RaiseSkillText("Thunder Charge", grade, "RandomHead", Vec3(0), false);
    EXPECT_EQ(skill->headBg->GetSprite()->name, sprite) << grade;
    EXPECT_EQ(skill->Text->node->Get<Outline>()->GetColor(), ColorUtils::SKILL_RELEASE_MY);
  }

  const Ref<BattleRaiseViewObj> talk = raise->RaiseSkillTalk("For the realm!", Vec3(0), true);
  // With the enemy flag the box is mirrored by a negative x scale and its pivot moves to the right
  // edge, so its drift ends at x -115. Without the flag it ends at 30, at the same height of 120.
  EXPECT_EQ(talk->Image->node->LocalScale(), Vec3(-1, 1, 1));
  EXPECT_EQ(talk->root->Pivot(), Vec2(1, 0));
  EXPECT_EQ(talk->root->Get<UpdateTransform>()->PositionEnd, Vec3(-115, 120, 0));
  const Ref<BattleRaiseViewObj> plain = raise->RaiseSkillTalk("Hold the line!", Vec3(0), false);
  EXPECT_EQ(plain->root->Get<UpdateTransform>()->PositionEnd, Vec3(30, 120, 0));

  // The flag swaps two pictures of one template: true shows Image and hides head, false does the
  // reverse. Both are checked each time, since a pooled object could keep the other side's state.
  const Ref<BattleRaiseViewObj> ours = raise->RaiseChallengeBuff("Attack +10%", {0, 200, 0}, true);
  EXPECT_TRUE(ours->Image->node->ActiveSelf());
  EXPECT_FALSE(ours->head->node->ActiveSelf());
  const Ref<BattleRaiseViewObj> theirs = raise->RaiseChallengeBuff("Defence +5%", {0, 150, 0}, false);
  EXPECT_FALSE(theirs->Image->node->ActiveSelf());
  EXPECT_TRUE(theirs->head->node->ActiveSelf());
  Frame();
  Picture("RaiseTextsHud");

  // An unknown template name is an error, not an empty result.
  EXPECT_THROW(raise->CreateObj("RaiseNothing", Vec3(0)), std::exception);
}

}  // namespace
}  // namespace game
