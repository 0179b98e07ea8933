#pragma once
// What the boxer and the sword share: letting go of the stick unleashes a release attack (a
// sprint along the last stick direction, then a strike), which runs as the body's own timed
// sequences and so stops with the body. Until then they search only while steered, turn to
// a target only while standing, and spend control time in the per-frame step and again in
// each physics step (about twice as fast as other bodies).
//
// While the release attack runs the physics step only turns the body and drops any hit-back:
// the sprint sets the velocity itself.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/combat/actor/PlayerBase.h"

#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class ReleaseAttackPlayer : public PlayerBase {
 public:
  static constexpr std::string_view kAniReleaseAttack = "ReleaseAttack";
  static constexpr float kStrikeSeconds = 0.5f;  // scaled

  engine::Ref<engine::SceneObject> releaseAttackEffectGo;  // optional, on at the strike
  engine::Ref<engine::SceneObject> hitWeaponGo;            // the sword's ramming box
  float sprintDelayTime = 0;     // seconds, scaled
  float sprintTime = 0.25f;      // seconds of physics steps
  float sprintSpeedRatio = 8;    // times MoveSpeed
  float rammingAttackTime = 0.25f;  // real seconds the sword's box stays on

  void Update() override;
  void FixedUpdate() override;
  void SearchTarget() override;
  void StartMoving() override;
  void EndMoving() override;
  virtual void ReleaseAttack() = 0;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
    f.Field("releaseAttackEffectGo", &ReleaseAttackPlayer::releaseAttackEffectGo)
        .Field("hitWeaponGo", &ReleaseAttackPlayer::hitWeaponGo)
        .Field("sprintDelayTime", &ReleaseAttackPlayer::sprintDelayTime)
        .Field("sprintTime", &ReleaseAttackPlayer::sprintTime)
        .Field("sprintSpeedRatio", &ReleaseAttackPlayer::sprintSpeedRatio)
        .Field("rammingAttackTime", &ReleaseAttackPlayer::rammingAttackTime);
  }

 protected:
  // Waits sprintDelayTime, then drives the body for sprintTime of physics steps.
  engine::Co Sprint();
  // Shows the strike's effect (from its start when it was still showing).
  void ShowReleaseEffect();
  // Whether facing a target also ends the quick turn toward the stick while the
  // release-attack setting is on (the sword's rule; the boxer keeps it then).
  virtual bool FacingAlwaysEndsStickTurn() const = 0;

 private:
  void SetSprintVelocity();
};

}  // namespace game
