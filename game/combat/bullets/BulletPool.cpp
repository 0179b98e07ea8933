/*
 * Connects bullets to the current world's PrefabPool and hands out only objects that carry a
 * BulletBase. The world is looked up on each use; without one, Spawn gives nullptr, Enabled
 * answers false and the other calls do nothing.
 */
#include "game/combat/bullets/BulletPool.h"

#include "engine/core/Log.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/World.h"
#include "game/combat/bullets/BulletBase.h"

#include <string>

namespace game {

BulletBase* BulletPool::Spawn(const engine::PrefabRef& bulletTemplate, const engine::Vec3& position,
                              const engine::Quat& rotation) {
  return Spawn(std::string_view(bulletTemplate.path), position, rotation);
}

BulletBase* BulletPool::Spawn(std::string_view path, const engine::Vec3& position, const engine::Quat& rotation) {
  engine::World* world = engine::World::Current();
  if (!world || path.empty()) return nullptr;
  auto& pool = world->Service<engine::PrefabPool>();
  engine::SceneObject* o = pool.Spawn(path, position, rotation);
  if (!o) return nullptr;
  auto* bullet = o->GetComponent<BulletBase>();
  if (!bullet) {
    engine::Log::ErrorOnce("bullet:" + std::string(path), fmt::format("bullet template '{}' carries no bullet", path));
    // The object was already made, so it is removed here; otherwise every shot would leave a stray
    // one in the scene. The null bullet is then returned, which callers must check.
    world->Destroy(o);
  }
  return bullet;
}

void BulletPool::Release(engine::SceneObject* bullet, float delaySeconds) {
  engine::World* world = engine::World::Current();
  if (!world || !bullet) return;
  // The pool does the waiting, so the object stays in the scene until the delay has passed.
  world->Service<engine::PrefabPool>().Release(bullet, delaySeconds);
}

bool BulletPool::Enabled() {
  engine::World* world = engine::World::Current();
  return world && world->Service<engine::PrefabPool>().enabled();
}

void BulletPool::SetEnabled(bool on) {
  if (engine::World* world = engine::World::Current()) world->Service<engine::PrefabPool>().SetEnabled(on);
}

}  // namespace game
