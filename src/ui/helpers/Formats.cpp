/*
 * Turns numbers, durations, timestamps and map positions into text, and keeps labels counting
 * down. Large numbers are cut to one decimal with a unit chosen by the language. Durations use one
 * of two styles, in words or as a clock, and the countdown setters combine these with a UITextTime
 * component on the label's node. Current time is read from the ServerConnector's clock, in
 * milliseconds or seconds, and countdown deadlines are measured on that same clock. Small text
 * helpers for parsing, escaping and stripping style tags complete the set.
 */
#include "ui/helpers/Formats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <regex>

#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "common/text/TextId.h"
#include "common/time/DateTimeUtils.h"
#include "common/time/TimeSpanUtils.h"
#include "common/value/Numbers.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/text/Text.h"
#include "network/ServerConnector.h"
#include "network/connection/ServerTime.h"
#include "player/GameSettingManager.h"
#include "protocol/app/Language.h"
#include "protocol/city/Warnings.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/TextEffects.h"

namespace game {}  // namespace game

namespace game::UIUtils {
namespace {

constexpr TextId kDays{10653}, kHours{10654}, kMinutes{10655}, kSeconds{10657}, kShortDays{10658};
constexpr TextId kTenThousand{10575}, kHundredMillion{10576}, kTrillion{10577}, kTenQuadrillion{10578};
constexpr TextId kJustNow{10582}, kMinutesAgo{10585}, kHoursAgo{10586}, kDaysAgo{10588}, kMonthsAgo{10589},
    kYearsAgo{10590};

using TimeSpanUtils::TimeSpanFormat;

// In words: "1d 2h 3m 4s".
const TimeSpanFormat& WordsFormat(bool showSeconds) {
  // A unit is left out while the whole span is shorter than one of it, so leading zeros disappear
  // but inner ones stay: 3605 seconds shows 1 hour, 0 minutes and 5 seconds. The table is static,
  // so it is built once.
  static const TimeSpanFormat TimeSpanFormat{
      .Day = [](TimeSpan t) { return t.TotalDays() >= 1 ? FormatText(kDays, t.Days()) : ""; },
      .Hour = [](TimeSpan t) { return t.TotalHours() >= 1 ? FormatText(kHours, t.Hours()) : ""; },
      .Minute = [](TimeSpan t) { return t.TotalMinutes() >= 1 ? FormatText(kMinutes, t.Minutes()) : ""; },
      .Second = [](TimeSpan t) { return FormatText(kSeconds, t.Seconds()); },
  };
  // Shares the larger units and shows seconds just for spans under a minute, which would otherwise
  // give an empty text: 59 shows 59 seconds, 125 shows 2 minutes.
  static const TimeSpanUtils::TimeSpanFormat TimeSpanFormatNoSec{
      .Day = TimeSpanFormat.Day,
      .Hour = TimeSpanFormat.Hour,
      .Minute = TimeSpanFormat.Minute,
      .Second = [](TimeSpan t) { return t.TotalMinutes() < 1 ? FormatText(kSeconds, t.Seconds()) : ""; },
  };
  return showSeconds ? TimeSpanFormat : TimeSpanFormatNoSec;
}

// As a clock with a day count: "1d 02:03:04".
const TimeSpanFormat& ClockFormat(bool forceSeconds) {
  // Hours and minutes appear even when zero and are padded to two digits, so 65 seconds reads
  // 00:01:05. Beyond a day the seconds are dropped to save room: 90000 seconds gives the day count
  // and 01:00.
  static const TimeSpanFormat ShortTimeSpanFormat{
      .Day = [](TimeSpan t) { return t.TotalDays() >= 1 ? FormatText(kShortDays, t.Days()) : ""; },
      .Hour = [](TimeSpan t) { return Format("{0:00}:", t.Hours()); },
      .Minute = [](TimeSpan t) { return Format("{0:00}", t.Minutes()); },
      .Second = [](TimeSpan t) { return t.TotalDays() > 1 ? "" : Format(":{0:00}", t.Seconds()); },
  };
  // Differs in the last part alone: the seconds stay however long the span is.
  static const TimeSpanFormat ShortTimeSpanFormatForceSec{
      .Day = ShortTimeSpanFormat.Day,
      .Hour = ShortTimeSpanFormat.Hour,
      .Minute = ShortTimeSpanFormat.Minute,
      .Second = [](TimeSpan t) { return Format(":{0:00}", t.Seconds()); },
  };
  return forceSeconds ? ShortTimeSpanFormatForceSec : ShortTimeSpanFormat;
}

std::string Plain(double value) { return ToText(value, "0.#"); }

// `step` is both the smallest number that gets a unit and the ratio between neighbouring units.
// With a step of 1000 and the units K, M, B and T, 1234567 passes 1000 and 1000000 and comes out
// as 1.2M. The decimals are cut, not rounded, so 999999 is 999.9K and never shows more than is
// there.
std::string Shortened(double q, double step, std::span<const std::string> units) {
  const std::string sign = q < 0 ? "-" : "";
  double a = std::abs(q);
  // Too small for a unit, but still cut to one decimal. The sign was taken off before, so that
  // negative numbers meet the same thresholds.
  if (a < step) return sign + Plain(NumberDot(a));
  double unit = step;
  size_t index = 0;
  // Stops at the last unit, and larger numbers simply grow in front of it; this also keeps the
  // index inside `units`.
  while (index + 1 < units.size() && a >= unit * step) {
    unit *= step;
    ++index;
  }
  return sign + Plain(NumberDot(a / unit)) + units[index];
}

// Behind all four countdown setters. `deadline` is a point in time in milliseconds, and `words`
// picks the style of the text.
void CountDown(Ref<Text> label, int64_t deadline, Action complete, bool words) {
  if (!label) return;
  // One driver per label: a label that already has one gets its deadline replaced, so two
  // countdowns do not write to the same text.
  const Ref<UITextTime> driver = label->node->GetOrAdd<UITextTime>();
  // The remaining milliseconds are cut to whole seconds, 1999 showing as 1, and capped before the
  // narrowing to int, so that a very distant deadline does not wrap to a negative time. The label
  // is named as the callback's owner.
  driver->SetTimeWithTarMilliTimestamp(deadline, {label, [label, complete, words](int64_t remain) {
                                                    const auto seconds =
                                                        static_cast<int>(std::min<int64_t>(remain / 1000, INT32_MAX));
                                                    label->SetText(words ? ToTimespanFormatStr(seconds, false)
                                                                         : ToTimespanFormatStrInShort(seconds, false));
                                                    // Runs after the label was written, so whatever
                                                    // `complete` puts into the label is not overwritten
                                                    // by this tick.
                                                    if (remain <= 0) complete();
                                                  }});
}

}  // namespace

// Cuts toward zero on both sides: 1.29 gives 1.2 and -1.29 gives -1.2.
double NumberDot(double num) { return std::trunc(num * 10) / 10; }

std::string ResourceFormat(double resQuatity) {
  switch (GameSettingManager::GetInstance().Languange()) {
    case LanguageType::Ch:
    case LanguageType::Zh:
    case LanguageType::Ko: {
      // These languages count in steps of ten thousand, so 123456 becomes 12.3 of the first unit.
      // The names are fetched at each call and so follow a change of language.
      const std::string units[] = {ToLanguage(kTenThousand), ToLanguage(kHundredMillion), ToLanguage(kTrillion),
                                   ToLanguage(kTenQuadrillion)};
      return Shortened(resQuatity, 1e4, units);
    }
    default: return ResourceFormatOtherLannguage(resQuatity);
  }
}

std::string ResourceFormatByInt(int resQuatity) { return ResourceFormat(resQuatity); }

std::string ResourceFormatOtherLannguage(double resQuatity) {
  static const std::string units[] = {"K", "M", "B", "T"};
  return Shortened(resQuatity, 1e3, units);
}

// Reads the digits from the right and puts each in front of the result with its place name. For
// 105 this gives 五, then 零五, then 一百零五. Values outside 0 to 9999 give an empty text.
std::string ToChineseWithinTenThousand(int value) {
  if (value == 0) return "零";
  if (value < 0 || value > 9999) return "";
  static constexpr std::string_view digits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  static constexpr std::string_view places[] = {"", "十", "百", "千"};
  std::string result;
  for (int place = 0; value > 0; ++place, value /= 10) {
    const int digit = value % 10;
    result = digit != 0 ? Concat(digits[digit], places[place], result) : Concat("零", result);
  }
  while (result.contains("零零")) result = Replace(result, "零零", "零");
  // Runs of zeros have been merged by now, so at most one is left at the end: 100 goes from 一百零零
  // to 一百零 to 一百. The length is taken from the character itself, since it fills several bytes.
  if (result.ends_with("零")) result.resize(result.size() - std::string_view("零").size());
  // 10 to 19 are spoken without the leading one: 一十二 becomes 十二.
  if (result.starts_with("一十")) result = result.substr(std::string_view("一").size());
  return result;
}

std::string NumToChinese(int value) {
  if (value == 0) return "零";
  static constexpr std::string_view groups[] = {"", "万", "亿", "兆", "京"};
  // Widened before the sign is taken off, because the smallest int has no positive counterpart in
  // 32 bits.
  int64_t a = std::abs(static_cast<int64_t>(value));
  std::string result;
  for (int i = 0;; ++i) {
    // The number is taken apart in groups of four digits from the right, each followed by its
    // group name.
    const int g = static_cast<int>(a % 10000);
    if (g != 0) {
      result = Concat(ToChineseWithinTenThousand(g), groups[i], result);
      // A group with fewer than four digits needs a spoken zero when a higher group stands before
      // it. 10005 splits into 5 and 1: the 5 becomes 零五, and the result is 一万零五. The highest group
      // equals what is left of `a` and gets none.
      if (g <= 999 && a != g) result = Concat("零", result);
    }
    if (a <= 9999) break;
    a /= 10000;
  }
  return value < 0 ? Concat("负", result) : result;
}

// Each limit is the start of the next larger unit, with months of 30 days and years of 360. The
// division cuts, so 7199 seconds is still 1 hour ago. Negative times, from clocks that disagree,
// fall under the first case.
std::string ConvertTimeToShowTime(int time) {
  if (time < 60) return ToLanguage(kJustNow);
  if (time < 3600) return FormatText(kMinutesAgo, time / 60);
  if (time < 86400) return FormatText(kHoursAgo, time / 3600);
  if (time < 2592000) return FormatText(kDaysAgo, time / 86400);
  if (time < 31104000) return FormatText(kMonthsAgo, time / 2592000);
  return FormatText(kYearsAgo, time / 31104000);
}

std::string ConvertMilliTimeToShowTime(int time) { return ConvertTimeToShowTime(time / 1000); }

std::string ToTimespanFormatStr(int seconds, bool showSeconds) {
  return TimeSpanUtils::ToSecTimespanStrFormat(seconds, WordsFormat(showSeconds));
}

std::string ToTimespanFormatStrInShort(int seconds, bool forceShowSeconds) {
  return TimeSpanUtils::ToSecTimespanStrFormat(seconds, ClockFormat(forceShowSeconds));
}

void SetCountDownTimeWithEnd(Ref<Text> label, int64_t time, Action Complete) {
  CountDown(label, time, std::move(Complete), false);
}

void SetCountDownTimeWithDuration(Ref<Text> label, int64_t time, Action Complete) {
  // The duration is turned into a deadline on the connector's clock. The saturating sum keeps a
  // huge duration from wrapping round into the past, which would end the countdown at once.
  CountDown(label, SaturatingAdd(ClientTimeMillisecond(), time), std::move(Complete), false);
}

void SetCountDownTimeWithEndCh(Ref<Text> label, int64_t time, Action Complete) {
  CountDown(label, time, std::move(Complete), true);
}

void SetCountDownTimeWithDurationCh(Ref<Text> label, int64_t time, Action Complete) {
  CountDown(label, SaturatingAdd(ClientTimeMillisecond(), time), std::move(Complete), true);
}

void StopCountDownText(Ref<Text> label) {
  if (!label) return;
  // Uses Get rather than GetOrAdd, so a label that was never counting does not gain a component
  // just to be stopped.
  if (const Ref<UITextTime> driver = label->node->Get<UITextTime>()) driver->Stop();
}

DateTime GetServerDateTime() {
  // Brought to whole seconds, so the resulting date carries no milliseconds. The conversion below
  // then moves it from UTC to the device's time zone.
  const auto seconds = static_cast<int64_t>(static_cast<double>(ClientTimeMillisecond()) / 1000);
  return (DateTime(1970, 1, 1) + TimeSpan::FromSeconds(static_cast<double>(seconds))).ToLocalTime();
}

int64_t ClientTimeMillisecond() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }
int ClientTime() { return ServerConnector::GameSvrTime().ClientTime(); }

double LogTime() {
  const double now = DateTimeUtils::NowDateTimestampInMilli();
  // Logs the very reading that is returned, so the log and the caller's value can be matched.
  Log::Info("{}", now);
  return now;
}

std::string AnalysisRichText(std::string_view str) {
  // Removes size, bold and italic tags in either letter case and keeps the text between them;
  // other tags, such as colours, stay. Static, because compiling the pattern is costly.
  static const std::regex styleTags("<size=[0-9]*>|</size>|<b>|</b>|<i>|</i>", std::regex::icase);
  return std::regex_replace(std::string(str), styleTags, "");
}

// Text that is not a number gives 0, which a caller cannot tell from a real 0. Blanks around the
// number are allowed.
int ToInt(std::string_view s) { return TryParseInt(Trim(s)).value_or(0); }

bool IsKorean() { return true; }

// For a single value, not a whole query: the separators are escaped too, so "a b&c=1" becomes
// "a+b%26c%3D1". Characters not listed, including the bytes of non-Latin letters, pass through
// unchanged.
std::string FormatHttpGetParam(std::string_view param) {
  std::string escaped;
  for (const char c : param) {
    switch (c) {
      case ' ': escaped += '+'; break;
      case '#': escaped += "%23"; break;
      // Escaped like the rest, so text that was already escaped changes again: "%20" becomes
      // "%2520".
      case '%': escaped += "%25"; break;
      case '&': escaped += "%26"; break;
      // A plus sign must be escaped because a bare one now stands for a blank.
      case '+': escaped += "%2B"; break;
      case '=': escaped += "%3D"; break;
      case '?': escaped += "%3F"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

std::string GetPositionWithUnderLine(const WarningPosInfo* pos, bool href) {
  // The position counts as unknown when both coordinates are below 1; one usable coordinate is
  // enough to print it, so 0 and 5 give (0,5). The unknown text is returned without link markup
  // even when `href` is set.
  if (!pos || (pos->X < 1 && pos->Y < 1))
    return "(???,???"
           ")";  // Split so that no trigraph forms.
  return GetPositionWithUnderLine(pos->X, pos->Y, href);
}

std::string GetPositionWithUnderLine(int x, int y, bool href) {
  std::string text = Format("({0},{1})", x, y);
  // The link's target is left empty here; just the visible text carries the coordinates.
  return href ? "{a href=()}" + text + "{/a}" : text;
}

}  // namespace game::UIUtils
