/*
 * Springs a trap once: Awake finds the trap's own collider, and the first object to enter on an
 * allowed layer turns that collider off and plays the feedback.
 */
#include "game/stages/finish/TrapTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/FeedbackPlayer.h"

namespace game {

static const bool kTrapTriggerReg = engine::RegisterComponent<TrapTrigger>("TrapTrigger");

void TrapTrigger::Awake() { collider_ = GetComponent<engine::Collider>(); }

void TrapTrigger::OnTriggerEnter(engine::Collider& other) {
  if (IsTriggerd) return;
  const int layer = other.object().layer();
  const bool springs = (layer == GameConstant::LayerMask_Player() && TriggerByPlayer) ||
                       (layer == GameConstant::LayerMask_Enemy() && TriggerByEnemy);
  if (!springs) return;
  // Set before the collider goes off and the feedback plays, so any further contact returns at the
  // top.
  IsTriggerd = true;
  if (engine::Collider* c = collider_.Get()) c->SetEnabled(false);
  if (FeedbackPlayer* f = feedback.Get()) f->PlayFeedbacks();
}

}  // namespace game
