// Story dialogs that the server asks the client to play. The answer changes nothing here.

#include "common/text/Parse.h"
#include "protocol/guide/Progress.h"
#include "sandbox/Rules.h"

namespace sandbox {
namespace {

// "dialog 3121" asks the client to play a story dialog; "dialog 3121 10027" names the hero it is about.
void AskDialog(Player& player, const List<std::string>& arguments) {
  SC_Dialog dialog{.DialogId = game::ParseInt(arguments.at(0))};
  if (arguments.size() > 1) dialog.HeroId = game::ParseInt(arguments.at(1));
  player.Send(dialog);
}

}  // namespace

SANDBOX_RULES(StoryDialogs) {
  rules.Ignore<CS_Dialog>();
  rules.OnCommand("dialog", AskDialog);
}

}  // namespace sandbox
