/*
 * Each frame this polls the current LevelPart for the exit flag and target that WallLocker writes,
 * and places the arrow at the steered body. Awake finds the body by searching the children of this
 * object's parent, so the two must share that parent.
 */
#include "game/stages/parts/FinishDoorIndicator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/parts/LevelPart.h"

namespace game {

static const bool kFinishDoorIndicatorReg = engine::RegisterComponent<FinishDoorIndicator>("FinishDoorIndicator");

void FinishDoorIndicator::Fields(engine::FieldList<FinishDoorIndicator>& f) {
  f.Field("arrowGo", &FinishDoorIndicator::arrowGo);
}

void FinishDoorIndicator::Awake() {
  engine::Transform* parent = transform().parent();
  playerBase = parent ? parent->object().GetComponentInChildren<PlayerBase>(true) : nullptr;
  if (world().scenes().activeSceneName() != "MainStage") object().SetActive(false);
}

void FinishDoorIndicator::Update() {
  // Through the registry's seam: asking never makes a registry.
  auto* part = dynamic_cast<LevelPart*>(IStageControl::Instance().CurrentLevelPart());
  PlayerBase* body = playerBase.Get();
  const bool show = part && part->IsFinshDoorOpen && body && body->IsControl;
  if (show) targetPos = part->FinishDoorTargetPos;
  // The arrow's active flag is written only when the answer changes, and isShow starts false, so
  // the arrow should be inactive in the data.
  if (show != isShow) {
    isShow = show;
    if (engine::SceneObject* arrow = arrowGo.Get()) arrow->SetActive(show);
  }
  if (!show || !body) return;
  if (engine::SceneObject* arrow = arrowGo.Get()) {
    engine::Vec3 from = body->transform().position();
    arrow->transform().SetPosition(from);
    engine::Vec3 d = targetPos - from;
    // Height is dropped so the arrow turns only about the vertical. Straight over the target there
    // is no direction left, and the last rotation stays.
    d.y = 0;
    if (glm::length(d) > 1e-4f) arrow->transform().SetRotation(engine::math::LookRotation(d, {0, 1, 0}));
  }
}

}  // namespace game
