#pragma once
// A stage for the enemy kinds: SwallowStage's level part, container, stage services, stick
// and slime hero, on a 60 x 60 floor of the navigation area "Enemy" (its mesh built), with
// walls, patrol paths and enemies made from the shipped templates.
//
//   KindStage s;
//   s.Wall({0, 1, 5}, {6, 2, 0.5f});                       // before the enemies: the mesh is rebuilt
//   auto* soldier = s.Spawn<game::EnemySoldier>(game::RoleType::Soldier, {0, 0, 8}, 180);
//   s.Activate();
//   s.PlaceHero({0, 0, 2});
//   s.StepSeconds(1);
//   soldier->CurrentState();
//
// The hero stays where it is put (its stick is never held unless a test drives it) and never
// dies unless told to (IsPlayerDebug keeps its health).
#include "engine/core/Math.h"
#include "game/enemies/PatrolPath.h"
#include "tests/support/combat/SwallowStage.h"

#include <functional>
#include <initializer_list>

namespace testing_support {

class KindStage : public SwallowStage {
 public:
  KindStage() : KindStage(Options{}) {}
  explicit KindStage(Options options, float floorSize = 60);

  // A box on "Wall", carved out of the mesh (rebuilt at once).
  engine::SceneObject* Wall(const engine::Vec3& center, const engine::Vec3& size);
  // A patrol path of these nodes (world positions), in the level.
  game::PatrolPath* Path(std::initializer_list<engine::Vec3> nodes);
  // The template "Prefabs/AllItem/Enemy/Enemy_<role>" at `position`, facing `yaw` degrees,
  // under the container; `setUp` runs before it wakes (its fields as a level would set them).
  game::EnemyBase* SpawnEnemy(game::RoleType role, const engine::Vec3& position, float yaw = 0,
                              const std::function<void(game::EnemyBase&)>& setUp = {});
  template <class T>
  T* Spawn(game::RoleType role, const engine::Vec3& position, float yaw = 0,
           const std::function<void(game::EnemyBase&)>& setUp = {}) {
    return dynamic_cast<T*>(SpawnEnemy(role, position, yaw, setUp));
  }
  // The hero (the steered body while none is taken over) stands at `position`, facing `yaw`.
  void PlaceHero(const engine::Vec3& position, float yaw = 0);
  engine::Transform& HeroTrans() { return hero->transform(); }
  void RebuildNavMesh();

  engine::SceneObject* level = nullptr;
};

}  // namespace testing_support
