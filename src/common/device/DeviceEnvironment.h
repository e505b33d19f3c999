#pragma once

#include <string>

namespace game {

enum class PerformanceRating { High = 0, Middle = 1, Low = 2 };

namespace DeviceEnvironment {

// Scores the device by its processors and memory: 4, 6 or 9.
void CheckPerformance();
// 0 until set. Setting it sets the rating too.
int PerformanceScore();
void SetPerformanceScore(int score);
// `High` until set.
game::PerformanceRating PerformanceRating();
void SetPerformanceRating(game::PerformanceRating rating);

// 0 unless the graphics device speaks OpenGL ES.
float GetOpenGLVersion();
// One "name = value" line for each property, for logs.
std::string GetSummary();

}  // namespace DeviceEnvironment
}  // namespace game
