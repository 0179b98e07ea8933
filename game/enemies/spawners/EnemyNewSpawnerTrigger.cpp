/*
 * Filters trigger contacts by layer and passes the player's on to the nearest spawner above the
 * zone.
 */
#include "game/enemies/spawners/EnemyNewSpawnerTrigger.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/types/GameConstant.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"

namespace game {

static const bool kEnemyNewSpawnerTriggerReg = engine::RegisterComponent<EnemyNewSpawnerTrigger>("EnemyNewSpawnerTrigger");

// Replaces whatever layer the object was given.
void EnemyNewSpawnerTrigger::Awake() { object().SetLayer(GameConstant::LayerMask_Obstacle()); }

void EnemyNewSpawnerTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  if (EnemyNewSpawner* spawner = GetComponentInParent<EnemyNewSpawner>(true)) spawner->Active();
  // Runs even when no spawner was found, so the zone is used up either way.
  object().SetActive(false);
}

}  // namespace game
