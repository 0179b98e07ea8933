/*
 * Filters physics contacts down to a player body that has reached the line, then reports the
 * crossing to the parent LogicWall. Stage progress starts here: the wall's Show leads on to
 * activating or closing the part.
 */
#include "game/stages/parts/LogicWallTrigger.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/save/GameData.h"
#include "game/data/types/GameConstant.h"
#include "game/stages/parts/LogicWall.h"

namespace game {

static const bool kLogicWallTriggerReg = engine::RegisterComponent<LogicWallTrigger>("LogicWallTrigger");

void LogicWallTrigger::Awake() { logicWall = GetComponentInParent<LogicWall>(true); }

void LogicWallTrigger::StartWallTrigger() {
  if (GameData::Instance().CurrentGameType != GameType::CrazyStage) return;
  if (LogicWall* wall = logicWall.Get()) wall->Show(true, false);
  object().SetActive(false);
}

void LogicWallTrigger::OnTriggerStay(engine::Collider& other) {
  // A contact delivered after the switch-off is dropped, so the wall is not crossed twice.
  if (!object().activeInHierarchy()) return;
  engine::SceneObject& go = other.object();
  if (go.layer() != GameConstant::LayerMask_Player()) return;
  PlayerBase* body = go.GetComponent<PlayerBase>();
  if (!body) return;
  // The body may enter the volume before the line, hence the test on every stay: with the line at
  // z 20, a body at 19.6 waits and one at 20 counts.
  if (GameData::Instance().CurrentGameType != GameType::CrazyStage &&
      body->transform().position().z < transform().position().z)
    return;
  if (LogicWall* wall = logicWall.Get()) wall->Show(true, false);
  object().SetActive(false);
}

}  // namespace game
