#pragma once

/// The frame clock, in seconds. It only moves in `FrameLoop::Step`, so tests run on virtual time.
namespace engine::Time {

/// This frame's length, capped at `kMaxDelta` and multiplied by the time scale.
float Delta();
float UnscaledDelta();
/// Scaled time since start-up.
double Now();
/// Time since start-up, whatever the time scale.
double RealNow();
int FrameCount();

float Scale();
void SetScale(float scale);

int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

inline constexpr float kMaxDelta = 1.f / 3;

}  // namespace engine::Time
