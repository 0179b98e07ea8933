#pragma once
// How the hub reads the day's defence windows and the city's repair: every window is judged
// on the trusted clock (as the save store books them), never on the device's.
//
//   int open = CrazySchedule::LastOpenUnplayed();          // -1: none open without a result
//   CrazySchedule::FormatClock(CrazySchedule::RepairSecondsLeft(since), text);
#include "game/data/config/GameConfig.h"

#include <cstdint>
#include <string>

namespace game {

class CrazySchedule {
 public:
  enum class WindowNow { Ahead, Open, Past };

  // Where `now` (ticks) stands against window `w` on now's date; both ends belong to it.
  static WindowNow StateOf(const TimeRange& w, int64_t now);
  // The last window in list order that is open now and has no result today; -1 when none.
  static int LastOpenUnplayed();
  // start + "~" + end.
  static std::string WindowText(const TimeRange& w);

  // Seconds left until a city broken at `brokenAt` (ticks) repairs itself, clamped to
  // 0..buildRepairTime.
  static double RepairSecondsLeft(int64_t brokenAt);
  // "hh:mm:ss" of the day part of `seconds` (whole seconds, truncated) into `out`.
  static void FormatClock(double seconds, char (&out)[9]);
};

}  // namespace game
