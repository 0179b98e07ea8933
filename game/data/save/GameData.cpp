/*
 * Holds the player's progress over the preferences store and brings time-dependent parts up to
 * date when they are asked for, with no timer of its own. Balances, unlock lists, class levels,
 * farm values and the city's state are cached in members, while progress flags, mode statuses and
 * window results go to Prefs on each call. Setters that raise an event do so after memory and
 * store hold the new value, so a listener can read it back. For the city, RefreshCrazyModeState
 * turns the defence windows missed since the last check into lost hit points; the broken flag and
 * its repair timer are kept separately by CityBroken and CityFix.
 */
#include "game/data/save/GameData.h"

#include "game/data/save/DataManager.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/tables/GameUnlockTemplate.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/config/RoleClassSO.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"

#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/PrefsStore.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace game {

using engine::DateTime;
using engine::Prefs;

std::unique_ptr<GameData> GameData::s_GameData;

namespace {

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) s.remove_suffix(1);
  return s;
}

// Every piece of a "," list that reads as a whole number (blanks and a sign allowed); the
// others are skipped.
std::vector<int> ParseIntList(std::string_view text) {
  std::vector<int> out;
  size_t start = 0;
  // The bound is <= so that a text ending in a comma still gets its last, empty piece, which is
  // then skipped: " 3,x,+4," gives 3 and 4.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view piece = Trim(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    int v = 0;
    auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
    // The pointer must reach the end of the piece, or "12a" would be read as 12. A number too
    // large for int sets r.ec and is skipped as well.
    if (!piece.empty() && r.ec == std::errc() && r.ptr == piece.data() + piece.size()) out.push_back(v);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// Enum values are written as their numbers, the form ParseIntList reads back. Renumbering RoleType
// would therefore change what the role lists in existing saves mean.
template <class T>
std::string JoinList(const std::vector<T>& list) {
  std::string s;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) s += ',';
    s += fmt::format("{}", static_cast<int>(list[i]));
  }
  return s;
}

template <class T>
bool Contains(const std::vector<T>& list, T v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The stage number is part of the key, so each stage keeps its own unbanked amounts.
std::string TempResKey(ResType type, int stageNo) {
  return fmt::format("{}{}{}", PrefsKeys::RES_TYPE, EnumName(type), stageNo);
}

}  // namespace

// --- creation --------------------------------------------------------------------------

GameData& GameData::Instance() {
  if (!s_GameData) {
    s_GameData = std::make_unique<GameData>();
    s_GameData->InitUnlockData();
  }
  return *s_GameData;
}

// References obtained from Instance() or GetMergeInPocketData() dangle after this call.
void GameData::ResetInstance() { s_GameData.reset(); }

GameData::GameData() = default;

void GameData::SendAnalyticsEvent(const std::string& name, AnalyticsParams parameters) {
  AnalyticsSink::Current().SendAnalyticsEvent(name, std::move(parameters));
}

int64_t GameData::Now() { return DateUtils::GetDateTimeNowCheckCheat(); }

std::vector<RoleType> GameData::ReadRoleList(std::string_view key) {
  std::vector<RoleType> out;
  for (int v : ParseIntList(Prefs::GetString(key, ""))) out.push_back(static_cast<RoleType>(v));
  return out;
}

void GameData::WriteRoleList(std::string_view key, const std::vector<RoleType>& list) {
  Prefs::SetString(key, JoinList(list));
}

// Replaces the three role lists with what the store holds. The other caches keep their values, so
// LoadData() on a live instance does not reread balances or levels.
void GameData::InitUnlockData() {
  mPrepareUnlockedRoleTypeList = ReadRoleList(PrefsKeys::PrepareUnlockData);
  mUnlockedRoleTypeList = ReadRoleList(PrefsKeys::UnlockData);
  // The hero's own slime is always unlocked; it reaches the store with the next write.
  if (!Contains(mUnlockedRoleTypeList, RoleType::Gooler)) mUnlockedRoleTypeList.push_back(RoleType::Gooler);
  mNewUnlockedRoleTypeList = ReadRoleList(PrefsKeys::UnlockNewData);
}

// --- resources -------------------------------------------------------------------------

int GameData::GetResourceByType(ResType type) {
  // Reward is answered before the cache is consulted, because its count lives with the
  // advertisements and a cached copy would go stale.
  if (type == ResType::Reward) return GameDataLinks::UnusedRewardAdCount();
  auto it = mResourceDataDict.find(type);
  if (it != mResourceDataDict.end()) return it->second;
  int v = Prefs::GetInt(PrefsKeys::Of(PrefsKeys::RES_TYPE, type), 0);
  mResourceDataDict[type] = v;
  return v;
}

// Takes the number as it is, with no sign or kind check; those checks are made in
// AddResourceByType and UseResourceByType.
void GameData::SetResourceByType(ResType type, int number) {
  mResourceDataDict[type] = number;
  Prefs::SetInt(PrefsKeys::Of(PrefsKeys::RES_TYPE, type), number);
  EventManager::TriggerEvent(EventNames::EVENT_RESOURCE_UPDATE);
}

namespace {
// A balance changes only by a positive amount of a stored kind: Reward is counted by the
// advertisement manager and None is no resource.
bool IsBalanceChange(std::string_view op, ResType type, int n) {
  if (type == ResType::Reward || type == ResType::None) {
    engine::Log::Error("{}: {} is not a stored balance; nothing changed", op, EnumName(type));
    return false;
  }
  if (n < 0) {
    engine::Log::Error("{}({}, {}): a negative amount; nothing changed", op, EnumName(type), n);
    return false;
  }
  // Zero is not an error, but returning false spares the store a write and the listeners an event
  // for a balance that stays the same.
  return n != 0;
}
}  // namespace

void GameData::AddResourceByType(ResType type, int n) {
  if (!IsBalanceChange("AddResourceByType", type, n)) return;
  SetResourceByType(type, GetResourceByType(type) + n);
}

void GameData::UseResourceByType(ResType type, int n) {
  if (!IsBalanceChange("UseResourceByType", type, n)) return;
  // A shortfall is absorbed without telling the caller: using 50 from a balance of 30 leaves 0.
  // Code that must refuse a purchase has to compare the balance first.
  SetResourceByType(type, std::max(0, GetResourceByType(type) - n));
}

// --- temporary stage resources ---------------------------------------------------------

int GameData::GetSavedTempRes(ResType type, int stageNo) const { return Prefs::GetInt(TempResKey(type, stageNo), 0); }

void GameData::SaveTempRes(ResType type, int stageNo, int n) { Prefs::SetInt(TempResKey(type, stageNo), n); }

// Drops the amounts of the previous stage first, so that they cannot be saved under the new
// stage's number.
void GameData::InitTempStageRes(int stageNo) {
  mTempResourceDataDict.clear();
  mTempResourceDataDict[ResType::Coin] = GetSavedTempRes(ResType::Coin, stageNo);
  mTempResourceDataDict[ResType::Diamond] = GetSavedTempRes(ResType::Diamond, stageNo);
}

void GameData::SaveTempStageRes(int stageNo) {
  for (const auto& [type, n] : mTempResourceDataDict) SaveTempRes(type, stageNo, n);
}

// Zeroes only the kinds currently in memory, so InitTempStageRes must have run for the same stage.
// The stored amounts are reset before the map is emptied, since the map supplies the kinds to
// reset.
void GameData::ClearTempStageRes(int stageNo) {
  for (const auto& [type, n] : mTempResourceDataDict) SaveTempRes(type, stageNo, 0);
  mTempResourceDataDict.clear();
  EventManager::TriggerEvent(EventNames::EVENT_TEMP_RESOURCE_UPDATE);
}

int GameData::GetTempResByType(ResType type) const {
  auto it = mTempResourceDataDict.find(type);
  return it == mTempResourceDataDict.end() ? 0 : it->second;
}

// --- role-type unlocks -----------------------------------------------------------------

void GameData::AddRoleTypeToPrepareUnlock(RoleType type) {
  // A role already unlocked or already waiting is not queued, so the queue holds no role twice
  // through this path.
  if (IsRoleTypeUnlock(type) || Contains(mPrepareUnlockedRoleTypeList, type)) return;
  mPrepareUnlockedRoleTypeList.push_back(type);
  WriteRoleList(PrefsKeys::PrepareUnlockData, mPrepareUnlockedRoleTypeList);
}

// Takes roles in the order they were queued. The role leaves the stored queue here but is not
// unlocked; that takes a separate call to UnlockRoleType.
RoleType GameData::GetNextPrepareUnlockRole() {
  if (mPrepareUnlockedRoleTypeList.empty()) return RoleType::None;
  RoleType next = mPrepareUnlockedRoleTypeList.front();
  mPrepareUnlockedRoleTypeList.erase(mPrepareUnlockedRoleTypeList.begin());
  WriteRoleList(PrefsKeys::PrepareUnlockData, mPrepareUnlockedRoleTypeList);
  return next;
}

void GameData::UnlockRoleType(RoleType type) {
  // A second unlock would list the role twice and count it twice in its class.
  if (type == RoleType::None || IsRoleTypeUnlock(type)) return;
  // The role goes into two lists: the unlocked one is permanent, while the new one lasts until
  // ClearNewRoleType, after which IsNewRoleType is false but IsRoleTypeUnlock stays true.
  mUnlockedRoleTypeList.push_back(type);
  WriteRoleList(PrefsKeys::UnlockData, mUnlockedRoleTypeList);
  mNewUnlockedRoleTypeList.push_back(type);
  WriteRoleList(PrefsKeys::UnlockNewData, mNewUnlockedRoleTypeList);
}

void GameData::ClearNewRoleType() {
  mNewUnlockedRoleTypeList.clear();
  Prefs::SetString(PrefsKeys::UnlockNewData, "");
}

bool GameData::IsNewRoleType(RoleType type) const { return Contains(mNewUnlockedRoleTypeList, type); }

bool GameData::IsRoleTypeUnlock(RoleType type) const { return Contains(mUnlockedRoleTypeList, type); }

int GameData::GetUnlockRoleCountByRoleClass(RoleClass roleClass) const {
  int n = 0;
  for (RoleType t : RoleClassSO::Instance().GetRoleTypesByClass(roleClass).RoleTypes)
    if (IsRoleTypeUnlock(t)) ++n;
  return n;
}

// --- role-class levels -----------------------------------------------------------------

int GameData::GetRoleLevel(RoleClass roleClass) {
  auto it = mRoleTypeLevelDict.find(roleClass);
  if (it != mRoleTypeLevelDict.end()) return it->second;
  // A class with no stored level starts at 1. The default is cached but not written.
  int v = Prefs::GetInt(PrefsKeys::Of(PrefsKeys::ROLECLASS_TYPE, roleClass), 1);
  mRoleTypeLevelDict[roleClass] = v;
  return v;
}

int GameData::GetRoleLevel(RoleType type) { return GetRoleLevel(RoleClassSO::Instance().GetRoleClassByRoleType(type)); }

// Only the upper end is limited: with a maxLevel of 30, asking for 35 stores 30. A lower level
// than the current one is accepted, and the event and the analytics are sent even if the level
// does not change.
void GameData::SetRoleLevel(RoleClass roleClass, int level) {
  level = std::min(level, GameConfig::Instance().maxLevel);
  mRoleTypeLevelDict[roleClass] = level;
  Prefs::SetInt(PrefsKeys::Of(PrefsKeys::ROLECLASS_TYPE, roleClass), level);
  EventManager::TriggerEvent<RoleClass>(EventNames::EVENT_MASTER_LEVEL_UP, roleClass);
  SendAnalyticsEvent("Update", {{"Role", roleClass}, {"Level", level}});
}

// --- progress flags --------------------------------------------------------------------

bool GameData::IsGameProcessFinish(std::string_view key) const { return Prefs::GetInt(key, 0) == 1; }

void GameData::FinishGameProcess(std::string_view key) {
  // Makes the event and the analytics happen only on the first finish; a repeated call changes
  // nothing.
  if (IsGameProcessFinish(key)) return;
  Prefs::SetInt(key, 1);
  EventManager::TriggerEvent<std::string>(EventNames::EVENT_FINISH_GAMEPROCESS, std::string(key));
  SendAnalyticsEvent("Process", {{"name", std::string(key)}});
}

// --- finished stages -------------------------------------------------------------------

const std::vector<int>& GameData::GetFinishStage() {
  // The optional tells a list not yet read from one that was read and is empty, so an empty list
  // is not parsed again on each call.
  if (!finishStageList) finishStageList = ParseIntList(Prefs::GetString(PrefsKeys::FinishStages, ""));
  return *finishStageList;
}

void GameData::SaveFinishStage(int stageNo) {
  // Called for its side effect: it fills finishStageList, which is dereferenced on the next line
  // and would otherwise be an empty optional.
  GetFinishStage();
  if (Contains(*finishStageList, stageNo)) return;
  finishStageList->push_back(stageNo);
  // Reached only on a stage's first finish, so replaying an old stage does not move this value.
  GameDataLinks::SetLastFirstFinishStage(stageNo);
  Prefs::SetString(PrefsKeys::FinishStages, JoinList(*finishStageList));
  engine::Log::Info("SaveFinishStage{}", stageNo);
}

// --- farm and skin ---------------------------------------------------------------------

namespace {
// A cache of -1 means not read yet, so -1 cannot serve as a real value in any member used here.
// The default is returned without being stored.
int Cached(int& cache, std::string_view key, int def) {
  if (cache == -1) cache = Prefs::GetInt(key, def);
  return cache;
}
}  // namespace

int GameData::GetMergeTopLevel() { return Cached(mergeTopLevel, PrefsKeys::MergeTopLevel, 1); }

void GameData::SetMergeTopLevel(int level) {
  // The getter also loads the cache, so the comparison is with the stored level even on the first
  // call after a start.
  if (level <= GetMergeTopLevel()) return;
  mergeTopLevel = level;
  Prefs::SetInt(PrefsKeys::MergeTopLevel, level);
  EventManager::TriggerEvent(EventNames::EVENT_MERGE_TOPLEVEL_CHANGE);
  SendAnalyticsEvent("MergeTopLevel", {{"level", level}});
  // Reaching a new top level replaces the chosen skin: going from 4 to 5 sets skin 5. Listeners of
  // the top-level event above run before this and still read the old skin.
  SetSlimeSkinNo(level);
}

int GameData::GetSlimeSkinNo() { return Cached(slimeSkinNo, PrefsKeys::SKIN_NO, 1); }

void GameData::SetSlimeSkinNo(int no) {
  slimeSkinNo = no;
  Prefs::SetInt(PrefsKeys::SKIN_NO, no);
  EventManager::TriggerEvent(EventNames::EVENT_SLIME_SKIN_CHANGE);
}

int GameData::GetMergeNestCount() { return Cached(mergeNestCount, PrefsKeys::MergeNestCount, 1); }

void GameData::SetMergeNestCount(int count) {
  if (count <= GetMergeNestCount()) return;
  mergeNestCount = count;
  Prefs::SetInt(PrefsKeys::MergeNestCount, count);
  EventManager::TriggerEvent(EventNames::EVENT_SLIME_NEST_UNLOCK);
  SendAnalyticsEvent("NestUnlock", {{"count", count}});
}

int GameData::GetMergeBuildingLevel() { return Cached(mergebuildingLevel, PrefsKeys::MergeBuildingLevel, 1); }

// Unlike the top level and the nest count, this value may also go down, and no event is raised.
void GameData::SetMergeBuildingLevel(int level) {
  mergebuildingLevel = level;
  Prefs::SetInt(PrefsKeys::MergeBuildingLevel, level);
  SendAnalyticsEvent("MergeBuildingLevel", {{"level", level}});
}

// The reference points into this object, so all callers share one record. Changes to it stay in
// memory until the record itself is saved.
MergeGameData& GameData::GetMergeInPocketData() {
  if (!_mergeInPocketData) _mergeInPocketData = DataManager::LoadData<MergeGameData>(std::string(PrefsKeys::MergeInPocket));
  return *_mergeInPocketData;
}

// --- other values ----------------------------------------------------------------------

int GameData::GetSonSlimeSlotLevel(int slotNo) const { return Prefs::GetInt(PrefsKeys::Of(PrefsKeys::SonSlimeSlot_, slotNo), 0); }

bool GameData::IsPerformanceMode() { return Cached(performanceMode, PrefsKeys::PERFORMANCE_MODE, 1) == 1; }

void GameData::SetPerformanceMode(bool isOn) {
  // Besides skipping a needless write, this comparison loads the cached flag; a save without one
  // counts as on.
  if (isOn == IsPerformanceMode()) return;
  performanceMode = isOn ? 1 : 0;
  Prefs::SetInt(PrefsKeys::PERFORMANCE_MODE, performanceMode);
}

// --- mode status -----------------------------------------------------------------------

GameStatus GameData::GetGameStatus(GameType type) {
  const std::string key = PrefsKeys::Of(PrefsKeys::Status_, type);
  auto s = static_cast<GameStatus>(Prefs::GetInt(key, static_cast<int>(GameStatus::Hide)));
  // Only Hide and Wait can move forward by themselves; any other status is returned as stored.
  if (s != GameStatus::Wait && s != GameStatus::Hide) return s;

  const GameUnlockTemplate* row = GameUnlockTemplate::Tem(type);
  auto noRow = [&] {
    engine::Log::ErrorOnce(fmt::format("GameUnlockTemplate:{}", EnumName(type)),
                           fmt::format("GameUnlockTemplate has no row \"{}\"; its status stays {}", EnumName(type),
                                       EnumName(s)));
    return s;
  };

  if (s == GameStatus::Hide) {
    if (!row) return noRow();
    // The row's own level is enough: with row->level 5, main stage level 5 already gives Locked.
    // One call advances one step, and the stored Locked ends this check for good unless Hide is
    // set again.
    if (GameDataLinks::MainStageLevel() < row->level) return GameStatus::Hide;
    Prefs::SetInt(key, static_cast<int>(GameStatus::Locked));
    return GameStatus::Locked;
  }

  // Only an old save holds Wait now (SetGameStatus stores Unlocked); let it heal itself.
  if (type == GameType::SurviveStage) {
    int level = GameDataLinks::SurviveStageLevel();
    // A 1 stored for the current survive level keeps the mode waiting; this mode has no cool-down.
    if (Prefs::GetInt(PrefsKeys::Of(PrefsKeys::SurviveStage, level), 0) == 1) return GameStatus::Wait;
    Prefs::SetInt(key, static_cast<int>(GameStatus::Unlocked));
    return GameStatus::Unlocked;
  }
  int cooldown = 0;
  // The first Crazy level uses its fixed cool-down and therefore needs no table row.
  if (type == GameType::CrazyStage && GameDataLinks::CrazyStageLevel() == 1) {
    cooldown = kCrazyFirstLevelCooldown;
  } else {
    if (!row) return noRow();
    cooldown = row->cooldown;
  }
  double elapsed = DateUtils::GetTimeDiff(DateUtils::GetTimeByKey(PrefsKeys::Of(PrefsKeys::LastFinishTime_, type)), Now());
  // The wait ends exactly when the cool-down is used up: with 300, an elapsed 299 still waits and
  // 300 unlocks.
  if (static_cast<double>(cooldown) - elapsed > 0) return GameStatus::Wait;
  Prefs::SetInt(key, static_cast<int>(GameStatus::Unlocked));
  return GameStatus::Unlocked;
}

void GameData::SetGameStatus(GameType type, GameStatus status) {
  if (status == GameStatus::Wait) status = GameStatus::Unlocked;
  Prefs::SetInt(PrefsKeys::Of(PrefsKeys::Status_, type), static_cast<int>(status));
}

void GameData::UnlockGame(GameType type) {
  SetGameStatus(type, GameStatus::Unlocked);
  if (type == GameType::CrazyStage) {
    // The stamp must be saved before the refresh, which counts from it when no outside defence
    // time is stored. With the order swapped, the refresh would not see this unlock.
    DateUtils::SaveTimeNow(PrefsKeys::UNLOCK_CRAZYMODE_TIME);
    RefreshCrazyModeState();
  }
  EventManager::TriggerEvent<GameType>(EventNames::EVENT_UNLOCK_GAMETYPE, type);
  SendAnalyticsEvent("UnlockGameType", {{"gametype", type}});
}

// --- the city --------------------------------------------------------------------------

int GameData::GetCityHp() { return Cached(_cityHp, PrefsKeys::CITY_HP_KEY, kMaxCityHp); }

void GameData::SetCityHp(int hp) {
  // The test uses the raw cache, so a value not read yet (-1) passes on and gets written. The
  // clamp below keeps a negative result from being mistaken for that -1.
  if (hp <= 0 && _cityHp == 0) return;
  _cityHp = std::clamp(hp, 0, kMaxCityHp);
  Prefs::SetInt(PrefsKeys::CITY_HP_KEY, _cityHp);
}

// Gives back one point, up to the maximum: 2 becomes 3, and 3 stays 3 through the clamp. A city at
// 0 or flagged broken gets nothing here; CityFix refills it. Passing true keeps this check from
// starting a repair.
void GameData::CheckRestoreCityHp() {
  int hp = GetCityHp();
  if (hp > 0 && !CheckCityBroken(true)) SetCityHp(hp + 1);
}

bool GameData::CheckCityBroken(bool checkOnly) {
  int flag = Cached(cityBrokenStatus, PrefsKeys::CITY_BROKEN_STATUS, 0);
  if (flag != 1 || checkOnly) return flag == 1;
  double broken = DateUtils::GetTimeDiff(DateUtils::GetTimeByKey(PrefsKeys::CITY_BROKEN_TIME), Now());
  // The repair happens lazily, on the first full check made after the time has run out. Until such
  // a call the flag stays set, and checkOnly callers still see a broken city.
  if (broken > GameConfig::Instance().buildRepairTime) {
    CityFix();
    return false;
  }
  return true;
}

void GameData::CityBroken() {
  cityBrokenStatus = 1;
  Prefs::SetInt(PrefsKeys::CITY_BROKEN_STATUS, 1);
  // Stamped before the event: a listener that calls CheckCityBroken(false) would otherwise measure
  // from an older break and could repair the city at once.
  DateUtils::SaveTimeNow(PrefsKeys::CITY_BROKEN_TIME);
  EventManager::TriggerEvent(EventNames::EVENT_CITYSTATUS_CHANGE);
}

void GameData::CityFix() {
  cityBrokenStatus = 0;
  Prefs::SetInt(PrefsKeys::CITY_BROKEN_STATUS, 0);
  // The hit points are refilled before the event, so listeners see a whole city.
  SetCityHp(kMaxCityHp);
  EventManager::TriggerEvent(EventNames::EVENT_CITYSTATUS_CHANGE);
}

int64_t GameData::GetLastOutsideDefenseTime() const { return DateUtils::GetTimeByKey(PrefsKeys::LAST_OUTSIDE_DEFENSE_TIME); }

void GameData::SetLastOutsideDefenseTime() { DateUtils::SaveTimeNow(PrefsKeys::LAST_OUTSIDE_DEFENSE_TIME); }

// --- defence windows -------------------------------------------------------------------

void GameData::RefreshCrazyModeState() {
  int64_t last = DateUtils::GetTimeByKey(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME);
  int64_t base = DateUtils::GetTimeByKey(PrefsKeys::UNLOCK_CRAZYMODE_TIME);
  int64_t outside = GetLastOutsideDefenseTime();
  // A stored outside defence replaces the unlock time as the base, and the later of base and last
  // check wins: last check 10:00 and defence 12:00 count from 12:00, so no window is charged
  // twice.
  if (outside != DateTime::kMinTicks) base = outside;
  const int64_t from = std::max(last, base);
  const int64_t now = Now();
  // Nothing stored at all (an edited save): there is no moment to count from, and counting
  // from the year 1 would charge every window since. A clock behind its own stamps has
  // nothing to charge either; the windows it lags behind are charged once it catches up.
  int missed = from == DateTime::kMinTicks || now <= from ? 0 : std::max(0, CalculatePassedTimeRanges(from));
  engine::Log::Info("missingTime :{}", missed);
  // Two missed windows take a city from 3 to 1, and SetCityHp stops at 0. Reaching 0 does not set
  // the broken flag here; that is CityBroken's part.
  SetCityHp(GetCityHp() - missed);
  // Moved back, the next check would count the same windows again.
  if (now > last) DateUtils::SaveTimeNow(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME);
}

int GameData::CalculatePassedTimeRanges(int64_t from) const {
  const int64_t now = Now();
  const auto& windows = GameConfig::Instance().timeRangeList;
  const std::string fromDate = DateTime::FormatDate(from);
  // Starts with the windows to leave out and adds the overlapping ones at the end. With windows
  // 8-10, 11-13 and 14-16, counting from 9:00 with the first one played until 15:00 gives 3 - 1 -
  // 1 = 1 missed.
  int sum = 0;
  for (size_t i = 0; i < windows.size(); ++i) {
    // A window already played when `from` was taken is not missed.
    if (windows[i].IsTimeInRange(from) && Prefs::GetInt(PrefsKeys::DefenseResult(fromDate, static_cast<int>(i)), 0) != 0)
      --sum;
  }
  // Nor is the window in progress.
  if (!GetCurrentTimeRange().startTime.empty()) --sum;
  return sum + CountPassedTimeRanges(from, now);
}

int GameData::CountPassedTimeRanges(int64_t start, int64_t end) const {
  const auto& windows = GameConfig::Instance().timeRangeList;
  if (windows.empty()) return 0;
  int count = 0;
  // Walks whole dates, so the first and last day are included even when only part of them lies in
  // the span. With windows 8-10 and 20-22, noon on Monday to noon on Wednesday gives 1 + 2 + 1 =
  // 4.
  for (int64_t d = DateTime::Date(start); d <= DateTime::Date(end); d += DateTime::kTicksPerDay) {
    for (const TimeRange& w : windows) {
      int64_t s = CombineDateTime(d, w.startTime);
      int64_t e = CombineDateTime(d, w.endTime);
      // Touching counts as overlap: a window that ends exactly at start, or begins exactly at end,
      // is included.
      if (s <= end && e >= start) ++count;
    }
  }
  return count;
}

TimeRange GameData::GetCurrentTimeRange() const {
  const int64_t now = Now();
  for (const TimeRange& w : GameConfig::Instance().timeRangeList)
    if (w.IsTimeInRange(now)) return w;
  return TimeRange{};
}

// The index is also the number under which results are stored, so reordering timeRangeList would
// attach a day's saved results to other windows.
int GameData::GetCurrentTimeRangeNo(bool unplayedOnly) const {
  const int64_t now = Now();
  const auto& windows = GameConfig::Instance().timeRangeList;
  for (size_t i = 0; i < windows.size(); ++i) {
    const int n = static_cast<int>(i);
    if (windows[i].IsTimeInRange(now) && (!unplayedOnly || GetFinishTimeRangeState(n) == 0)) return n;
  }
  return -1;
}

void GameData::FinishCurrentTimeRange(int n, bool isSuccess) {
  FinishCurrentTimeRange(n, isSuccess, DateUtils::GetTrustedDateToday());
}

void GameData::FinishCurrentTimeRange(int n, bool isSuccess, std::string_view date) {
  // A loss is stored as -1 because 0 is what a missing entry reads as, and a lost window must not
  // be offered again as unplayed.
  Prefs::SetInt(PrefsKeys::DefenseResult(date, n), isSuccess ? 1 : -1);
}

int GameData::GetFinishTimeRangeState(int n) const {
  return Prefs::GetInt(PrefsKeys::DefenseResult(DateUtils::GetTrustedDateToday(), n), 0);
}

bool GameData::CheckShowOutsidePanel(int n) const {
  // Defaults to 1, so the panel shows until HideOutsidePanel stores 0 for this window. The date in
  // the key makes it show again the next day.
  return Prefs::GetInt(PrefsKeys::DefenseNeedShow(DateUtils::GetTrustedDateToday(), n), 1) == 1;
}

void GameData::HideOutsidePanel(int n) { Prefs::SetInt(PrefsKeys::DefenseNeedShow(DateUtils::GetTrustedDateToday(), n), 0); }

}  // namespace game
