#pragma once
// The per-target limit of streams and ground effects: a target seen for the first time is
// hit; a known one only when more than `interval` seconds have passed since its last accepted
// hit. Targets are kept by instance id, so a destroyed one is never confused with another.
#include <cstdint>
#include <unordered_map>

namespace game {

class IHealth;

class RateLimit {
 public:
  // Records `now` for `target` when the hit is accepted.
  static bool Accept(std::unordered_map<uint64_t, double>& lastHit, const IHealth& target, double now, float interval);
};

}  // namespace game
