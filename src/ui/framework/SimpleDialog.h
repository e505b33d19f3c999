#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

namespace game {

/// A dialog outside the window stack, for start-up and critical errors. It also works while time stands still.
class SimpleDialog : public Component {
  REFLECTED;

  enum class Result { Pending, Ok, Cancel };

  Ref<Text> TxtInfo;
  Ref<Node> CancelButton;

  /// Never answers if the dialog is destroyed first.
  Task<Result> Show(std::string info, bool showCancel);
  void OnClickOK();
  void OnClickCancel();

 private:
  Result result_ = Result::Pending;
};

}  // namespace game
