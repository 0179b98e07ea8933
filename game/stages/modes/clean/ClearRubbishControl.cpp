/*
 * Counts the score available on the floor, caps the target to it, and then takes points off as
 * pieces enter the trigger. i_WinScore plays both parts: it is the target until play begins and
 * the remainder afterwards, so InitRubbishCount belongs before the first piece drops. Each scoring
 * tells the listeners and CleanStageManager the new remainder, and the run is won from the same
 * trigger call.
 */
#include "game/stages/modes/clean/ClearRubbishControl.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/FeedbackPlayer.h"
#include "game/stages/modes/clean/CleanStageManager.h"
#include "game/stages/modes/clean/RubbishCreater.h"
#include "game/stages/modes/race/RaceScore.h"

#include <algorithm>
#include <fmt/format.h>

namespace game {

static const bool kClearRubbishControlReg = engine::RegisterComponent<ClearRubbishControl>("ClearRubbishControl");

void ClearRubbishControl::Fields(engine::FieldList<ClearRubbishControl>& f) {
  f.Field("i_WinScore", &ClearRubbishControl::i_WinScore)
      .Field("i_TipsHight", &ClearRubbishControl::i_TipsHight)
      .Field("go_Rubbishs", &ClearRubbishControl::go_Rubbishs)
      .Field("tran_ring", &ClearRubbishControl::tran_ring)
      .Field("DebugLog", &ClearRubbishControl::DebugLog);
}

// The total starts from 0 on each call, but the target is only ever lowered. With 20 points placed
// and 10 from spawners, a target of 40 becomes 30, while 25 stays 25.
int ClearRubbishControl::InitRubbishCount() {
  i_AllRubbish = 0;
  if (engine::SceneObject* placed = go_Rubbishs.Get()) {
    for (RaceScore* s : placed->GetComponentsInChildren<RaceScore>(true)) i_AllRubbish += s->score;
    if (DebugLog)
      for (engine::Transform* child : placed->transform().children()) CheckPiece(child->object());
  }
  if (engine::Transform* parent = transform().parent())
    for (RubbishCreater* c : parent->object().GetComponentsInChildren<RubbishCreater>(true)) i_AllRubbish += c->i_Count;
  // A target above the total could never be reached by clearing the floor.
  i_WinScore = std::min(i_WinScore, i_AllRubbish);
  return i_WinScore;
}

// Only logs what it finds and changes nothing; InitRubbishCount calls it when DebugLog is on.
void ClearRubbishControl::CheckPiece(engine::SceneObject& piece) const {
  const std::string& name = piece.name();
  if (piece.layer() != kRubbishLayer) engine::Log::Error("Rubbish {}: not on layer {}", name, kRubbishLayer);
  if (!piece.GetComponent<engine::Rigidbody>()) engine::Log::Error("Rubbish {}: no rigid body", name);
  if (piece.GetComponentsInChildren<RaceScore>(true).size() > 1) engine::Log::Error("Rubbish {}: more than one score", name);
  const size_t colliders = piece.GetComponentsInChildren<engine::Collider>(true).size();
  if (colliders > 1) engine::Log::Error("Rubbish {}: more than one collider", name);
  if (colliders == 0) engine::Log::Error("Rubbish {}: no collider", name);
}

// Runs the full count, so it also writes i_AllRubbish and may lower i_WinScore.
void ClearRubbishControl::GetScore() { engine::Log::Error("Clean target: {}", InitRubbishCount()); }

void ClearRubbishControl::OnTriggerEnter(engine::Collider& other) {
  if (other.layer() != kRubbishLayer) return;
  engine::SceneObject& piece = other.object();
  RaceScore* score = piece.GetComponent<RaceScore>();
  if (score && !score->destroyed()) {
    const int points = score->score;
    // Scored once: the marker goes now, as a Race target loses its own.
    score->RemoveScore();
    // The remainder can pass below 0: with 2 left, a piece worth 5 leaves -3. The win test
    // therefore uses <= 0.
    i_WinScore -= points;
    // Listeners run before StageCount is updated, so they should use the value passed to them.
    ED_OnValueChange.Invoke(i_WinScore);
    if (CleanStageManager* m = CleanStageManager::Instance()) m->StageCount = i_WinScore;
    if (engine::Transform* ring = tran_ring.Get())
      if (FeedbackPlayer* fb = object().GetComponentInChildren<FeedbackPlayer>())
        fb->PlayFloatingText(fmt::format("+{}", points), ring->position() + engine::Vec3(0, static_cast<float>(i_TipsHight), 0),
                             engine::Vec3(0, 1, 0), 1, 1);
  }
  // Pieces without a score are removed too. A piece that enters twice gets two delayed calls, and
  // the weak reference lets the later one find nothing and do nothing.
  const engine::Ref<engine::SceneObject> gone(&piece);
  engine::Tween::DelayedCall(kRemoveDelay, [gone] {
    if (engine::SceneObject* go = gone.Get()) go->world().Destroy(go);
  }, engine::TweenClock::Scaled).SetTarget(&piece);
  // Pieces still falling after the run has ended cannot change its result.
  if (i_WinScore <= 0 && GameManager::mGameState() == GameState::Playing) {
    GameManager::Instance()->ChangeGameState(GameState::Success);
    if (JoystickControl* js = JoystickControl::Instance()) js->CancelTouch();
  }
}

}  // namespace game
