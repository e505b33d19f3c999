#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"
#include "ui/widgets/BindableProperty.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

class ItemView;

/// The two values of the binding sample; the second is not used.
struct ItemViewModelContxt {
  BindableProperty<std::string> value1, value2;
};

/// Binds the sample's text to its input field through `value1`.
class ItemViewModel {
 public:
  explicit ItemViewModel(Ref<ItemView> view);

  Ref<ItemView> view;
  ItemViewModelContxt context;

 private:
  void vmInit();
};

/// A two-way binding sample: the text shows what the input field holds.
class ItemView : public Component {
  REFLECTED;

 public:
  Ref<engine::InputField> input;
  Ref<engine::Text> text;

  Ptr<ItemViewModel> Model() const { return _model; }

 protected:
  void OnFirstFrame() override;

 private:
  Ptr<ItemViewModel> _model;
};

}  // namespace game
