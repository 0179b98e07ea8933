#pragma once
// The Survive result panel: on Success or Fail it stops the clock and opens with the time
// survived. Its bar fills towards the day's target time (a run past the target fills past
// the end, and takes longer), opening the chests the run's time reached; chests at or below
// today's record open as taken and pay nothing. Only diamonds are paid; with none to pay,
// collecting books the run and goes home at once. See SideModeResultPanel for the rest.
#include "engine/core/FieldRegistry.h"
#include "game/stages/modes/SideModeResultPanel.h"

#include <string>

namespace game {

class SurviveTemplate;

class SurviveSuccessPanel : public SideModeResultPanel {
 public:
  static constexpr float kSecondsPerBar = 2;  // the bar's time for the whole target

  float stageTime = 0;
  engine::Ref<engine::Text> survivePassText;
  std::string openChestSprite;  // kept for the layout's shape; each chest names its own
  const SurviveTemplate* surviveTem = nullptr;

  // "mm:ss" of whole seconds (46.9 -> "00:46").
  static std::string FormatTime(float seconds);
  // The ratio as a whole percentage (0.767 -> "77%").
  static std::string Percent(float ratio);

  void OnGameStateChange(GameState state) override;

  static void Fields(engine::FieldList<SurviveSuccessPanel>& f);

 protected:
  bool ReadRun(Run& out) override;
  void Book(bool useDouble) override;
  void ShowRun() override;
  void BeforeBar() override;
  float BarRatio() const override;
  float BarSeconds(float ratio) const override { return ratio * kSecondsPerBar; }
  bool ChestReached(int k, float fill) const override;
  bool LeavesAtOnce() const override { return tempDiamond == 0; }
  float LabelScale(const engine::Image&) const override { return 1.5f; }

 private:
  float Target() const;  // the row's time, at least 1 s
  float record_ = 0;     // today's record at opening
};

}  // namespace game
