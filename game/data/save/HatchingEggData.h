#pragma once
// One egg in a nest of the farm (a value, copied).
#include "engine/platform/DateTime.h"

#include <cstdint>

namespace game {

struct HatchingEggData {
  int nestNo = 0;    // 1-based
  int eggLevel = 0;  // the level of slime that hatches
  int64_t bornDateTime = engine::DateTime::kMinTicks;  // ticks: when it hatches, trusted clock, local time

  bool operator==(const HatchingEggData&) const = default;
};

}  // namespace game
