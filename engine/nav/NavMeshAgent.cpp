/*
 * Hands the agent's calls to the NavMeshWorld that AddAgent stored in world_, while the agent
 * itself keeps only state. OnEnable joins the world and OnDisable leaves it; outside that span
 * world_ is null, so queries answer zero or false and commands do nothing.
 */
#include "engine/nav/NavMeshAgent.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

static const bool kNavMeshAgentReg = RegisterComponent<NavMeshAgent>("NavMeshAgent");

void NavMeshAgent::OnEnable() { world().Service<NavMeshWorld>().AddAgent(this); }

void NavMeshAgent::OnDisable() {
  // The world's destructor also clears world_, so a disable that comes after it finds nothing to
  // leave.
  if (world_) world_->RemoveAgent(this);
}

bool NavMeshAgent::SetDestination(const Vec3& target) { return world_ && world_->SetDestination(this, target); }

float NavMeshAgent::remainingDistance() const { return world_ ? world_->RemainingDistance(this) : 0.0f; }

bool NavMeshAgent::pathPending() const { return world_ && world_->PathPending(this); }

bool NavMeshAgent::hasPath() const { return index_ >= 0 && hasDestination_ && !pathPending(); }

bool NavMeshAgent::isOnNavMesh() const { return index_ >= 0; }

Vec3 NavMeshAgent::velocity() const { return world_ ? world_->Velocity(this, false) : Vec3(0); }

Vec3 NavMeshAgent::desiredVelocity() const { return world_ ? world_->Velocity(this, true) : Vec3(0); }

Vec3 NavMeshAgent::pathEndPosition() const { return hasDestination_ ? pathEnd_ : transform().position(); }

void NavMeshAgent::Move(const Vec3& offset) {
  if (world_) world_->Move(this, offset);
}

bool NavMeshAgent::Warp(const Vec3& position) { return world_ && world_->Warp(this, position); }

void NavMeshAgent::SetIsStopped(bool stopped) {
  // A repeated value returns early, sparing the crowd a parameter update; stopped_ must change
  // before ApplyStopped, which reads it.
  if (stopped_ == stopped) return;
  stopped_ = stopped;
  if (world_) world_->ApplyStopped(this);
}

void NavMeshAgent::ResetPath() {
  if (world_) world_->ResetPath(this);
}

}  // namespace engine
