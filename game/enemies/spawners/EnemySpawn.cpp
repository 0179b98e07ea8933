/*
 * Brings in one support enemy per request. SpawnSupportEnemy takes the next of the points gathered
 * in Awake, fixes the position, shows the effect and starts a sequence; CoSpawnSupportEnemy
 * creates the enemy there after the delay. pending_ is the handle through which ClearAllWave stops
 * a sequence that is still waiting.
 */
#include "game/enemies/spawners/EnemySpawn.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/spawners/SpawnPoint.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>
#include <cmath>

namespace game {

static const bool kEnemySpawnReg = engine::RegisterComponent<EnemySpawn>("EnemySpawn");

namespace {
// Switched on up to `top`. Read during creation, while the children are still being woken.
bool ActiveBelow(const engine::Transform& t, const engine::Transform& top) {
  // `top` itself is not tested, so a point on the spawner's own object passes.
  for (const engine::Transform* at = &t; at && at != &top; at = at->parent())
    if (!at->object().activeSelf()) return false;
  return true;
}
}  // namespace

void EnemySpawn::Awake() {
  mEnemyBornParent = transform().parent();
  for (SpawnPoint* p : object().GetComponentsInChildren<SpawnPoint>(true))
    if (ActiveBelow(p->transform(), transform())) spawnPoints.emplace_back(p);
}

void EnemySpawn::SpawnSupportEnemy(const engine::PrefabRef& enemyTemplate) {
  spawnPoints.erase(std::remove_if(spawnPoints.begin(), spawnPoints.end(), [](const auto& p) { return !p; }),
                    spawnPoints.end());
  if (spawnPoints.empty()) {
    engine::Log::Error("EnemySpawn {} has no SpawnPoint: no support enemy", object().name());
    return;
  }
  const SpawnPoint* point = spawnPoints.front().Get();
  // Moves the point used to the back, A B C to B C A. `point` refers to the component, not to its
  // slot, so it stays valid.
  std::rotate(spawnPoints.begin(), spawnPoints.begin() + 1, spawnPoints.end());

  // A uniform point of the unit disc.
  engine::Random& random = world().random();
  const float angle = random.Range(0.0f, 6.2831853f);
  // The root evens out the density, because area grows with the square of the distance: a value of
  // 0.25 gives 0.5, which is 1.5 units out at a radius of 3.
  const float r = std::sqrt(random.Value());
  const engine::Vec3& c = point->currentPos;
  const engine::Vec3 position(c.x + std::cos(angle) * r * point->radius, c.y, c.z + std::sin(angle) * r * point->radius);

  if (engine::SceneObject* fx = QuindleUtils::InstantiatePrefab(kSpawnEffect)) fx->transform().SetPosition(position);
  pending_ = StartSequence(CoSpawnSupportEnemy(enemyTemplate, position));
}

// Template and position are copies, since the caller's may be gone after the wait.
engine::Co EnemySpawn::CoSpawnSupportEnemy(engine::PrefabRef enemyTemplate, engine::Vec3 position) {
  co_await engine::Wait::Seconds(kArriveDelay);
  // Cleared before the enemy is made, so HasPendingSupport covers only the wait.
  pending_ = {};
  const engine::Quat none = engine::math::Identity();
  engine::World::InstantiateOptions options;
  options.parent = mEnemyBornParent;
  options.position = &position;
  options.rotation = &none;
  engine::SceneObject* go = world().Instantiate(enemyTemplate.path, options);
  if (!go) co_return;
  EnemyBase* enemy = go->GetComponentInChildren<EnemyBase>(true);
  if (!enemy) {
    engine::Log::Error("EnemySpawn: {} holds no enemy", enemyTemplate.path);
    co_return;
  }
  enemy->InitSpawnEnemy(1, false);
  enemy->SpawnEnemyActive();
}

void EnemySpawn::ClearAllWave() { StopSequence(pending_); }

}  // namespace game
