/*
 * Places nodes by anchor preset, walks node trees and pops grid items in one after another. The
 * pop-in first completes running tweens through the tree walk, then hides the items and lets the
 * start of each tween show its own item.
 */
#include "ui/helpers/Layout.h"

#include "common/text/Strings.h"
#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/canvas/widgets/Button.h"

namespace game::UIUtils {
namespace {

constexpr float kPopSeconds = 0.5f;
constexpr float kPopStagger = 0.1f;

}  // namespace

void SetAnchorPresets(Ref<Node> source, AnchorPresets allign) {
  // Indexed by the value of AnchorPresets, so the rows must keep the order of the enum: TopLeft is
  // 0 and pins both anchors to (0,1), StretchAll is 16 and spans (0,0) to (1,1).
  static constexpr std::pair<Vec2, Vec2> kAnchors[] = {
      {{0, 1}, {0, 1}},       {{0.5f, 1}, {0.5f, 1}}, {{1, 1}, {1, 1}},
      {{1, 0.5f}, {1, 0.5f}}, {{1, 0}, {1, 0}},       {{0.5f, 0}, {0.5f, 0}},
      {{0, 0}, {0, 0}},       {{0, 0.5f}, {0, 0.5f}}, {{0.5f, 0.5f}, {0.5f, 0.5f}},
      {{0, 0}, {0, 0}},       {{0, 0}, {0, 1}},       {{1, 0}, {1, 1}},
      {{0.5f, 0}, {0.5f, 1}}, {{0, 1}, {1, 1}},       {{0, 0.5f}, {1, 0.5f}},
      {{0, 0}, {1, 0}},       {{0, 0}, {1, 1}},
  };
  const auto index = static_cast<size_t>(allign);
  // The row of BottomStretch only holds index 9, so that the presets after it find theirs.
  if (!source || allign == AnchorPresets::BottomStretch || index >= std::size(kAnchors)) return;
  source->SetAnchors(kAnchors[index].first, kAnchors[index].second);
}

void ForEachTransform(Ref<Node> root, const std::function<void(Ref<Node>)>& callBack) {
  if (!root) return;
  callBack(root);
  for (const Ref<Node>& child : root->Children()) ForEachTransform(child, callBack);
}

void TweenComplete(Ref<Node> grid) {
  ForEachTransform(grid, [](Ref<Node> node) { Tweens::Complete(node, false); });
}

void TweenScaleGridItem(Ref<Node> grid, Vec3 tar, int maxCount, Action onComplete) {
  if (!grid) return;
  // Ends the tweens of an earlier pop-in, so that two never scale the same item at once.
  TweenComplete(grid);
  List<Ref<Node>> items;
  for (const Ref<Node>& child : grid->Children()) {
    // Children that are already hidden stay out of the list, or the last tween would show them.
    // The name test ignores case.
    if (child->ActiveSelf() && !ToLower(child->Name()).contains("pool")) items.push_back(child);
  }
  maxCount = std::min(maxCount, items.Count());
  // With nothing to pop in (an empty list) nothing would show its children again: they stay as they are.
  if (maxCount <= 0) return;
  for (const Ref<Node>& item : items) item->SetActive(false);
  // With five items and a maxCount of 3, the tweens start at 0, 0.1 and 0.2 seconds; the third
  // also shows the other two items and ends at 0.7.
  for (int i = 0; i < maxCount; ++i) {
    const Ref<Node> item = items[i];
    item->SetLocalScale(tar);
    const bool last = i == maxCount - 1;
    Tween tween = Tweens::Scale(item, 1.f, kPopSeconds).SetEase(Ease::OutBack).SetDelay(kPopStagger * i);
    // The list is captured by value, because the delayed start comes after this function has
    // returned.
    tween = tween.OnStart({item, [item, items, last, maxCount] {
                             item->SetActive(true);
                             if (!last) return;
                             for (int rest = maxCount; rest < items.Count(); ++rest) items[rest]->SetActive(true);
                           }});
    if (last) tween.OnComplete(onComplete);
  }
}

void AddListener(Ref<Button> btn, Action call) {
  if (btn) btn->onClick.Add(std::move(call));
}

void RemoveListener(Ref<Button> btn, Action call) {
  if (btn) btn->onClick.Remove(call);
}

}  // namespace game::UIUtils
