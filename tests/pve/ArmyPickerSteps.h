#pragma once

#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/formation/EffectChangeAnimation.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "army/window/GeneralEdit.h"
#include "engine/canvas/Canvas.h"
#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"

namespace game {

// The army picker's steps, over any journey.
template <class Base>
class ArmyPickerSteps : public Base {
 protected:
  using Base::DragTo, Base::Frame, Base::Picture, Base::Tap;

  // Places the first hero of the list on the field, gives it the first kind of soldier it may lead (with that many
  // more soldiers), and confirms.
  // `shownPower`, when given, receives the figure of the power that the picker shows ("Power 2218") just before its
  // confirmation.
  void PickArmy(const Ref<DrillGroundWindow>& picker, std::string_view picture, int soldiersAdded = 0,
                std::string* shownPower = nullptr) {
    Ref<Node> first;
    for (const auto& child : picker->_genList->Root->Children()) {
      if (!child->Get<DrillGroundListItem>() || !child->ActiveSelf()) continue;
      if (!first || child->AnchoredPosition().y > first->AnchoredPosition().y) first = child;
    }
    ASSERT_TRUE(first);
    // As a player drags: from the row's name, beside the portrait, to a point just up and left of a cell's middle,
    // where the card's own middle then stands.
    const Rect cell = CanvasSpace::ScreenRect(picker->_grid->Find("slot2004"));
    const Vec2 letGo = cell.Min() + Vec2{cell.width * 0.2f, cell.height * 0.8f};
    const Rect name = CanvasSpace::ScreenRect(first->FindDeep("name"));
    DragTo(name.Min() + Vec2{name.width, name.height} / 2.f, letGo);
    Frame(2);
    const auto& picked = GameDocument::Instance()->DrillGroundManager->GetSelectTeam()->GetTeamData()->ArmyInfo;
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0]->Pos, 1003);
    Ref<Node> card;
    for (const auto& child : picker->_formation->_cards->Children()) {
      if (child->Get<DrillGroundGeneralItem>() && child->ActiveSelf()) card = child;
    }
    ASSERT_TRUE(card);
    // The card's count stands beside the soldiers' mark, apart from the hero's level.
    {
      const Ref<engine::Text> count = card->Get<DrillGroundGeneralItem>()->_generalInfo.at(2);
      EXPECT_EQ(count->PlainText(), "0");
      const Ref<engine::Node> mark = count->node->Parent()->Find("icon");
      EXPECT_TRUE(mark && mark->ActiveInHierarchy());
    }
    Tap(card);
    Frame(2);
    const auto editor = UIManager::Instance().FindWindow<GeneralEdit>();
    ASSERT_TRUE(editor);
    Ref<Node> kind;
    for (const auto& child : editor->_soldierList->Root->Children()) {
      if (child->Get<DrillGroundSoldierListItem>() && child->ActiveSelf() && !kind) kind = child;
    }
    ASSERT_TRUE(kind);
    Tap(kind->Find("head"));
    Frame();
    for (int i = 0; i < soldiersAdded; ++i) {
      Tap(kind->Find("pick/plus"));
      Frame();
    }
    Tap("GeneralEdit/mainRoot/footer/save");
    Frame(2);
    // The bonus the army earns rises over the field and never covers the drag hint below it.
    const Rect hint = CanvasSpace::ScreenRect(picker->_formation->node->Find("hint"));
    for (const auto& line : picker->_formation->_effectAnimation->effects) {
      EXPECT_FALSE(CanvasSpace::ScreenRect(line->node).Overlaps(hint)) << line->desc->Value();
    }
    Picture(picture);
    if (shownPower) {
      const std::string shown = picker->_formation->_power->Value();
      *shownPower = shown.substr(shown.rfind(' ') + 1);
    }
    Tap(picker->_confirmName->node->Parent());
    Frame(2);
  }
};

}  // namespace game
