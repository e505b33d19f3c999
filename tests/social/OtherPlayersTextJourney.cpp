#include "army/team/TeamWindow.h"
#include "battle/hud/GameplayHud.h"
#include "city/buildings/CityBuildBase.h"
#include "city/hud/MainCityWindow.h"
#include "city/scene/CityCamera.h"
#include "city/scene/CitySceneManager.h"
#include "common/text/Format.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/text/RichText.h"
#include "engine/text/Text.h"
#include "engine/text/Unicode.h"
#include "events/activities/ActivityManager.h"
#include "events/ranks/RankActivityView.h"
#include "events/wheel/DialPage.h"
#include "guide/dialog/DialogItem.h"
#include "guide/dialog/DialogWindow.h"
#include "guild/GangManager.h"
#include "guild/escort/GangEscortWindow.h"
#include "guild/mass/MassInfoWindow.h"
#include "heroes/recruit/TiggerHeroRankWindow.h"
#include "network/GameDocument.h"
#include "player/PlayerManager.h"
#include "protocol/battle/LiveBattle.h"
#include "protocol/court/Offices.h"
#include "protocol/events/Activities.h"
#include "protocol/events/Lottery.h"
#include "protocol/guild/Carts.h"
#include "protocol/guild/Membership.h"
#include "protocol/heroes/Recruiting.h"
#include "protocol/player/Player.h"
#include "protocol/pve/Arena.h"
#include "protocol/social/Chat.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Rankings.h"
#include "protocol/social/Reports.h"
#include "protocol/worldmap/Escort.h"
#include "protocol/worldmap/Scouting.h"
#include "protocol/worldmap/Teams.h"
#include "protocol/worldmap/View.h"
#include "social/chat/ChatManager.h"
#include "social/mail/MailManager.h"
#include "social/mail/MailUtils.h"
#include "social/mail/PopMailWindow.h"
#include "support/journey/MapJourney.h"
#include "tests/city/CityJourney.h"
#include "ui/framework/UIManager.h"
#include "ui/tabs/CommonTabPageWindow.h"
#include "ui/tabs/TabPageHub.h"
#include "worldmap/WorldMapControl.h"
#include "worldmap/coords/WorldMapTool.h"
#include "worldmap/data/WorldMapManager.h"
#include "worldmap/escort/EscortWindow.h"
#include "worldmap/links/HrefHub.h"
#include "worldmap/tiles/MapItemData.h"
#include "worldmap/ui/MarchWindows.h"
#include "worldmap/ui/MiniMapWindow.h"
#include "worldmap/views/WorldMapStage.h"

namespace game {
namespace {

constexpr int32_t kPrison = 125;

// What other lords write here: every tag that could change size or weight, a colour, and a "<" that opens nothing.
constexpr std::string_view kName = "<size=500><b>Rook</b>";
constexpr std::string_view kTag = "<i>";
constexpr std::string_view kGuild = "<size=500>Ravens <color=red>of <";
constexpr std::string_view kWords = "<size=500><b>Hold</b> the <i>ford</i> <color=red>now</color> <";

/// Every label shown that holds `words`: none changes size, weight or slant for them, and none draws a glyph taller
/// than its own font allows. Gives how many labels were looked at.
int ExpectDrawnAsWritten(std::string_view words) {
  int seen = 0;
  for (const Ref<Text>& label : Scenes::FindAll<Text>()) {
    if (!label->node->ActiveInHierarchy()) continue;
    std::string plain = label->PlainText();
    // A "<" that opens no tag is followed by a zero-width space, which reads as nothing.
    for (size_t at; (at = plain.find("\u200B")) != std::string::npos;) plain.erase(at, 3);
    if (!plain.contains(words)) continue;
    ++seen;
    const std::string where = label->node->Path();
    if (label->RichText()) {
      for (const CharacterStyle& style : ParseRichText(unicode::Decode(label->Value()))) {
        if (style.markup) continue;
        EXPECT_EQ(style.size, 0) << where;
        EXPECT_FALSE(style.bold || style.italic) << where;
      }
    }
    const float tallest = static_cast<float>(label->FontSize()) * 1.6f;
    for (const GlyphQuad& quad : label->CharacterQuads()) {
      EXPECT_LE(quad.rect.height, tallest) << where << ": " << label->Value();
    }
  }
  return seen;
}

class OtherPlayersTextJourney : public CityJourney {
 protected:
  OtherPlayersTextJourney() { LogIn(); }
};

// The city's chat line names the speaker as he wrote his name, and his words lose their size and weight.
TEST_F(OtherPlayersTextJourney, TheCityChatLine) {
  EnterCity();
  server->RunCommand(Format("speak 1 {0}|{1}|{2}", kName, kTag, kWords));
  Advance(3s);
  const std::string line = TextOf("MainCityWindow/Bottom/chat/lines/older");
  EXPECT_TRUE(line.starts_with("<\u200Bsize=500><\u200Bb>Rook<\u200B/b>: ")) << line;
  EXPECT_TRUE(line.ends_with("Hold the ford now <")) << line;
  EXPECT_EQ(ExpectDrawnAsWritten("<size=500><b>Rook</b>"), 1);
  EXPECT_EQ(ExpectDrawnAsWritten("Hold the ford now <"), 1);
  Picture("MainCityChatLineMarkup");
}

// The rally window's head card names the target's guild as the guild wrote it.
TEST_F(OtherPlayersTextJourney, TheRallyHeadCard) {
  EnterCity();
  UIUtils::OpenMassWindow(1001, 55, 12, 12001, 10, 12, std::string(kGuild));
  ASSERT_TRUE(RunUntil([&] { return IsShown("MassWindow"); }, 5s));
  Frame(3);
  EXPECT_EQ(ExpectDrawnAsWritten(kGuild), 1);
  Picture("MassWindowMarkup");
}

// A rally's battle names the lord at its head and the lords riding with him as they wrote their names.
TEST_F(OtherPlayersTextJourney, TheRallyBattlesHeadCard) {
  EnterCity();
  const Ref<GameplayHud> hud = UIManager::Instance().OpenWindowReturnWin<GameplayHud>(OpenFlags{});
  ASSERT_TRUE(hud);
  proto::GroupData rally{.HeadImg = "RandomHead", .Name = std::string(kName), .Power = 52000};
  rally.TeamPlayers.push_back(New<proto::TeamPlayerInfo>(
      proto::TeamPlayerInfo{.HeadImg = "RandomHead", .Name = Concat("Mate ", kName), .PlayerId = 9}));
  hud->InitGroupData(rally, false, 1000);
  hud->InitGroupData(proto::GroupData{.HeadImg = "RandomHead", .Name = std::string(kGuild), .Power = 40000}, true,
                     1000);
  // The side panels slide in as the battle opens.
  hud->Expand();
  Advance(2s);
  EXPECT_EQ(ExpectDrawnAsWritten(Concat("Mate ", kName)), 1);
  EXPECT_EQ(ExpectDrawnAsWritten(kName), 2);
  EXPECT_EQ(ExpectDrawnAsWritten(kGuild), 1);
  Picture("RallyBattleHeadCardMarkup");
}

// A guild's recruitment post in world chat names the guild as it wrote its name, in the chat window and on the city's
// chat line.
TEST_F(OtherPlayersTextJourney, AGuildsNameInARecruitmentPost) {
  EnterCity();
  const std::string post = ChatManager::HrefText(HrefEnum::joinGang, "101", Concat("i13032_", kGuild, "_"));
  server->Push(SC_ChatMsgNotice{
      .Msg = New<ChatMsgNotice>(ChatMsgNotice{.Chanel = ChatChanel::WorldChanel,
                                              .Msg = post,
                                              .Link = true,
                                              .Type = SpeakerType::PlayerSpk,
                                              .Player = New<ChatPlayer>(ChatPlayer{.Name = "Maud", .PlayerId = 9})})});
  Advance(3s);
  EXPECT_EQ(ExpectDrawnAsWritten(Concat(kGuild, " seeks new lords. Join us!")), 1);
  Tap("MainCityWindow/Bottom/chat");
  Frame(4);
  ASSERT_TRUE(IsShown("ChatWindow"));
  EXPECT_GE(ExpectDrawnAsWritten(Concat(kGuild, " seeks new lords. Join us!")), 1);
  Picture("ChatWindowRecruitmentMarkup");
}

// A mail opened from a chat link carries the sender's record as he made it; its words still never change size or
// weight, nor do a shared wall report's, and its title reads as he typed it.
TEST_F(OtherPlayersTextJourney, AMailAndAReportOpenedFromChatLinks) {
  EnterCity();
  const MailInfo letter{.From = std::string(kName),
                        .Title = std::string(kWords),
                        .Content = Concat("Content: ", kWords),
                        .MailType = MailType::Message,
                        .Eid = 9300};
  HrefHub::GoOut(Concat("report|", MailUtils::EncompressMailInfo(letter)));
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<PopMailWindow>());
  EXPECT_EQ(ExpectDrawnAsWritten("Hold the ford now <"), 1);
  EXPECT_EQ(ExpectDrawnAsWritten(kWords), 1);
  EXPECT_EQ(ExpectDrawnAsWritten(kName), 1);
  Picture("PopMailWindowMarkup");
  UIManager::Instance().FindWindow<PopMailWindow>()->CloseBtn();
  Frame(3);

  SpecialMail special{.Type = static_cast<int32_t>(SpecialMailType::FightWall)};
  special.FightWALL = New<FightMailInfo>(
      FightMailInfo{.ScType = 11001,
                    .Infos = {New<FightObjectInfo>(FightObjectInfo{.Name = std::string(kName), .X = 1, .Y = 2}),
                              New<FightObjectInfo>(FightObjectInfo{.Name = "Maud", .X = 3, .Y = 4})},
                    .HurtP = 10});
  MailInfo report{.Title = "A wall", .Content = Concat("Report: ", kWords), .MailType = MailType::Fight, .Eid = 9301};
  report.Special = ByteString::CopyFrom(special.ToByteArray());
  HrefHub::GoOut(Concat("report|", MailUtils::EncompressMailInfo(report)));
  Frame(3);
  ASSERT_TRUE(UIManager::Instance().FindWindow<PopMailWindow>());
  EXPECT_EQ(ExpectDrawnAsWritten("Report: Hold the ford now <"), 1);
  EXPECT_EQ(ExpectDrawnAsWritten(kName), 1);
  Picture("PopMailWindowReportMarkup");
}

// The chat window's rows and the mailbox's list and letter show a lord's name as he wrote it and his words without size
// or weight; the mail's title reads as he wrote it in the list, the letter and the question before it is deleted.
TEST_F(OtherPlayersTextJourney, TheChatWindowAndTheMailbox) {
  EnterCity();
  server->RunCommand(Format("speak 1 {0}|{1}|{2}", kName, kTag, kWords));
  Frame(2);
  Tap("MainCityWindow/Bottom/chat");
  Frame(4);
  ASSERT_TRUE(IsShown("ChatWindow"));
  EXPECT_GE(ExpectDrawnAsWritten("Rook"), 1);
  EXPECT_GE(ExpectDrawnAsWritten("Hold the ford now <"), 1);
  Picture("ChatWindowMarkup");
  BackToCity();

  SC_MailAdd letter;
  letter.Mails = {New<MailInfo>(MailInfo{.From = std::string(kName),
                                         .Title = Concat("Title: ", kWords),
                                         .Content = Concat("Content: ", kWords),
                                         .MailType = MailType::Message,
                                         .Eid = 9400,
                                         .ShowMail = 1})};
  server->Push(letter);
  AllowStale("MailWindow");  // the letter is pushed to the client alone: the stand-in keeps no such mail
  Frame(2);
  Tap("MainCityWindow/LeftObg/mail/button/icon");
  Frame(3);
  Tap(Format("MailWindow/tabs/tab{0}", static_cast<int>(ClientMailType::MESSAGE)));
  Frame(3);
  const std::string title = Concat("Title: ", kWords);
  EXPECT_EQ(ExpectDrawnAsWritten(title), 2);  // the row and the open letter
  EXPECT_EQ(ExpectDrawnAsWritten("Content: Hold the ford now <"), 1);
  EXPECT_GE(ExpectDrawnAsWritten(kName), 1);
  Picture("MailWindowMarkup");
  Tap("MailWindow/page/box/reading/views/NormalMailWindow/buttons/delete");
  Frame(3);
  ASSERT_TRUE(IsShown("MsgWindow"));
  EXPECT_EQ(ExpectDrawnAsWritten(title), 3);
  Picture("MailDeleteQuestionMarkup");
}

// The court's seats and visitors, and the prison's captive and his lord, show their names as written.
TEST_F(OtherPlayersTextJourney, TheCourtAndThePrison) {
  EnterCity();
  Tap("MainCityWindow/Right/palace/button/icon");
  Advance(1s);
  ASSERT_TRUE(IsShown("OfficialPartyWindow"));
  SC_HuangGong court{.Guoce = 1, .CanEnter = 1};
  for (const int32_t post : {32, 40, 41, 50, 51}) {
    court.Role.push_back(New<HuangGongPlayerData>(
        HuangGongPlayerData{.Name = Concat(kName, post), .Guan = post, .PlayerId = 9000 + post, .CanChangeTime = 3}));
  }
  server->Push(court);
  Advance(2s);
  for (const int32_t post : {32, 40, 41, 50, 51}) EXPECT_GE(ExpectDrawnAsWritten(Concat(kName, post)), 1) << post;
  Picture("OfficialPartyWindowMarkup");
  BackToCity();

  server->RunCommand(Format("capture 10019 {0}", kName));
  Frame(2);
  const auto prison = CitySceneManager::Instance()->GetCityBuildBase(kPrison);
  ASSERT_TRUE(prison);
  const Vec3 at = prison->node->Position();
  CitySceneManager::Instance()->mCityCamera->node->Get<CameraTranslation>()->SetTarget(Vec3(at.x, at.y, 0), true);
  Frame(2);
  Tap(prison->node);
  Advance(1s);
  Tap("tipMenu/slot2");
  Advance(2s);
  ASSERT_TRUE(IsShown("CaptiveWindow"));
  EXPECT_GE(ExpectDrawnAsWritten(kName), 1);
  Picture("CaptiveWindowMarkup");
}

// A guild mate who named himself with markup is listed and shown on his card as written; the guild's notice too.
TEST_F(OtherPlayersTextJourney, TheGuildsMembersAndNotice) {
  EnterCity();
  server->RunCommand("grant 10:500");
  ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->CreateGang(
      New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.")));
  // The notice as its editor takes it, at most 50 letters, with tags of every kind and a last "<".
  const std::string notice = "<size=500><b>Hold</b> <color=red>now</color> <";
  ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->ModifyNotice(notice)));
  server->RunCommand(Format("membername 1 {0}", kName));
  Frame(3);
  Tap("MainCityWindow/Bottom/guild/button/icon");
  Frame(3);
  ASSERT_TRUE(IsShown("GangWindow"));
  // The whole notice, every tag and the last "<" as typed, in a label that reads no tag.
  EXPECT_EQ(ExpectDrawnAsWritten(notice), 1);
  EXPECT_EQ(TextOf("GangWindow/main/side/notice/text"), notice);
  EXPECT_FALSE(Find("GangWindow/main/side/notice/text")->Get<Text>()->RichText());
  Picture("GangWindowMarkup");
  Tap("GangWindow/rooms/members");
  Frame(3);
  ASSERT_TRUE(IsShown("GangMemberWindow"));
  EXPECT_GE(ExpectDrawnAsWritten(kName), 1);
  Picture("GangMemberWindowMarkup");
}

// The rankings' rows and a lord's card name the lord and his guild as they wrote them.
TEST_F(OtherPlayersTextJourney, TheRankingsAndALordsCard) {
  EnterCity();
  SC_Get_rank_info page{.RankType = 1, .Index = 0, .Time = 1, .MaxCount = 1, .MyIndex = -1};
  page.RankStructs.push_back(New<RankStruct>(RankStruct{.Infos = {std::string(kName), std::string(kGuild), "120000"}}));
  server->Answer<CS_Get_rank_info>(page);
  UIManager::Instance().FindWindow<MainCityWindow>()->RankList();
  Advance(2s);
  ASSERT_TRUE(IsShown("RankingBoard"));
  EXPECT_GE(ExpectDrawnAsWritten(kName), 1);
  EXPECT_GE(ExpectDrawnAsWritten(kGuild), 1);
  Picture("RankingBoardMarkup");
  BackToCity();

  if (const auto lord = UIManager::Instance().OpenWindowReturnWin<WorldMapPlayerInfoWindow>(kPopUp)) {
    lord->Show(SC_CheckPlayerInfo{.Name = std::string(kName), .Power = 31800, .Gang = std::string(kGuild)});
  }
  Frame(3);
  ASSERT_TRUE(IsShown("WorldMapPlayerInfoWindow"));
  EXPECT_EQ(ExpectDrawnAsWritten(kName), 1);
  EXPECT_EQ(ExpectDrawnAsWritten(kGuild), 1);
  Picture("WorldMapPlayerInfoWindowMarkup");
}

// The arena's champions are named as they wrote their names.
TEST_F(OtherPlayersTextJourney, TheArenasChampions) {
  EnterCity();
  SC_GetMobaiPanel champions{.CanMobaiNum = 3};
  champions.Infos.push_back(New<MobaiInfo>(
      MobaiInfo{.Id = 9501, .Name = std::string(kName), .Head = "RandomHead", .Power = 88000, .Level = 30}));
  server->Answer<CS_GetMobaiPanel>(champions);
  constexpr std::string_view kArena = "MainCityWindow/Right/arena/button/icon";
  ASSERT_TRUE(RunUntil([&] { return IsShown(kArena) && CanTap(kArena); }, 20s));
  Tap(kArena);
  Frame(3);
  Tap("PvpWindow/mainRoot/body/tools/worship");
  Frame(3);
  ASSERT_TRUE(IsShown("WorshipWindow"));
  EXPECT_EQ(ExpectDrawnAsWritten(kName), 1);
  Picture("WorshipWindowMarkup");
}

// A team's leader, and the lord and guild it marches on, are named as they wrote their names.
TEST_F(OtherPlayersTextJourney, TheTeamsList) {
  EnterCity();
  SC_TeamListInfo teams;
  teams.Info.push_back(New<TeamListInfo>(TeamListInfo{
      .TeamId = 77,
      .PlayerId = 9,
      .ArmyId = 1,
      .NeedTime = 600'000,
      .CurrNum = 1,
      .MaxNum = 3,
      .Att = New<TeamUnitHallInfo>(TeamUnitHallInfo{.Power = 40000, .Name = std::string(kName), .Head = "RandomHead"}),
      .Def = New<TeamUnitHallInfo>(TeamUnitHallInfo{.Power = 30000,
                                                    .Name = "Leader: " + std::string(kName),
                                                    .Head = "RandomHead",
                                                    .GangName = std::string(kGuild)})}));
  server->Answer<CS_TeamListInfo>(teams);
  UIManager::Instance().OpenWindowByStrAndParam("TeamWindow", {}, kFullScreen);
  ASSERT_TRUE(RunUntil([&] { return IsShown("TeamWindow"); }, 5s));
  UIManager::Instance().FindWindow<TeamWindow>()->ShowData(New<SC_TeamListInfo>(teams));
  Frame(3);
  EXPECT_GE(ExpectDrawnAsWritten(kName), 2);
  EXPECT_EQ(ExpectDrawnAsWritten(kGuild), 1);
  Picture("TeamWindowMarkup");
}

// A name made only of markup: a bold tag, a colour in brackets and a size, each of which reads as letters.
constexpr std::string_view kMarkedName = "<b>x</b>[ff0000]y<size=40>z";

// Labels that show `words` as they stand, in a label that reads no tag.
int ExpectShownAsTyped(std::string_view words) {
  int seen = 0;
  for (const Ref<Text>& label : Scenes::FindAll<Text>()) {
    if (!label->node->ActiveInHierarchy() || label->Value() != words) continue;
    ++seen;
    EXPECT_FALSE(label->RichText()) << label->node->Path();
  }
  EXPECT_EQ(ExpectDrawnAsWritten(words), seen);
  return seen;
}

// The events' places and the dial's winners name the lords as they wrote their names.
TEST_F(OtherPlayersTextJourney, TheRankRaceAndTheDialsWinners) {
  EnterCity();
  TabPageHub::Init();
  ASSERT_TRUE(Await(GameDocument::Instance()->ActivityManager->RequestActivityList()));
  server->Answer<CS_GetRankFightPanel>(SC_GetRankFightPanel{
      .RankType = 1,
      .MyIndex = -1,
      .Infos = {New<RankFightStruct>(RankFightStruct{.Index = 1, .Name = std::string(kMarkedName), .Arg1 = "90000"})},
      .Time = 600});
  TabPageHub::Open(72600);
  Frame(4);
  Advance(1.2s);
  ASSERT_TRUE(IsShown("OpeningActivityWindow"));
  EXPECT_EQ(ExpectShownAsTyped(kMarkedName), 1);
  Picture("RankActivityViewMarkup");
  UIManager::Instance().FinishWindow<OpeningActivityWindow>();
  Frame(3);

  SC_DialPanel dial{.Num = 1, .Record = {New<DialRecord>(DialRecord{.Name = std::string(kMarkedName), .Gold = 300})}};
  for (int32_t slot = 0; slot < 8; ++slot) {
    dial.Awards.push_back(New<DialAward>(DialAward{.Idx = slot, .ItemId = 0, .ItemNum = 100 + slot}));
  }
  server->Answer<CS_DialPanel>(dial);
  TabPageHub::Open(BusinessActivity::DialCode);
  Frame(4);
  Advance(1.2s);
  ASSERT_TRUE(IsShown("DailyActivityWindow"));
  EXPECT_EQ(ExpectShownAsTyped(kMarkedName), 1);
  Picture("DialPageMarkup");
}

// A stage's finishing list names the lords who finished it as they wrote their names.
TEST_F(OtherPlayersTextJourney, TheStagesFinishingList) {
  EnterCity();
  server->Answer<CS_TiggerHeroFinishRank>(
      SC_TiggerHeroFinishRank{.Rank = {New<TiggerHeroFinish>(
                                  TiggerHeroFinish{.Level = 1,
                                                   .PlayerData = {New<PlayerTiggerRankData>(PlayerTiggerRankData{
                                                       .Name = std::string(kMarkedName), .Time = 1'790'000'000'000})},
                                                   .Myrank = -1})}});
  const auto rank = UIManager::Instance().OpenWindowReturnWin<TiggerHeroRankWindow>(kPopUp);
  ASSERT_TRUE(rank);
  rank->Show(1, 1);
  Advance(1s);
  EXPECT_EQ(ExpectShownAsTyped(kMarkedName), 1);
  Picture("TiggerHeroRankWindowMarkup");
}

// The caravans' targets, a lord's own and the guild's, are named as they were written.
TEST_F(OtherPlayersTextJourney, TheCaravansTargets) {
  EnterCity();
  server->Answer<CS_SelectOneCar>(SC_SelectOneCar{
      .Result = 1, .Info = New<LandShowInfo>(LandShowInfo{.Name = std::string(kMarkedName), .Time = 600, .Id = 5})});
  ASSERT_TRUE(UIManager::Instance().OpenWindowReturnWin<EscortWindow>(kFullScreen));
  ASSERT_TRUE(RunUntil(
      [] {
        const auto window = UIManager::Instance().FindWindow<EscortWindow>();
        return window && window->targetId != 0;
      },
      5s));
  Frame(3);
  EXPECT_EQ(ExpectShownAsTyped(kMarkedName), 1);
  Picture("EscortWindowMarkup");
  UIManager::Instance().FinishWindow<EscortWindow>();
  Frame(3);

  server->RunCommand("grant 10:500");
  ASSERT_TRUE(Await(GameDocument::Instance()->GangManager->CreateGang(
      New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.")));
  Frame(3);
  HrefHub::GotoGangEscort("");
  ASSERT_TRUE(RunUntil([&] { return IsShown("GangEscortWindow"); }, 5s));
  Frame(3);
  const auto car = New<GangCar>(GangCar{.Name = std::string(kMarkedName), .NeedTime = 900, .Id = 41, .Index = 1});
  server->Push(SC_GangCarNum{.Info = {car}});
  Frame(2);
  server->Push(SC_GangCar{.Car = car});
  Frame(3);
  EXPECT_EQ(ExpectShownAsTyped(kMarkedName), 1);
  Picture("GangEscortWindowMarkup");
}

// A story's line that the lord speaks himself names him as he wrote his name.
TEST_F(OtherPlayersTextJourney, TheLordsOwnLineInAStory) {
  EnterCity();
  GameDocument::Instance()->PlayerManager->mPlayerData->Name = std::string(kMarkedName);
  const auto dialog = UIManager::Instance().OpenWindowReturnWin<DialogWindow>({});
  ASSERT_TRUE(dialog);
  const Task<DialogWindow::DialogResult> told = dialog->Display({.DialogItems = {DialogItem("#p:Onward.", "", "")}});
  Advance(1s);
  EXPECT_EQ(ExpectShownAsTyped(kMarkedName), 1);
  Picture("DialogWindowMarkup");
  dialog->CancelCurrentTask();
  Frame(2);
}

// A lord's city on the map, its label and its menu, named with markup by its lord and his guild.
class OtherPlayersTextOnTheMap : public test::MapJourney {};

TEST_F(OtherPlayersTextOnTheMap, ALordsCityAndItsMenu) {
  ASSERT_TRUE(OntoTheMap());
  const WorldMapIndex tile = Nearest(10, 0, 0);
  ASSERT_GE(tile.x, 0);
  const Ptr<MapItemData> item =
      WorldMapStage::Instance()->Manager()->Data(tile.x + WorldMapTool::mapConfine, tile.y + WorldMapTool::mapConfine);
  ASSERT_TRUE(item && item->dynamicData && item->dynamicData->Player);
  SC_ViewMoveOne city = *item->dynamicData;
  city.Name = std::string(kName);
  city.Player = New<ViewPlayer>(*city.Player);
  city.Player->GangName = std::string(kGuild);
  WorldMapControl::Instance().GotoTarget(tile.x, tile.y);
  Advance(1s);
  server->Push(city);
  Frame(3);
  EXPECT_GE(ExpectDrawnAsWritten("Rook"), 1);
  TapTile(tile);
  Frame(3);
  EXPECT_GE(ExpectDrawnAsWritten("Rook"), 1);
  Picture("SelectMenuMarkup");
}

// The great city that a guild holds is said to be held by the guild as it wrote its name, on the minimap and in the
// search's list of cities.
TEST_F(OtherPlayersTextOnTheMap, AGreatCitysHolderOnTheMinimapAndInTheSearch) {
  ASSERT_TRUE(OntoTheMap());
  const auto capital = [] {
    return New<WorldInfo>(
        WorldInfo{.CityId = 1, .CityType = 11001, .X = 256, .Y = 256, .GangName = std::string(kGuild)});
  };
  server->Answer<CS_WorldInfo>(SC_WorldInfo{.Infos = {capital()}});
  Tap("WorldMapUIWindow/tools/miniMap/icon");
  ASSERT_TRUE(RunUntil([&] { return IsShown("MiniMapWindow"); }, 3s));
  Frame(3);
  Tap("MiniMapWindow/switches/cities");
  Frame(3);
  ASSERT_TRUE(IsShown("MiniMapWindow/frame/map/cities/capital/holder"));
  EXPECT_EQ(ExpectDrawnAsWritten(kGuild), 1);
  Picture("MiniMapWindowMarkup");
  UIManager::Instance().FinishWindow<MiniMapWindow>();
  Frame(3);

  server->Answer<CS_Seach_City>(SC_Seach_City{.Citys = {capital()}});
  Tap("WorldMapUIWindow/tools/search/icon");
  ASSERT_TRUE(IsShown("WorldMapSearchWindow"));
  Tap("WorldMapSearchWindow/tabs/cities");
  Frame(2);
  Tap("WorldMapSearchWindow/search");
  ASSERT_TRUE(RunUntil([&] { return IsShown("WorldMapSearchCityWindow"); }, 5s));
  Frame(2);
  EXPECT_EQ(ExpectDrawnAsWritten(kGuild), 1);
  Picture("WorldMapSearchCityWindowMarkup");
}

}  // namespace
}  // namespace game
