#pragma once
// A colour over 0..1, from keys blended linearly and held at the ends.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

#include <vector>

namespace game {

class ColorGradient {
 public:
  struct Key {
    float time = 0;  // 0..1
    engine::Color color = engine::Color::White();
    static void Fields(engine::FieldList<Key>& f) { f.Field("time", &Key::time).Field("color", &Key::color); }
  };

  std::vector<Key> colorKeys;  // ascending time

  // White when there are no keys.
  engine::Color Evaluate(float t) const;

  static void Fields(engine::FieldList<ColorGradient>& f) { f.Field("colorKeys", &ColorGradient::colorKeys); }
};

}  // namespace game
