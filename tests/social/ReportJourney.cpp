#include <algorithm>
#include <cmath>
#include <regex>
#include <set>

#include "assets/AC_UI.h"
#include "battle/view/GameplayController.h"
#include "common/text/Format.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/io/Clock.h"
#include "engine/render/Sprite.h"
#include "engine/text/Text.h"
#include "engine/text/TextLayout.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "protocol/army/Armies.h"
#include "protocol/battle/Results.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Marches.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/View.h"
#include "sandbox/GameServer.h"
#include "social/chat/ChatManager.h"
#include "social/chat/ChatWindow.h"
#include "social/chat/EmojiText.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "social/mail/MailWindow.h"
#include "social/mail/PopMailWindow.h"
#include "social/reports/BattleReportWindow.h"
#include "social/reports/CollectWindow.h"
#include "social/reports/EscortReportWindow.h"
#include "social/reports/SearchWindow.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/framework/UIManager.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "worldmap/coords/WorldMapIndex.h"
#include "worldmap/links/HrefHub.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int32_t kFightTab = static_cast<int32_t>(ClientMailType::FIGHT);
constexpr int32_t kReportTab = static_cast<int32_t>(ClientMailType::REPORT);

class ReportJourney : public CityJourney {
 protected:
  ReportJourney() {
    LogIn();
    server->RunCommand("samplereports");
  }

  /// The mailbox on a tab, with the report of that title opened from its row.
  void OpenReport(int32_t tab, std::string_view title) {
    if (!UIManager::Instance().FindWindow<MailWindow>()) {
      EnterCity();
      Tap("MainCityWindow/LeftObg/mail/button/icon");
      Frame(3);
    }
    Tap(Format("MailWindow/tabs/tab{0}", tab));
    Frame(2);
    const auto window = UIManager::Instance().FindWindow<MailWindow>();
    ASSERT_TRUE(window);
    // The list draws the rows in sight: further ones come up as it scrolls.
    for (int scrolled = 0; scrolled < 4; ++scrolled) {
      for (const auto& row : window->loopList->items) {
        if (row && row->node->ActiveInHierarchy() && row->title->Value() == title) {
          Tap(row->openBtn->node);
          Frame(3);
          return;
        }
      }
      Drag("MailWindow/page/box/mails/list", {0, 200});
      Frame(2);
    }
    FAIL() << "no mail titled " << title;
  }

  template <class View>
  static Ref<View> Shown(const std::string& name) {
    const auto window = UIManager::Instance().FindWindow<MailWindow>();
    if (!window || !window->mailWins.contains(name)) return {};
    return window->mailWins.at(name).template As<View>();
  }

  /// The words of a node under `root`, shown or not.
  static std::string Words(const Ref<Node>& root, std::string_view path) {
    const Ref<Node> found = root ? root->Find(path) : Ref<Node>();
    const Ref<Text> text = found ? found->Get<Text>() : Ref<Text>();
    return text ? text->Value() : std::string("<none>");
  }

  static bool Active(const Ref<Node>& root, std::string_view path) {
    const Ref<Node> found = root ? root->Find(path) : Ref<Node>();
    return found && found->ActiveInHierarchy();
  }

  // Each path under `root` with the words it must show.
  void ExpectTexts(const std::string& root,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> expected) {
    for (const auto& [path, words] : expected) EXPECT_EQ(TextOf(Concat(root, path)), words) << path;
  }

  static std::string View(std::string_view name) { return Concat("MailWindow/page/box/reading/views/", name); }

  /// Army 1 as the formation screen saves it: swordsmen under the first hero.
  static Ptr<CS_ArmyConf> ArmyOne(int soldiers) {
    return New<CS_ArmyConf>(CS_ArmyConf{
        .TeamId = 1,
        .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .HeroId = 10027, .SoldId = 1001, .SoldNum = soldiers})}});
  }

  /// The number on a badge that shows a count, 0 while it is hidden.
  int CountOn(const std::string& badge) const { return IsShown(badge) ? std::stoi(TextOf(badge)) : 0; }
};

TEST_F(ReportJourney, AFieldBattleShowsItsSidesFiguresGoodsAndEngagements) {
  OpenReport(kFightTab, "Victory over the Red Hand");
  const std::string view = View("BattleReportWindow");
  Picture("BattleReportWindow");
  EXPECT_EQ(TextOf(view + "/head/where/cord"), "(130,132)");
  EXPECT_EQ(TextOf(view + "/head/where/place"), "Raiders");
  // The player's own side is found by name, wherever it stands in the list.
  EXPECT_EQ(TextOf(view + "/head/sides/self/name"), "Ann");
  EXPECT_EQ(TextOf(view + "/head/sides/target/name"), "Red Hand bandits");
  const std::string figures = view + "/body/content/figures";
  ExpectTexts(figures, {{"/own/soldiers/title", "Your troops"},
                        {"/own/soldiers/num", "7400"},
                        {"/own/woundedShare/num", "12%"},
                        {"/enemy/soldiers/title", "Enemy troops"}});
  EXPECT_TRUE(Shows("Your troops took 3 captives."));
  EXPECT_FALSE(IsShown(view + "/body/content/infos/caught"));
  EXPECT_FALSE(IsShown(view + "/body/content/infos/wall"));
  EXPECT_EQ(TextOf(view + "/body/content/goods/title"), "Goods plundered");
  EXPECT_TRUE(IsShown(view + "/bottom/receive"));

  // Two engagements: the first open, the second folded; folding the first hides its troop lists.
  const auto report = Shown<BattleReportWindow>("BattleReportWindow");
  ASSERT_TRUE(report);
  // The body scrolls between the view's head and its buttons: the view, not the screen, gives the height.
  const auto bodyHeight = [&] { return report->data.scrollRect->Size().y; };
  const float viewHeight = report->node->Size().y;
  EXPECT_LT(viewHeight, UICanvasRoot::Instance()->GetRootGameObject()->Size().y);
  EXPECT_NEAR(bodyHeight(), viewHeight - BattleReportWindow::TopHeight - BattleReportWindow::BottomHeight, 0.5f);
  const auto& rows = report->data.groupGrid->ItemUsed;
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(Words(rows[0], "head/title"), "Engagement 1");
  EXPECT_EQ(Words(rows[1], "head/title"), "Engagement 2");
  EXPECT_TRUE(Active(rows[0], "ownTeam"));
  EXPECT_FALSE(Active(rows[1], "ownTeam"));
  EXPECT_TRUE(Active(rows[1], "effects"));
  // Squares at even places carry the stripe; a hero leading two squares counts once among the effects.
  const auto team = rows[0]->Find("ownTeam")->Get<UIGridCount>()->ItemUsed;
  ASSERT_EQ(team.Count(), 3);
  EXPECT_EQ((List<bool>{Active(team[0], "background"), Active(team[1], "background"), Active(team[2], "background")}),
            (List<bool>{true, false, true}));
  EXPECT_EQ(Words(team[0], "hero/line/loyalty"), "<color=#67D940FF>+2</color>");
  EXPECT_EQ(Words(team[2], "hero/line/loyalty"), "<color=#C3362FFF>-3</color>");
  EXPECT_EQ(Words(team[1], "hero/line/exp"), "0");
  EXPECT_TRUE(Active(rows[0], "effects/own/formation/title"));
  EXPECT_FALSE(Active(rows[0], "effects/enemy/formation/title"));
  Tap(rows[0]->Find("head/fold"));
  EXPECT_FALSE(Active(rows[0], "ownTeam"));
  EXPECT_FALSE(Active(rows[0], "ownTitle"));
  EXPECT_TRUE(Active(rows[0], "effects"));
  Tap(rows[0]->Find("head/fold"));
  EXPECT_TRUE(Active(rows[0], "ownTeam"));
  Drag(view + "/body", {0, 330});
  Frame(2);
  Picture("BattleMailGroupItem");
  // Both armies' lists read at one size each for the heroes and for the troops: no long name ("Maren of the Marsh",
  // "Veteran Swordsmen") shrinks or is cut; it wraps between words.
  for (const std::string_view column : {"hero/name", "soldier"}) {
    std::set<float> sizes;
    for (const std::string_view list : {"ownTeam", "enemyTeam"}) {
      const Ref<Node> grid = rows[0]->Find(list);
      Layout::RebuildNow(grid);
      for (const Ref<Node>& square : grid->Get<UIGridCount>()->ItemUsed) {
        const Ref<Text> words = square->Find(column)->Get<Text>();
        sizes.insert(words->CurrentLayout().fontSize);
        EXPECT_FALSE(words->CurrentLayout().truncated) << words->PlainText();
        EXPECT_EQ(BrokenWords(square->Find(column)->Path()), std::vector<std::string>{});
      }
    }
    EXPECT_EQ(sizes.size(), 1U) << column << ": " << testing::PrintToString(sizes);
  }
  for (const std::string_view title : {"ownTitle", "enemyTitle"})
    EXPECT_EQ(BrokenWords(rows[0]->Find(title)->Path()), std::vector<std::string>{}) << title;

  Tap(view + "/bottom/receive");
  Frame(3);
  EXPECT_FALSE(IsShown(view + "/bottom/receive"));
  Advance(3s);  // past the tips of what came in
  Picture("BattleReportCollected");
  OpenReport(kFightTab, "Victory over the Red Hand");  // shown again, now without its bar
  EXPECT_NEAR(bodyHeight(), viewHeight - BattleReportWindow::TopHeight - BattleReportWindow::NoBtnBottomHeight, 0.5f);
}

TEST_F(ReportJourney, AnEngagementAsksForItsRecordAndAMissingOneSaysSo) {
  OpenReport(kFightTab, "Victory over the Red Hand");
  const auto report = Shown<BattleReportWindow>("BattleReportWindow");
  ASSERT_TRUE(report);
  const auto rows = report->data.groupGrid->ItemUsed;
  ASSERT_EQ(rows.Count(), 2);
  Tap(rows[1]->Find("head/replay"));
  ASSERT_TRUE(RunUntil([this] { return Shows("That battle record can no longer be found."); }, 10s));
  EXPECT_EQ(server->Received<CS_GetBattleRecord>().back()->RecordName, "report_field_2");
  EXPECT_FALSE(GameplayController::IsInBattle());

  Tap(rows[0]->Find("head/replay"));
  ASSERT_TRUE(RunUntil([this] { return server->Received<CS_GetBattleRecord>().size() == 2; }, 5s));
  EXPECT_EQ(server->Received<CS_GetBattleRecord>().back()->RecordName, "report_field_1");
}

TEST_F(ReportJourney, AWallBattleAndPlunderLostReadAsSuch) {
  OpenReport(kFightTab, "Assault on Edric's wall");
  const std::string view = View("BattleReportWindow");
  const std::string figures = view + "/body/content/figures";
  // The wall was breached: the enemy rows count the wall, and the server's word on the breach is shown.
  EXPECT_EQ(TextOf(figures + "/enemy/soldiers/title"), "Wall defenders");
  EXPECT_EQ(TextOf(figures + "/own/soldiers/title"), "Your troops");
  EXPECT_TRUE(IsShown(figures + "/own/remaining"));
  EXPECT_TRUE(Shows("The wall is breached: the defenders' engines are broken."));
  // Nothing beside it says that the wall held.
  EXPECT_FALSE(IsShown(view + "/body/content/infos/wall"));
  EXPECT_FALSE(Shows("城墙器械"));
  EXPECT_FALSE(IsShown(view + "/body/content/goods"));

  // The same view shows the next battle: no earlier line, title or side remains.
  OpenReport(kFightTab, "Battle at the seat");
  Picture("BattleReportWindowLost");
  const auto report = Shown<BattleReportWindow>("BattleReportWindow");
  ASSERT_TRUE(report);
  EXPECT_EQ(TextOf(figures + "/enemy/soldiers/title"), "Enemy troops");
  EXPECT_FALSE(IsShown(view + "/body/content/infos/content"));
  EXPECT_FALSE(IsShown(view + "/body/content/infos/wall"));
  EXPECT_EQ(report->data.wallDefenceTxt->Value(), "The wall stood firm.");
  EXPECT_TRUE(Shows("The enemy took 2 of your men captive."));
  EXPECT_EQ(TextOf(view + "/body/content/goods/title"), "Goods lost");
  EXPECT_FALSE(IsShown(view + "/bottom"));
  EXPECT_EQ(TextOf(view + "/head/sides/target/name"), "Red Hand bandits");
}

TEST_F(ReportJourney, ARallyShowsItsLeaderArmiesAndMarks) {
  OpenReport(kFightTab, "The rally broke the Royal Guards");
  const std::string view = View("MassReportWindow");
  Picture("MassReportWindow");
  ExpectTexts(
      view, {{"/head/sides/leader/name", "Edric"}, {"/head/sides/own/armies", "4"}, {"/head/sides/enemy/armies", "2"}});
  EXPECT_TRUE(IsShown(view + "/head/sides/own/mark/won"));
  EXPECT_FALSE(IsShown(view + "/head/sides/own/mark/lost"));
  EXPECT_TRUE(IsShown(view + "/head/sides/enemy/mark/lost"));
  EXPECT_EQ(TextOf(view + "/head/where/place"), "Royal Guards");
  EXPECT_EQ(TextOf(view + "/body/content/figures/own/soldiers/num"), "18000");
  EXPECT_FALSE(IsShown(View("BattleReportWindow")));
  // The date reads whole and ends before the Keep button begins.
  EXPECT_EQ(CutTexts(view + "/head/where/time"), std::vector<std::string>{});
  const Ref<Text> date = Find(view + "/head/where/time")->Get<Text>();
  const Rect keep = CanvasSpace::ScreenRect(Find(view + "/head/where/save"));
  for (const GlyphQuad& glyph : date->CharacterQuads()) {
    if (!glyph.page) continue;
    const Vec2 end = CanvasSpace::LocalToScreen(date->node, {glyph.rect.x + glyph.rect.width, glyph.rect.y});
    EXPECT_LT(end.x, keep.x) << date->PlainText();
  }
  // A long place's name gives way to the date, which still reads whole: it was cut to "26-…".
  Find(view + "/head/where/place")->Get<Text>()->SetText("The Warcamp of the Royal Guards of Ravenpass");
  Frame(2);
  EXPECT_EQ(CutTexts(view + "/head/where/time"), std::vector<std::string>{});
  const std::optional<Rect> dateDrawn = test::WordsOnScreen(date);
  const std::optional<Rect> placeDrawn = test::WordsOnScreen(Find(view + "/head/where/place")->Get<Text>());
  ASSERT_TRUE(dateDrawn && placeDrawn);
  EXPECT_FALSE(dateDrawn->Overlaps(*placeDrawn));
  EXPECT_LT(dateDrawn->Max().x, keep.x);
  Picture("MassReportWindowLongPlace");
}

TEST_F(ReportJourney, AScoutReportTellsWhatItsDetailLevelAllows) {
  OpenReport(kReportTab, "Scouts' report: Edric's city");
  const std::string view = View("SearchWindow") + "/body/content";
  Picture("SearchWindow");
  ExpectTexts(view, {{"/lord/position/cord", "(210 , 188)"},
                     {"/lord/keep", "Keep level 8"},
                     {"/facts/defence/value", "(3200/5000)"}});
  // Level 11: every army in detail, science still unknown.
  EXPECT_EQ(TextOf(view + "/facts/warScience/value"), "???");
  const auto scout = Shown<SearchWindow>("SearchWindow");
  ASSERT_TRUE(scout);
  const auto armies = scout->data.gridCount->ItemUsed;
  ASSERT_EQ(armies.Count(), 3);
  EXPECT_EQ(Words(armies[0], "owner"), "Army of Edric");
  EXPECT_EQ(Words(armies[1], "owner"), "Army of Maud");
  EXPECT_EQ(Words(armies[1], "groups/group(Clone)/count"), "1500");
  // The army without groups keeps its place in the grid and is hidden.
  EXPECT_FALSE(armies[2]->ActiveInHierarchy());
  // The delete button follows the other actions.
  EXPECT_EQ(Find(view + "/buttons/delete")->SiblingIndex(), 2);
  // Shown again, each block keeps its caption before the owner's name.
  OpenReport(kReportTab, "Your city was scouted");
  OpenReport(kReportTab, "Scouts' report: Edric's city");
  EXPECT_EQ(Words(armies[0], "owner"), "Army of Edric");

  OpenReport(kReportTab, "Scouts' report: a seat of the realm");
  const std::string city = View("SearchOtherWindow") + "/body/content";
  Picture("SearchOtherWindow");
  ExpectTexts(city,
              {{"/city/holder", "Maud"}, {"/city/position/cord", "(384 , 128)"}, {"/facts/troops/value", "(4K)"}});
  // The first army block was filled before in the other view's grid, not this one: its caption is the template's.
  EXPECT_EQ(TextOf(city + "/armies/army(Clone)/owner"), "Army of Maud");
  const auto known = Shown<SearchOtherWindow>("SearchOtherWindow");
  ASSERT_TRUE(known);
  const Ref<Sprite> seat = known->data.headImg->GetSprite();

  // The same view shows next a city that the tables do not know: nothing of the seat stays on it.
  SpecialMail unknown{.Type = static_cast<int32_t>(SpecialMailType::Zhenchacity)};
  unknown.ZhenchaCity = New<SpecialMailZhCCity>(SpecialMailZhCCity{.CityID = 987654, .X = 7, .Y = 9, .Chaju = 9});
  MailInfo mail{.Title = "Scouts' report: a ruin", .MailType = MailType::Report, .Eid = 9301};
  mail.Special = ByteString::CopyFrom(unknown.ToByteArray());
  server->Push(SC_MailAdd{.Mails = {New<MailInfo>(mail)}});
  Frame(2);
  OpenReport(kReportTab, "Scouts' report: a ruin");
  Picture("SearchOtherWindowUnknownCity");
  ExpectTexts(city, {{"/city/name", "???"}, {"/city/position/cord", "(7 , 9)"}});
  const Ref<Sprite> shown = known->data.headImg->GetSprite();
  EXPECT_NE(shown, seat);
  EXPECT_EQ(shown, AC_UI::GetAssetFromUI<Sprite>("MiniMapCounty"));  // the template's
}

TEST_F(ReportJourney, BeingScoutedNamesTheScoutAndBothPlaces) {
  OpenReport(kReportTab, "Your city was scouted");
  const std::string view = View("BeSearchedWindow") + "/body/content";
  Picture("BeSearchedWindow");
  EXPECT_EQ(TextOf(view + "/scout/name"), "Maud");
  EXPECT_EQ(TextOf(view + "/words/line"), "Maud [Ravens] scouted your city at (120,130) from (140,96).");
  EXPECT_TRUE(Shows("Raise your watchtower and keep troops at home: a scouted city is often attacked next."));
}

// Each view dates its mail in its own form: the list with the month, day and seconds, a battle's and an escort's
// header with the year's two digits, a gathering's and a scout's with the whole year.
TEST_F(ReportJourney, TheListAndEachReportDateTheMailInTheirOwnForm) {
  const auto matches = [](const Ref<Text>& label, const char* pattern) {
    return label && std::regex_match(label->PlainText(), std::regex(pattern));
  };
  const char* twoDigitYear = R"(\d\d-\d\d-\d\d \d\d:\d\d)";
  const char* wholeYear = R"(\d{4}/\d\d/\d\d \d\d:\d\d)";
  OpenReport(kFightTab, "Victory over the Red Hand");
  const auto window = UIManager::Instance().FindWindow<MailWindow>();
  ASSERT_TRUE(window);
  int rows = 0;
  for (const auto& row : window->loopList->items) {
    if (!row || !row->node->ActiveInHierarchy()) continue;
    ++rows;
    EXPECT_TRUE(matches(row->timeLbl, R"(\d\d-\d\d \d\d:\d\d:\d\d)")) << row->timeLbl->PlainText();
  }
  EXPECT_GT(rows, 0);
  const auto battle = Shown<BattleReportWindow>("BattleReportWindow");
  ASSERT_TRUE(battle);
  EXPECT_TRUE(matches(battle->data.timeLbl, twoDigitYear)) << battle->data.timeLbl->PlainText();
  OpenReport(kReportTab, "The caravan was waylaid");
  const auto escort = Shown<EscortReportWindow>("EscortReportWindow");
  ASSERT_TRUE(escort);
  EXPECT_TRUE(matches(escort->timeLbl, twoDigitYear)) << escort->timeLbl->PlainText();
  OpenReport(kReportTab, "Gathering done");
  const auto gathering = Shown<CollectWindow>("CollectWindow");
  ASSERT_TRUE(gathering);
  EXPECT_TRUE(matches(gathering->timeLbl, wholeYear)) << gathering->timeLbl->PlainText();
  OpenReport(kReportTab, "Scouts' report: Edric's city");
  const auto scout = Shown<SearchWindow>("SearchWindow");
  ASSERT_TRUE(scout);
  EXPECT_TRUE(matches(scout->data.timeLbl, wholeYear)) << scout->data.timeLbl->PlainText();
}

TEST_F(ReportJourney, AGatheringAndAnEscortShowWhatCameHomeAndWhatWasLost) {
  // A gathering whose army came home without groups hides the army; the next report shows its army again.
  SpecialMail empty{.Type = static_cast<int32_t>(SpecialMailType::Gather)};
  empty.Caiji = New<SpecialMailGather>(SpecialMailGather{.ResId = 1301, .ResType = 13, .Value = 10});
  MailInfo mail{.Title = "Gathering cut short", .MailType = MailType::Report, .Eid = 9300};
  mail.Special = ByteString::CopyFrom(empty.ToByteArray());
  server->Push(SC_MailAdd{.Mails = {New<MailInfo>(mail)}});
  Frame(2);
  OpenReport(kReportTab, "Gathering cut short");
  EXPECT_FALSE(IsShown(View("CollectWindow") + "/body/content/army"));

  OpenReport(kReportTab, "Gathering done");
  const std::string gather = View("CollectWindow") + "/body/content";
  Picture("CollectWindow");
  ExpectTexts(
      gather,
      {{"/point/position/cord", "(12 , 305)"}, {"/point/gathered/amount", "+18.5K"}, {"/army/owner", "Army of Ann"}});
  EXPECT_TRUE(IsShown(gather + "/army/groups/group(Clone)"));

  OpenReport(kReportTab, "The caravan was waylaid");
  const std::string escort = View("EscortReportWindow") + "/body/content";
  Picture("EscortReportWindow");
  EXPECT_TRUE(IsShown(escort + "/target/outcome/bad"));
  EXPECT_FALSE(IsShown(escort + "/target/outcome/good"));
  EXPECT_TRUE(IsShown(escort + "/warning"));
  EXPECT_EQ(TextOf(escort + "/target/place/cord"), "(200,210)");
  // The lost entry without an item keeps its place hidden; the one after it shows, a count of 0 in red.
  const auto lost = Find(escort + "/lost/items")->Get<UIGridCount>()->ItemUsed;
  ASSERT_EQ(lost.Count(), 3);
  EXPECT_EQ((List<bool>{lost[0]->ActiveInHierarchy(), lost[1]->ActiveInHierarchy(), lost[2]->ActiveInHierarchy()}),
            (List<bool>{true, false, true}));
  EXPECT_TRUE(IsShown(escort + "/left"));
  EXPECT_TRUE(CanTap(escort + "/buttons/receive"));
  Tap(escort + "/buttons/receive");
  Frame(3);
  Advance(3s);
  Picture("EscortReportCollected");
}

TEST_F(ReportJourney, AReportSharedToTheWorldOpensFromItsChatLinkWithoutItsButtons) {
  OpenReport(kFightTab, "Victory over the Red Hand");
  Tap(View("BattleReportWindow") + "/head/where/share");
  Frame(2);
  Tap("MailShareSelectWindow/mainRoot/body/channels/world");
  Frame(3);
  EXPECT_TRUE(Shows("The mail was shared with the world."));
  BackToCity();

  Tap("MainCityWindow/Bottom/chat");
  Frame(3);
  const auto chat = UIManager::Instance().FindWindow<ChatWindow>();
  ASSERT_TRUE(chat);
  Picture("ChatWindowWithReport");
  const int last = chat->worldlistView->DataCount() - 1;
  ASSERT_GE(last, 0);
  const Ref<EmojiText> line = chat->worldlistView->ContentAt(last)->Get<ChatMsgItem>()->right->msg.As<EmojiText>();
  ASSERT_TRUE(line && !line->HrefInfos().empty() && !line->HrefInfos()[0].boxes.empty());
  Tap(CanvasSpace::LocalToScreen(line->node, line->HrefInfos()[0].boxes[0].Center()));
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<PopMailWindow>());
  Picture("PopMailWindowReport");
  const std::string view = "PopMailWindow/mainRoot/body/views/BattleReportWindow";
  EXPECT_EQ(TextOf(view + "/head/sides/target/name"), "Red Hand bandits");
  EXPECT_EQ(TextOf(view + "/body/content/figures/own/soldiers/num"), "7400");
  for (const char* button : {"/head/where/share", "/head/where/delete", "/head/where/save", "/bottom"}) {
    EXPECT_FALSE(IsShown(view + button)) << button;
  }
}

// Another lord's shared battle names neither side as the player: it reads by position, never with the previous
// report's side standing in.
TEST_F(ReportJourney, ASharedBattleOfOtherLordsShowsItsOwnSides) {
  EnterCity();
  const auto share = [](std::string first, std::string second) {
    SpecialMail special{.Type = static_cast<int32_t>(SpecialMailType::FightMail)};
    special.FightMailInfo = New<FightMailInfo>(
        FightMailInfo{.Infos = {New<FightObjectInfo>(FightObjectInfo{.Name = std::move(first), .X = 1, .Y = 2}),
                                New<FightObjectInfo>(FightObjectInfo{.Name = std::move(second), .X = 3, .Y = 4})}});
    MailInfo mail{.Title = "A battle", .MailType = MailType::Fight, .Eid = 6};
    mail.Special = ByteString::CopyFrom(special.ToByteArray());
    HrefHub::GoOut(Concat("report|", MailUtils::EncompressMailInfo(mail)));
  };
  const std::string view = "PopMailWindow/mainRoot/body/views/BattleReportWindow/head/sides/";
  share("Ann", "Red Hand bandits");
  Frame(3);
  EXPECT_EQ(TextOf(view + "self/name"), "Ann");
  share("Edric", "Maud");
  Frame(3);
  EXPECT_EQ(TextOf(view + "self/name"), "Edric");
  EXPECT_EQ(TextOf(view + "target/name"), "Maud");
}

// A shared battle with one side, or with no battle at all, has nothing to show: it opens nothing, and says so in the
// log.
TEST_F(ReportJourney, ASharedReportItsViewCannotShowOpensNothing) {
  EnterCity();
  SpecialMail lonely{.Type = static_cast<int32_t>(SpecialMailType::FightMail)};
  lonely.FightMailInfo =
      New<FightMailInfo>(FightMailInfo{.Infos = {New<FightObjectInfo>(FightObjectInfo{.Name = "Ann"})}});
  SpecialMail scoutless{.Type = static_cast<int32_t>(SpecialMailType::Zhenchacity)};
  for (const SpecialMail& special :
       {lonely, scoutless, SpecialMail{.Type = static_cast<int32_t>(SpecialMailType::Mass)}}) {
    MailInfo mail{.Title = "A report", .MailType = MailType::Fight, .Eid = 5};
    mail.Special = ByteString::CopyFrom(special.ToByteArray());
    HrefHub::GoOut(Concat("report|", MailUtils::EncompressMailInfo(mail)));
    Frame(2);
    EXPECT_FALSE(UIManager::Instance().FindWindow<PopMailWindow>()) << special.Type;
  }
  EXPECT_EQ(Logged("lacks what its view shows"), 3);
}

// Another account of the stand-in attacks the player's city: the defence reads as hers, with the goods she lost and a
// replay of the battle; his own report of it names what he won and offers nothing to collect.
TEST_F(ReportJourney, AnAttackByAnotherAccountReadsOnEachSideAndTheDefenceReplays) {
  server->RunCommand("addsold 1000");
  server->RunCommand("grant 13:600000,14:300000");
  ASSERT_TRUE(server->Receive(ArmyOne(60)));
  const auto ann = server->CurrentPlayer().Data();
  server->AutoRoleName = "Bob2";
  sandbox::Player& bob = server->SignInAway("bob");
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(server->Receive(ArmyOne(300)));
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(CS_GotoBattle{.Posx = ann.X,
                                                               .Posy = ann.Y,
                                                               .SceneType = 10,
                                                               .Id = ann.Id,
                                                               .ArmyId = 1,
                                                               .GotoType = static_cast<int32_t>(GotoType::GotoAtt)})));
  // His stand-in ends his due jobs as his next request comes in: a look at the map, once his army is there.
  Advance(8min);
  ASSERT_TRUE(
      server->Receive(New<CS_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = ann.X, .Posy = ann.Y})));
  Advance(2s);
  OpenReport(kFightTab, "Your city was attacked by Bob2");
  const std::string view = View("BattleReportWindow");
  Picture("BattleReportDefence");
  EXPECT_EQ(TextOf(view + "/head/sides/self/name"), "Ann");
  EXPECT_EQ(TextOf(view + "/head/sides/target/name"), "Bob2");
  EXPECT_EQ(TextOf(view + "/head/where/cord"), Format("({0},{1})", ann.X, ann.Y));
  EXPECT_EQ(TextOf(view + "/body/content/figures/own/soldiers/num"), "60");
  EXPECT_EQ(TextOf(view + "/body/content/goods/title"), "Goods lost");
  EXPECT_TRUE(IsShown(view + "/body/content/goods"));
  // The goods' block is as tall as its title and items, not folded away under the engagements.
  EXPECT_GE(Find(view + "/body/content/goods")->Size().y,
            Find(view + "/body/content/goods/title")->Size().y + Find(view + "/body/content/goods/items")->Size().y);
  EXPECT_FALSE(IsShown(view + "/bottom"));
  Drag(view + "/body", {0, 1500});
  Frame(2);
  Picture("BattleReportDefenceEngagement");
  const auto report = Shown<BattleReportWindow>("BattleReportWindow");
  ASSERT_TRUE(report);
  const auto rows = report->data.groupGrid->ItemUsed;
  ASSERT_EQ(rows.Count(), 1);
  Tap(rows[0]->Find("head/replay"));
  ASSERT_TRUE(RunUntil([this] { return !server->Received<CS_GetBattleRecord>().empty(); }, 5s));
  Frame(10);
  EXPECT_FALSE(Shows("That battle record can no longer be found.")) << "her report's replay is kept";

  // His report, as his box keeps it: the goods won, nothing to collect.
  const auto& box = bob.State<SC_MailList>().Mails;
  const auto his = std::ranges::find_if(box, [](const auto& mail) { return mail->Title == "Victory at Ann's city"; });
  ASSERT_NE(his, box.end());
  EXPECT_EQ((*his)->Receive, 1);
  EXPECT_EQ((*his)->Items.find('-'), std::string::npos);
  EXPECT_FALSE((*his)->Items.empty());
}

// Reports that came while the lord was away, from his own gathering and from another lord who scouted and attacked his
// city: back in the morning, the HUD's mail count is what the mailbox's tabs add up to, and reading one takes one off
// both.
TEST_F(ReportJourney, ReportsThatCameOvernightCountOnTheHudAsTheMailboxsTabsDo) {
  // Army 1 stays home to hold the city; a second band of swordsmen goes gathering.
  server->RunCommand("addsold 1000");
  ASSERT_TRUE(server->Receive(ArmyOne(60)));
  ASSERT_TRUE(server->Receive(New<CS_ArmyConf>(
      CS_ArmyConf{.TeamId = 2, .ArmyConf = {New<GroupInfo>(GroupInfo{.Pos = 2003, .SoldId = 1001, .SoldNum = 50})}})));
  const auto ann = server->CurrentPlayer().Data();
  const auto view = Await(
      ServerConnector::SendToGameSvr(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = ann.X, .Posy = ann.Y}, true)
          .WithAwaiter<SC_ViewMove>(true));
  ASSERT_TRUE(view.IsSuccess());
  Ptr<SC_ViewMoveOne> point;
  for (const auto& object : view.Result->Infos) {
    if (object->Gather && object->Level == 1 &&
        (!point || std::hypot(object->X - ann.X, object->Y - ann.Y) < std::hypot(point->X - ann.X, point->Y - ann.Y)))
      point = object;
  }
  ASSERT_TRUE(point);
  ServerConnector::SendToGameSvr(
      CS_GotoBattle{.Posx = point->X, .Posy = point->Y, .ArmyId = 2, .GotoType = static_cast<int>(GotoType::GotoAtt)});
  Frame(3);
  // She signs off: the managers are made again and the line is closed.
  UIManager::Instance().FinishAllWindow();
  GameDocument::Init();
  ServerConnector::Close();
  Frame(2);

  // Bob scouts her city and attacks it while she is away.
  server->AutoRoleName = "Bob2";
  server->SignInAway("bob");
  server->RunCommand("addsold 1000");
  server->RunCommand("grant 12:10000,13:10000");
  ASSERT_TRUE(server->Receive(ArmyOne(300)));
  ASSERT_TRUE(server->Receive(New<CS_SpyOnEnter>(CS_SpyOnEnter{.SceneType = 10, .Id = ann.Id})));
  ASSERT_TRUE(server->Receive(New<CS_GotoBattle>(CS_GotoBattle{.Posx = ann.X,
                                                               .Posy = ann.Y,
                                                               .SceneType = 10,
                                                               .Id = ann.Id,
                                                               .ArmyId = 1,
                                                               .GotoType = static_cast<int>(GotoType::GotoAtt)})));
  Advance(8min);
  ASSERT_TRUE(
      server->Receive(New<CS_ViewMove>(CS_ViewMove{.Oper = ViewMoveOper::OperMove, .Posx = ann.X, .Posy = ann.Y})));
  Advance(2s);
  engine::Clock::Advance(10h);

  LogIn();
  EnterCity();
  Frame(3);
  const std::string hud = "MainCityWindow/LeftObg/mail/button/news/badge";
  const int onTheHud = CountOn(hud);
  EXPECT_GT(onTheHud, 3);
  const auto unread = [&](std::string_view title) {
    return std::ranges::any_of(GameDocument::Instance()->MailManager->mailDics, [&](const auto& entry) {
      return entry.second->State == 0 && entry.second->Title == title;
    });
  };
  EXPECT_TRUE(unread("Your city was attacked by Bob2"));
  EXPECT_TRUE(unread("Your city was scouted by Bob2"));
  EXPECT_TRUE(unread("Gathering done"));
  Picture("MailBadgeAfterANightAway");
  // The mailbox opens on its first tab with the top mail read.
  Tap("MainCityWindow/LeftObg/mail/button/icon");
  Frame(3);
  const auto tabs = [&] {
    int sum = 0;
    for (int tab = 0; tab <= static_cast<int>(ClientMailType::SAVE); ++tab) {
      sum += CountOn(Format("MailWindow/tabs/tab{0}/badge", tab));
    }
    return sum;
  };
  const int inTheTabs = tabs();
  EXPECT_EQ(inTheTabs, onTheHud - 1);
  Picture("MailboxAfterANightAway");

  const int reports = CountOn(Format("MailWindow/tabs/tab{0}/badge", kReportTab));
  OpenReport(kReportTab, "Your city was scouted by Bob2");
  EXPECT_EQ(CountOn(Format("MailWindow/tabs/tab{0}/badge", kReportTab)), reports - 1);
  EXPECT_EQ(tabs(), inTheTabs - 1);
  BackToCity();
  EXPECT_EQ(CountOn(hud), inTheTabs - 1);
}

}  // namespace
}  // namespace game
