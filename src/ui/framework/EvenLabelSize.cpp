/*
 * Brings a group of labels to one font size by measuring each at its designed size and applying
 * the smallest result. Enabling or a change of children asks for a new gathering, which the next
 * late update performs. That update otherwise returns early while the canvas counters stand still,
 * and measures again only if a label's recorded state differs.
 */
#include "ui/framework/EvenLabelSize.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(EvenLabelSize, Component, OPTIONAL(labelName));

void EvenLabelSize::OnEnable() {
  gather_ = true;
  invalidations_ = -1;
}

// A button shown or hidden, added or taken away.
void EvenLabelSize::OnNodeChanged(NodeChange change) {
  if (change == NodeChange::Children) gather_ = true;
}

void EvenLabelSize::OnLateUpdate() {
  // Nothing that a canvas draws has changed: neither has any label.
  const Canvas::Counters& work = Canvas::Work();
  if (!gather_ && work.invalidations == invalidations_ && work.rebuilds == rebuilds_) return;
  if (gather_) Gather();
  // A fresh gathering forces a measure, since a label's default record can match a hidden one and
  // Changed would then see nothing.
  if (std::exchange(remeasure_, false) || Changed()) Even();
  invalidations_ = work.invalidations;
  rebuilds_ = work.rebuilds;
}

// Labels met before keep the size their template gave them, which this component has since changed.
void EvenLabelSize::Gather() {
  gather_ = false;
  std::vector<Label> found;
  for (const Ref<Text>& text : node->GetAllInChildren<Text>(true)) {
    if (text->node->Name() != labelName) continue;
    const auto known = std::ranges::find(labels_, text, &Label::text);
    found.push_back(known != labels_.end() ? *known : Label{.text = text, .designed = text->FontSize()});
  }
  labels_ = std::move(found);
  remeasure_ = true;
}

bool EvenLabelSize::Changed() const {
  return std::ranges::any_of(labels_, [](const Label& label) {
    return label.text && (label.shown != label.text->node->ActiveInHierarchy() || label.words != label.text->Value() ||
                          label.width != label.text->node->Size().x);
  });
}

void EvenLabelSize::Even() {
  // Goes back to the designed sizes before measuring. Measured at the last shared size, labels
  // could shrink but never grow again when the text gets shorter. The flush makes the layouts
  // current before they are read.
  for (const Label& label : labels_) {
    if (label.text) label.text->SetFontSize(label.designed);
  }
  Layout::Flush();
  int smallest = 0;
  for (Label& label : labels_) {
    if (!label.text) continue;
    label.shown = label.text->node->ActiveInHierarchy();
    label.words = label.text->Value();
    label.width = label.text->node->Size().x;
    // Hidden and empty labels have their state recorded, so that a later change is noticed, but do
    // not hold the others down.
    if (!label.shown || label.words.empty()) continue;
    // Rounds down so that the whole size still fits: results of 24 and 19.6 give a shared 19.
    const int fits = static_cast<int>(std::floor(label.text->CurrentLayout().fontSize));
    smallest = smallest == 0 ? fits : std::min(smallest, fits);
  }
  shared_ = smallest;
  // No shown label has words, so all stay at their designed sizes.
  if (smallest == 0) return;
  for (const Label& label : labels_) {
    // A label designed smaller than the shared size, such as a hidden one, is not enlarged.
    if (label.text) label.text->SetFontSize(std::min(label.designed, smallest));
  }
}

}  // namespace game
