#include "game/stages/gates/StageGateTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

DiamondThrowPlan DiamondThrowPlan::For(int n) {
  DiamondThrowPlan p;
  if (n <= 0) return p;
  p.duration = n <= 100 ? 1.0f : n <= 1000 ? 2.0f : 3.0f;
  p.interval = std::clamp(p.duration / static_cast<float>(n), 0.01f, 0.1f);
  // Rounded before truncating: 1 / 0.01 is a hair under 100 in floats.
  p.throws = static_cast<int>(std::floor(p.duration / p.interval + 1e-4f));
  p.batch = std::max(1, (n + p.throws - 1) / p.throws);
  return p;
}

int DiamondThrowPlan::BatchOf(int i, int n) const {
  if (i < 0 || i >= throws) return 0;
  const long long before = static_cast<long long>(batch) * i;
  if (before >= n) return 0;
  return static_cast<int>(std::min<long long>(batch, n - before));
}

double StageGateTiming::LeftSeconds(double elapsedSeconds, double refreshSeconds) {
  return refreshSeconds - std::max(0.0, elapsedSeconds);
}

std::string StageGateTiming::FormatCountdown(double seconds) {
  // Whole seconds of the span, as a time span shows them (the fraction is dropped).
  const long long total = seconds > 0 ? static_cast<long long>(seconds) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", (total / 60) % 60, total % 60);
  return text;
}

}  // namespace game
