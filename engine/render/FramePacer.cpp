/*
 * Works out each wait from a schedule that advances one period per frame.
 */
#include "engine/render/FramePacer.h"

#include <algorithm>

namespace engine {

void FramePacer::SetTarget(int framesPerSecond) {
  const double period = framesPerSecond > 0 ? 1.0 / framesPerSecond : 0;
  if (period == period_) return;
  period_ = period;
  anchored_ = false;
}

double FramePacer::Wait(double now) {
  if (period_ <= 0) return 0;
  // At 60 frames a second the period is 16.7 ms, so a gap of 15.9 ms restarts the schedule.
  if (!anchored_ || now - frameStart_ >= kShare * period_) {
    anchored_ = true;
    scheduled_ = frameStart_ = now;
    return 0;
  }
  scheduled_ += period_;
  const double wait = std::max(0.0, scheduled_ - now);
  frameStart_ = now + wait;
  return wait;
}

}  // namespace engine
