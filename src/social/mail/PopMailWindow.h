#pragma once

#include <map>

#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "ui/framework/WindowBase.h"

namespace game {

class MailBaseWindow;

/// One mail over the current screen, in the view its kind calls for; a mail shared in chat opens here read-only.
class PopMailWindow : public WindowBase {
  REFLECTED;

 public:
  Ref<Node> mailViewParent;
  std::map<std::string, Ref<MailBaseWindow>> mailWins;

  void Report(const Ptr<MailInfo>& data, bool ShowBtn);
  Ref<MailBaseWindow> GetWindow(const std::string& item);
  void SetWindowVisible(const std::string& item);
  void CloseBtn();
};

}  // namespace game
