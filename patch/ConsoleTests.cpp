// The entry points that the developer console's patch tests call by name, each proving one thing from the patch's side.

#include "common/Prelude.h"
#include "config/items/Items.h"
#include "config/store/TableLoader.h"
#include "hotfix/Patch.h"
#include "protocol/app/Session.h"

namespace game {
namespace {

// The patch reads the game's tables.
void TestJson() {
  const auto& items = TableLoader::Config().Item();
  Log::Info("TestJson: {} item rows, the first {}", items.size(), items.size() > 0 ? (*items.begin())->Id : 0);
}

// The patch writes and reads the game's messages.
void TestMes() {
  const proto::CS_GmCommand sent{.Cmd = "addres 10 5"};
  const auto read = proto::CS_GmCommand::Parser.ParseFrom(sent.ToByteArray());
  Log::Info("TestMes: {} bytes, read back as \"{}\"", sent.CalculateSize(), read ? read->Cmd : "");
}

void HotCmd(std::string cmd) { Log::Info("HotCmd: {}", cmd); }

const hotfix::EntryPoint testJson("hot.HotApp", "TestJson", &TestJson);
const hotfix::EntryPoint testMes("hot.HotApp", "TestMes", &TestMes);
const hotfix::EntryPoint hotCmd("hot.HotTestInvoke", "HotCmd", &HotCmd);

}  // namespace
}  // namespace game
