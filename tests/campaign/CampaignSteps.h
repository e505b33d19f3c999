#pragma once

#include "engine/scene/Node.h"
#include "engine/text/Text.h"
#include "items/model/BackPack.h"
#include "items/window/BackPackWindow.h"
#include "items/window/ItemDetailWindow.h"
#include "ui/framework/UIManager.h"

namespace game {

// The campaign's steps, over any journey.
template <class Base>
class CampaignSteps : public Base {
 protected:
  using Base::Frame, Base::LongPress, Base::Picture, Base::Tap;

  // In the open bag, the energy draught held to its details, and its "how to get" row tapped: the way into the
  // campaign a player finds first. The list under "Where to get it" names where draughts come from, not where
  // they go.
  void FollowTheDraughtFromTheBag(const Ref<BackPackWindow>& bag) {
    ASSERT_TRUE(bag);
    Ref<engine::Node> draught;
    for (const auto& cell : bag->BackPackListView->node->template GetAllInChildren<BackPackCellListViewItem>()) {
      if (cell->node->ActiveSelf() && cell->backPackCell().item->ModelID() == 5001003) draught = cell->node->Child(2);
    }
    ASSERT_TRUE(draught);
    LongPress(draught);
    Frame(3);
    const auto detail = UIManager::Instance().FindWindow<ItemDetailWindow>();
    ASSERT_TRUE(detail);
    Picture("EnergyDraughtDetails");
    Ref<ItemDetailVIewItem> way;
    for (const auto& row : detail->node->template GetAllInChildren<ItemDetailVIewItem>()) {
      if (row->Des && row->Des->PlainText() == "Won in the campaign's battles") way = row;
    }
    ASSERT_TRUE(way);
    Tap(way->PathButton);
    Frame(4);
  }
};

}  // namespace game
