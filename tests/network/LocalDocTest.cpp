/*
 * Saves and loads small protobuf messages through ProtobufLocalDoc and checks the files on disk.
 * The cases cover the folder chosen for each account id, damaged or unwritable files, and a write
 * cut short. Failures are expected as logged errors, while the calls themselves return normally.
 */
#include <sys/resource.h>

#include <csignal>

#include "engine/io/Files.h"
#include "network/ProtobufLocalDoc.h"
#include "protocol/app/Session.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using LocalDocTest = test::EngineTest;

TEST_F(LocalDocTest, EachAccountHasAFolderOfItsOwn) {
  // "default" comes first because it is tested before any SetDocID call. A percent sign is itself
  // escaped, so the id "%2E%2E" cannot share the folder of "..", nor any id that of the empty one.
  const std::pair<std::string, std::string> folders[] = {{"default", "default"},   {"GUEST_1.a", "GUEST_1.a"},
                                                         {"..", "%2E%2E"},         {"../x\\", "..%2Fx%5C"},
                                                         {"%2E%2E", "%252E%252E"}, {"", "%"}};
  for (const auto& [id, folder] : folders) {
    if (id != "default") ProtobufLocalDoc::SetDocID(id);
    EXPECT_EQ(ProtobufLocalDoc::Load<SC_Tips>()->TipsContent, "");
    ProtobufLocalDoc::Save(SC_Tips{.TipsContent = folder});
    EXPECT_EQ(ProtobufLocalDoc::Load<SC_Tips>()->TipsContent, folder);
    EXPECT_TRUE(Files::Exists(Folder() / "data/ProtobufLocalDoc" / folder / "SC_Tips.bytes"));
  }
}

TEST_F(LocalDocTest, FileTroubleIsLoggedAndNotFatal) {
  ExpectError("ProtobufLocalDoc::Load");
  // 8, 5 is field 1 with value 5; 0x10 opens field 2 but its value is missing. The field read
  // before the break is kept.
  Files::WriteAllBytes(ProtobufLocalDoc::GetFilePath(SC_OperState::kMessageType), Bytes{8, 5, 0x10});
  EXPECT_EQ(ProtobufLocalDoc::Load<SC_OperState>()->MsgId, 5);

  ExpectError("ProtobufLocalDoc::Save");
  Files::CreateFolder(ProtobufLocalDoc::GetFilePath(SC_Tips::kMessageType));
  ProtobufLocalDoc::Save(SC_Tips{});
}

// A write that fails half way, as on a full disk: the earlier document must survive it whole.
TEST_F(LocalDocTest, AFailedSaveKeepsTheEarlierFile) {
  ProtobufLocalDoc::Save(SC_Tips{.TipsContent = "earlier"});
  const std::string folder = Folder() / "data/ProtobufLocalDoc/default";

  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  const rlimit usual = limit;
  limit.rlim_cur = 100'000;
  // Passing the size limit raises SIGXFSZ, which by default kills the process; ignored, it lets
  // the write fail with an error instead. Only the soft limit is lowered, so it can be raised
  // again afterwards.
  const auto signal = std::signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  ExpectError("ProtobufLocalDoc::Save");
  ProtobufLocalDoc::Save(SC_Tips{.TipsContent = std::string(200'000, 'x')});
  setrlimit(RLIMIT_FSIZE, &usual);
  std::signal(SIGXFSZ, signal);

  EXPECT_EQ(ProtobufLocalDoc::Load<SC_Tips>()->TipsContent, "earlier");
  EXPECT_EQ(Files::ListFiles(folder).size(), 1u);
}

}  // namespace
}  // namespace game
