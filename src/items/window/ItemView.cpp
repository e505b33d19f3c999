/*
 * Connects an input field to a text through one bindable value, set up on the component's first
 * frame: typed input sets value1, and value1's change handler writes the text.
 */
#include "items/window/ItemView.h"

#include "engine/scene/Reflect.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"

namespace game {

COMPONENT(ItemView, Component, FIELDS(input, text));

ItemViewModel::ItemViewModel(Ref<ItemView> owner) : view(std::move(owner)) { vmInit(); }

// Values set before the bindings reach no one; those after them reach the text.
void ItemViewModel::vmInit() {
  context.value1.SetValue("222");
  context.value1.SetValue("333");
  view->input->onValueChanged.Add(view, [this](const std::string& typed) { context.value1.SetValue(typed); });
  context.value1.OnValueChanged.Add(view,
                                    [this](const std::string&, const std::string& now) { view->text->SetText(now); });
  // Nothing here writes to the input field, so the text ends on "test2" while the field keeps its
  // own content.
  context.value1.SetValue("test1");
  context.value1.SetValue("test2");
}

void ItemView::OnFirstFrame() {
  Component::OnFirstFrame();
  _model = New<ItemViewModel>(this);
  Log::Info("vlue get");
}

}  // namespace game
