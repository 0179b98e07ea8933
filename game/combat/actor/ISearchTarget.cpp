/*
 * Both checks refuse a null transform first, then answer from positions and facing alone, with no
 * test for obstacles.
 */
#include "game/combat/actor/ISearchTarget.h"

#include "engine/core/Transform.h"
#include "game/framework/app/GameManager.h"

#include <algorithm>
#include <cmath>

namespace game {

bool ISearchTarget::CheckAimAngle(const engine::Transform* myTrans, const engine::Transform* targetTransform, float checkAngle) {
  if (!myTrans || !targetTransform || GameManager::mGameState() != GameState::Playing) return false;
  const engine::Vec3 fwd = myTrans->forward();
  const engine::Vec3 off = targetTransform->position() - myTrans->position();
  const double fx = fwd.x, fz = fwd.z, dx = off.x, dz = off.z;
  // One root covers both lengths. A forward of (0, 1) and an offset of (3, 3) give 3 / 4.243 =
  // 0.707, which is 45 degrees.
  const double denom = std::sqrt((fx * fx + fz * fz) * (dx * dx + dz * dz));
  double angle = 0;
  // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
  if (denom >= 1e-15) angle = std::acos(std::clamp((fx * dx + fz * dz) / denom, -1.0, 1.0)) * 57.29578;
  return angle < checkAngle;
}

bool ISearchTarget::IsTargetInRange(const engine::Transform* myTrans, const engine::Transform* targetTransform, engine::Vec2 range) {
  if (!myTrans || !targetTransform || GameManager::mGameState() != GameState::Playing) return false;
  const float r = glm::length(targetTransform->position() - myTrans->position());
  return range.x < r && r < range.y;
}

}  // namespace game
