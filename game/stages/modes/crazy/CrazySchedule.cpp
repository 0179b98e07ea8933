/*
 * Answers time questions for the Crazy mode from the configured windows, the saved finish states
 * and the game's own clock, and formats seconds for display. It keeps no state.
 */
#include "game/stages/modes/crazy/CrazySchedule.h"

#include "engine/platform/DateTime.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/DateUtils.h"

#include <algorithm>

namespace game {

// Both ends count as open: the exact start and the exact end time give Open.
CrazySchedule::WindowNow CrazySchedule::StateOf(const TimeRange& w, int64_t now) {
  if (now < TimeRange::CombineDateTime(now, w.startTime)) return WindowNow::Ahead;
  if (now > TimeRange::CombineDateTime(now, w.endTime)) return WindowNow::Past;
  return WindowNow::Open;
}

int CrazySchedule::LastOpenUnplayed() {
  const int64_t now = DateUtils::GetDateTimeNowCheckCheat();
  const auto& windows = GameConfig::Instance().timeRangeList;
  GameData& data = GameData::Instance();
  int found = -1;
  // The loop does not stop at a match, so the highest index wins: with windows 0 and 2 open and
  // unplayed it answers 2. With none it answers -1.
  for (size_t i = 0; i < windows.size(); ++i)
    if (StateOf(windows[i], now) == WindowNow::Open && data.GetFinishTimeRangeState(static_cast<int>(i)) == 0)
      found = static_cast<int>(i);
  return found;
}

std::string CrazySchedule::WindowText(const TimeRange& w) { return w.startTime + "~" + w.endTime; }

double CrazySchedule::RepairSecondsLeft(int64_t brokenAt) {
  const double repair = GameConfig::Instance().buildRepairTime;
  const double elapsed = DateUtils::GetTimeDiff(brokenAt, DateUtils::GetDateTimeNowCheckCheat());
  // With a repair time of 600, 200 elapsed leaves 400, and a break dated in the future leaves 600,
  // not more. The inner max keeps the upper bound from falling below the lower one, which clamp
  // does not allow.
  return std::clamp(repair - elapsed, 0.0, std::max(0.0, repair));
}

void CrazySchedule::FormatClock(double seconds, char (&out)[9]) {
  // Wrapping at one day keeps the hours to two digits: 3725 gives 01:02:05 and 86400 gives
  // 00:00:00.
  const long whole = seconds > 0 ? static_cast<long>(seconds) % 86400 : 0;
  const long parts[3] = {whole / 3600, whole / 60 % 60, whole % 60};
  for (int i = 0; i < 3; ++i) {
    out[i * 3] = static_cast<char>('0' + parts[i] / 10);
    out[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
    if (i < 2) out[i * 3 + 2] = ':';
  }
  out[8] = '\0';
}

}  // namespace game
