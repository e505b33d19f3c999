/*
 * Signs a patch library with a key made for the test, starts it over the sample module and checks
 * what changes. The fixture writes the matching public key into the package folder, where
 * HotMgr::Start finds what it needs to check the signature. Stall shows the outcome in numbers:
 * Tax gives 1 without the patch and 2 with it. Start takes the patch as bytes or fetches it from
 * the installed source, and reports a refusal through its callback, so runs that must succeed pass
 * one that calls FAIL.
 */
#include <algorithm>
#include <tuple>

#include "engine/core/Reset.h"
#include "engine/io/Crypto.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "hotfix/HotMgr.h"
#include "hotfix/LoadedModule.h"
#include "hotfix/PatchFile.h"
#include "protocol/MessageHub.h"
#include "sample/Stall.h"
#include "support/EngineTest.h"

namespace hotfix {
namespace {

using namespace engine;
using sample::Stall;

constexpr char kModule[] = "libhotfix_sample.so";

class HotFixTest : public test::EngineTest {
 protected:
  // Members are initialized before this body runs, so key_ already exists when its public half is
  // written.
  HotFixTest() {
    Folders::SetPackage(Folder());
    Files::WriteAllBytes(Folder() / HotMgr::kPublicKeyFile, Crypto::PublicKeyOf(key_));
  }
  ~HotFixTest() override { Folders::SetPackage({}); }

  Bytes key_ = Crypto::RandomBytes(Crypto::kKeySize);
  // Names the module by the build id of the copy loaded now; a patch signed for another id is
  // refused.
  PatchFile patch_{{{kModule, LoadedModule::Named(kModule).BuildId()}},
                   Files::ReadAllBytes(test::BuildDir() / "bin/libhotfix_sample_patch.so")};
};

TEST_F(HotFixTest, OperationsSwitchUntilShutDownAndAgainAtTheNextBoot) {
  for (int boot = 0; boot < 2; ++boot) {
    // Built before Start, so its second Total shows that objects already alive switch too: 40 / 2
    // = 20 for the price, 100 * 3 = 300 for the greeting.
    const Stall old(5);
    EXPECT_EQ(old.Total(4), 1 + 40 + 100);
    EXPECT_EQ(old.stock, 5);

    HotMgr::Start(patch_.Sign(key_), [] { FAIL(); });
    EXPECT_EQ(old.Total(4), 2 + 20 + 300);
    EXPECT_EQ(Stall::Tax(), 2);
    EXPECT_EQ(Stall(5).stock, 10);
    // Ends the patch. Were it still in force, the next pass would begin with a stock of 10 and a
    // total of 322 instead of 141.
    RunResets();
  }
}

// Looked up through the symbol table, the slots of a few symbols are those that a walk over every slot finds.
TEST_F(HotFixTest, TheSlotsOfSomeSymbolsAreTheirsAmongAllSlots) {
  for (const char* name : {kModule, "libengine.so"}) {
    const LoadedModule module = LoadedModule::Named(name);
    const std::vector<LoadedModule::Slot> all = module.Slots();
    ASSERT_GT(all.size(), 10u) << name;
    std::vector<std::string_view> wanted{"no such symbol"};
    // The step keeps the sample to nine slots at most: 100 slots give a step of 12 and the indices
    // 0, 12 and so on up to 96.
    for (size_t i = 0; i < all.size(); i += all.size() / 9 + 1) wanted.push_back(all[i].symbol);
    const auto key = [](const LoadedModule::Slot& slot) { return std::tuple(slot.symbol, slot.word, slot.isCall); };
    std::vector<std::tuple<std::string_view, void**, bool>> expected, found;
    // A symbol can have several slots, so the expectation is gathered from all of them, not from
    // the sampled ones.
    for (const auto& slot : all)
      if (std::ranges::find(wanted, slot.symbol) != wanted.end()) expected.push_back(key(slot));
    for (const auto& slot : module.SlotsOf(wanted)) found.push_back(key(slot));
    std::ranges::sort(expected);
    std::ranges::sort(found);
    EXPECT_EQ(found, expected) << name;
    // The made-up name has no slot, hence one less than was asked for.
    EXPECT_GE(found.size(), wanted.size() - 1) << name;
  }
}

TEST_F(HotFixTest, OffersEntryPointsAndMessageClasses) {
  EXPECT_THROW(HotMgr::Appdomain().Invoke("hot.Sample", "Shout", "hail"), KeyError);
  HotMgr::Start(patch_.Sign(key_), [] { FAIL(); });
  EXPECT_EQ(TextResult(HotMgr::Appdomain().Invoke("hot.Sample", "Shout", "hail")), "hail!");
  EXPECT_THROW(HotMgr::Appdomain().Invoke("hot.Sample", "Shout", 7), ArgumentError);
  EXPECT_EQ(proto::MessageHub::HotFixMsgIdToString(30001), "LanguageInfo");
}

TEST_F(HotFixTest, APatchOfDoubtfulOriginIsNeverLoaded) {
  Bytes altered = patch_.Sign(key_);
  altered.back() ^= 1;
  PatchFile foreign = patch_;
  // This one is signed with the right key below, so only the build id can get it refused.
  foreign.modules[0].buildId = "00ff";
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"unsigned", patch_.library},
      {"altered", altered},
      {"another key", patch_.Sign(Crypto::RandomBytes(Crypto::kKeySize))},
      {"another build", foreign.Sign(key_)},
  };

  ExpectError("not in force");
  const size_t modules = LoadedModule::All().size();
  for (const auto& [name, file] : cases) {
    bool failed = false;
    HotMgr::Start(file, [&] { failed = true; });
    EXPECT_TRUE(failed) << name;
    EXPECT_EQ(Stall::Tax(), 1) << name;
  }
  EXPECT_EQ(LoadedModule::All().size(), modules);
}

TEST_F(HotFixTest, ThePatchComesFromItsSourceAndAFailingSourceCountsAsAFailure) {
  ExpectError("No source of the patch is installed");
  ExpectError("no such item");
  // The pass without a source has to come first, since the source installed in the second pass
  // stays installed.
  for (const bool hasSource : {false, true}) {
    if (hasSource) HotMgr::SetPatchSource([]() -> Bytes { throw KeyError("no such item"); });
    bool failed = false;
    HotMgr::Start([&] { failed = true; });
    EXPECT_TRUE(failed);
    EXPECT_FALSE(HotMgr::IsStarted());
  }

  HotMgr::SetPatchSource([this] { return patch_.Sign(key_); });
  HotMgr::Start([] { FAIL(); });
  EXPECT_EQ(Stall::Tax(), 2);
}

}  // namespace
}  // namespace hotfix
