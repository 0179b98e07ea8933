/*
 * Copies the target's position and rotation, as the two flags allow, on each Update.
 */
#include "game/framework/core/TransformFollow.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<TransformFollow>("TransformFollow");
}

void TransformFollow::Update() {
  engine::Transform* target = targetTrans.Get();
  if (!target) return;
  if (followPos) transform().SetPosition(target->position());
  if (followRotate) transform().SetRotation(target->rotation());
}

void TransformFollow::FollowPos(engine::Transform* target) {
  // A null target is stored too; Update then does nothing until another one is set.
  targetTrans = target;
  followPos = true;
  if (target) transform().SetPosition(target->position());
}

}  // namespace game
