// The stand-in over many saved accounts: what it holds in memory after a sweep of questions about the other lords.
#include <malloc.h>
#include <unistd.h>

#include <fmt/format.h>

#include <fstream>

#include "bench/Bench.h"
#include "engine/io/Files.h"
#include "protocol/social/Chat.h"
#include "protocol/worldmap/Scouting.h"
#include "sandbox/GameServer.h"
#include "support/Environment.h"

namespace sandbox {
namespace {

constexpr int64_t kFirstId = 200'000'000;
constexpr int kLooks = 20;

// The pages of this process in memory, once the allocator has handed back what nothing holds.
int64_t ResidentBytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Accounts "lord0" onwards, each a copy of one new role under an id and a name of its own.
void SaveLords(const std::string& folder, int count) {
  GameServer server({.accountsFolder = folder, .recordRequests = false, .checkReads = false});
  server.AutoRoleName = "Model";
  Player& model = server.SignInAway("model");
  const PlayerData own = model.Data();
  for (int i = 0; i < count; ++i) {
    model.Data().Id = kFirstId + i;
    model.Data().Name = fmt::format("Lord{}", i);
    Files::WriteAllText(server.AccountFile(fmt::format("lord{}", i)), server.CurrentPlayerSaved());
  }
  model.Data() = own;
}

// A sweep: one line on the world's channel, which every saved lord takes, then a look at the cards of lords spread
// over the accounts, each found by his id. `open` is the accounts held in memory after it (the asker among them);
// `resident_mb` what the process holds beyond what it held before the first sweep.
void SweepOverSavedAccounts(benchmark::State& state) {
  const auto saved = static_cast<int>(state.range(0));
  const test::TempDir folder;
  const std::string accounts = (folder.Path() / "accounts").string();
  SaveLords(accounts, saved);

  GameServer server({.accountsFolder = accounts, .recordRequests = false, .checkReads = false});
  server.AutoRoleName = "Asker";
  server.SignInAway("asker");
  server.RunCommand("buildlv 1001 5");  // The hall that opens the world's channel.
  const int64_t before = ResidentBytes();
  for (auto _ : state) {
    server.Receive(New<CS_PlayerChat>(CS_PlayerChat{.Msg = "Hail, all!", .Chanel = ChatChanel::WorldChanel}));
    for (int look = 0; look < kLooks; ++look) {
      server.Receive(New<CS_CheckPlayerInfo>(
          CS_CheckPlayerInfo{.SceneType = 10, .Id = kFirstId + int64_t{look} * saved / kLooks}));
    }
    server.Pump();
  }
  state.counters["saved"] = saved;
  state.counters["open"] = static_cast<double>(server.OpenAccounts());
  state.counters["resident_mb"] = static_cast<double>(ResidentBytes() - before) / 1e6;
}
BENCHMARK(SweepOverSavedAccounts)
    ->Name("Sandbox/SweepOverSavedAccounts")
    ->Arg(1'000)
    ->Arg(10'000)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace sandbox
