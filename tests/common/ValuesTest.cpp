/*
 * Checks the small value helpers at their edges: rounding, division, enumerations, lists, random
 * numbers, hashes, network buffers, time spans and dates. Most cases are tables of input and
 * expected output, chosen where plain C++ would overflow, trap or be undefined. The date tests run
 * in a fixed time zone with summer time, so their expected texts do not depend on the machine.
 */
#include <cmath>

#include "common/net/NetBufferExtension.h"
#include "common/time/DateTimeUtils.h"
#include "common/time/TimeSpanUtils.h"
#include "common/value/CommonUtils.h"
#include "common/value/Numbers.h"
#include "common/value/RandomUtils.h"
#include "common/value/StampGenerator.h"
#include "engine/io/Clock.h"
#include "engine/io/Files.h"
#include "support/EngineTest.h"

namespace game {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Values = test::EngineTest;

// Declared out of numeric order and with a gap, so that a walk in declaration order or over
// consecutive numbers would fail the test.
enum class Season { Winter = 9, Spring = 0, Summer = 1 };

TEST_F(Values, RoundingIsHalfToEvenAndCastsSaturate) {
  const std::pair<double, int> cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-2.5, -2}, {NAN, 0}, {1e30, INT_MAX}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
  EXPECT_EQ(RoundHalfEven(0.25, 1), 0.2);
  EXPECT_EQ(CommonUtils::RoundStep(0.75f, 0.5f), 1);
  EXPECT_EQ(FloorToInt(-INFINITY), INT_MIN);
  // The argument is 2 to the power of 63, one more than the largest int64_t, so a plain cast would
  // be undefined.
  EXPECT_EQ(TruncateToInt64(9223372036854775808.0), INT64_MAX);
  EXPECT_EQ(SaturateCast<uint8_t>(-3), 0);
}

TEST_F(Values, DivisionNeverTraps) {
  EXPECT_THROW(Divide(1, 0), ArithmeticError);
  EXPECT_THROW(Remainder(int64_t{1}, 0), ArithmeticError);
  // The true quotient is one above INT_MAX, so it saturates. In plain C++ both this division and
  // its remainder are undefined.
  EXPECT_EQ(Divide(INT_MIN, -1), INT_MAX);
  EXPECT_EQ(Remainder(INT_MIN, -1), 0);
  EXPECT_EQ(Divide(-7, 2), -3);
}

TEST_F(Values, EnumerationsAreWalkedInAscendingOrder) {
  std::string walk;
  CommonUtils::LoopEnum<Season>([&](Season season, int position, int count) {
    walk += fmt::format("{} {}/{};", EnumeratorName(season), position, count);
  });
  EXPECT_EQ(walk, "Spring 0/3;Summer 1/3;Winter 2/3;");
  EXPECT_EQ(EnumeratorName(Season{5}), "5");
  EXPECT_EQ((CommonUtils::InitEnumDictionary<Season, float>().at(Season::Winter)), 0);
}

TEST_F(Values, ListHelpers) {
  const List<int> numbers{1, 2, 3, 4, 5};
  EXPECT_THAT(CommonUtils::TakeLast(numbers, 3), ElementsAre(3, 4, 5));
  EXPECT_THAT(CommonUtils::TakeLast(numbers, 10, false), ElementsAre(5, 4, 3, 2, 1));
  EXPECT_THAT(CommonUtils::TakeLast(numbers, -1), IsEmpty());
  // The keys are 1, 2, 0, 1, 2. Items sharing a key are returned group by group, in order of first
  // appearance, and 3 is left out because its key is unique.
  EXPECT_THAT(CommonUtils::GetDuplicatedItems(numbers, [](int n) { return n % 3; }), ElementsAre(1, 4, 2, 5));
  EXPECT_THAT(RandomUtils::RandomItems(numbers, 9), testing::UnorderedElementsAreArray(numbers));
  EXPECT_EQ(RandomUtils::RandomItem(List<int>()), 0);
}

TEST_F(Values, RandomIntegersExcludeTheirUpperBound) {
  List<int> seen;
  // With two equally likely values, 200 draws miss one of them with a chance too small to matter.
  for (int i = 0; i < 200; ++i) seen.push_back(RandomUtils::RandomInt(-1, 1));
  EXPECT_THAT(seen, testing::AllOf(testing::Each(testing::AnyOf(-1, 0)), testing::IsSupersetOf({-1, 0})));
  EXPECT_EQ(RandomUtils::RandomInt(4, 4), 4);
  EXPECT_THROW(RandomUtils::RandomInt(5, 4), ArgumentError);
  EXPECT_THAT(RandomUtils::RandomStr(40), testing::MatchesRegex("[A-Z]{40}"));
}

TEST_F(Values, StampsWrapToZero) {
  StampGenerator stamps(2);
  for (int expected : {1, 2, 0, 1}) EXPECT_EQ(stamps.GetStamp(), expected);
}

TEST_F(Values, HashesFilesAndBytes) {
  const std::string path = Folder() / "file";
  // A missing file gives an empty string, unlike empty content, which has a digest of its own.
  EXPECT_EQ(CommonUtils::ComputeHash(path), "");
  Files::WriteAllText(path, "abc");
  EXPECT_EQ(CommonUtils::ComputeHash(path), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(CommonUtils::ComputeHash(Bytes()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(Values, BufferFieldsAreBigEndianAndChecked) {
  using namespace NetBufferExtension;
  Bytes buffer(7);
  int cursor = 0;
  WriteInt32(buffer, cursor, -2);
  WriteInt16(buffer, cursor, 0x12AB);
  // Six of the seven bytes are used, so two more do not fit. These failed calls must leave the
  // cursor at 6.
  EXPECT_THROW(WriteInt16(buffer, cursor, -1), IndexError);
  EXPECT_THROW(WriteBytes(buffer, cursor, Bytes(), 1), IndexError);
  EXPECT_THROW(ReadBytes(buffer, cursor, -1), IndexError);
  // Adding the field's four bytes to this offset would overflow an int, so the bounds check must
  // not rely on that sum.
  EXPECT_THROW(ReadInt32At(buffer, INT_MAX), IndexError);
  EXPECT_EQ(cursor, 6);

  EXPECT_EQ(ReadInt32At(buffer, 0), -2);
  cursor = 0;
  EXPECT_EQ(ReadInt16(buffer, cursor), -1);
  // -2 is stored as FF FF FF FE, and the first two bytes were just read as -1. The last byte is
  // still 00, so the refused write of -1 changed nothing.
  EXPECT_EQ(ReadString(buffer, cursor, 5), "FF-FE-12-AB-00");
}

TEST_F(Values, SpansDropTheirEmptyParts) {
  // 90061 is 86400 + 3600 + 60 + 1. Seconds are shown even at zero. -90 splits into -1 minute and
  // -30 seconds, and the negative minute is dropped.
  const std::pair<int, const char*> cases[] = {{90061, "1d1h1m1s"}, {3600, "1h0s"}, {0, "0s"}, {-90, "-30s"}};
  for (const auto& [seconds, text] : cases) {
    EXPECT_EQ(TimeSpanUtils::ToSecTimespanStrFormat(seconds, TimeSpanUtils::DefaultTimeSpanFormat()), text);
  }
}

class Dates : public test::EngineTest {
 protected:
  // POSIX zone strings count westward, so CET-1 is one hour ahead of UTC. Summer time runs from
  // the last Sunday of March to the last Sunday of October.
  Dates() { Clock::SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3"); }
  ~Dates() override { Clock::SetTimeZone(""); }
};

TEST_F(Dates, UseTheOffsetInForceAtTheInstant) {
  EXPECT_EQ(DateTimeUtils::ToMilliDateTimeStrFormat(0), "70/01/01 01:00:00");
  EXPECT_EQ(DateTimeUtils::ToSecDateTimeStrFormat(1711846799), "24/03/31 01:59:59");
  // One second after 01:59:59 the clock jumps to 03:00:00.
  EXPECT_EQ(DateTimeUtils::ToSecDateTimeStrFormat(1711846800), "24/03/31 03:00:00");
  // One hour and 1 ms before the epoch is 23:59:59.999 local time, and hh counts in twelve hours.
  EXPECT_EQ(DateTimeUtils::ToMilliDateTimeStrFormat(-3600'001, "yyyy.M.d hh:mm:ss fff"), "1969.12.31 11:59:59 999");
  EXPECT_EQ(DateTimeUtils::ToSecDataTime(INT64_MAX).Year(), 9999);
  EXPECT_EQ(DateTimeUtils::ToSecDataTime(INT64_MIN).Year(), 1);
}

TEST_F(Dates, TimeWindowsAreOpenAndNeverCrossMidnight) {
  // 9:00 UTC in milliseconds, which is 10:00 in winter time. The window excludes that very instant
  // and includes the next millisecond; a date written before the time is checked but not compared.
  constexpr int64_t kTenLocal = 9 * 3600'000;
  EXPECT_FALSE(DateTimeUtils::InTheTimeSpan(kTenLocal, "10:00", "12:00"));
  EXPECT_TRUE(DateTimeUtils::InTheTimeSpan(kTenLocal + 1, "2020/2/29 10:00:00", "12:00"));
  EXPECT_FALSE(DateTimeUtils::InTheTimeSpan(kTenLocal, "9:00", "1:00"));
  for (const char* text : {"", "noon", "24:00", "2021-02-29", "1:2:3:4"}) {
    EXPECT_THROW(DateTimeUtils::InTheTimeSpan(0, text, "12:00"), FormatError) << text;
  }
}

}  // namespace
}  // namespace game
