#pragma once
// The heads-up display of the cleaning modes: the 60 s countdown that the robot's first touch
// starts (the run fails on the tick after it shows 0), the score toward the target with the
// chest marks placed along the bar, and on every score the goal level and the robot gauge's
// fill and size. It hides itself on Success or Fail, which stops the countdown.
//
//   panel->UpdateMaxTime(25);                              // at scene start
//   float fill, size; int level = panel->UpdateTime(7, fill, size);  // 7 still to reach
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/stages/modes/ChestsData.h"
#include "game/ui/PanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

namespace game {

class CleansweepingTitlePanel : public PanelBase {
 public:
  static constexpr int kMaxLevel = 3;

  float f_time = 60;  // seconds left
  engine::Ref<engine::Animator> an_time;  // switched on for the last 10 s
  engine::Ref<engine::Text> tx_time, tx_number;
  engine::Ref<engine::Image> fill_time;  // the score bar
  std::vector<ChestsData> chests;        // the marks, in bar order
  int i_maxCount = 0;
  std::string str_time = "{0}/0";
  int soundID = -99999;

  void UpdateMaxTime(int max);
  // Starts the countdown once.
  void DoStartGame();
  // `count` still to reach: the bar, the passed marks and the gauge's fill and size (the
  // next mark's); answers the goal level 0..3.
  int UpdateTime(int count, float& fill, float& size);
  bool CountingDown() const { return countdown_.IsRunning(); }

  void Start() override;
  void OnGameStateChange(GameState state) override;

  static void Fields(engine::FieldList<CleansweepingTitlePanel>& f);

 private:
  engine::Co Countdown();
  void ShowTime();
  engine::SequenceHandle countdown_;
};

}  // namespace game
