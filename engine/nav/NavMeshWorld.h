#pragma once
// The navigation of one world (World::Service<NavMeshWorld>()), over Recast/Detour: one mesh
// built from the NavMeshSource objects of the loaded scenes, and a crowd (NavCrowd) for the
// agents. Agents update in Phase::Tweens (after Update and sequences), in the order they were
// enabled. Single scene loads drop the mesh; a NavMeshSurface in the new scene builds it.
#include "engine/core/World.h"

#include <memory>
#include <vector>

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
struct NavMeshHit;

class NavMeshWorld : public WorldService {
 public:
  explicit NavMeshWorld(World& world);
  ~NavMeshWorld() override;
  static NavMeshWorld* Current();

  void OnPhase(Phase phase, float dt) override;
  void OnSceneLoaded(Scene& scene, LoadSceneMode mode) override;
  void OnBeforeSingleLoad() override;

  // Builds from the sources with the settings of `surface` (or defaults when null).
  bool Build(const NavMeshSurface* surface);
  bool isBuilt() const;
  void Clear();
  // Agents' step (what Phase::Tweens runs).
  void UpdateAgents(float dt);

  bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, uint32_t areaMask) const;
  bool HasCompletePath(const Vec3& from, const Vec3& to, float maxDistance, uint32_t areaMask) const;
  void SetAreaCost(int area, float cost);
  float GetAreaCost(int area) const;

  // For NavMeshAgent.
  void AddAgent(NavMeshAgent* a);
  void RemoveAgent(NavMeshAgent* a);
  bool SetDestination(NavMeshAgent* a, const Vec3& target);
  float RemainingDistance(const NavMeshAgent* a) const;
  bool PathPending(const NavMeshAgent* a) const;
  Vec3 Velocity(const NavMeshAgent* a, bool desired) const;
  void Move(NavMeshAgent* a, const Vec3& offset);
  bool Warp(NavMeshAgent* a, const Vec3& position);
  void ResetPath(NavMeshAgent* a);
  void ApplyStopped(NavMeshAgent* a);

  struct Impl;

 private:
  World& world_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
