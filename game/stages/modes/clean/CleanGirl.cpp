/*
 * Steers a character by splitting choice from motion: Update picks a heading and a speed and how
 * long to hold them, and FixedUpdate turns the body toward that heading and drives it forward.
 * qu_forward and f_moveSpeed carry the choice between the two. While b_Fleeing is set, Update
 * makes no new choice until f_timeDown runs out. A collision can replace the heading in between,
 * and b_die stops all three callbacks.
 */
#include "game/stages/modes/clean/CleanGirl.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

static const bool kCleanGirlReg = engine::RegisterComponent<CleanGirl>("CleanGirl");

namespace {
constexpr int kRubbishLayer = 8, kObstacleLayer = 9;

// Drops the height difference so that the result only yaws, then adds the turn about the world's
// up axis. A direction with almost no horizontal length has no look rotation, so the identity is
// turned instead.
engine::Quat Heading(const engine::Vec3& dir, float turnDegrees) {
  const engine::Vec3 flat(dir.x, 0, dir.z);
  const engine::Quat look = glm::dot(flat, flat) > 1e-8f ? engine::math::LookRotation(flat) : engine::Quat(1, 0, 0, 0);
  return engine::math::AngleAxis(turnDegrees, engine::Vec3(0, 1, 0)) * look;
}
}  // namespace

void CleanGirl::Fields(engine::FieldList<CleanGirl>& f) {
  f.Field("an_Girl", &CleanGirl::an_Girl)
      .Field("rig", &CleanGirl::rig)
      .Field("f_WalkSpeed", &CleanGirl::f_WalkSpeed)
      .Field("f_RunSpeed", &CleanGirl::f_RunSpeed)
      .Field("f_speedUnit", &CleanGirl::f_speedUnit)
      .Field("f_RotateSpeed", &CleanGirl::f_RotateSpeed)
      .Field("f_Rad", &CleanGirl::f_Rad)
      .Field("tran_Center", &CleanGirl::tran_Center)
      .Field("tranPlayer", &CleanGirl::tranPlayer)
      .Field("fleeingTime", &CleanGirl::fleeingTime)
      .Field("dazeTime", &CleanGirl::dazeTime)
      .Field("moveTime", &CleanGirl::moveTime)
      .Field("f_FleeDistance", &CleanGirl::f_FleeDistance)
      .Field("Fleeangle", &CleanGirl::Fleeangle)
      .Field("b_drop", &CleanGirl::b_drop);
}

engine::Vec3 CleanGirl::Center() const {
  const engine::Transform* c = tran_Center.Get();
  return c ? c->position() : engine::Vec3(0);
}

// The animator hears of a speed only when it changes, so writing f_moveSpeed directly would leave
// the animation out of step.
void CleanGirl::SetSpeed(float speed) {
  if (speed == f_moveSpeed) return;
  f_moveSpeed = speed;
  if (engine::Animator* a = an_Girl.Get()) a->SetFloat("f_speed", speed);
}

void CleanGirl::Die() {
  b_die = true;
  // With b_die set, FixedUpdate no longer overwrites the velocity, so a fall can build up, and
  // without constraints the body may tumble.
  if (engine::Rigidbody* body = rig.Get()) {
    body->SetVelocity(engine::Vec3(0));
    body->SetConstraints(engine::kConstraintsNone);
  }
  if (engine::Animator* a = an_Girl.Get()) a->SetTrigger("t_die");
}

// Leaves the speed alone: Update sets running after the call, while a collision keeps the speed
// she had.
void CleanGirl::TurnToCenter() {
  engine::Random& r = world().random();
  qu_forward = Heading(Center() - transform().position(), static_cast<float>(r.Range(-10, 10)));
  f_timeDown = r.Range(2.f, 3.5f);
  b_Fleeing = true;
}

void CleanGirl::Update() {
  if (b_die) return;
  const float dt = world().time().deltaTime();
  const engine::Vec3 p = transform().position();
  if (b_drop) {
    // The ray starts one unit up so that a pivot level with the floor still hits it. A hit clears
    // dieTime, so two gaps of 0.3 s do not add up, but one of 0.6 s kills.
    if (engine::Physics::Raycast(p + engine::Vec3(0, 1, 0), engine::Vec3(0, -1, 0), 10, kFloorMask)) {
      dieTime = 0;
    } else {
      dieTime += dt;
      if (dieTime > kDieAfter) {
        Die();
        return;
      }
    }
  }
  // Comes after the floor test, so she can still die while fleeing.
  if (b_Fleeing) {
    f_timeDown -= dt;
    if (f_timeDown <= 0) b_Fleeing = false;
    return;
  }
  engine::Random& r = world().random();
  const engine::Vec3 toCenter = Center() - p;
  const engine::Transform* robot = tranPlayer.Get();
  // The order sets the priority: leaving the area, then the robot, then the running timer. The
  // robot thus interrupts a walk or a stand before its time is up.
  if (!b_drop && glm::length(toCenter) > f_Rad) {
    TurnToCenter();
    SetSpeed(f_RunSpeed);
  } else if (robot && glm::length(robot->position() - p) < f_FleeDistance) {
    b_Fleeing = true;
    f_timeDown = 3;
    qu_forward = Heading(p - robot->position(), r.Range(-Fleeangle, Fleeangle));
    SetSpeed(f_RunSpeed);
  } else if (f_timeDown > 0) {
    f_timeDown -= dt;
  } else if (r.Range(0, 100) >= 20) {
    f_timeDown = r.Range(moveTime.x, moveTime.y);
    SetSpeed(f_WalkSpeed);
    qu_forward = engine::math::AngleAxis(static_cast<float>(r.Range(0, 360)), engine::Vec3(0, 1, 0));
  } else {
    SetSpeed(0);
    f_timeDown = r.Range(dazeTime.x, dazeTime.y);
  }
}

void CleanGirl::FixedUpdate() {
  if (b_die) return;
  const float dt = world().time().fixedDeltaTime();
  engine::Rigidbody* body = rig.Get();
  // Closes a share of the remaining angle per step: at 0.02 s and a rotate speed of 10, one fifth.
  const engine::Quat q = engine::math::Slerp(transform().rotation(), qu_forward, dt * f_RotateSpeed);
  if (body) {
    body->MoveRotation(q);
    // Replaces the whole velocity, its vertical part included. With the default values walking
    // gives 5 units per second and running 10.
    body->SetVelocity(q * engine::Vec3(0, 0, 1) * (f_speedUnit * f_moveSpeed));
  } else {
    transform().SetRotation(q);
  }
}

void CleanGirl::OnCollisionEnter(const engine::Collision& collision) {
  if (b_die || !collision.collider) return;
  const int layer = collision.collider->layer();
  // With b_drop off, a hit on any layer turns her back.
  if (layer == kObstacleLayer || layer == kRubbishLayer || !b_drop) TurnToCenter();
}

}  // namespace game
