/*
 * Rates the device and reports its properties. A check turns processor count and memory into a
 * score, the score fixes the rating, and both sit in one shared record that the getters and the
 * summary read. Run the check or set a score first, or the summary shows the defaults.
 */
#include "common/device/DeviceEnvironment.h"

#include "common/text/PropertyStr.h"
#include "common/text/StringUtils.h"
#include "common/value/Enums.h"
#include "engine/io/Device.h"

namespace game::DeviceEnvironment {
namespace {

using Rating = game::PerformanceRating;

// These are both the scores that the check hands out and, for the upper two, the lower bounds of
// the ratings: 9 and up is High, 6 to 8 is Middle, anything less is Low.
constexpr int kLowScore = 4;
constexpr int kMiddleScore = 6;
constexpr int kHighScore = 9;

struct Performance {
  int score = 0;
  Rating rating = Rating::High;
};
Resettable<Performance> performance;

}  // namespace

void CheckPerformance() {
  const int cores = Device::Info().processorCount;
  const int memory = Device::Info().systemMemoryMegabytes;
  // One shortfall is enough: 8 cores with 1400 MB still score 4.
  if (cores < 4 || memory < 1500) return SetPerformanceScore(kLowScore);
  // Past the first test one strength is enough: 4 cores with 5000 MB score 9, while 6 cores with
  // 3000 MB score 6.
  SetPerformanceScore(cores > 7 || memory >= 5000 ? kHighScore : kMiddleScore);
}

int PerformanceScore() { return performance->score; }

void SetPerformanceScore(int score) {
  *performance = {score, score >= kHighScore ? Rating::High : score >= kMiddleScore ? Rating::Middle : Rating::Low};
}

Rating PerformanceRating() { return performance->rating; }

// Overrides the rating alone. The score keeps its value, and the next score set replaces this
// rating.
void SetPerformanceRating(Rating rating) { performance->rating = rating; }

float GetOpenGLVersion() {
  const std::string& version = Device::Graphics().version;
  return version.contains("OpenGL ES") ? StringUtils::FindFloat(version) : 0;
}

std::string GetSummary() {
  const DeviceInfo& device = Device::Info();
  const GraphicsInfo& graphics = Device::Graphics();
  return PropertyStr("deviceModel", device.model)
      .And("deviceName", device.name)
      .And("processorType", device.processorType)
      .And("processorCount", device.processorCount)
      .And("systemMemorySize", device.systemMemoryMegabytes)
      .And("graphicsDeviceVendor", graphics.vendor)
      .And("graphicsDeviceName", graphics.name)
      .And("graphicsDeviceVersion", graphics.version)
      .And("graphicsMemorySize", graphics.memoryMegabytes)
      .And("graphicsShaderLevel", graphics.shaderLevel)
      .And("maxTextureSize", graphics.maxTextureSize)
      .And("PerformanceScore", PerformanceScore())
      .And("PerformanceRating", EnumeratorName(PerformanceRating()))
      .And("supportsImageEffects", graphics.supportsImageEffects)
      .And("NetworkReachability", ToString(Device::Reachability()));
}

}  // namespace game::DeviceEnvironment
