#pragma once
// A tower's bullet: flies straight along its forward axis at its launch speed, sweeps a
// sphere over the stretch it just covered ahead of itself every physics step, damages and
// pushes the attackers it meets (each once), counts attackers, walls and ground as hits and
// stops at its hit count or when its life of real seconds runs out. A stopped bullet lingers
// unseen for 1 s (its trail fades), then goes back to the pool.
//
//   bullet->i_damge = tower->GetDamge();
//   bullet->Fire(gun->f_velocity);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/data/types/GradesType.h"

#include <cstdint>
#include <vector>

namespace engine {
class TrailRenderer;
}

namespace game {

class BulletTower : public engine::Component {
 public:
  static constexpr int kSweepCapacity = 300;
  static constexpr float kLinger = 1;  // real seconds a stopped bullet waits before the pool

  engine::Ref<engine::SceneObject> go_modle;  // optional visible model
  GradesType gradesType = GradesType::TowerA;
  int i_TriggerCount = 1;      // hits after which it stops
  float f_liveTime = 0.1f;     // real seconds
  float f_repel = 0.6f;        // push: forward times this
  float bulletRadius = 0.6f;
  float killBack = 20;         // corpse force factor
  int i_damge = 1;
  bool b_CanHit = true;
  int triggerCount = 0;
  float startSpeed = 0;        // units per second; 0 once stopped
  engine::Ref<engine::TrailRenderer> line;

  // Launches a bullet the gun placed and activated.
  void Fire(float speed);
  // Objects hit in this flight, by instance id.
  const std::vector<uint64_t>& lis_hit() const { return hit_; }

  void Awake() override;
  void FixedUpdate() override;
  static void Fields(engine::FieldList<BulletTower>& f);

 private:
  void Sweep(float distance);
  void Stop();
  void LifeOver();
  std::vector<engine::RaycastHit> result_;
  std::vector<uint64_t> hit_;
};

}  // namespace game
