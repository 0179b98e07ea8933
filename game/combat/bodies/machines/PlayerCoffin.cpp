/*
 * Runs the coffin's physics step: camera, animators, then a halt or a steer. The animators follow
 * the drag alone, so the mummies can walk while IsMoving is still false and the coffin stands.
 */
#include "game/combat/bodies/machines/PlayerCoffin.h"

#include "engine/anim/Animator.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/data/types/GameConstant.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerCoffin>("PlayerCoffin");
}

void PlayerCoffin::FixedUpdate() {
  if (engine::CameraTargetGroup* group = _targetGroup.Get()) group->DoUpdate();
  engine::Rigidbody* rb = mMoveRb.Get();
  if (!rb) return;
  if (!IsControl) {
    // Returns before the animators are set, so they keep their last moving flag while control is
    // lost.
    Halt(*rb, false);
    return;
  }
  const bool dragged = BodyFacing::Dragged(*this);
  for (const auto& ref : mummyAnimators)
    if (engine::Animator* a = ref.Get()) a->SetBool(GameConstant::AniHashMoving, dragged);
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(GameConstant::AniHashMoving, dragged);
  if (!dragged || !IsMoving) {
    Halt(*rb, true);
    return;
  }
  Steer(*this, *rb);
  Upright(*rb);
}

}  // namespace game
