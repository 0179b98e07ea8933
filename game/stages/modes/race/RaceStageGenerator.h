#pragma once
// The driver of the Race scene, on its root: a race needs no first drag, so it sets Playing
// before its first frame, builds the track of the saved level below itself and finds the
// progress bar's ends (the battle part's exit, the finish line). While a body is steered it
// brings the bars in once and moves the distance bar with the body's z. The car reports its
// speed and scored points through it.
//
//   if (RaceStageGenerator* g = RaceStageGenerator::Instance()) g->AddScore(10);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace game {

class RacingTitlePanel;

class RaceStageGenerator : public engine::Component {
 public:
  bool DebugStage = false;
  int debugStageNo = 1;
  engine::Ref<RacingTitlePanel> racingTitlePanel;
  float startPoint = 0;  // world z of the bar's 0
  float endPoint = 0;    // world z of the bar's 1
  float f_distance = 0;  // the steered body's last z
  bool b_InitUI = false;

  // The generator created last, while its scene stands; none afterwards.
  static RaceStageGenerator* Instance();

  // Shows the speed (truncated).
  void UpdateSpeed(float speed);
  void AddScore(int addScore);
  // The bar's value for world z `z`: 0 at startPoint, 1 at endPoint, clamped; 0 for equal ends.
  float Progress(float z) const;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Fields(engine::FieldList<RaceStageGenerator>& f);

 private:
  void FindBarEnds();
};

}  // namespace game
