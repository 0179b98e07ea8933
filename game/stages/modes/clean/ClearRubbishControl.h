#pragma once
// The goal of the cleaning modes: a trigger volume under the floor's hole. Every rubbish
// piece (layer 8) that drops into it takes its RaceScore off the score still to reach, shows
// "+n" over the ring and is removed 3 s later; reaching 0 while playing wins the run. A piece
// scores once: its marker goes at its first scoring, so bouncing back in counts nothing.
//
//   int target = goal->InitRubbishCount();     // the scene driver, at start
//   goal->ED_OnValueChange += {this, &CleanStageGenerator::OnValueChange};
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"
#include "game/framework/core/MulticastCallback.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class ClearRubbishControl : public engine::Component, public engine::IPhysicsListener {
 public:
  static constexpr int kRubbishLayer = 8;
  static constexpr float kRemoveDelay = 3;  // scaled seconds from scoring to removal

  int i_AllRubbish = 0;  // total score on the floor
  int i_WinScore = 0;    // the target's cap; at run time the score still to reach
  int i_TipsHight = 5;   // height of the "+n" text over tran_ring
  engine::Ref<engine::SceneObject> go_Rubbishs;  // the placed pieces
  ED_Void_I ED_OnValueChange;     // the score still to reach
  ED_Void_I ED_OnMaxValueChange;  // never raised
  engine::Ref<engine::Transform> tran_ring;
  bool DebugLog = false;

  // The placed pieces' scores plus every spawner's count beside the goal; the target is cut
  // to that total and returned.
  int InitRubbishCount();
  void GetScore();

  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<ClearRubbishControl>& f);

 private:
  void CheckPiece(engine::SceneObject& piece) const;
};

}  // namespace game
