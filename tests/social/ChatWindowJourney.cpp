#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Rendering.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Unicode.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/player/Player.h"
#include "protocol/social/Chat.h"
#include "social/chat/ChatManager.h"
#include "social/chat/ChatWindow.h"
#include "social/chat/EmojiText.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Icons.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr std::string_view kWorldRows = "ChatWindow/page/World/lines";

class ChatWindowJourney : public CityJourney {
 protected:
  ChatWindowJourney() { LogIn(); }

  static ChatManager& Chat() { return *GameDocument::Instance()->ChatManager; }

  // The hall raised to the level from which the world channel takes lines typed, as the chat window asks.
  void HallOpensTheWorldChannel() {
    server->RunCommand(fmt::format("buildlv 1001 {}", Chat().unlockChatBuildingLv));
    Frame(2);
  }

  Ref<ChatWindow> OpenFromTheHud() {
    EnterCity();
    Tap("MainCityWindow/Bottom/chat");
    Frame(3);
    return UIManager::Instance().FindWindow<ChatWindow>();
  }

  /// The rows of a channel's list, newest last.
  static List<Ref<ChatMsgItem>> Rows(const Ref<ListView>& list) {
    List<Ref<ChatMsgItem>> rows;
    for (int i = 0; i < list->DataCount(); ++i) {
      if (const Ref<Node> row = list->ContentAt(i)) rows.push_back(row->Get<ChatMsgItem>());
    }
    return rows;
  }
};

TEST_F(ChatWindowJourney, TheHudOpensTheWorldAndALineSentComesBackInTheOwnBubble) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  HallOpensTheWorldChannel();
  EXPECT_TRUE(IsShown(std::string(kWorldRows)));
  EXPECT_TRUE(IsShown("ChatWindow/tabs/world/on"));
  EXPECT_FALSE(IsShown("ChatWindow/tabs/system/on"));
  // The chosen tab is lit over its whole face, as the theme's other tab bars are.
  EXPECT_EQ(CanvasSpace::ScreenRect(Find("ChatWindow/tabs/world/on")),
            CanvasSpace::ScreenRect(Find("ChatWindow/tabs/world")));

  // White space is no line.
  Type("ChatWindow/input/line", "   ");
  Tap("ChatWindow/input/send");
  Frame(2);
  EXPECT_TRUE(Shows("Write something first."));
  EXPECT_TRUE(server->Received<CS_PlayerChat>().empty());

  // Size and bold go as they are typed; the emoji key is sent as written.
  Type("ChatWindow/input/line", "<b>Well met</b>, neighbours ");
  EXPECT_EQ(window->chatInput->Text(), "Well met, neighbours ");
  window->chatInput->SetText(window->chatInput->Text() + "[smile]");
  Tap("ChatWindow/input/send");
  Frame(4);
  ASSERT_EQ(server->Received<CS_PlayerChat>().size(), 1u);
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Msg, "Well met, neighbours [smile]");
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Chanel, ChatChanel::WorldChanel);
  EXPECT_EQ(window->chatInput->Text(), "");
  const auto rows = Rows(window->worldlistView);
  ASSERT_FALSE(rows.empty());
  EXPECT_TRUE(rows.back()->right->node->ActiveInHierarchy());
  EXPECT_FALSE(rows.back()->left->node->ActiveInHierarchy());
  EXPECT_EQ(rows.back()->right->msg->Value(), "Well met, neighbours [smile]");
  {
    // The own bubble leaves as much room on either side of its words, which end at the text's right edge.
    const Ref<SpeechBubble> own = rows.back()->right->speechBubble;
    ASSERT_TRUE(own && own->selfText);
    const Rect frame = CanvasSpace::ScreenRect(own->node);
    const float words = own->selfText->PreferredWidth();
    const float drawn = frame.width * words / (words + 30);
    const float end = CanvasSpace::ScreenRect(rows.back()->right->msg->node).Max().x;
    EXPECT_NEAR(end - drawn - frame.x, frame.Max().x - end, 1.f);
    // The emoji that ends the line is drawn inside the bubble.
    const Ref<EmojiText> line = rows.back()->right->msg->node->Get<EmojiText>();
    ASSERT_TRUE(line && !line->EmojiCharacters().empty());
    const Rect square = line->CharacterBox(line->EmojiCharacters().back());
    EXPECT_LE(CanvasSpace::LocalToScreen(line->node, {square.Max().x, square.Center().y}).x, end + 0.5f);
  }
  // The lord's own line shows the lord's portrait, as the HUD does.
  const PlayerData& me = *GameDocument::Instance()->PlayerManager->mPlayerData;
  ASSERT_FALSE(me.Avatar.empty());
  EXPECT_EQ(rows.back()->right->headIcon->GetSprite(), UIUtils::GetIconByString(me.Avatar));

  // A shared link is drawn as its text; its bubble is measured on that text alone.
  EXPECT_TRUE(Await(Chat().SendShareHref(HrefEnum::report, "QUJD", "i11137__", ChatChanel::WorldChanel)));
  Frame(4);
  const auto link = Rows(window->worldlistView).back()->right;
  EXPECT_TRUE(link->msg->Value().starts_with("{a href=report|QUJD}"));
  const Ref<SpeechBubble> bubble = link->speechBubble;
  ASSERT_TRUE(bubble && bubble->selfText);
  EXPECT_EQ(bubble->selfText->Value(), ToLanguage(11137));
  EXPECT_FLOAT_EQ(bubble->node->Size().x, bubble->selfText->PreferredWidth() + 30);
  Advance(2s);  // the empty line's tip fades
  Picture("ChatWindow");
}

TEST_F(ChatWindowJourney, EnterInTheLineSendsItAsTheButtonDoesAndTheLineStaysReadyForTheNext) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  HallOpensTheWorldChannel();

  // Enter on an empty line is refused as the button refuses it.
  Type("ChatWindow/input/line", "  ");
  Key(engine::Key::Enter);
  Frame(2);
  EXPECT_TRUE(Shows("Write something first."));
  EXPECT_TRUE(server->Received<CS_PlayerChat>().empty());
  Advance(2s);

  Type("ChatWindow/input/line", "Who rides north?");
  Key(engine::Key::Enter);
  Frame(4);
  ASSERT_EQ(server->Received<CS_PlayerChat>().size(), 1u);
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Msg, "Who rides north?");
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Chanel, ChatChanel::WorldChanel);
  EXPECT_EQ(window->chatInput->Text(), "");
  ASSERT_FALSE(Rows(window->worldlistView).empty());
  EXPECT_EQ(Rows(window->worldlistView).back()->right->msg->Value(), "Who rides north?");

  // The line keeps the focus: the next one is typed and sent without a tap.
  EXPECT_TRUE(window->chatInput->IsEditing());
  Type("The bridge is out.");
  Key(engine::Key::Enter);
  Frame(4);
  ASSERT_EQ(server->Received<CS_PlayerChat>().size(), 2u);
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Msg, "The bridge is out.");
  Picture("ChatWindowSentByEnter");

  // The button still sends.
  Type("ChatWindow/input/line", "Well met");
  Tap("ChatWindow/input/send");
  Frame(4);
  ASSERT_EQ(server->Received<CS_PlayerChat>().size(), 3u);
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Msg, "Well met");
}

TEST_F(ChatWindowJourney, AnotherLordsMarkupChangesNothingOnTheScreen) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  server->RunCommand("lord 1 Plain words.");
  Frame(3);
  const auto plain = Rows(window->worldlistView).back()->left;
  const Vec2 plainSize = plain->msg->node->Size();
  const float plainWidth = plain->msg->PreferredWidth();

  server->RunCommand("lord 1 <size=500><b>Plain words.</b></size>");
  Frame(3);
  const auto rows = Rows(window->worldlistView);
  ASSERT_GE(rows.size(), 2u);
  const auto hostile = rows.back()->left;
  ASSERT_TRUE(hostile->node->ActiveInHierarchy());
  EXPECT_EQ(hostile->msg->Value(), "Plain words.");
  EXPECT_EQ(hostile->msg->node->Size(), plainSize);
  EXPECT_FLOAT_EQ(hostile->msg->PreferredWidth(), plainWidth);
  // A one-letter guild tag stays letters: "<b> Bo" is read, not obeyed.
  EXPECT_EQ(hostile->roleName->PlainText(), "<b> Bo");
  EXPECT_EQ(hostile->vip->Value(), "3");
  Picture("ChatWindowHostile");
}

// A long line, another lord's or the player's own, wraps inside its bubble between words, a word split only when it
// is longer than a whole line; the bubble stays inside the panel and its row makes room for it, so the next line
// starts below it. A short line keeps a bubble as wide as its words.
TEST_F(ChatWindowJourney, ALongLineWrapsInsideItsBubbleAndItsRow) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  HallOpensTheWorldChannel();
  const Rect panel = CanvasSpace::ScreenRect(Find("ChatWindow/page"));
  const auto shown = [](const Ref<Node>& row) {
    const Ref<ChatMsgItem> item = row->Get<ChatMsgItem>();
    return item->right->node->ActiveInHierarchy() ? item->right : item->left;
  };
  // The newest `count` lines, which the list scrolls to.
  const auto expectLastFit = [&](int count) {
    const Ref<ListView> list = window->worldlistView;
    for (int i = list->DataCount() - count; i < list->DataCount(); ++i) {
      const Ref<Node> row = list->ContentAt(i);
      ASSERT_TRUE(row) << "line " << i << " is in view";
      const Ref<MsgUIItem> line = shown(row);
      const Ref<SpeechBubble> bubble = line->speechBubble;
      const std::string what = line->msg->Value().substr(0, 12);
      const Rect frame = CanvasSpace::ScreenRect(bubble->node);
      EXPECT_TRUE(test::Within(frame, panel, 0.5f)) << what << ": the bubble leaves the panel";
      const std::optional<Rect> letters = test::WordsOnScreen(line->msg);
      ASSERT_TRUE(letters) << what;
      EXPECT_TRUE(test::Within(*letters, frame)) << what << ": the words leave their bubble";
      // The bubble is its words' width, measured at the width they wrap at, and 30 more.
      EXPECT_FLOAT_EQ(bubble->node->Size().x,
                      std::min(bubble->selfText->PreferredWidth(), line->msg->node->Size().x) + 30)
          << what;
      if (const Ref<Node> next = list->ContentAt(i + 1)) {
        // The screen's y runs upwards.
        EXPECT_LE(CanvasSpace::ScreenRect(shown(next)->speechBubble->node).Max().y, frame.y)
            << what << ": the next line starts inside this one";
      }
      // Lines break between words; only a word longer than a line is split.
      const TextLayout& layout = line->msg->CurrentLayout();
      const std::u32string text = unicode::Decode(line->msg->Value());
      for (size_t l = 0; l + 1 < layout.lines.size(); ++l) {
        const std::u32string_view piece =
            std::u32string_view(text).substr(layout.lines[l].start, layout.lines[l].end - layout.lines[l].start);
        EXPECT_TRUE(piece.find(U' ') == std::u32string_view::npos || piece.back() == U' ')
            << what << ": line " << l << " ends inside a word";
      }
    }
  };

  const std::string words =
      "Riders from the north crossed the ford at dawn with banners of every house we know and some we have never "
      "seen, and they are asking for the road to the capital; hold the bridge until the host arrives";
  server->RunCommand("lord 1 " + words);
  server->RunCommand("lord 1 " + std::string(140, 'W'));
  Frame(4);
  expectLastFit(2);
  const Ref<ListView> list = window->worldlistView;
  EXPECT_GE(shown(list->ContentAt(list->DataCount() - 2))->msg->CurrentLayout().lines.size(), 2u);
  EXPECT_GE(shown(list->ContentAt(list->DataCount() - 1))->msg->CurrentLayout().lines.size(), 2u);
  Picture("ChatWindowLongLines");

  Type("ChatWindow/input/line", words);
  Tap("ChatWindow/input/send");
  Frame(4);
  server->RunCommand("lord 1 Well met.");
  Frame(4);
  expectLastFit(2);
  EXPECT_TRUE(list->ContentAt(list->DataCount() - 2)->Get<ChatMsgItem>()->right->node->ActiveInHierarchy());
  // The short line's bubble is as wide as its words on one line.
  const Ref<SpeechBubble> brief = shown(list->ContentAt(list->DataCount() - 1))->speechBubble;
  EXPECT_FLOAT_EQ(brief->node->Size().x, brief->selfText->PreferredWidth() + 30);
  Picture("ChatWindowOwnLongLine");
}

TEST_F(ChatWindowJourney, ALongLineBeingWrittenShowsItsEndAndGoesWhole) {
  ASSERT_TRUE(OpenFromTheHud());
  HallOpensTheWorldChannel();
  const Ref<InputField> field = Find("ChatWindow/input/line")->Get<InputField>();
  const Rect view = CanvasSpace::ScreenRect(Find("ChatWindow/input/line/view"));
  // Two lines as long, of other letters: the field draws each, its end in view.
  std::vector<std::vector<Color32>> drawn;
  for (const char letter : {'m', 'W'}) {
    Type("ChatWindow/input/line", std::string(240, letter));
    Frame(2);
    const Rect end = field->Label()->CharacterBox(240);
    EXPECT_TRUE(view.Contains(CanvasSpace::LocalToScreen(field->Label()->node, end.Center()))) << letter;
    drawn.push_back(Rendering::Capture().pixels);
  }
  EXPECT_NE(drawn[0], drawn[1]) << "the field draws nothing";
  Picture("ChatWindowLongInput");
  Tap("ChatWindow/input/send");
  Frame(4);
  ASSERT_EQ(server->Received<CS_PlayerChat>().size(), 1u);
  EXPECT_EQ(server->Received<CS_PlayerChat>().back()->Msg, std::string(240, 'W'));
}

TEST_F(ChatWindowJourney, TabsMarkUnreadChannelsAndTheGuildIsLockedWithoutOne) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  Tap("ChatWindow/tabs/system");
  Frame(2);
  EXPECT_TRUE(IsShown("ChatWindow/page/system"));
  EXPECT_FALSE(IsShown("ChatWindow/input"));
  EXPECT_TRUE(Shows("Hear ye! The realm welcomes a new lord"));

  server->RunCommand("lord 1 Anyone north?");
  Frame(3);
  EXPECT_TRUE(IsShown("ChatWindow/tabs/world/unread"));
  Picture("ChatWindowSystem");
  Tap("ChatWindow/tabs/world");
  Frame(2);
  EXPECT_FALSE(Chat().worldFlag);
  EXPECT_FALSE(IsShown("ChatWindow/tabs/world/unread"));

  // Outside a guild the guild page is locked and has no input; a send attempt is refused before it leaves.
  Tap("ChatWindow/tabs/guild");
  Frame(2);
  EXPECT_TRUE(IsShown("ChatWindow/tabs/guild/lock"));
  EXPECT_FALSE(IsShown("ChatWindow/input"));
  window->chatInput->SetText("Hello guild");
  window->Send();
  Frame(2);
  EXPECT_TRUE(Shows("Join a guild to speak in its channel."));
  EXPECT_TRUE(server->Received<CS_PlayerChat>().empty());
}

TEST_F(ChatWindowJourney, ByNameItOpensTheChannelGivenAndTheWorldWithoutOne) {
  EnterCity();
  UIManager::Instance().OpenWindowByStrAndParam("ChatWindow", {"3"}, kFullScreen);
  Frame(3);
  const auto window = UIManager::Instance().FindWindow<ChatWindow>();
  ASSERT_TRUE(window);
  EXPECT_EQ(Chat().chatChanel(), ChatChanel::SystemChanel);
  EXPECT_TRUE(IsShown("ChatWindow/page/system"));
  // Told again by code, it is no longer what its opening by name shows.
  AllowStale("ChatWindow");
  window->DynamicCall({});
  EXPECT_EQ(Chat().chatChanel(), ChatChanel::WorldChanel);
  EXPECT_TRUE(IsShown(std::string(kWorldRows)));
}

TEST_F(ChatWindowJourney, BelowTheHallLevelTheWorldRefusesAndNamesTheHall) {
  const auto window = OpenFromTheHud();
  ASSERT_TRUE(window);
  Chat().unlockChatBuildingLv = 99;
  window->chatInput->SetText("Too soon");
  window->Send();
  Frame(2);
  // The name of the hall runs straight into the level.
  EXPECT_TRUE(Shows("Town Hall99")) << AllTexts();
  EXPECT_TRUE(server->Received<CS_PlayerChat>().empty());
  EXPECT_EQ(window->chatInput->Text(), "Too soon");
}

}  // namespace
}  // namespace game
