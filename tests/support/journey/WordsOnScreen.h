#pragma once

#include <optional>

#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/text/Text.h"
#include "ui/items/ItemShowView.h"

namespace test {

/// Where a label's letters are drawn on the screen (its glyphs, not its box, which words may spill out of); none for a
/// label that draws nothing.
inline std::optional<engine::Rect> WordsOnScreen(const engine::Ref<engine::Text>& label) {
  engine::Vec2 min(INFINITY), max(-INFINITY);
  for (const engine::GlyphQuad& glyph : label->CharacterQuads()) {
    if (glyph.rect.width <= 0 || glyph.rect.height <= 0) continue;
    for (const engine::Vec2& corner : {glyph.rect.Min(), glyph.rect.Max()}) {
      const engine::Vec2 at = engine::CanvasSpace::LocalToScreen(label->node, corner);
      min = glm::min(min, at);
      max = glm::max(max, at);
    }
  }
  if (min.x > max.x) return std::nullopt;
  return engine::Rect::FromMinMax(min, max);
}

/// Whether the inner rectangle lies within the outer, give or take the pixels that a glyph's bearing and snapping add.
inline bool Within(const engine::Rect& inner, const engine::Rect& outer, float slack = 2) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.Max().x <= outer.Max().x + slack &&
         inner.Max().y <= outer.Max().y + slack;
}

/// Expects the name under each shown item icon below `items` to read inside `frame`: a two-line name fell out of the
/// cell or panel that holds its icon. A negative `slack` keeps the words that far inside, off a drawn border.
inline void ExpectItemNamesWithin(const engine::Ref<engine::Node>& items, const engine::Rect& frame, float slack = 2) {
  int names = 0;
  for (const engine::Ref<game::ItemShowView>& item : items->GetAllInChildren<game::ItemShowView>()) {
    if (!item->node->ActiveInHierarchy() || !item->vItemName || !item->vItemName->node->ActiveInHierarchy()) continue;
    const std::optional<engine::Rect> words = WordsOnScreen(item->vItemName);
    if (!words) continue;
    ++names;
    EXPECT_TRUE(Within(*words, frame, slack)) << item->vItemName->Value() << " falls out of " << items->Path();
  }
  EXPECT_GT(names, 0) << "no item name under " << items->Path();
}

}  // namespace test
