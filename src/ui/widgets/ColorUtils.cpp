/*
 * Wraps text in rich-text colour tags and turns hex codes into `Color` values. The grade functions
 * get their code from `GradeCode`, which throws for a missing or colourless grade: `withColor`
 * catches that and returns plain text, while `GetColorByQuality` lets it reach the caller.
 */
#include "ui/widgets/ColorUtils.h"

#include <cctype>

#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "common/value/Numbers.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "protocol/items/Items.h"

namespace game::ColorUtils {
namespace {

// Ties go to the even number: 0.5 gives 127.5, then 128. Inputs must lie in 0 to 1 to fit the
// tag's two digits.
int Channel(float value) { return static_cast<int>(RoundHalfEven(static_cast<double>(value) * 255)); }

int HexByte(std::string_view text) {
  const std::string pair = Trim(text);
  // Checked first because `stoi` stops quietly at the first bad character and would read "1g" as
  // 1.
  if (pair.empty() || pair.size() > 2 || !std::ranges::all_of(pair, [](char c) { return std::isxdigit(c) != 0; })) {
    throw FormatError(fmt::format("\"{}\" is not a hexadecimal byte", text));
  }
  return std::stoi(pair, nullptr, 16);
}

const std::string& GradeCode(int grade) {
  const auto row = ToItemQuatityDefine(grade);
  if (!row) throw KeyError(fmt::format("no item grade {}", grade));
  if (row->Code.empty()) throw KeyError(fmt::format("item grade {} has no colour", grade));
  return row->Code;
}

}  // namespace

std::string withColor(std::string_view msg, Color color) {
  return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", Channel(color.r), Channel(color.g),
                     Channel(color.b), Channel(color.a), msg);
}

std::string withColor(std::string_view msg, std::string_view hexColor) {
  return Concat("<color=#", hexColor, ">", msg, "</color>");
}

std::string withColor(std::string_view msg, int grade) {
  try {
    return withColor(msg, std::string_view(GradeCode(grade)));
  } catch (const std::exception& error) {
    Log::Info("{}", error.what());
    Log::Error("品质为{}的ItemQuatity配置错误", grade);
    return std::string(msg);
  }
}

std::string withColor(std::string_view msg, proto::colourType type) { return withColor(msg, static_cast<int>(type)); }

Color GetColorByQuality(proto::colourType type) { return HexToColor(GradeCode(static_cast<int>(type))); }

Color HexToColor(std::string_view hex) {
  if (hex.size() < 6) throw FormatError(fmt::format("\"{}\" is not a colour", hex));
  // "FF8000" gives 1, 128/255 and 0. A leading # fails as a bad digit, and anything after the
  // sixth character is ignored.
  return {HexByte(hex.substr(0, 2)) / 255.f, HexByte(hex.substr(2, 2)) / 255.f, HexByte(hex.substr(4, 2)) / 255.f, 1};
}

}  // namespace game::ColorUtils
