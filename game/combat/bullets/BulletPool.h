#pragma once
// Where per-shot bullets come from and go back to: one pool per template path over the
// world's PrefabPool (a keyboard weapon alone makes 180 bullets a second). A reused bullet
// equals a fresh instance; streams and thrown enemies are not made here and are destroyed
// as before.
//
//   BulletBase* b = BulletPool::Spawn(mBulletGo, muzzle.position(), muzzle.rotation());
//   ...
//   BulletPool::Release(&b->object(), 0.02f);  // what BulletBase::DestroySelf does
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class BulletBase;

class BulletPool {
 public:
  // A bullet of the template at the world pose; nullptr (logged once per template) when the
  // template is missing or carries no bullet.
  static BulletBase* Spawn(const engine::PrefabRef& bulletTemplate, const engine::Vec3& position,
                           const engine::Quat& rotation);
  static BulletBase* Spawn(std::string_view path, const engine::Vec3& position, const engine::Quat& rotation);
  // Back to the pool after `delaySeconds` of scaled time (destroyed when it came from none).
  static void Release(engine::SceneObject* bullet, float delaySeconds = 0);

  // The switch: off, every shot instantiates its template and every end destroys it.
  static bool Enabled();
  static void SetEnabled(bool on);
};

}  // namespace game
