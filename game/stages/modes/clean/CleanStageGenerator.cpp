/*
 * Sets up a cleaning scene and then passes each score change on to what shows it. Start has the
 * manager build the stage below this object, looks up the stage's parts there, and hands the
 * goal's target to the title panel and the manager. From then on the goal's event calls
 * OnValueChange, where the title panel turns the count into a level, a fill and a size that drive
 * the robot, the floor and the camera.
 */
#include "game/stages/modes/clean/CleanStageGenerator.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/clean/CleanStageManager.h"
#include "game/stages/modes/clean/CleansweepingPanel.h"
#include "game/stages/modes/clean/CleansweepingTitlePanel.h"
#include "game/stages/modes/clean/ClearRubbishControl.h"
#include "game/stages/modes/clean/PlayerClearRubbish.h"
#include "game/stages/modes/clean/Ring.h"

namespace game {

static const bool kCleanStageGeneratorReg = engine::RegisterComponent<CleanStageGenerator>("CleanStageGenerator");

void CleanStageGenerator::Fields(engine::FieldList<CleanStageGenerator>& f) {
  f.Field("cleanType", &CleanStageGenerator::cleanType)
      .Field("f_Gravity", &CleanStageGenerator::f_Gravity)
      .Field("DebugStage", &CleanStageGenerator::DebugStage)
      .Field("DebugLog", &CleanStageGenerator::DebugLog)
      .Field("debugStageNo", &CleanStageGenerator::debugStageNo)
      .Field("cleansweepingTitlePanel", &CleanStageGenerator::cleansweepingTitlePanel)
      .Field("cleansweepingPanel", &CleanStageGenerator::cleansweepingPanel);
}

void CleanStageGenerator::Start() {
  if (CleansweepingPanel* panel = cleansweepingPanel.Get()) panel->cleanType = cleanType;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
  DebugStage = false;
  CleanStageManager* m = CleanStageManager::Instance();
  // Must come before the searches below, which look through this object's children and would miss
  // whatever the new stage brings.
  if (m) m->CreateStage(object(), cleanType);

  goal = object().GetComponentInChildren<ClearRubbishControl>();
  for (engine::VirtualCamera* cam : object().GetComponentsInChildren<engine::VirtualCamera>())
    if (cam->body == engine::VirtualCameraBody::Framing) {
      framing = cam;
      break;
    }
  playerClearRubbish = object().GetComponentInChildren<PlayerClearRubbish>();
  ring = object().GetComponentInChildren<Ring>();
  // The distance at level 0, kept because OnValueChange measures each level from it.
  if (engine::VirtualCamera* cam = framing.Get()) m_CameraDistance = cam->cameraDistance;
  else engine::Log::Error("CleanStageGenerator: no framing camera below {}", object().name());

  ClearRubbishControl* g = goal.Get();
  if (!g) {
    engine::Log::Error("CleanStageGenerator: no goal below {}", object().name());
    return;
  }
  g->DebugLog = DebugLog;
  const int target = g->InitRubbishCount();
  if (CleansweepingTitlePanel* title = cleansweepingTitlePanel.Get()) title->UpdateMaxTime(target);
  // Subscribed after the count, so a change raised inside InitRubbishCount does not reach
  // OnValueChange.
  onValueChange_ = Callback<int>(this, &CleanStageGenerator::OnValueChange);
  g->ED_OnValueChange += onValueChange_;
  // Has to follow CreateStage, which resets StageCount to 0. Both start at the target, so the
  // run's score, their difference, begins at 0.
  if (m) m->StageCount = m->StageMaxCount = target;
}

void CleanStageGenerator::StartGame() {
  if (CleansweepingTitlePanel* title = cleansweepingTitlePanel.Get()) title->DoStartGame();
}

// The title panel works out the level, so without it nothing is updated; without a floor the robot
// and the camera are left as they are too.
void CleanStageGenerator::OnValueChange(int count) {
  CleansweepingTitlePanel* title = cleansweepingTitlePanel.Get();
  if (!title) return;
  float fill = 0, size = 1;
  const int level = title->UpdateTime(count, fill, size);
  Ring* floor = ring.Get();
  if (!floor) return;
  if (PlayerClearRubbish* robot = playerClearRubbish.Get()) robot->SetFill(fill, size);
  floor->SetLevel(level);
  if (engine::VirtualCamera* cam = framing.Get()) {
    const engine::Ref<engine::VirtualCamera> c(cam);
    // Runs from the present distance to one measured from the stored base, so levels do not pile
    // up: from a base of 50, level 2 ends at 70 whatever came before. The callback holds a Ref and
    // checks it on each step, as the camera may be gone before the tween ends.
    engine::Tween::Float(cam->cameraDistance, m_CameraDistance + kCameraStep * static_cast<float>(level), kCameraSeconds,
                         [c](float v) {
                           if (engine::VirtualCamera* v2 = c.Get()) v2->cameraDistance = v;
                         })
        .SetClock(engine::TweenClock::Scaled)
        .SetTarget(cam);
  }
}

}  // namespace game
