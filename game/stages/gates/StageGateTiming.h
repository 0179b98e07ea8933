#pragma once
// The timing a stage gate runs on: how a throw of n diamonds into a locked gate is paced
// (a second for up to 100, two up to 1000, three beyond; one throw every 0.01 to 0.1 s of
// real time, each carrying an equal batch), and the refresh countdown of a finished stage.
//   const DiamondThrowPlan plan = DiamondThrowPlan::For(500);  // 200 throws of 3, 2 s
//   StageGateTiming::FormatCountdown(StageGateTiming::LeftSeconds(60, 180));  // "02:00"
#include <string>

namespace game {

struct DiamondThrowPlan {
  float duration = 0;  // seconds of real time
  float interval = 0;  // seconds between throws
  int throws = 0;      // planned; the run ends early once n has been thrown
  int batch = 0;       // diamonds per throw (the last one carries what is left)

  static DiamondThrowPlan For(int n);
  // What throw `i` (from 0) carries: the batch, cut to what is left of n; 0 past the end.
  int BatchOf(int i, int n) const;
};

class StageGateTiming {
 public:
  // Seconds left until a stage finished `elapsedSeconds` ago may be entered again. A finish
  // stamped in the future (the device clock set back) counts as just finished, so the
  // countdown never shows more than the refresh time.
  static double LeftSeconds(double elapsedSeconds, double refreshSeconds);
  // "mm:ss", minutes and seconds two digits each; a negative span shows "00:00".
  static std::string FormatCountdown(double seconds);
};

}  // namespace game
