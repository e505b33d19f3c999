#include <gtest/gtest.h>

#include <set>

#include "engine/canvas/Canvas.h"
#include "engine/text/Text.h"
#include "items/model/ItemBase.h"
#include "items/window/BackPackWindow.h"
#include "sandbox/GameServer.h"
#include "support/journey/GameClientTest.h"
#include "support/journey/WordsOnScreen.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"

namespace game {
namespace {

class BagJourney : public test::GameClientTest {
 protected:
  /// The items whose cells show in the open bag's list.
  static std::set<int64_t> ShownItems() {
    std::set<int64_t> shown;
    const Ref<BackPackWindow> bag = UIManager::Instance().FindWindow<BackPackWindow>();
    for (const Ref<BackPackCellListViewItem>& row : bag->node->GetAllInChildren<BackPackCellListViewItem>()) {
      if (row->node->ActiveInHierarchy()) shown.insert(row->backPackCell().item->ModelID());
    }
    return shown;
  }
};

// A bag with more goods than one row holds, opened for the first time from the HUD: the "All" tab shows every row,
// down to the provisions, chests and horn of "Others", without a second opening.
TEST_F(BagJourney, TheAllTabShowsEveryRowOnItsFirstOpening) {
  ASSERT_TRUE(IntoTheCityPastItsNotices());
  // Supplies, speed-ups, a blade, and the bread, chests and wine of "Others".
  for (const int id : {102, 103, 104, 105, 106, 107, 110, 111, 3001002, 100, 101, 120, 121, 122, 140, 1401001})
    server->RunCommand(fmt::format("grant {}:2", id));
  Frame(3);
  Tap("MainCityWindow/Bottom/bag/button/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("BackPackWindow"); }, 3s));
  Frame(3);
  Picture("BagAllFirstOpening");
  const std::set<int64_t> shown = ShownItems();
  for (const int id : {100, 101, 120, 121, 122, 140, 1401001, 2002001}) EXPECT_TRUE(shown.contains(id)) << id;
  EXPECT_GE(shown.size(), 17U);

  // A name of two lines ("Bundle of Timber") reads whole inside its own cell, above the row below.
  const Ref<BackPackWindow> bag = UIManager::Instance().FindWindow<BackPackWindow>();
  int twoLines = 0;
  for (const Ref<BackPackCellListViewItem>& cell : bag->node->GetAllInChildren<BackPackCellListViewItem>()) {
    if (!cell->node->ActiveInHierarchy()) continue;
    const Ref<engine::Text> name = cell->ItemShowView->vItemName;
    const std::optional<Rect> words = test::WordsOnScreen(name);
    ASSERT_TRUE(words) << cell->node->Path();
    const Rect frame = CanvasSpace::ScreenRect(cell->ItemShowView->node);
    const Rect box = CanvasSpace::ScreenRect(cell->node);
    EXPECT_TRUE(test::Within(*words, box))
        << name->PlainText() << " spills out of its cell: " << words->x << "," << words->y << " " << words->width << "x"
        << words->height << " in " << box.x << "," << box.y << " " << box.width << "x" << box.height;
    EXPECT_FALSE(words->Overlaps(frame)) << name->PlainText() << " lies on its frame";
    if (name->CurrentLayout().lines.size() > 1) ++twoLines;
  }
  EXPECT_GT(twoLines, 0);
}

}  // namespace
}  // namespace game
