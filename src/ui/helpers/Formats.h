#pragma once

#include "common/Prelude.h"
#include "common/time/DateTime.h"
#include "protocol/Fwd.h"

namespace engine {
class Text;
}

// Amounts, durations, count-downs and a few text utilities, so that a quantity reads the same everywhere.
namespace game::UIUtils {

/// The building types of the four training camps, and the camp's own.
inline constexpr int SoldCampId_New[] = {10021, 10022, 10023, 10024};
inline constexpr int SoldCampId_Last = 1002;

/// Cut, never rounded: in units of ten thousand for Chinese and Korean, K/M/B/T otherwise.
std::string ResourceFormat(double resQuatity);
std::string ResourceFormatByInt(int resQuatity);
std::string ResourceFormatOtherLannguage(double resQuatity);
/// Cut toward zero to one decimal.
double NumberDot(double num);
std::string NumToChinese(int value);
/// "" outside 0 to 9999.
std::string ToChineseWithinTenThousand(int value);
/// A rough age in one unit.
std::string ConvertTimeToShowTime(int time);
std::string ConvertMilliTimeToShowTime(int time);
/// In words.
std::string ToTimespanFormatStr(int seconds, bool showSeconds);
/// As a clock, with a day count.
std::string ToTimespanFormatStrInShort(int seconds, bool forceShowSeconds);

/// The label counts down to a server-clock deadline in milliseconds; `Complete` runs once, after it shows zero.
void SetCountDownTimeWithEnd(Ref<Text> label, int64_t time, Action Complete = {});
void SetCountDownTimeWithDuration(Ref<Text> label, int64_t time, Action Complete = {});
/// The same in words.
void SetCountDownTimeWithEndCh(Ref<Text> label, int64_t time, Action Complete = {});
void SetCountDownTimeWithDurationCh(Ref<Text> label, int64_t time, Action Complete = {});
/// The label keeps its last text.
void StopCountDownText(Ref<Text> label);

DateTime GetServerDateTime();
int64_t ClientTimeMillisecond();
int ClientTime();
double LogTime();

/// Without size, bold and italic tags; colours stay.
std::string AnalysisRichText(std::string_view str);
/// 0 when it does not parse.
int ToInt(std::string_view s);
bool IsKorean();
std::string FormatHttpGetParam(std::string_view param);
/// "(x,y)", optionally as a link; "(???,???)" for no position.
std::string GetPositionWithUnderLine(const WarningPosInfo* pos, bool href);
std::string GetPositionWithUnderLine(int x, int y, bool href);

}  // namespace game::UIUtils
