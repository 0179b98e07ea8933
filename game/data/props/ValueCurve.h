#pragma once
// A value over time, from keys joined linearly and held at the ends (progress curves).
#include "engine/core/FieldRegistry.h"

#include <vector>

namespace game {

class ValueCurve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    static void Fields(engine::FieldList<Key>& f) { f.Field("time", &Key::time).Field("value", &Key::value); }
  };

  std::vector<Key> keys;  // ascending time

  // t itself when there are no keys (a straight line over 0..1).
  float Evaluate(float t) const;

  static void Fields(engine::FieldList<ValueCurve>& f) { f.Field("keys", &ValueCurve::keys); }
};

}  // namespace game
