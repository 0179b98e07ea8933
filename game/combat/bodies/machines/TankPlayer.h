#pragma once
// The tank's body (tank, armoured car): it drives like a walker, and its turret turns toward
// the enemy the search found, or back to the hull's heading, by at most paotaRotateSpeed
// degrees a frame; its guns sit on the turret and fire only when the turret faces the
// target within 5 degrees. The engine rumble plays while the stick is deflected.
//
// The turret is required: a body without one logs once and never fires.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class FeedbackPlayer;

class TankPlayer : public PlayerBase {
 public:
  engine::Ref<FeedbackPlayer> moveFeedback;  // optional
  bool isTankMoveFeedbackPlaying = false;
  engine::Ref<engine::Transform> mPaotaTrans;  // the turret
  float paotaRotateSpeed = 10;                 // degrees per frame, whatever the frame time
  engine::Quat mPaotaCurrentRotation{1, 0, 0, 0};
  engine::Quat mPaotaTargetRotation{1, 0, 0, 0};

  void Awake() override;
  void Update() override;
  bool CanFire() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
    f.Field("moveFeedback", &TankPlayer::moveFeedback)
        .Field("mPaotaTrans", &TankPlayer::mPaotaTrans)
        .Field("paotaRotateSpeed", &TankPlayer::paotaRotateSpeed);
  }

 private:
  void TurnTurret();
  void UpdateFeedback(bool moving);
};

}  // namespace game
