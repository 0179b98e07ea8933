/*
 * Ties the airflow particles to the fire test and the animator's moving flag to the stick. Awake
 * notes whether an airflow exists, and CanFire refuses without one. StartMoving and EndMoving set
 * the moving flag at once; UpdateMove sets it again along with the drag value.
 */
#include "game/combat/bodies/machines/VendMachinePlayer.h"

#include "engine/anim/Animator.h"
#include "engine/fx/ParticleSystem.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/combat/bodies/machines/PlayerGarbageCan.h"
#include "game/data/types/GameConstant.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<VendMachinePlayer>("VendMachinePlayer");
const bool kRegCan = engine::RegisterComponent<PlayerGarbageCan>("PlayerGarbageCan");
}  // namespace

void VendMachinePlayer::Awake() {
  PlayerBase::Awake();
  hasAirflow_ = qiliuEffect.Get() != nullptr;
  if (!hasAirflow_) BodyFacing::MissingPart(*this, "airflow (qiliuEffect)");
}

void VendMachinePlayer::SetMoving(bool moving) {
  if (engine::Animator* a = mAnimator.Get()) a->SetBool(GameConstant::AniHashMoving, moving);
}

void VendMachinePlayer::StartMoving() {
  PlayerBase::StartMoving();
  SetMoving(IsControl && IsMoving);
}

void VendMachinePlayer::EndMoving() {
  PlayerBase::EndMoving();
  SetMoving(false);
}

void VendMachinePlayer::UpdateMove() {
  PlayerBase::UpdateMove();
  SetMoving(IsControl && IsMoving);
  if (engine::Animator* a = mAnimator.Get()) a->SetFloat(GameConstant::AniHashDragValue, SpeedValue);
}

void VendMachinePlayer::Update() {
  PlayerBase::Update();
  SearchTarget();
  engine::ParticleSystem* airflow = qiliuEffect.Get();
  if (!airflow) return;
  // The release-attack setting is asked beside CanFire so that the airflow also stops while that
  // setting holds fire.
  const bool firing = CanFireByReleaseConfig() && CanFire();
  // isPlayQiliuEffect remembers what was last asked of the effect, so Play and Stop are called
  // once per change and not every frame.
  if (firing && !isPlayQiliuEffect) {
    airflow->Play();
    isPlayQiliuEffect = true;
  } else if (!firing && isPlayQiliuEffect) {
    airflow->Stop();
    isPlayQiliuEffect = false;
  }
}

bool VendMachinePlayer::CanFire() { return hasAirflow_ && BodyFacing::InRange(*this); }

}  // namespace game
