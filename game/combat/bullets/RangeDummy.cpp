#include "game/combat/bullets/RangeDummy.h"

#include "engine/tween/Tween.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<RangeDummy>("RangeDummy");
}

void RangeDummy::TakeDamage(const HitBoxData& hit) {
  // The record is for the range's counters and tests; keep a long session bounded.
  if (hits.size() >= 4096) hits.erase(hits.begin(), hits.begin() + 2048);
  hits.push_back(hit);
  if (!engine::Tween::IsTweening(&transform()))
    engine::Tween::PunchScale(&transform(), engine::Vec3(0.15f), 0.15f, 6, 1);
}

int RangeDummy::TotalDamage() const {
  int sum = 0;
  for (const HitBoxData& h : hits) sum += h.dmg;
  return sum;
}

}  // namespace game
