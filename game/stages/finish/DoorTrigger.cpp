/*
 * Ends the stage as won when something on the player's layer enters the exit. Triggered first
 * checks that the run is still undecided, then cancels the touch, changes the game state and
 * shrinks the controlled body. Each of these steps checks its own object, so a missing one skips
 * only that step.
 */
#include "game/stages/finish/DoorTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/app/GameManager.h"

namespace game {

static const bool kDoorTriggerReg = engine::RegisterComponent<DoorTrigger>("DoorTrigger");

void DoorTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() == GameConstant::LayerMask_Player()) Triggered();
}

void DoorTrigger::Triggered() {
  // A run already lost stays lost; a won one is won once.
  const GameState state = GameManager::mGameState();
  if (state == GameState::Fail || state == GameState::Success) return;
  if (JoystickControl* js = JoystickControl::Instance()) js->CancelTouch();
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Success);
  PlayerContainer* pc = PlayerContainer::Instance();
  if (PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr) body->HideScale(true);
}

}  // namespace game
