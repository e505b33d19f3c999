/*
 * Drives the tip panel, the coloured bonus panel, the small dialogs, the quick-open helpers and
 * the font handling of labels through the running client. Windows are opened with the window
 * manager or a helper, then read back from the node tree by path or from the text on screen. Steps
 * inside a test build on one another: a window left open, a language set with Speak and a
 * registered open condition still hold for the lines below them. Errors that a step is meant to
 * log are announced with ExpectError before the call that causes them.
 */
#include "assets/AC_Font.h"
#include "engine/scene/Template.h"
#include "engine/text/Font.h"
#include "engine/text/Text.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "support/journey/ClientTest.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Navigation.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/items/SmallDialogs.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/items/XmlTextUIReanderer.h"
#include "ui/localisation/LanguageHandler.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

class HelpPanelsJourney : public test::ClientTest {
 protected:
  // Static so that the captureless condition lambda can read it. The lambda reads it whenever the
  // condition is asked, so changing the flag is enough and nothing has to be registered again.
  static inline bool allowPanel = false;
  static UIManager& Windows() { return UIManager::Instance(); }
  Ref<TipPanelWindow> Panel() { return Windows().OpenWindowReturnWin<TipPanelWindow>(kPopUp); }
  // Gives 0 for a panel that is not there as well as for an empty one, so a zero alone does not
  // tell the two apart.
  int Blocks() const {
    const Ref<Node> root = TryFind("TipPanelWindow/content/root");
    return root ? root->ChildCount() : 0;
  }
  static std::string FontOf(const Ref<Text>& text) { return text->GetFont() ? text->GetFont()->name : "default"; }
};

TEST_F(HelpPanelsJourney, AHelpButtonOpensItsTextOrTheDefaultOne) {
  const Ref<Node> button = InstantiateXml(R"(<Help name="help" tip="5" anchor="top-right" margin="20"/>)",
                                          UICanvasRoot::Instance()->FrontUI);
  Tap(button);
  EXPECT_EQ(TextOf("TipPanelWindow/mainRoot/header/title"), "Help");
  EXPECT_TRUE(Shows("Tap and hold an item"));
  Picture("TipPanelWindow");
  Tap("TipPanelWindow/mainRoot/header/close");
  Advance(300ms);

  const Ref<HelpButton> help = button->Get<HelpButton>();
  // With this type the button shows its own Text instead of the tip number from the XML. Tittle is
  // not set here: by the end of the tap it holds the words that belong to TittleId.
  help->type = HelpButonTexType::Text;
  help->Text = "Walls stop arrows. Towers shoot back.";
  help->TittleId = 12994;
  Tap(button);
  EXPECT_EQ(help->Tittle, "Proclamation");
  EXPECT_TRUE(Shows("Walls stop arrows."));
}

TEST_F(HelpPanelsJourney, PlainTextIsShownAsItStands) {
  const Ref<TipPanelWindow> panel = Panel();
  // The string holds an apostrophe, a bare <, a bare & and a tail that would close the attribute
  // and start an image node if it were pasted into XML unescaped. A single block afterwards shows
  // that it stayed text.
  panel->RenderText(
      "Don't let 3 < 5 & the guild's gold <b>run out</b>'/><node type='img' src='GoldIcon' width='9' height='9",
      "提示");
  // The title was passed in Chinese and reads "Help", so it is translated on its way to the
  // header.
  EXPECT_EQ(TextOf("TipPanelWindow/mainRoot/header/title"), "Help");
  EXPECT_EQ(Blocks(), 1);
  EXPECT_TRUE(Shows("Don't let 3 < 5 & the guild's"));
  EXPECT_FALSE(TryFind("TipPanelWindow/root/node_img_0"));
}

TEST_F(HelpPanelsJourney, DocumentsRenderTheirBlocksAndRetryApostrophes) {
  const Ref<TipPanelWindow> panel = Panel();
  panel->RenderXml(R"(<xml>
      <node type='text' textValue='The Hall' fontSize='26' color='1,0,0,1' marginTop='18'/>
      <node type='img' src='HeroLong101' width='160' height='200'/>
      <node type='text' textValue='The lord's seat. It can't fall.' fontSize='20' color='0.75,0.76,0.76,1' marginTop='19'/>
      <node type='video' src='x'/>
      <node type='text' textValue='No colour' marginTop='19'/>
    </xml>)",
                   "Town Hall");
  Picture("TestTipPanelWindowBlocks");
  // Every block carries the number 0; the unknown type is left out.
  const Ref<Node> root = Find("TipPanelWindow/content/root");
  // Five nodes go in and the video is dropped, which leaves four. The count is asserted because
  // Child(3), the text without a colour, is read by position below.
  ASSERT_EQ(root->ChildCount(), 4);
  EXPECT_EQ(root->Child(0)->Name(), "node0");
  EXPECT_EQ(root->Child(1)->Name(), "node_img_0");
  EXPECT_EQ(root->Child(3)->Name(), "node0");
  const Ref<Text> heading = root->Child(0)->Get<Text>();
  EXPECT_EQ(heading->GetColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(heading->FontSize(), 26);
  EXPECT_TRUE(root->Child(1)->ActiveInHierarchy());
  // A raw apostrophe ends a single-quoted attribute early, so this document cannot be parsed as
  // written. It is shown with backticks in place of the apostrophes, and a search for the text has
  // to use them too.
  EXPECT_TRUE(Shows("The lord`s seat. It can`t fall."));
  // A node without a colour ends with alpha 0, while the heading's "1,0,0,1" was read as red,
  // green, blue and alpha.
  EXPECT_EQ(root->Child(3)->Get<Text>()->GetColor().a, 0);

  // Chinese, Japanese and Korean lines keep their spaces from breaking.
  Speak(LanguageType::Ko);
  panel->RenderText("성문 을 열어라", "Gate");
  EXPECT_TRUE(Shows("성문\u00a0을\u00a0열어라"));
  Speak(LanguageType::En);

  ExpectError("The help text cannot be read");
  // The last tag is never closed, so replacing apostrophes cannot rescue it. The block left by the
  // Korean text must be gone as well, not just the new one missing.
  panel->RenderXml("<xml><node type='text' textValue='Unclosed' </xml>", "Oops");
  Frame();
  EXPECT_EQ(Blocks(), 0);
}

TEST_F(HelpPanelsJourney, TheColouredPanelAndTeamBonuses) {
  // The last two flags ask for bonds and for traits. With neither set, the user gets a message
  // instead of a panel.
  UIUtils::OpenTeamBuffWindow({101, 102}, false, false, false);
  Advance(100ms);
  EXPECT_TRUE(Shows("Choose at least one kind of bonus."));
  // A refused panel opens nothing, and nothing breaks.
  Windows().RegisterWindowsOpenCondition("TipPanelColorWindow", [] { return allowPanel; });
  UIUtils::OpenTeamBuffWindow({101, 102}, false, true, true);
  EXPECT_FALSE(Windows().FindWindow<TipPanelColorWindow>());
  allowPanel = true;
  UIUtils::OpenTeamBuffWindow({103}, false, true, false);
  EXPECT_EQ(TextOf("TipPanelColorWindow/mainRoot/header/title"), "Team bonuses");
  const Ref<TipPanelColorWindow> panel = Windows().FindWindow<TipPanelColorWindow>();
  // Hero 103 alone forms no bond, and the section says "None" rather than vanishing. The traits
  // heading is absent because that flag is false.
  EXPECT_EQ(panel->text->Value(), "Bonds\nNone\n");
  // The panel is already open and is filled again in place, so the reference fetched above sees
  // the new text.
  UIUtils::OpenTeamBuffWindow({101, 102}, false, true, true);
  EXPECT_EQ(panel->text->Value(),
            "Bonds\nSworn Brothers: Strength <color=#7ccf5a>+50</color> Intellect <color=#7ccf5a>+10%</color>\nTraits\n"
            "Vanguard[2]: the whole army gains Strength <color=#7ccf5a>+30</color>"
            " (<color=#ff5a46>Hal Fenwick</color>, <color=#ff7a66>Edwin Thorne</color>)\n");
  Picture("TipPanelColorWindow");
}

TEST_F(HelpPanelsJourney, SmallDialogsAnswerOnce) {
  List<bool> answers;
  Windows().OpenWindowReturnWin<AskWithImgWindow>(kPopUp)->Show("Edwin Thorne asks to join your court. Accept him?",
                                                                {kNoOwner, [&](bool yes) { answers.push_back(yes); }});
  Picture("AskWithImgWindow");
  Tap("AskWithImgWindow/mainRoot/body/footer/no");
  Advance(300ms);
  EXPECT_THAT(answers, testing::ElementsAre(false));
  EXPECT_FALSE(Windows().FindWindow<AskWithImgWindow>());

  int used = 0;
  const auto hint = Windows().OpenWindowReturnWin<UseItemHint>(kPopUp);
  // The string is an item id and a count. Three of item 5001003 come to 60 gold, the same price
  // GetItemCostMes gives for that pair.
  hint->Init("Drink an Energy Draught to march again?", "5001003:3", {kNoOwner, [&] { ++used; }}, {});
  // None is owned, so the whole need is priced in gold, in red as no gold is owned either.
  EXPECT_EQ(hint->ui.costItem->Value(), "<color=#C3362F>60</color>");
  Picture("UseItemHint");
  Tap("UseItemHint/mainRoot/body/footer/confirm");
  // Confirming runs the callback although the price is shown in red, so the callback must not take
  // the tap as proof that the cost is covered.
  EXPECT_EQ(used, 1);
  const auto free = Windows().OpenWindowReturnWin<UseItemHint>(kPopUp);
  free->Init("Proceed?", "", {}, {});
  EXPECT_FALSE(free->ui.layout->ActiveSelf());
}

TEST_F(HelpPanelsJourney, QuickOpenListsOpenWindowsWithTheirParameters) {
  // The first entry picks the kind of jump. For this kind the window's name follows, and then the
  // parameter that the window shows.
  UIUtils::QuestsQuickOpen(
      {"6", "NoticeBoardWindow", "The spring festival begins at dawn. All taxes are waived for three days."});
  EXPECT_TRUE(Shows("The spring festival begins at dawn."));
  Picture("NoticeBoardWindow");
  Windows().FinishAllWindow();

  UIUtils::OpenNoticeBoad("Bandits were seen near the western ford.");
  EXPECT_TRUE(Shows("Bandits were seen near the western ford."));

  ExpectError("没有配置跳转数据！");
  ExpectError("跳转数据为空");
  ExpectError("The item jump needs ids");
  UIUtils::QuestsQuickOpen({});
  UIUtils::QuestsQuickOpen({""});
  // An item jump with two values after its kind. The complete form, used in the locked bag test,
  // has five.
  UIUtils::QuestsQuickOpen({"3", "2", "13"});
  // Repeats, words that are not numbers, negatives and zero are dropped, and the ids left keep the
  // order in which they first appear.
  EXPECT_THAT(UIUtils::GetUseIds("1001|1002|1001|x|-4|0"), testing::ElementsAre(1001, 1002));
}

TEST_F(HelpPanelsJourney, ALockedBagOpensNothingMore) {
  Windows().RegisterWindowsOpenCondition("BackPackWindow", [] { return false; });
  const auto bag = UIUtils::OpenBackPackByType(3);
  // A refused window still gives a finished task with a false result, so code waiting for the bag
  // does not hang.
  EXPECT_FALSE(bag.IsPending());
  EXPECT_FALSE(bag.Result());
  UIUtils::QuestsQuickOpen({"3", "2", "13|14", "1", "ItemUseWindow", "BackPackWindow"});
  // Gives any follow-up step time to run. Without it, the checks that nothing appeared could pass
  // too early.
  Advance(1s);
  EXPECT_FALSE(Shows("You have no Food"));
  EXPECT_EQ(Windows().WindowCount(), 0);

  EXPECT_EQ(UIUtils::ChooseSoldierCamp({}), std::nullopt);
  // Among camps marked true the last one wins, here 103 over 101. With none marked, the first camp
  // is taken.
  EXPECT_EQ(UIUtils::ChooseSoldierCamp({{101, true}, {102, false}, {103, true}}), 103);
  EXPECT_EQ(UIUtils::ChooseSoldierCamp({{101, false}, {102, false}}), 101);
}

TEST_F(HelpPanelsJourney, LabelsTakeTheFontOfEachLanguageAndGiveTheirOwnBack) {
  // The sizes are chosen by language: from this list English takes 21 and Chinese 20.
  const Ref<Node> node = InstantiateXml(R"(<Text text="Hall" component="LanguageHandler" TextLanguageId="12921"
      OverrideFontSize="20;21;22;23;24" LineSpaces=""/>)",
                                        UICanvasRoot::Instance()->FrontUI);
  const Ref<Text> text = node->Get<Text>();
  const Ref<LanguageHandler> handler = node->Get<LanguageHandler>();
  // Shown under English, it took the English font at once.
  EXPECT_EQ(FontOf(text), "FontEng");

  handler->Do(LanguageType::En);
  EXPECT_EQ(FontOf(text), "FontEng");
  EXPECT_EQ(text->FontSize(), 21);
  EXPECT_EQ(text->PlainText(), "Hal Fenwick");
  handler->Do(LanguageType::Ko);
  EXPECT_EQ(FontOf(text), "FontKo");
  EXPECT_FLOAT_EQ(text->LineSpacing(), 1);
  handler->Do(LanguageType::En);
  EXPECT_EQ(FontOf(text), "FontEng");
  handler->Do(LanguageType::Ch);
  // The English font was put on as soon as the label was made, so the handler has to remember the
  // label's own font from before that to give it back here.
  EXPECT_EQ(FontOf(text), "default");
  EXPECT_EQ(text->FontSize(), 20);

  ExpectError("languageId 4242 not found!");
  EXPECT_EQ(LanguageManager::ToLanguage(4242), "");
  EXPECT_EQ(LanguageManager::ToLanguageAssetName("DHHD_titleC__4", false, LanguageType::En), "DHHD_titleC__1");
}

}  // namespace
}  // namespace game
