/*
 * Pushes its own rigid body away when something on the player layer hits it. Awake keeps a body
 * that is already set and looks one up otherwise; if there is none it warns, and collisions then
 * do nothing.
 */
#include "game/stages/modes/race/RaceTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kRaceTriggerReg = engine::RegisterComponent<RaceTrigger>("RaceTrigger");

void RaceTrigger::Load() { rig = GetComponent<engine::Rigidbody>(); }

void RaceTrigger::Awake() {
  if (!rig) Load();
  if (!rig) engine::Log::Warn("RaceTrigger {}: no rigid body to fling", object().name());
}

void RaceTrigger::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject().layer() != GameConstant::LayerMask_Player()) return;
  engine::Rigidbody* body = rig.Get();
  if (!body) return;
  // VelocityChange ignores mass, so heavy and light obstacles fly alike; the defaults add 10 m/s
  // both ahead and up.
  body->AddForce(engine::Vec3(0, 0, 1) * f_AddForce, engine::ForceMode::VelocityChange);
  body->AddForce(engine::Vec3(0, 1, 0) * f_AddForceUp, engine::ForceMode::VelocityChange);
}

void RaceTrigger::Fields(engine::FieldList<RaceTrigger>& f) {
  f.Field("rig", &RaceTrigger::rig).Field("f_AddForce", &RaceTrigger::f_AddForce).Field("f_AddForceUp", &RaceTrigger::f_AddForceUp);
}

}  // namespace game
