#include "game/combat/actor/IHealth.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

IHealth* IHealth::Find(const engine::Collider& collider) { return Find(collider.object()); }

IHealth* IHealth::Find(const engine::SceneObject& struck) {
  // A struck collider is live, so its ancestors are active; destroyed components are skipped.
  return struck.GetComponentInParent<IHealth>(true);
}

}  // namespace game
