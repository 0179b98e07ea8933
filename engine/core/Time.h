#pragma once
// The world's clocks. Durations are seconds. The host feeds real frame time in; everything
// else follows from it and from the time scale.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled frame time; inside a fixed step this is the fixed step.
  float deltaTime() const { return static_cast<float>(inFixedStep_ ? fixedDeltaTime_ : deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  // Scaled seconds since the world began (the fixed-step time inside a fixed step).
  double time() const { return inFixedStep_ ? fixedTime_ : time_; }
  // Scaled seconds since the world began, at this frame (also inside a fixed step).
  double frameTime() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  double realtimeSinceStartup() const { return realtime_; }
  double fixedTime() const { return fixedTime_; }
  uint64_t frameCount() const { return frameCount_; }
  uint64_t fixedStepCount() const { return fixedStepCount_; }
  bool inFixedStep() const { return inFixedStep_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return static_cast<float>(fixedDeltaTime_); }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s < 0 ? 0 : s; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // Fixed steps beyond this many in one frame are dropped (the world falls behind
  // instead of spiralling).
  int maxFixedStepsPerFrame() const { return maxFixedSteps_; }
  void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n < 1 ? 1 : n; }

 private:
  friend class World;
  double deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0, realtime_ = 0;
  double fixedTime_ = 0, fixedAccumulator_ = 0;
  double fixedDeltaTime_ = 0.02;
  float timeScale_ = 1;
  int targetFrameRate_ = -1;
  int maxFixedSteps_ = 10;
  uint64_t frameCount_ = 0, fixedStepCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace engine
