/*
 * Finds the first key at or after t and blends from the key before it.
 */
#include "game/data/config/ColorGradient.h"

namespace game {

engine::Color ColorGradient::Evaluate(float t) const {
  if (colorKeys.empty()) return engine::Color::White();
  if (t <= colorKeys.front().time) return colorKeys.front().color;
  for (size_t i = 1; i < colorKeys.size(); ++i) {
    const Key& b = colorKeys[i];
    // Earlier keys are already ruled out, so a.time < t <= b.time; with keys at 0.2 and 0.6, t =
    // 0.3 gives u = 0.25.
    if (t <= b.time) {
      const Key& a = colorKeys[i - 1];
      float span = b.time - a.time;
      float u = span > 0 ? (t - a.time) / span : 1.0f;
      return {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
              a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
    }
  }
  return colorKeys.back().color;
}

}  // namespace game
