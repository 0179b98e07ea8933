/*
 * Prepares a Crazy scene for play in a fixed order: the level is built first, then the navigation
 * mesh, then the hero is placed. Each later step needs the level, so a failed build ends the
 * sequence at once. The stand point is reached through the level's part and its wall control; if a
 * link is missing, the hero stays where the scene put it.
 */
#include "game/stages/modes/crazy/CrazyStageGenerator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"

namespace game {

static const bool kCrazyStageGeneratorReg = engine::RegisterComponent<CrazyStageGenerator>("CrazyStageGenerator");

void CrazyStageGenerator::Start() {
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  CrazyStageManager* m = CrazyStageManager::Instance();
  engine::SceneObject* level = m ? m->CreateStage(object()) : nullptr;
  if (!level) return;
  // The level stands only now, after the scene loaded: its floors join the navigation mesh.
  if (auto* surface = world().FindObjectOfType<engine::NavMeshSurface>()) surface->BuildNavMesh();
  LevelPart* part = level->GetComponentInChildren<LevelPart>(false);
  LogicWallControl* control = part ? part->logicWallControl.Get() : nullptr;
  engine::Transform* stand = control ? control->standPointTrans.Get() : nullptr;
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr;
  if (!stand || !hero) return;
  const engine::Vec3 at = stand->position();
  hero->transform().SetPosition(at);
  // The body gets the same position as the transform, and its speed is cleared so that no earlier
  // motion carries the hero off the point.
  if (auto* rb = hero->GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(at);
    rb->SetVelocity(engine::Vec3(0));
  }
  // The followers are reset last, once the hero's new place is set and physics has taken it over.
  engine::Physics::SyncTransforms();
  pc->ResetFollowerPos();
}

}  // namespace game
