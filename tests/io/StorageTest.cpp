/*
 * Tests files, folders, preferences, protected storage, encodings, the clock and device queries.
 * Both Storage and Platform are aliases of the same fixture and serve to name the suites.
 * Persistence is checked by writing, calling Reboot and reading back, so that values have to come
 * from the files. Damaged files must be set aside and treated as if nothing had been stored.
 */
#include <sys/stat.h>

#include "engine/core/Error.h"
#include "engine/io/Crypto.h"
#include "engine/io/Device.h"
#include "engine/io/Preferences.h"
#include "engine/io/ProtectedStorage.h"
#include "io/ServicesTest.h"

namespace engine {
namespace {

using Storage = ServicesTest;
using Paths = std::vector<std::string>;

TEST_F(Storage, WritesMakeFoldersAndLeaveNoDraftBehind) {
  Files::WriteAllText(folder + "/a/b/one.bundle", "old and longer");
  // The second text is shorter on purpose: written over the first without cutting it, the file
  // would read "new and longer".
  Files::WriteAllText(folder + "/a/b/one.bundle", "new");
  Files::WriteAllText(folder + "/a/empty.bundle", "");
  EXPECT_THROW(Files::WriteAllText(folder + "/a/b", "a folder is in the way"), IoError);
  EXPECT_THROW(Files::ReadAllBytes(folder + "/missing"), IoError);

  EXPECT_EQ(Files::ReadAllText(folder + "/a/b/one.bundle"), "new");
  EXPECT_EQ(Files::ReadAllText(folder + "/a/empty.bundle"), "");
  // The list is exact, so a leftover draft would fail it too.
  EXPECT_EQ(Files::ListFiles(folder, "*", Files::Depth::AllFolders),
            (Paths{folder + "/a/b/one.bundle", folder + "/a/empty.bundle"}));
  // Without a depth only the folder itself is searched, which leaves out b/one.bundle.
  EXPECT_EQ(Files::ListFiles(folder + "/a", "*.bundle"), Paths{folder + "/a/empty.bundle"});
}

TEST_F(Storage, DataFolderFollowsTheXdgConvention) {
  Folders::SetPersistentData("");
  setenv("XDG_DATA_HOME", "/data/", 1);
  EXPECT_EQ(Folders::PersistentData(), "/data/k47");
  // A relative value is ignored in favour of the default below the home folder.
  setenv("XDG_DATA_HOME", "relative", 1);
  EXPECT_TRUE(Folders::PersistentData().ends_with("/.local/share/k47"));
  unsetenv("XDG_DATA_HOME");
}

TEST_F(Storage, PreferencesAreWrittenByTheNextFrameAndSurviveAReboot) {
  // The explicit length carries the string past its zero byte, where a plain literal would end.
  const std::string awkward("tab\t line\r\n back\\n end\n \xff\0 한", 29);
  Preferences::SetInt("count", -7);
  Preferences::SetString(awkward, awkward);
  Preferences::SetInt("dropped", 1);
  FrameLoop::Step(0.1f);
  EXPECT_TRUE(Files::Exists(folder + "/preferences.txt"));
  // These changes come after the frame that wrote the file, so they last only if the shutdown
  // writes as well.
  Preferences::SetFloat("volume", 0.1f);
  Preferences::DeleteKey("dropped");

  Reboot();
  EXPECT_EQ(Preferences::GetInt("count"), -7);
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Preferences::GetString(awkward), awkward);
  // The key holds an int, so asking for a string yields the fallback.
  EXPECT_EQ(Preferences::GetString("count", "another type"), "another type");
  EXPECT_FALSE(Preferences::HasKey("dropped"));
}

TEST_F(Storage, DamagedPreferencesAreSetAside) {
  // The second text has a well-formed entry but no closing "end" line, as if cut short; the third
  // is closed, but its value is no number.
  for (const std::string damaged : {"", "int\tcount\t7\n", "int\tcount\tseven\nend\n", "text\tcount\\"}) {
    Files::WriteAllText(folder + "/preferences.txt", damaged);
    EXPECT_FALSE(Preferences::HasKey("count"));
    // Storing must work again after the damage, and each round's damaged file must keep a name of
    // its own to give four at the end.
    Preferences::SetInt("count", 1);
    Reboot();
  }
  EXPECT_EQ(Preferences::GetInt("count"), 1);
  EXPECT_EQ(Files::ListFiles(folder, "*.damaged*").size(), 4u);
}

TEST_F(Storage, SecretsAreEncryptedAndAnAlteredFileIsNotBelieved) {
  ProtectedStorage::SetString("password", "open sesame");
  for (const std::string& path : Files::ListFiles(folder)) {
    struct stat status{};
    stat(path.c_str(), &status);
    // Only the owner may read or write, whichever files the storage made.
    EXPECT_EQ(status.st_mode & 0777, 0600u) << path;
    EXPECT_FALSE(Files::ReadAllText(path).contains("sesame")) << path;
  }
  Reboot();
  EXPECT_EQ(ProtectedStorage::GetString("password"), "open sesame");

  for (const char* file : {"/protected.bin", "/protected.key"}) {
    // Stored anew each round, since the previous one made the password unreadable.
    ProtectedStorage::SetString("password", "open sesame");
    Bytes bytes = Files::ReadAllBytes(folder + file);
    // One flipped bit, in the data or in the key, must be enough to lose the value.
    bytes[20] ^= 1;
    Files::WriteAllBytes(folder + file, bytes);
    Reboot();
    EXPECT_FALSE(ProtectedStorage::HasKey("password"));
  }
  EXPECT_EQ(Logged("set aside"), 2);
}

TEST(Crypto, KnownAnswers) {
  EXPECT_EQ(Crypto::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Crypto::Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // One byte needs two padding signs, two bytes need one, and six need none. The last pair yields
  // both '+' and '/'.
  for (const auto& [plain, encoded] :
       {std::pair("", ""), {"f", "Zg=="}, {"fo", "Zm8="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff", "+/8="}}) {
    EXPECT_EQ(Crypto::ToBase64(AsBytes(plain)), encoded);
    EXPECT_EQ(Crypto::FromBase64(encoded), ToBytes(plain));
  }
  // In turn: padding missing, too much padding, data after padding, a sign of the URL alphabet,
  // and padding alone.
  for (const char* bad : {"Zg", "Z===", "Zg==Zg==", "Zm-v", "===="})
    EXPECT_THROW(Crypto::FromBase64(bad), FormatError) << bad;
}

using Platform = ServicesTest;

TEST_F(Platform, VirtualClockAndTimeZone) {
  Clock::MakeVirtual(1000);
  // Four steps of 250 microseconds make one millisecond. Dropping the fraction at each step would
  // leave the clock at 1000.
  for (int i = 0; i < 4; ++i) Clock::Advance(std::chrono::microseconds(250));
  EXPECT_EQ(Clock::UnixMilliseconds(), 1001);

  // POSIX notation counts westwards, so CET-1 is one hour ahead of UTC. Summer time runs from the
  // last Sunday in March to the last one in October.
  Clock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(Clock::UtcOffsetSeconds(1'704'067'200), 3600);  // January
  EXPECT_EQ(Clock::UtcOffsetSeconds(1'719'792'000), 7200);  // July
  Clock::SetTimeZone("");
}

TEST_F(Platform, DeviceKeepsItsIdentityAndOpensOnlyWebAddresses) {
  const DeviceInfo first = Device::Info();
  EXPECT_GT(first.systemMemoryMegabytes, 0);
  EXPECT_FALSE(first.model.empty());
  Reboot();
  EXPECT_EQ(Device::Info().uniqueIdentifier, first.uniqueIdentifier);

  Paths opened;
  Device::SetUrlOpener([&](const std::string& url) { opened.push_back(url); });
  // The scheme's case does not matter, and the three refused addresses log a line each.
  for (const char* url : {"file:///bin/sh", "--help", "", "HTTPS://example.org"}) Device::OpenUrl(url);
  EXPECT_EQ(opened, Paths{"HTTPS://example.org"});
  EXPECT_EQ(Logged("not opened"), 3);
}

}  // namespace
}  // namespace engine
