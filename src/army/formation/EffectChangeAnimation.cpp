/*
 * Plays short bonus texts as lines that rise and fade one after another. Play takes a pooled line
 * for each text and gives it a path and a delay; OnUpdate then moves each line along the three
 * curves and recycles it at its end. KeepClearOf may be called during a play to shift paths or
 * make lines wait, and OnUpdate reads the flags it leaves. A line's progress is the time since the
 * play began less its stay, so waiting is expressed by lengthening stay. ShowEffectChange builds
 * the texts for an army.
 */
#include "army/formation/EffectChangeAnimation.h"

#include <algorithm>
#include <optional>

#include "army/ArmyFormation.h"
#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "config/army/Armies.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "ui/helpers/HeroBonds.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"

namespace game {

COMPONENT(EffectChangeItem, Component, FIELDS(desc, value), OPTIONAL(background));
COMPONENT(EffectChangeAnimation, Component, FIELDS(item),
          OPTIONAL(posCurve, scaleCurve, alphaCurve, addColor, removeColor, stay, duration, startPoint, endPoint));

namespace {

constexpr float kLinePitch = 25;
// The steps, in the node's units, by which `KeepClearOf` tries places above and below, and how many of each.
constexpr float kShiftStep = 10;
// Forty steps of ten units reach 400 units either way, beyond which a place counts as not found.
constexpr int kShiftSteps = 40;
/// The longest that a line waits for room, in seconds, before it is dropped: the side's panel lists the same bonuses.
constexpr float kLongestWait = 3;
constexpr TextId kFormationLine{11086}, kBondLine{11087}, kTraitLine{11088};
constexpr std::string_view kEffectColour = "00FF00";
constexpr std::string_view kGained = "Add";

Color WithAlpha(Color color, float alpha) {
  color.a *= alpha;
  return color;
}

}  // namespace

// ---- One line

void EffectChangeItem::Init(std::string_view description, std::string_view amount, Color lineColor, Vec3 from,
                            Vec3 to) {
  InitBuff(description, lineColor, from, to);
  // InitBuff hides the value for lines without one, so it has to be shown again after that call.
  value->node->SetActive(true);
  value->SetText(amount);
}

void EffectChangeItem::InitBuff(std::string_view description, Color lineColor, Vec3 from, Vec3 to) {
  desc->SetText(description);
  value->node->SetActive(false);
  color = lineColor;
  start = from;
  end = to;
  shift = 0;
  waiting = false;
  waited = 0;
  held = false;
  appeared = false;
  node->SetLocalPosition(start);
  // Zero scale keeps a fresh line unseen until its first animation step.
  node->SetLocalScale(0.f);
}

void EffectChangeItem::UpdateAnimation(float posRate, float scaleRate, float alphaRate) {
  // With a path from 0 to 120, a rate of 0.25 puts the line at 30. Start and end are read anew
  // each time, so a path moved by MoveTo takes effect at once.
  node->SetLocalPosition(start + posRate * (end - start));
  node->SetLocalScale(scaleRate);
  if (background) background->SetColor(Color(1, 1, 1, alphaRate));
  desc->SetColor(Color(1, 1, 1, alphaRate));
  value->SetColor(WithAlpha(color, alphaRate));
}

// ---- The play

void EffectChangeAnimation::Play(List<std::string> contents) {
  _time = Time::RealNow();
  _lastUpdate = _time;
  // Lines still in flight are hidden first; merely forgotten, they would stay on screen and Take
  // could never reuse them.
  for (const Ref<EffectChangeItem>& line : effects) Recycle(line);
  effects.clear();
  removes.clear();
  for (int i = 0; i < contents.Count(); ++i) {
    // "Attack_+5_Add" gives the description Attack, the amount +5 and a gained bonus. An
    // underscore inside a text would push the later parts out of place.
    const List<std::string> parts = Split(contents[i], '_');
    const std::string description = parts.empty() ? std::string() : parts[0];
    const std::string amount = parts.size() > 1 ? parts[1] : std::string();
    const bool gained = parts.size() > 2 && parts[2] == kGained;
    // Line i starts 25 units lower per step and later by stay: at the default 0.15, the third line
    // begins 50 units down after 0.3 seconds.
    const Vec3 offset(0, kLinePitch * static_cast<float>(i), 0);
    const Ref<EffectChangeItem> line = Take();
    if (!line) continue;
    line->Init(description, amount, gained ? addColor : removeColor, startPoint - offset, endPoint - offset);
    line->stay = stay * static_cast<float>(i);
    effects.push_back(line);
  }
}

Ref<EffectChangeItem> EffectChangeAnimation::Take() {
  for (const Ref<EffectChangeItem>& line : pool_) {
    // An inactive node is what marks a pooled line as free, so Recycle needs only to hide it and
    // Take must show it before handing it out.
    if (line && !line->node->ActiveSelf()) {
      line->node->SetActive(true);
      return line;
    }
  }
  if (!item) return {};
  item->node->SetActive(false);
  const Ref<Node> copy = item->node->Instantiate(node);
  copy->SetName("line(Clone)");
  copy->SetActive(true);
  const Ref<EffectChangeItem> line = copy->Get<EffectChangeItem>();
  pool_.push_back(line);
  return line;
}

void EffectChangeAnimation::Recycle(Ref<EffectChangeItem> line) {
  if (line) line->node->SetActive(false);
}

Rect EffectChangeAnimation::ScreenRectOf(EffectChangeItem& line, float shift, bool ahead) {
  // A line that has not been laid out yet has no size, and an empty rectangle would seem to fit
  // anywhere.
  if (line.node->Size() == Vec2{0}) Layout::RebuildNow(line.node);
  const Vec2 size = line.node->Size();
  const Vec2 pivot = line.node->Pivot();
  // The shift asked for is counted from the original path, so only the difference is applied: a
  // line already at 20 and tried at 30 moves by 10.
  const Vec3 by(0, shift - line.shift, 0);
  const Vec2 now = Vec2(line.node->LocalPosition() + by);
  const Vec2 to = ahead ? Vec2(line.end + by) : now;
  // The box grows from both ends of the way by the pivot's share: a height of 20 with a centred
  // pivot, going from 0 to 120, covers -10 to 130.
  const Vec2 a = CanvasSpace::LocalToScreen(node, glm::min(now, to) - pivot * size);
  const Vec2 b = CanvasSpace::LocalToScreen(node, glm::max(now, to) + (Vec2(1) - pivot) * size);
  // The corners are sorted again because the conversion to screen space may turn an axis round.
  return Rect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

void EffectChangeAnimation::MoveTo(EffectChangeItem& line, float shift) {
  if (shift == line.shift) return;
  // Start, end and present position all move by the same amount, so the line keeps its progress
  // and its length of way.
  const Vec3 by(0, shift - line.shift, 0);
  line.start += by;
  line.end += by;
  line.node->SetLocalPosition(line.node->LocalPosition() + by);
  line.shift = shift;
}

void EffectChangeAnimation::KeepClearOf(const List<Rect>& taken, const Rect& room) {
  const auto clear = [&](const Rect& swept, const List<Rect>& others) {
    // The intersection equals the rectangle only when all of it lies inside the room.
    return swept.Intersection(room) == swept &&
           std::ranges::none_of(others, [&](const Rect& other) { return swept.Overlaps(other); });
  };
  // The nearest place to the lines' own, above before below.
  const auto nearest = [](const auto& fits) -> std::optional<float> {
    for (int step = 0; step <= kShiftSteps; ++step) {
      // Places are tried in the order 0, 10, -10, 20, -20, so the first fit is also the smallest
      // move.
      for (const float shift : {kShiftStep * static_cast<float>(step), -kShiftStep * static_cast<float>(step)}) {
        if (fits(shift)) return shift;
      }
    }
    return std::nullopt;
  };
  // The lines are tested against the taken areas but not against each other, since one common
  // shift keeps their spacing.
  const auto together = nearest([&](float shift) {
    return std::ranges::all_of(effects, [&](const Ref<EffectChangeItem>& line) {
      return !line || clear(ScreenRectOf(*line, shift, true), taken);
    });
  });
  if (together) {
    for (const Ref<EffectChangeItem>& line : effects) {
      if (!line) continue;
      MoveTo(*line, *together);
      line->waiting = line->held = false;
    }
    return;
  }
  // What moves over the field (a marching army's bars) may leave no room for the rest of a line's way: the line then
  // keeps clear where it stands, and moves on as the bars come. On a crowded field a line finds no room at all and
  // waits its turn out of sight rather than lie over a bar or another line.
  List<Rect> placed = taken;
  bool earlierWaits = false;
  for (const Ref<EffectChangeItem>& line : effects) {
    if (!line) continue;
    // A line already seen is never held back, as hiding it could not restore the order; it looks
    // for its own place instead.
    line->held = earlierWaits && !line->appeared;
    if (line->held) {
      line->waiting = true;
      line->node->SetLocalScale(0.f);
      continue;
    }
    bool ahead = true;
    std::optional<float> alone = nearest([&](float shift) { return clear(ScreenRectOf(*line, shift, true), placed); });
    if (!alone) {
      ahead = false;
      alone = nearest([&](float shift) { return clear(ScreenRectOf(*line, shift, false), placed); });
    }
    line->waiting = !alone;
    if (!alone) {
      line->node->SetLocalScale(0.f);
      earlierWaits = true;
      continue;
    }
    MoveTo(*line, *alone);
    // Measured after the move and with the same reach that was found clear, so later lines avoid
    // the whole way or only the present spot.
    placed.push_back(ScreenRectOf(*line, line->shift, ahead));
  }
}

void EffectChangeAnimation::OnUpdate() {
  if (effects.empty()) return;
  const double now = Time::RealNow();
  for (const Ref<EffectChangeItem>& line : effects) {
    if (!line) continue;
    if (line->waiting) {
      // Its time stands still while it waits.
      const auto paused = static_cast<float>(now - _lastUpdate);
      // Growing the delay by the pause freezes progress: at 1.0 seconds with a delay of 0.3 it is
      // 0.7, and after waiting 0.5 it is 1.5 less 0.8, still 0.7.
      line->stay += paused;
      if (!line->held) line->waited += paused;
      // The waits of one play add up, since waited is reset only when the line is set up again.
      if (line->waited > kLongestWait) removes.push_back(line);
      continue;
    }
    const auto t = static_cast<float>(now - _time) - line->stay;
    line->appeared = line->appeared || t >= 0;
    const float rate = duration > 0 ? t / duration : 1;
    line->UpdateAnimation(posCurve(rate), scaleCurve(rate), alphaCurve(rate));
    // Finished lines are collected and removed after the loop, because removing them here would
    // disturb the list being walked.
    if (t >= duration) removes.push_back(line);
  }
  for (const Ref<EffectChangeItem>& line : removes) {
    Recycle(line);
    effects.Remove(line);
  }
  removes.clear();
  // Set last, so that the next update counts a pause from this one and not from the start of the
  // play.
  _lastUpdate = now;
}

// ---- The lines of an army

void UIUtils::ShowEffectChange(const Ref<EffectChangeAnimation>& animation, const List<int>& heroes,
                               const List<int>& soldiers) {
  if (!animation) return;
  List<std::string> lines;
  // Soldiers that match no formation simply add no line.
  if (const auto formation = ArmyFormationExtend::GetFormationDefine(soldiers)) {
    lines.push_back(Concat(Format(ToLanguage(kFormationLine), ToLanguage(formation->NameId),
                                  ColorUtils::withColor(ToLanguage(formation->DesId), kEffectColour)),
                           "_", kGained));
  }
  const auto [bonds, traits] = GetTeamBuffStr(heroes);
  // The title fills the description and the bond's own text the value, which is the part drawn in
  // the line's colour.
  for (const std::string& bond : bonds) lines.push_back(Concat(ToLanguage(kBondLine), "_", bond, "_", kGained));
  for (const std::string& trait : traits) lines.push_back(Concat(ToLanguage(kTraitLine), "_", trait, "_", kGained));
  // Called even with no lines, which still clears whatever an earlier play left showing.
  animation->Play(std::move(lines));
}

}  // namespace game
