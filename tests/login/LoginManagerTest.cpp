/*
 * Checks the decisions made around login by calling LoginManager, CreateRoleWindow and
 * ProtobufLocalDoc directly and comparing what they return. The server list test works on the
 * fixture's own LoginManager, while the others go through static calls. Saved preferences, the
 * document id and the data folder are static state, so those tests set them just before reading.
 */
#include "config/player/Player.h"
#include "engine/io/Folders.h"
#include "engine/io/Preferences.h"
#include "login/LoginManager.h"
#include "login/windows/CreateRoleWindow.h"
#include "network/ProtobufLocalDoc.h"
#include "protocol/app/Session.h"
#include "support/journey/ClientTest.h"

namespace game {
namespace {

using ServerInfo = LoginManager::ServerInfo;

class LoginManagerTest : public test::ClientTest {
 protected:
  static ServerInfo Server(std::string index, std::string state = "3", std::string recommend = "0") {
    return {.serverIndex = std::move(index),
            .serverName = "S",
            .serverState = std::move(state),
            .recommend = std::move(recommend)};
  }
  static List<std::string> Indexes(const List<ServerInfo>& servers) {
    List<std::string> indexes;
    for (const ServerInfo& info : servers) indexes.push_back(info.serverIndex);
    return indexes;
  }
  // GoogleTest builds a new fixture for each test, so no server list carries over from one to the
  // next.
  Ptr<LoginManager> login = New<LoginManager>();
};

TEST_F(LoginManagerTest, ServersSortAsTextAndTheLastOneUsedIsChosen) {
  // platformData has to be set before the list is analysed, because the choice of server draws on
  // it.
  login->platformData = {.last = "2", .servers = {"10"}};
  login->AnalysisServerList(List<ServerInfo>{Server("1"), Server("2", "3", "6"), Server("10")});
  // Indexes compare as text in descending order: "2" comes before "10", which as numbers would be
  // the other way round.
  EXPECT_THAT(Indexes(login->serverDic().at(3)), testing::ElementsAre("2", "10", "1"));
  EXPECT_THAT(Indexes(login->serverDic().at(1)), testing::ElementsAre("10"));
  EXPECT_THAT(Indexes(login->serverDic().at(2)), testing::ElementsAre("2"));
  EXPECT_EQ(login->server()->serverIndex, "2");

  // Without a match: a good new one, else the first new one, else the first of all.
  login->platformData = {};
  login->AnalysisServerList(List<ServerInfo>{Server("1", "1", "1"), Server("2", "2", "3")});
  EXPECT_EQ(login->server()->serverIndex, "2");
  login->AnalysisServerList(List<ServerInfo>{Server("1", "3", "x"), Server("2", "3", "0")});
  EXPECT_EQ(login->server()->serverIndex, "2");
  // The first list put "2" in group 2, so its absence here shows that each analysis rebuilds the
  // groups.
  EXPECT_FALSE(login->serverDic().contains(2));
  login->AnalysisServerList(std::nullopt);
  EXPECT_FALSE(login->server());
}

TEST_F(LoginManagerTest, ARandomNamePartCanBeAnyRowTheLastOneToo) {
  List<NameDefine> rows{{.One = "Ash"}, {.One = "Birch"}, {.One = "Cedar"}};
  List<Maybe<const NameDefine>> parts;
  for (const NameDefine& row : rows) parts.push_back(&row);
  std::set<std::string> drawn;
  // With three equally likely rows, the chance that 200 draws miss a given one is (2/3)^200, about
  // 10^-35. The set drops repeats and sorts, so the order of drawing doesn't matter.
  for (int i = 0; i < 200; ++i) drawn.insert(LoginManager::GetNameStr(true, parts));
  EXPECT_THAT(drawn, testing::ElementsAre("Ash", "Birch", "Cedar"));
  EXPECT_EQ(LoginManager::GetNameStr(false, {}), "");
}

TEST_F(LoginManagerTest, RoleNamesFollowTheRule) {
  // Length counts characters, not bytes: seven Hangul syllables take 21 bytes in UTF-8 and pass,
  // while eight Latin letters fail.
  for (const char* good : {"Abc123", "a", "가나다라마바사", "王者之城", "ㄱㅏ"}) {
    EXPECT_TRUE(CreateRoleWindow::IsStrEnable(good)) << good;
  }
  for (const char* bad : {"", "Abcdefgh", "a b", "a_b", "a😀", "Åsa", "가나다라마바사아"}) {
    EXPECT_FALSE(CreateRoleWindow::IsStrEnable(bad)) << bad;
  }
}

TEST_F(LoginManagerTest, TheSavedApproachIsANumberOrNone) {
  // Blank or non-numeric text reads as -1, the same as a saved "-1".
  const std::vector<std::pair<const char*, int>> cases{{"", -1}, {"  ", -1}, {"x", -1}, {"-1", -1}, {"2", 2}, {"7", 7}};
  for (const auto& [saved, expected] : cases) {
    Preferences::SetString("KoreaLoginApproach", saved);
    EXPECT_EQ(LoginManager::GetSavedKoreaLoginApproach(), expected) << saved;
  }
}

TEST_F(LoginManagerTest, AUserIdNeverLeadsOutOfTheDocumentsFolder) {
  Folders::SetPersistentData(Folder().string());
  // The trailing slash stops a sibling folder whose name merely begins the same way from matching.
  const std::string documents = Folder().string() + "/ProtobufLocalDoc/";
  for (const char* id : {"../../etc", "/abs", "a/../../b", "..", "ordinary_42"}) {
    ProtobufLocalDoc::SetDocID(id);
    // weakly_canonical resolves the ".." parts even if the file doesn't exist.
    const auto path = std::filesystem::weakly_canonical(ProtobufLocalDoc::GetFilePath(SC_Login::kMessageType));
    EXPECT_TRUE(path.string().starts_with(documents)) << id << " -> " << path;
  }
  // Relies on "ordinary_42" being last in the loop, since its id is still set.
  EXPECT_TRUE(ProtobufLocalDoc::GetFilePath(SC_Login::kMessageType).contains("/ordinary_42/"));
  Folders::SetPersistentData({});
}

TEST_F(LoginManagerTest, AnAvatarOutsideTheTableIsTheFirstRole) { EXPECT_EQ(LoginManager::GetAvator(999), "Role01"); }

}  // namespace
}  // namespace game
