#include "game/stages/modes/crazy/DefenceInfo.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/modes/crazy/CrazySchedule.h"

#include <fmt/format.h>

namespace game {

static const bool kDefenceInfoReg = engine::RegisterComponent<DefenceInfo>("DefenceInfo");

void DefenceInfo::Fields(engine::FieldList<DefenceInfo>& f) { f.Field("infoListGo", &DefenceInfo::infoListGo); }

DefenceInfo::DefenceInfo() {
  // Registered now rather than on creation: the press arrives while the panel is hidden.
  RegisterMessage("Show", [this](const engine::MessageArg&) { object().SetActive(true); });
  RegisterMessage("Hide", [this](const engine::MessageArg&) { object().SetActive(false); });
}

void DefenceInfo::OnEnable() { RefreshState(); }

namespace {

enum Mark { kWait, kPlaying, kWin, kFail, kMiss, kMarks };
constexpr const char* kMarkNames[kMarks] = {"Wait", "Playing", "Win", "Fail", "Miss"};

}  // namespace

void DefenceInfo::RefreshState() {
  const auto& windows = GameConfig::Instance().timeRangeList;
  if (windows.size() > infoListGo.size())
    engine::Log::ErrorOnce("DefenceInfo:items", fmt::format("DefenceInfo: {} windows but {} items; the rest are not shown", windows.size(),
                                                            infoListGo.size()));
  GameData& data = GameData::Instance();
  const int64_t now = DateUtils::GetDateTimeNowCheckCheat();
  const int64_t unlockedAt = DateUtils::GetTimeByKey(PrefsKeys::UNLOCK_CRAZYMODE_TIME);
  for (size_t i = 0; i < windows.size() && i < infoListGo.size(); ++i) {
    engine::SceneObject* item = infoListGo[i].Get();
    if (!item) continue;
    const TimeRange& w = windows[i];
    if (engine::Text* t = QuindleUtils::FindComponent<engine::Text>(item, "time")) t->SetText(CrazySchedule::WindowText(w));
    const int result = data.GetFinishTimeRangeState(static_cast<int>(i));
    Mark on = kWait;
    switch (CrazySchedule::StateOf(w, now)) {
      case CrazySchedule::WindowNow::Ahead: on = kWait; break;
      case CrazySchedule::WindowNow::Open: on = result > 0 ? kWin : result < 0 ? kFail : kPlaying; break;
      case CrazySchedule::WindowNow::Past:
        // A window over before the mode was bought was never the player's to defend.
        if (result == 0) on = w.IsDateTimeInRange(unlockedAt, now) < 0 ? kWin : kMiss;
        else on = result > 0 ? kWin : kFail;
        break;
    }
    // One mark at a time: a mark left from an earlier showing (a window that has passed
    // since) would stand beside the new one.
    for (int m = 0; m < kMarks; ++m)
      if (engine::SceneObject* mark = QuindleUtils::FindGameObject(item, kMarkNames[m])) mark->SetActive(m == on);
  }
}

}  // namespace game
