#pragma once
// The physics of one world (World::Service<PhysicsWorld>()), over Bullet. Runs in
// Phase::Physics: each fixed step it
//   1. builds colliders and bodies added or changed since the last step,
//   2. pushes moved transforms (static colliders, kinematic bodies, teleported bodies),
//      applies forces, drag and the angular-velocity cap,
//   3. steps the simulation exactly once by the fixed step (no internal substeps),
//   4. writes dynamic bodies' poses back to their transforms,
//   5. gathers touching pairs and delivers callbacks: trigger exits, enters and stays, then
//      collision enters, each sorted by the pair's creation order (lower instanceId first,
//      then the other), and within a pair to the lower collider's side first.
//
// Trigger and collision callbacks need a Rigidbody (kinematic or dynamic) on at least one
// side. Kinematic-kinematic and kinematic-static contacts are reported too (impulse 0).
// Disabling, deactivating or destroying a collider forgets its pairs without exit
// callbacks; enabling it again while overlapping gives a fresh enter.
//
// A single scene load starts a fresh simulation (same objects in the same order), so runs
// repeat exactly.
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

#include <memory>
#include <vector>

namespace engine {

class PhysicsWorld : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  // The current world's physics, or nullptr when there is no current world.
  static PhysicsWorld* Current();

  void OnPhase(Phase phase, float dt) override;
  void OnBeforeSingleLoad() override;

  // One step of `dt` seconds (what Phase::Physics runs).
  void Step(float dt);
  void SyncTransforms();
  // Pushes one body's transform now (Rigidbody::SetPosition/SetRotation).
  void TeleportBody(Rigidbody* b);
  // Drops the simulation and rebuilds every registered collider and body.
  void Reset();

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  uint64_t stepCount() const { return stepCount_; }

  // Queries (see Physics.h for the contract).
  int Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers triggers,
              bool nearestOnly, RaycastHit* out, int capacity);
  // A fan of rays from one origin within `reach` (see RayFan): BeginRayFan gathers the
  // colliders within reach and answers the fan's id; RaycastFan casts one ray of that fan
  // (a fan no longer the latest casts as Raycast does). `unit`: `dir` is what
  // math::Normalized answers for the ray's direction.
  uint64_t BeginRayFan(const Vec3& origin, float reach, uint32_t mask);
  int RaycastFan(uint64_t fan, const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask,
                 QueryTriggers triggers, RaycastHit* out, int capacity, bool unit = false);
  int SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, uint32_t mask,
                 QueryTriggers triggers, RaycastHit* out, int capacity);
  int OverlapSphere(const Vec3& center, float radius, uint32_t mask, QueryTriggers triggers, Collider** out,
                    int capacity);
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rot, uint32_t mask, QueryTriggers triggers,
                 Collider** out, int capacity);

  // Registration from the components.
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void ColliderChanged(Collider* c);
  // A mesh collider's vertices moved (same count): updated in place when its shape allows.
  void MeshMoved(Collider* c);
  void AddBody(Rigidbody* b);
  void RemoveBody(Rigidbody* b);
  void BodyChanged(Rigidbody* b);

  struct Impl;

 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
  uint64_t stepCount_ = 0;
};

}  // namespace engine
