#include <map>

#include "config/court/Offices.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/CourtPopups.h"
#include "court/office/OfficialManager.h"
#include "court/palace/AppointmentWindows.h"
#include "court/palace/OfficialPartyWindow.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"
#include "engine/text/InputField.h"
#include "engine/text/Text.h"
#include "guide/progress/GuideManager.h"
#include "items/ItemManager.h"
#include "items/window/BackPackWindow.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "protocol/court/Offices.h"
#include "sandbox/core/Player.h"
#include "support/journey/WordsOnScreen.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"

namespace game {
namespace {

class CourtJourney : public CityJourney {
 protected:
  ~CourtJourney() override { UIManager::Instance().FinishAllWindow(); }

  void SetUp() override {
    LogIn();
    EnterCity();
  }

  Ref<OfficialPartyWindow> OpenCourt() {
    Tap("MainCityWindow/Right/palace/button/icon");
    Advance(1s);
    return UIManager::Instance().FindWindow<OfficialPartyWindow>();
  }

  static Ref<OfficialPartyRole> Seat(const Ref<OfficialPartyWindow>& court, int32_t post) {
    return court->roles.Find([post](const auto& role) { return role->guanzhiId == post; });
  }

  /// The seats' post plates and holders' names among `posts` that the node lies over.
  static List<std::string> Covers(const Ref<OfficialPartyWindow>& court, const Ref<Node>& over, List<int32_t> posts) {
    List<std::string> covered;
    const engine::Rect rect = engine::CanvasSpace::ScreenRect(over);
    for (const int32_t post : posts) {
      const auto seat = Seat(court, post);
      if (rect.Overlaps(engine::CanvasSpace::ScreenRect(seat->officialNameImg->node))) {
        covered.push_back("plate " + std::to_string(post));
      }
      if (rect.Overlaps(engine::CanvasSpace::ScreenRect(seat->playerNameTxt->node))) {
        covered.push_back("holder " + std::to_string(post));
      }
    }
    return covered;
  }

  static List<std::string> MenuShows(const Ref<OfficialPartyWindow>& court) {
    List<std::string> shown;
    for (const auto& child : court->roleBtns->Children()) {
      if (child->ActiveSelf()) shown.push_back(child->Name());
    }
    return shown;
  }
};

TEST_F(CourtJourney, AVisitorCongratulatesAnHonouredLordAndIsRewarded) {
  Picture("MainCityWindow-court");
  // While the court's answer is on its way, no post shows a plate without its picture.
  server->Withhold<CS_HuangGong>();
  Tap("MainCityWindow/Right/palace/button/icon");
  Advance(1s);
  const auto waiting = UIManager::Instance().FindWindow<OfficialPartyWindow>();
  ASSERT_TRUE(waiting);
  for (const auto& role : waiting->roles) {
    EXPECT_FALSE(role->officialNameImg->node->ActiveInHierarchy() && !role->officialNameImg->GetSprite())
        << "post " << role->guanzhiId << " shows a blank plate";
  }
  for (const auto& row : waiting->leftListItems) {
    EXPECT_FALSE(row->officialNameBgImg->node->ActiveInHierarchy() && !row->officialNameBgImg->GetSprite())
        << "the list's post " << row->id << " shows a blank plate";
  }
  Picture("OfficialPartyWindowWaiting");
  // Unanswered, the court closes.
  RunUntil([&] { return !UIManager::Instance().FindWindow<OfficialPartyWindow>(); }, 60s);
  ASSERT_FALSE(UIManager::Instance().FindWindow<OfficialPartyWindow>());
  server->Restore<CS_HuangGong>();
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  for (const auto& role : court->roles) {
    if (role->guanzhiId != 0) EXPECT_TRUE(role->officialNameImg->node->ActiveInHierarchy()) << role->guanzhiId;
  }
  EXPECT_EQ(Seat(court, 32)->playerNameTxt->Value(), "Aldric");
  EXPECT_EQ(Seat(court, 41)->playerNameTxt->Value(), "None") << "a vacant post";
  EXPECT_EQ(court->kingFllowerTxt->Value(), "x12");
  EXPECT_TRUE(Shows("Good Harvest"));
  Advance(2s);
  EXPECT_FALSE(court->Flys().empty()) << "the visitors rise in the hall";
  EXPECT_TRUE(Shows("Ann paid a visit to the court.")) << AllTexts();
  // A visitor's post reads in its own colour: a punishment post never in the honour posts' or the good bonuses' green.
  const auto colourOf = [](int32_t post) { return ToItemQuatityDefine(ToGuanZhiDefine(post)->Grade)->Code; };
  bool outcastVisited = false;
  for (const Ref<HuangGongFly>& fly : court->Flys()) {
    if (!fly->data || fly->data->GuanzhiId != 50) continue;
    outcastVisited = true;
    EXPECT_TRUE(fly->nameTxt->Value().starts_with("<color=#" + colourOf(50) + ">Outcast</color>"))
        << fly->nameTxt->Value();
  }
  EXPECT_TRUE(outcastVisited) << AllTexts();
  for (const int32_t honour : {32, 40, 41}) EXPECT_NE(colourOf(50), colourOf(honour)) << "post " << honour;
  EXPECT_NE(colourOf(50), "7ccf5a") << "the good bonuses' green";
  EXPECT_EQ(colourOf(51), colourOf(50));
  // The visitors pass beneath the seats, never over them.
  const engine::Rect lane = engine::CanvasSpace::ScreenRect(court->node->FindDeep("lane", false));
  for (const int32_t post : {32, 40, 41, 50, 51}) {
    EXPECT_FALSE(lane.Overlaps(engine::CanvasSpace::ScreenRect(Seat(court, post)->node))) << "seat " << post;
  }
  Picture("OfficialPartyWindow");
  // Each official's count of flowers reads inside its card, and each post's name reads on its ribbon, at the contrast
  // that text wants on its ground (4.5 to 1) against the ribbon's colour of the theme.
  const auto luminance = [](Color colour) {
    const auto linear = [](float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(colour.r) + 0.7152f * linear(colour.g) + 0.0722f * linear(colour.b);
  };
  const std::map<std::string, std::string> ribbons = {
      {"CourtPlateKing", "wine"}, {"CourtPlateHonour", "pine"}, {"CourtPlateShame", "slate"}};
  for (const Ref<OfficialPartyLeftListItem>& row : court->leftListItems) {
    const auto flowers = test::WordsOnScreen(row->flowerNumTxt);
    ASSERT_TRUE(flowers) << row->id;
    EXPECT_TRUE(test::Within(*flowers, engine::CanvasSpace::ScreenRect(row->node), -4)) << "post " << row->id;
  }
  for (const int32_t post : {32, 40, 41, 50, 51}) {
    const Ref<OfficialPartyRole> seat = Seat(court, post);
    const std::string name = seat->officialNameTxt->Value();
    ASSERT_TRUE(name.starts_with("<color=#")) << name;
    const std::optional<Color> ink = Color::Parse(name.substr(8, 6));
    const std::optional<Color> ground = engine::Theme::FindColor(ribbons.at(seat->officialNameImg->GetSprite()->name));
    ASSERT_TRUE(ink && ground) << name;
    const float lighter = std::max(luminance(*ink), luminance(*ground));
    const float darker = std::min(luminance(*ink), luminance(*ground));
    EXPECT_GE((lighter + 0.05f) / (darker + 0.05f), 4.5f) << "post " << post << ": " << name;
  }
  // Whichever seat speaks, its bubble leaves every plate and name readable.
  const Ref<Node> bubble = court->talk->FindDeep("bubble", false);
  // Each bubble reads whole, within the hall.
  const engine::Rect hall = engine::CanvasSpace::ScreenRect(court->talk->Parent());
  bool kingSpoke = false;
  for (int step = 0; step < 160; ++step) {
    if (court->talk->ActiveInHierarchy()) {
      EXPECT_EQ(Covers(court, bubble, {32, 40, 41, 50, 51}), List<std::string>{}) << court->talkTxt->Value();
      // Nor does it lie over any seat's card, the king's least of all.
      for (const int32_t post : {32, 40, 41, 50, 51}) {
        EXPECT_FALSE(
            engine::CanvasSpace::ScreenRect(bubble).Overlaps(engine::CanvasSpace::ScreenRect(Seat(court, post)->node)))
            << "the bubble over seat " << post << ": " << court->talkTxt->Value();
      }
      EXPECT_EQ(CutTexts(court->talk->Path()), std::vector<std::string>{});
      const engine::Rect said = engine::CanvasSpace::ScreenRect(bubble);
      EXPECT_TRUE(hall.Contains(said.Min()) && hall.Contains(said.Max())) << court->talkTxt->Value();
      if (!kingSpoke && court->talk->Position() == Seat(court, 32)->node->Position()) {
        kingSpoke = true;
        Picture("OfficialPartyWindow-kingSpeaks");
      }
    }
    Advance(0.25s);
  }

  Tap(Seat(court, 41)->node);
  EXPECT_TRUE(Shows("That seat is empty."));
  EXPECT_FALSE(court->roleBtns->ActiveSelf());
  Tap(Seat(court, 32)->node);
  EXPECT_EQ(MenuShows(court), List<std::string>{"mobai"}) << "a lord before the throne can only worship";
  Tap(Seat(court, 40)->node);
  EXPECT_EQ(MenuShows(court), List<std::string>{"zhuhe"});
  Advance(1s);  // the menu has popped out
  EXPECT_EQ(Covers(court, court->roleBtns, {40}), List<std::string>{}) << "the menu leaves its seat readable";
  Picture("OfficialPartyWindow-menu");

  const int64_t silver = server->CurrentPlayer().Count(11);
  Tap(court->zhuhe);
  // The court is drawn again for the greeting; the policy in force stays in view on every frame of it.
  const auto pushes = GameDocument::Instance()->OfficialManager->huanggongMes;
  int policyHidden = 0;
  for (int frame = 0; frame < 90; ++frame) {  // three seconds
    Frame();
    if (!court->kingBuffNameTxt->node->ActiveInHierarchy()) ++policyHidden;
  }
  EXPECT_NE(GameDocument::Instance()->OfficialManager->huanggongMes, pushes) << "the court was pushed again";
  EXPECT_EQ(policyHidden, 0) << "the policy's name blinked";
  EXPECT_EQ(court->kingBuffNameTxt->Value(), "Good Harvest");
  EXPECT_EQ(server->Received<CS_SayGuan>().back()->Id, 40);
  EXPECT_EQ(server->CurrentPlayer().Count(11), silver + 100);
  ASSERT_TRUE(IsShown("OfficialPartyGainItemWindow")) << "once the cup has been raised";
  EXPECT_FALSE(court->maskImg->ActiveSelf());
  EXPECT_TRUE(Shows("Your congratulations were well received"));
  Picture("OfficialPartyGainItemWindow");
  Advance(4s);
  EXPECT_FALSE(IsShown("OfficialPartyGainItemWindow")) << "it closes itself";
  EXPECT_EQ(Seat(court, 40)->node->Get<OfficialPartyRole>()->guanzhiId, 40);
  EXPECT_TRUE(Shows("x5")) << "the holder's flowers grew";

  // The edict's jump into an open court shows it again: the visitors' polls go on at their own pace, not twice.
  const auto polls = [&] { return server->Received<CS_HuangGongVisitPanel>().Count(); };
  int before = polls();
  Advance(18s);
  const int alone = polls() - before;
  court->DynamicCall({});
  Advance(1s);
  before = polls();
  Advance(18s);
  EXPECT_GE(alone, 4);
  EXPECT_LE(polls() - before, alone + 1) << "one loop, where two would poll twice as often";

  // A refused greeting shows its tip and no effect.
  server->Answer<CS_SayGuan>(SC_SayGuan{.Result = 0});
  Tap(Seat(court, 50)->node);
  Tap(court->tuoqi);
  Advance(1s);
  EXPECT_TRUE(Shows("That did not go through. Please try again."));
  EXPECT_FALSE(IsShown("OfficialPartyGainItemWindow"));

  // The policy is the king's alone: a visitor is told so and no policy window opens.
  Advance(3s);
  Tap(court->node->FindDeep("policyBtn", false));
  Frame(2);
  EXPECT_TRUE(Shows("Only the king may set the national policy."));
  EXPECT_FALSE(UIManager::Instance().FindWindow<GuoCeWindow>());
}

// Read again the court asks for its visitors without entering again, which would log the lord's visit once more, and
// the pick of a lord for a post asks for the lords again.
TEST_F(CourtJourney, ReadAgainTheCourtAsksForItsVisitorsAndThePickForItsLordsWithoutAVisitMore) {
  server->RunCommand("king");
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  const size_t entered = server->Received<CS_HuangGong>().size();
  const size_t visitors = server->Received<CS_HuangGongVisitPanel>().size();
  UIManager::Instance().ReadAgain();
  Frame(3);
  EXPECT_EQ(server->Received<CS_HuangGong>().size(), entered);
  EXPECT_GT(server->Received<CS_HuangGongVisitPanel>().size(), visitors);

  Tap(Seat(court, 41)->node);
  Tap(court->cefeng);
  Advance(1s);
  const auto pick = UIManager::Instance().FindWindow<OfficialSelectPlayerWindow>();
  ASSERT_TRUE(pick);
  const size_t lords = server->Received<CS_GetPlayerLevelRank>().size();
  UIManager::Instance().ReadAgain();
  Advance(1s);
  ASSERT_TRUE(IsShown("OfficialSelectPlayerWindow"));
  EXPECT_EQ(server->Received<CS_GetPlayerLevelRank>().size(), lords + 1);
  EXPECT_EQ(pick->guanId, 41);
  EXPECT_EQ(pick->datas.Count(), 4) << "each lord listed once";
  EXPECT_EQ(server->Received<CS_HuangGong>().size(), entered);
  Picture("OfficialSelectPlayerWindow-read-again");
}

TEST_F(CourtJourney, TheKingAppointsALordAndSetsThePolicy) {
  server->RunCommand("king");
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  EXPECT_EQ(GameDocument::Instance()->OfficialManager->huanggongMes->Myrole, 32);
  Tap(Seat(court, 41)->node);
  EXPECT_EQ(MenuShows(court), (List<std::string>{"cefeng", "pogetiba"})) << "a vacant honour post";
  Tap(court->cefeng);
  Advance(1s);
  const auto pick = UIManager::Instance().FindWindow<OfficialSelectPlayerWindow>();
  ASSERT_TRUE(pick);
  // Lords with fewer kills than the honour post asks for, and the king himself, are not offered.
  EXPECT_EQ(pick->datas.Count(), 4);
  Picture("OfficialSelectPlayerWindow");
  Tap("OfficialSelectPlayerWindow/mainRoot/body/list/listView/row(Clone)/go");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_UpGuan>().back()->Type, 0);
  EXPECT_TRUE(IsShown("ShowGiveWindow"));
  EXPECT_TRUE(Shows("The honour post has been conferred."));
  Picture("ShowGiveWindow");
  Advance(6s);
  EXPECT_FALSE(IsShown("ShowGiveWindow")) << "the pop-up closes itself";
  EXPECT_FALSE(IsShown("OfficialSelectPlayerWindow")) << "and the finished pick with it";
  EXPECT_NE(Seat(court, 41)->playerNameTxt->Value(), "None");

  Tap(Seat(court, 50)->node);
  Advance(1s);
  // The king's long menu on a low seat stays in the hall and off the seat.
  EXPECT_GE(MenuShows(court).Count(), 3);
  EXPECT_EQ(Covers(court, court->roleBtns, {50}), List<std::string>{});
  const engine::Rect hall = engine::CanvasSpace::ScreenRect(court->node->FindDeep("hall", false));
  const engine::Rect menu = engine::CanvasSpace::ScreenRect(court->roleBtns);
  EXPECT_EQ(hall.Intersection(menu), menu);
  Picture("OfficialPartyWindow-kingMenu");
  Tap(court->pogebianchi);
  Advance(1s);
  const auto byName = UIManager::Instance().FindWindow<AppointmentWindow>();
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->goldTxt->Value(), "200");
  Picture("AppointmentWindow");
  byName->input->SetText("Dagny");
  Tap("AppointmentWindow/mainRoot/body/search/find");
  Advance(1s);
  EXPECT_TRUE(byName->playerNotEmptyObj->ActiveSelf());
  server->RunCommand("grant 10:1000");
  Tap("AppointmentWindow/mainRoot/footer/buttons/appoint");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_UpGuan>().back()->Type, 1);
  EXPECT_EQ(Seat(court, 50)->playerNameTxt->Value(), "Dagny");
  Advance(6s);
  EXPECT_FALSE(IsShown("AppointmentWindow"));

  // The grand assembly, at the throne's price, sends the edict to every lord past the tutorial.
  server->RunCommand("guide 30000");
  server->RunCommand("grant 10:2000");
  Tap(Seat(court, 32)->node);
  EXPECT_EQ(MenuShows(court), List<std::string>{"dachaohui"});
  Tap(court->dachaohui);
  Advance(1s);
  ASSERT_TRUE(IsShown("AskWithImgWindow"));
  EXPECT_TRUE(Shows("Call a grand assembly for 1000"));
  Tap("AskWithImgWindow/mainRoot/footer/yes");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_NoticeHuangGong>().Count(), 1);
  if (GameDocument::Instance()->GuideManager->IsGuideEnd()) {
    ASSERT_TRUE(IsShown("ShengZhiWindow"));
    Advance(1s);
    // In English it reads in English: no word of it is left in another tongue.
    EXPECT_TRUE(Shows("By order of the crown"));
    EXPECT_TRUE(Shows("Edict"));
    EXPECT_FALSE(Shows("圣") || Shows("旨"));
    Picture("ShengZhiWindow");
    Advance(30s);
    EXPECT_FALSE(IsShown("ShengZhiWindow")) << "the edict rolls itself up";
  } else {
    EXPECT_FALSE(IsShown("ShengZhiWindow")) << "dropped during the tutorial";
  }

  Tap("OfficialPartyWindow/body/throne/policyBtn");
  Advance(1s);
  const auto policy = UIManager::Instance().FindWindow<GuoCeWindow>();
  ASSERT_TRUE(policy);
  EXPECT_FALSE(policy->button->ActiveSelf()) << "nothing chosen yet";
  Picture("GuoCeWindow");
  List<Ref<Node>> entries;
  for (const auto& child : policy->itemMod->node->Parent()->Children()) {
    if (child->ActiveSelf()) entries.push_back(child);
  }
  ASSERT_EQ(entries.Count(), 3);
  Tap(entries[1]);
  ASSERT_TRUE(policy->button->ActiveSelf());
  server->RunCommand("grant 10:1000");
  Tap(policy->button);
  Advance(1s);
  ASSERT_TRUE(IsShown("MsgWindow")) << "the policy's price is asked for";
  Tap("MsgWindow/ConfirmBtn");
  Advance(1s);
  EXPECT_EQ(server->Received<CS_GuoCe>().back()->Id, 2);
  EXPECT_EQ(GameDocument::Instance()->OfficialManager->huanggongMes->Guoce, 2);
  EXPECT_TRUE(Shows("Builders' Decree ends in")) << "the window follows the court";
  EXPECT_TRUE(Shows("Building speed +10%"));
  EXPECT_EQ(court->kingBuffNameTxt->Value(), "Builders' Decree") << "the court's panel names the new policy";
  Picture("GuoCeWindowChosen");

  // A new term reads at once, never a frame late with the count of the old one.
  GameDocument::Instance()->OfficialManager->huanggongMes->GuoceTime =
      (static_cast<int64_t>(ServerConnector::GameSvrTime().ClientTime()) + 7200) * 1000;
  policy->Refresh();
  EXPECT_TRUE(policy->timeTxt->Value().contains(UIUtils::ToTimespanFormatStr(7200, true))) << policy->timeTxt->Value();
}

// The visitors' log names every lord of the court at the post that the board shows, and no two lords alike, also when
// the player bears the name of the realm's first lord.
class CourtOfANamesakeJourney : public CourtJourney {
 protected:
  void SetUp() override {
    server->AutoRoleName = "Aldric";
    CourtJourney::SetUp();
  }
};

void ExpectTheLogAgreesWithTheBoard(const Ref<OfficialPartyWindow>& court) {
  std::map<std::string, int32_t> seated;
  for (const auto& role : court->roles) {
    const std::string holder = role->playerNameTxt->Value();
    if (holder == "None") continue;
    EXPECT_TRUE(seated.emplace(holder, role->guanzhiId).second) << holder << " holds two seats";
  }
  int logged = 0;
  for (const auto& fly : court->Flys()) {
    if (!fly->data) continue;
    ++logged;
    const auto held = seated.find(fly->data->Name);
    if (held != seated.end()) {
      EXPECT_EQ(fly->data->GuanzhiId, held->second) << fly->nameTxt->PlainText();
    } else {
      // A lord of no seat comes with an earned rank, never a post of the court.
      EXPECT_LT(fly->data->GuanzhiId, 32) << fly->nameTxt->PlainText();
    }
  }
  EXPECT_GE(logged, 3);
}

TEST_F(CourtOfANamesakeJourney, TheLogAndTheBoardNameEachLordOnce) {
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  Advance(8s);
  EXPECT_NE(Seat(court, 32)->playerNameTxt->Value(), "Aldric") << "the player is no king here";
  ExpectTheLogAgreesWithTheBoard(court);
  EXPECT_TRUE(Shows("Aldric paid a visit to the court.")) << AllTexts();
}

TEST_F(CourtJourney, TheLogNamesEachLordAtTheBoardsPost) {
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  Advance(8s);
  ExpectTheLogAgreesWithTheBoard(court);
}

// A reward whose count lies at the end of the range still reads as a number.
TEST_F(CourtJourney, ARewardOfAnyCountIsAnnounced) {
  server->Push(SC_ShowGivePanel{
      .GiveType = 2, .ItemNum = std::numeric_limits<int32_t>::min(), .FromGuanzhiId = 41, .FromPlayerName = "Brenna"});
  Frame(3);
  ASSERT_TRUE(IsShown("ShowGiveWindow"));
  EXPECT_TRUE(Shows("-2147483648")) << AllTexts();
}

// A look-up is made only for an id that is set, of a row the content has: the log-in (a building without functions, the
// daily score's chests), the court's visitors without a post and a bag of gems and other things log no missing row.
TEST_F(CourtJourney, TheLogInTheCourtAndTheBagLookUpNoRowThatIsNotThere) {
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  Advance(3s);  // the visitors come in
  Tap("OfficialPartyWindow/mainRoot/header/close");
  Advance(1s);
  for (const auto* set : {"set 103 2", "set 5001003 1", "set 1401001 3"}) server->RunCommand(set);
  Frame(2);
  GameDocument::Instance()->ItemManager->OpenBackPackWindow();  // what the city's bag button does
  Advance(1s);
  const auto bag = UIManager::Instance().FindWindow<BackPackWindow>();
  ASSERT_TRUE(bag);
  int chosen = 0;
  for (const auto& cell : bag->Cells()) {
    List<Ref<Node>> pending{bag->BackPackListView->node};
    while (!pending.empty()) {
      const Ref<Node> node = pending.back();
      pending.pop_back();
      const auto row = node->Get<BackPackCellListViewItem>();
      if (row && node->ActiveSelf() && row->ItemID() == cell.item->id) {
        Tap(node->Child(2));
        Frame(2);
        ++chosen;
        break;
      }
      for (const auto& child : node->Children()) pending.push_back(child);
    }
  }
  EXPECT_GE(chosen, 3);
  EXPECT_EQ(Logged("字典里找不到Key"), 0) << fmt::format("{}", fmt::join(LastLogged(40), "\n"));
}

// No seat's menu lies over what a seat says: while a menu is open, a seat whose bubble it would cover keeps quiet, and
// a bubble up as the menu opens goes.
TEST_F(CourtJourney, NoSeatsMenuEverCoversABubble) {
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  for (const int32_t post : {32, 40, 50}) {
    SCOPED_TRACE(post);
    Tap(Seat(court, post)->node);
    ASSERT_FALSE(MenuShows(court).empty());
    for (int step = 0; step < 80; ++step) {
      Advance(0.25s);
      ASSERT_TRUE(court->roleBtns->ActiveSelf());
      if (!court->talk->ActiveInHierarchy()) continue;
      const Ref<Node> bubble = court->talk->FindDeep("bubble", false);
      EXPECT_FALSE(engine::CanvasSpace::ScreenRect(bubble).Overlaps(engine::CanvasSpace::ScreenRect(court->roleBtns)))
          << court->talkTxt->Value();
    }
    if (post == 40) Picture("OfficialPartyWindow-seatMenu");
    Tap(court->node->FindDeep("floor", false));
    Advance(0.5s);
    EXPECT_FALSE(court->roleBtns->ActiveSelf());
  }
}

// The throne's menu lies over no seat's bubble, wherever the talk loop puts it, so a lord can read what is said to the
// king while the worship button is up.
TEST_F(CourtJourney, TheThronesMenuLeavesEverySeatsBubbleReadable) {
  const auto court = OpenCourt();
  ASSERT_TRUE(court);
  Tap(Seat(court, 32)->node);
  Advance(1s);  // the menu has popped out
  ASSERT_EQ(MenuShows(court), List<std::string>{"mobai"});
  const engine::Rect menu = engine::CanvasSpace::ScreenRect(court->roleBtns);
  const Ref<Node> bubble = court->talk->FindDeep("bubble", false);
  bool spoke = false;
  for (int step = 0; step < 80 && !spoke; ++step) {
    Advance(0.25s);
    if (!court->talk->ActiveInHierarchy()) continue;
    spoke = true;
    // The bubble as it stands over each seat in turn, from where it stands now.
    const engine::Rect said = engine::CanvasSpace::ScreenRect(bubble);
    const engine::Rect speaker = engine::CanvasSpace::ScreenRect(court->talk);
    for (const int32_t post : {32, 40, 41, 50, 51}) {
      const engine::Rect at = engine::CanvasSpace::ScreenRect(Seat(court, post)->node);
      engine::Rect there = said;
      there.x += (at.x + at.width / 2) - (speaker.x + speaker.width / 2);
      there.y += (at.y + at.height / 2) - (speaker.y + speaker.height / 2);
      EXPECT_FALSE(there.Overlaps(menu)) << "the worship button over the bubble of seat " << post;
    }
  }
  ASSERT_TRUE(spoke);
  const engine::Rect hall = engine::CanvasSpace::ScreenRect(court->node->FindDeep("hall", false));
  EXPECT_EQ(hall.Intersection(menu), menu) << "the menu stays in the hall";
  Picture("OfficialPartyWindow-throneMenu");
}

}  // namespace
}  // namespace game
