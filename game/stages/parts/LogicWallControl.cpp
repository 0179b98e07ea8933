/*
 * Sets both walls once, shortly after the start, from the z order of body and walls; forward is
 * towards greater z. It also links LogicWall to LevelPart, since a start wall reports its crossing
 * through ActiveLevelPart here.
 */
#include "game/stages/parts/LogicWallControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWall.h"

namespace game {

static const bool kLogicWallControlReg = engine::RegisterComponent<LogicWallControl>("LogicWallControl");

void LogicWallControl::Fields(engine::FieldList<LogicWallControl>& f) {
  f.Field("IsRestPart", &LogicWallControl::IsRestPart)
      .Field("StartWall", &LogicWallControl::StartWall)
      .Field("EndWall", &LogicWallControl::EndWall)
      .Field("standPointTrans", &LogicWallControl::standPointTrans);
}

void LogicWallControl::Awake() {
  levelPart = GetComponentInParent<LevelPart>(true);
  playerContainer = PlayerContainer::Instance();
}

void LogicWallControl::Start() { StartSequence(PlaceWalls()); }

void LogicWallControl::ActiveLevelPart() {
  if (LevelPart* part = levelPart.Get()) part->ActiveLevelPart();
}

engine::Co LogicWallControl::PlaceWalls() {
  co_await engine::Wait::Seconds(0.2);
  // The container may not have existed yet when Awake ran, so it is looked up again.
  if (!playerContainer) playerContainer = PlayerContainer::Instance();
  PlayerContainer* pc = playerContainer.Get();
  engine::Transform* body = pc ? pc->ControlledPlayerTrans() : nullptr;
  LogicWall* start = StartWall.Get();
  LogicWall* end = EndWall.Get();
  // Without a body or a start wall, both walls keep their authored state.
  if (!body || !start) co_return;
  const float a = body->position().z;
  const float b = start->transform().position().z;
  if (IsRestPart) {
    if (a > b) start->Show(true, false);
    else start->Hide();
    if (end) end->Hide();
    co_return;
  }
  // Passing false for isByTrigger raises the wall without activating the part, unlike the rest
  // part's branch above.
  if (a > b) start->Show(false, false);
  else start->Hide();
  // An inactive end wall is left alone. With the body at z 12 and the wall at 40, isPass is false
  // and the count shows.
  if (end && end->object().activeInHierarchy()) end->Show(false, end->transform().position().z < a);
}

}  // namespace game
