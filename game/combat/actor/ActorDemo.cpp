/*
 * At start it switches the game state to Playing before it marks the body as player-controlled; a
 * missing manager or an unset body is skipped.
 */
#include "game/combat/actor/ActorDemo.h"

#include "game/combat/actor/PlayerBase.h"
#include "game/framework/app/GameManager.h"

namespace game {

static const bool kActorDemoReg = engine::RegisterComponent<ActorDemo>("ActorDemo");

void ActorDemo::Start() {
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
  if (PlayerBase* b = body.Get()) {
    b->IsControl = true;
    b->NeedUpdateAttachDuration = false;
  }
}

}  // namespace game
