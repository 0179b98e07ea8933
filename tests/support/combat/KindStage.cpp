/*
 * Builds a level in code for enemy tests: a floor that feeds the navigation mesh, then walls,
 * patrol paths and enemies on request. The constructor creates `level`, which walls and paths hang
 * under, while enemies go under the inherited container. Adding the floor or a wall ends in a new
 * mesh build, so the mesh matches the colliders before the next frame runs.
 */
#include "tests/support/combat/KindStage.h"

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/PlayerContainer.h"

namespace testing_support {

KindStage::KindStage(Options options, float floorSize) : SwallowStage(options) {
  engine::World& w = engineWorld();
  level = w.CreateObject("Level");
  level->AddComponent<engine::NavMeshSurface>();
  engine::SceneObject* floor = w.CreateObject("Floor", &level->transform());
  floor->SetLayer(engine::Layers::kGround);
  // The box is 1 thick and centred at -0.5, so its top face lies at y = 0, the height tests use
  // for standing positions.
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({floorSize, 1, floorSize});
  floor->AddComponent<engine::NavMeshSource>()->area = engine::NavMesh::kEnemy;
  RebuildNavMesh();
  if (players) players->IsPlayerDebug = true;
}

void KindStage::RebuildNavMesh() { engine::NavMesh::Build(); }

engine::SceneObject* KindStage::Wall(const engine::Vec3& center, const engine::Vec3& size) {
  engine::SceneObject* wall = engineWorld().CreateObject("Wall", &level->transform());
  wall->SetLayer(engine::Layers::kWall);
  wall->transform().SetPosition(center);
  wall->AddComponent<engine::BoxCollider>()->SetSize(size);
  wall->AddComponent<engine::NavMeshSource>()->area = engine::NavMesh::kNotWalkable;
  RebuildNavMesh();
  return wall;
}

game::PatrolPath* KindStage::Path(std::initializer_list<engine::Vec3> nodes) {
  // Created inactive so that the nodes and the component are in place before the path wakes.
  engine::SceneObject* path = engineWorld().CreateObjectInactive("PatrolPath", &level->transform());
  for (const engine::Vec3& n : nodes) engineWorld().CreateObject("Node", &path->transform())->transform().SetPosition(n);
  auto* p = path->AddComponent<game::PatrolPath>();
  path->SetActive(true);
  return p;
}

game::EnemyBase* KindStage::SpawnEnemy(game::RoleType role, const engine::Vec3& position, float yaw,
                                       const std::function<void(game::EnemyBase&)>& setUp) {
  engine::World::InstantiateOptions o;
  o.parent = &container->transform();
  const engine::Quat rotation = engine::math::Euler(0, yaw, 0);
  // `o` holds pointers to `position` and the local `rotation`, so both must outlive the
  // Instantiate call.
  o.position = &position;
  o.rotation = &rotation;
  o.active = false;
  engine::SceneObject* root = engineWorld().Instantiate("Prefabs/AllItem/Enemy/Enemy_" + game::EnumName(role), o);
  if (!root) return nullptr;
  // The root is still inactive here, so the search has to include inactive objects.
  game::EnemyBase* enemy = root->GetComponentInChildren<game::EnemyBase>(true);
  if (enemy && setUp) setUp(*enemy);
  // Waking comes last, after `setUp` has written its fields. The root is activated even when no
  // EnemyBase was found and null is returned.
  root->SetActive(true);
  return enemy;
}

void KindStage::PlaceHero(const engine::Vec3& position, float yaw) {
  engine::Transform& t = hero->transform();
  t.SetPositionAndRotation(position, engine::math::Euler(0, yaw, 0));
  if (auto* rb = hero->GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(position);
    // Clears leftover motion, so the hero does not drift off the new spot.
    rb->SetVelocity(engine::Vec3(0));
  }
  engine::Physics::SyncTransforms();
}

}  // namespace testing_support
