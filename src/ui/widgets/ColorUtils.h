#pragma once

#include <cstdint>

#include "common/Prelude.h"

namespace proto {
enum class colourType : int32_t;
}

namespace game {

/// The interface's fixed colours, and rich-text colour tags: "<color=#RRGGBBAA>text</color>". Grade colours come from
/// the item grade table.
namespace ColorUtils {

constexpr Color Rgba(int r, int g, int b, int a = 255) { return Color::FromBytes(r, g, b, a); }

inline constexpr Color WHITE = Rgba(245, 250, 253);
inline constexpr Color GREEN = Rgba(103, 217, 64);
inline constexpr Color BLUE = Rgba(90, 155, 230);
inline constexpr Color PURPLE = Rgba(216, 95, 238);
inline constexpr Color ORANGE = Rgba(251, 151, 54);
inline constexpr Color RED = Rgba(195, 54, 47);
inline constexpr Color LightYellow = Rgba(209, 195, 126);
inline constexpr Color BossAlive = Rgba(255, 255, 255);
inline constexpr Color BossDead = Rgba(127, 127, 127);
inline constexpr Color SCIENCE_GRAY_LIGHTER = Rgba(255, 255, 255);
inline constexpr Color SCIENCE_GRAY = Rgba(125, 125, 125);
inline constexpr Color SCIENCE_WHITE = Rgba(255, 255, 255);
inline constexpr Color MAIL_NORMAL = Rgba(131, 154, 185);
inline constexpr Color MAIL_SELECT = Rgba(255, 255, 255);
inline constexpr Color DAMAGE_CRITICAL = Rgba(247, 65, 80);
inline constexpr Color DAMAGE = Rgba(255, 255, 255);
inline constexpr Color SKILL_DAMAGE_MY = Rgba(255, 155, 11);
inline constexpr Color SKILL_DAMAGE_ENEMY = Rgba(255, 236, 157);
inline constexpr Color SKILL_RELEASE_MY = Rgba(137, 226, 253, 128);
inline constexpr Color SKILL_RELEASE_ENEMY = Rgba(247, 65, 80, 128);
inline constexpr Color MISS_MY = Rgba(247, 65, 80);
inline constexpr Color MISS_ENEMY = Rgba(255, 255, 255);
inline constexpr Color HEAL_MY = Rgba(56, 229, 50);
inline constexpr Color HEAL_ENEMY = Rgba(157, 216, 122);
inline constexpr Color BUFF_MY = Rgba(75, 172, 204);
inline constexpr Color BUFF_ENEMY = Rgba(141, 184, 247);
inline constexpr Color DEBUFF_MY = Rgba(187, 122, 255);
inline constexpr Color DEBUFF_ENEMY = Rgba(250, 148, 230);

std::string withColor(std::string_view msg, Color color);
/// The code is used as it is.
std::string withColor(std::string_view msg, std::string_view hexColor);
/// In the grade's colour; the text unchanged, after a logged error, when the grade has no colour.
std::string withColor(std::string_view msg, int grade);
std::string withColor(std::string_view msg, proto::colourType type);
/// Throws when the grade has no row or a bad code.
Color GetColorByQuality(proto::colourType type);
/// Opaque, from the first six hex digits.
Color HexToColor(std::string_view hex);

}  // namespace ColorUtils
}  // namespace game
