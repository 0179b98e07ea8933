/*
 * Finds the first key at or after t and interpolates from the key before it: keys (0, 0) and (2,
 * 10) give 2.5 at t = 0.5.
 */
#include "game/data/props/ValueCurve.h"

namespace game {

float ValueCurve::Evaluate(float t) const {
  if (keys.empty()) return t;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t <= b.time) {
      const Key& a = keys[i - 1];
      float span = b.time - a.time;
      return span > 0 ? a.value + (b.value - a.value) * ((t - a.time) / span) : b.value;
    }
  }
  return keys.back().value;
}

}  // namespace game
