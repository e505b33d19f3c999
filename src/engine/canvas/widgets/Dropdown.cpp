/*
 * Shows one chosen text and a list to pick another from. `Rebuild` copies the list's first child
 * once per option, and a click on a copy leads to `Choose`, which stores the index, closes the
 * list and then raises the event. `options` and `value` are plain fields, so go through the
 * setters to keep rows and caption in step.
 */
#include "engine/canvas/widgets/Dropdown.h"

#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"

namespace engine {

COMPONENT(Dropdown, Selectable, FIELDS(caption, list), OPTIONAL(options, value));

namespace {

// `Chosen` returns a reference, so its fallback has to outlive the call.
const std::string kNothing;

}  // namespace

void Dropdown::OnCreate() {
  Selectable::OnCreate();
  if (list) list->SetActive(false);
  Rebuild();
}

void Dropdown::SetOptions(const List<std::string>& texts) {
  options = texts;
  Rebuild();
  // Clamps the old index to the new list: 5 with three options becomes 2.
  SetValueWithoutNotify(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
  value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
  if (caption) caption->SetText(Chosen());
}

void Dropdown::Choose(int index) {
  SetValueWithoutNotify(index);
  Show(false);
  onValueChanged.Raise(value);
}

const std::string& Dropdown::Chosen() const {
  return value >= 0 && value < static_cast<int>(options.size()) ? options[value] : kNothing;
}

void Dropdown::Show(bool open) {
  if (list) list->SetActive(open && !options.empty());
}

bool Dropdown::IsOpen() const { return list && list->ActiveSelf(); }

void Dropdown::OnPointerClick(PointerEvent& /*event*/) {
  if (IsUsable()) Show(!IsOpen());
}

void Dropdown::Rebuild() {
  if (!list || list->Children().empty()) return;
  const Ref<Node> row = list->Children().front();
  // The template stays hidden, so copies are switched on one by one.
  row->SetActive(false);
  for (const Ref<Node>& old : rows_) {
    if (old) old->Destroy();
  }
  rows_.clear();
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    const Ref<Node> copy = row->Instantiate(list);
    copy->SetActive(true);
    if (const Ref<Text> label = copy->GetInChildren<Text>()) label->SetText(options[i]);
    if (const Ref<Button> button = copy->GetOrAdd<Button>()) {
      button->onClick.Add(this, [this, i] { Choose(i); });
    }
    rows_.push_back(copy);
  }
}

}  // namespace engine
