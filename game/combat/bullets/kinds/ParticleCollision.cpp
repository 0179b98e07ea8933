/*
 * Forwards particle collisions to the stream that Awake caches from the parents, reading the
 * stream's layer mask at each collision so that a change of side takes effect at once.
 */
#include "game/combat/bullets/kinds/ParticleCollision.h"

#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<ParticleCollision>("ParticleCollision");
}

void ParticleCollision::Awake() { _bulletContinueBase = GetComponentInParent<BulletContinueBase>(true); }

void ParticleCollision::OnParticleCollision(engine::SceneObject& other) {
  BulletContinueBase* stream = _bulletContinueBase.Get();
  if (stream && QuindleUtils::IsInLayerMask(&other, stream->ActiveLayerMask())) stream->Hit(other);
}

}  // namespace game
