/*
 * Watches one piece per frame and sorts it into three cases: far below the floor it is destroyed,
 * over floor it is left to normal physics, and otherwise it is driven downward.
 */
#include "game/stages/modes/clean/Rubbish.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace game {

static const bool kRubbishReg = engine::RegisterComponent<Rubbish>("Rubbish");

void Rubbish::Fields(engine::FieldList<Rubbish>& f) {
  f.Field("rig", &Rubbish::rig).Field("AddForce", &Rubbish::AddForce).Field("DropForce", &Rubbish::DropForce);
}

void Rubbish::LoadRig() { rig = GetComponent<engine::Rigidbody>(); }

void Rubbish::Awake() {
  if (!rig) LoadRig();
}

void Rubbish::Update() {
  const engine::Vec3 p = transform().position();
  // The pull grows a lost piece's speed without bound: far below the floor it is dropped.
  if (p.y < kLostDepth) {
    world().Destroy(&object());
    return;
  }
  // The ray starts 5 above the piece and runs 50 down, so a piece at y = -2 is tested from 3 to
  // -47. Starting above still finds a floor the piece has sunk into slightly.
  if (engine::Physics::Raycast(p + engine::Vec3(0, 5, 0), engine::Vec3(0, -1, 0), 50, kFloorMask)) return;
  if (engine::Rigidbody* body = rig.Get()) body->AddForce(engine::Vec3(0, -DropForce, 0), engine::ForceMode::VelocityChange);
}

}  // namespace game
