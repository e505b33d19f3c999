#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/social/Mail.h"
#include "sandbox/GameServer.h"
#include "social/mail/MailWindow.h"
#include "social/mail/RecieverView.h"
#include "social/mail/SendMailWindow.h"
#include "support/journey/MapJourney.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

class LordMailJourney : public test::MapJourney {
 protected:
  static std::string Page() { return "MailWindow/page/write/page"; }

  /// The names that the receiver chooser's tab of recent contacts lists.
  List<std::string> Chooser() {
    Tap(Page() + "/to/choose");
    Frame(3);
    List<std::string> names;
    const auto window = UIManager::Instance().FindWindow<MailWindow>();
    if (window) {
      for (const auto& player : window->sendMailWindow->recieverView->view->players) {
        names.push_back(player->PlayerName);
      }
    }
    Tap(Page() + "/chooser/panel/head/close");
    return names;
  }
};

// A city on the map, its lord's card, Mail: the words reach him, and he is among those the chooser offers from then on,
// beside the lords a new role deals with from the start.
TEST_F(LordMailJourney, ALordOfTheMapIsWrittenToFromHisCard) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex tile = Nearest(10, 0, 0);
  ASSERT_GE(tile.x, 0);
  TapTile(tile);
  Tap("SelectMenu(Clone)/slot0/button");
  ASSERT_TRUE(RunUntil([&] { return IsShown("WorldMapPlayerInfoWindow"); }, 5s));
  const std::string lord = TextOf("WorldMapPlayerInfoWindow/who/name");
  ASSERT_TRUE(lord.contains(" of ")) << lord;
  Tap("WorldMapPlayerInfoWindow/mail");
  ASSERT_TRUE(RunUntil([&] { return IsShown(Page()); }, 5s));
  const auto window = UIManager::Instance().FindWindow<MailWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->sendMailWindow->nameInput->Text(), lord);
  EXPECT_EQ(Chooser(), (List<std::string>{"Edric", "Maud"}));

  Type(Page() + "/subject/title", "Terms of peace");
  Type(Page() + "/words/content", "Let our borders rest this season.");
  Tap(Page() + "/footer/send");
  Frame(3);
  ASSERT_EQ(server->Received<CS_MailSend>().size(), 1u);
  EXPECT_EQ(server->Received<CS_MailSend>().back()->PlayerNames, List<std::string>{lord});
  EXPECT_TRUE(Shows("The mail is on its way.")) << AllTexts();
  EXPECT_FALSE(Shows("The mail did not reach"));
  Advance(3s);
  EXPECT_EQ(Chooser(), (List<std::string>{"Edric", "Maud", lord}));
  Picture("SendMailWindowToALord");
}

}  // namespace
}  // namespace game
