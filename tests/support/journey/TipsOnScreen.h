#pragma once

#include <functional>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/canvas/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/text/Text.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/helpers/Dialogs.h"
#include "ui/tips/TipsMsg.h"

namespace test {

/// Plays the frames over which the tip with these words is read, as it shows and until the middle of its fade, and
/// expects it whole on the screen all the while: a tip lifted to the screen's top was cut there as it rose. `step`
/// plays a thirtieth of a second.
inline void ExpectTipReadWhole(std::string_view words, const std::function<void()>& step) {
  const engine::Rect screen{0, 0, static_cast<float>(engine::Screen::Width()),
                            static_cast<float>(engine::Screen::Height())};
  int seen = 0;
  for (float read = 0; read < game::UIUtils::TipsShowTime + game::UIUtils::TipsFadeTime / 2; read += 1 / 30.f) {
    for (const engine::Ref<engine::Node>& tip : game::UICanvasRoot::Instance()->TipsMsg->node->Children()) {
      const engine::Ref<engine::Node> content = tip->ActiveSelf() ? tip->Find("Content") : nullptr;
      if (!content || content->Get<engine::Text>()->Value() != words) continue;
      ++seen;
      const engine::Rect at = engine::CanvasSpace::ScreenRect(tip);
      EXPECT_EQ(screen.Intersection(at), at) << "\"" << words << "\" cut at " << read << " s";
    }
    step();
  }
  EXPECT_GT(seen, 0) << "\"" << words << "\" never showed";
}

}  // namespace test
