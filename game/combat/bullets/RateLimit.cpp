/*
 * Decides whether a repeated hit counts, using a map of last hit times that the caller owns and
 * passes in.
 */
#include "game/combat/bullets/RateLimit.h"

#include "engine/core/Object.h"
#include "game/combat/actor/IHealth.h"

namespace game {

bool RateLimit::Accept(std::unordered_map<uint64_t, double>& lastHit, const IHealth& target, double now, float interval) {
  auto* o = dynamic_cast<const engine::Object*>(&target);
  // A target that is not an engine object has no id to key on, so it is refused.
  if (!o) return false;
  auto [it, first] = lastHit.try_emplace(o->instanceId(), now);
  if (first) return true;
  if (now - it->second > interval) {
    it->second = now;
    return true;
  }
  return false;
}

}  // namespace game
