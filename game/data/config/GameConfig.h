#pragma once
// The game-wide tuning asset "Config/GameConfig" (JSON under content/): level cap, hurt
// flashes, enemy drops, chest rewards, skin materials, companion limits, the daily
// city-defence windows, the city's repair time and the tower unlock levels. Loaded once on
// first use and never written; absent fields keep the defaults below.
#include "game/data/config/ColorGradient.h"
#include "game/data/config/ConfigAsset.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/GradesType.h"
#include "game/data/props/ValueCurve.h"

#include "engine/core/FieldRegistry.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
class World;
}  // namespace engine

namespace game {

class GameConfig : public ConfigAsset<GameConfig> {
 public:
  struct ResDropRatio {
    ResType resType = ResType::Coin;
    float ratio = 0;
    static void Fields(engine::FieldList<ResDropRatio>& f);
  };

  struct ResDropWeight {
    LootObject lootObject = LootObject::None;
    int baseCount = 0;
    int weight = 0;
    float addRatio = 0;
    // What an enemy of that reward level throws: baseCount + addRatio × baseCount × (level − 1),
    // truncated.
    int DropCount(int rewardLevel) const;
    static void Fields(engine::FieldList<ResDropWeight>& f);
  };

  struct ItemDropWeight {
    LootObject lootObject = LootObject::None;
    int weight = 0;
    static void Fields(engine::FieldList<ItemDropWeight>& f);
  };

  struct LootRes {
    LootObject lootObject = LootObject::None;
    int baseCount = 0;
    float addRatio = 0;
    // What a chest of that chapter throws: baseCount + addRatio × (chapter − 1) × baseCount,
    // truncated.
    int DropCount(int chapter) const;
    static void Fields(engine::FieldList<LootRes>& f);
  };

  struct RewardDropBase {
    std::string chestName;  // "chest1" for the cages, else a StageTemplate reward ("chest2", "boss")
    std::vector<LootRes> resList;
    static void Fields(engine::FieldList<RewardDropBase>& f);
  };

  // One daily window "H:m" to "H:m" within a day, start ≤ end.
  struct TimeRange {
    std::string startTime;
    std::string endTime;

    using TimeOfDay = std::chrono::seconds;  // since midnight

    // Hours 0..23, ":", minutes 0..59.
    static bool TryParseTimeString(std::string_view text, TimeOfDay& out);
    // Windows are checked when the asset loads; a malformed text here reads as midnight.
    static TimeOfDay ParseTimeString(std::string_view text);

    // 0 inside (both ends belong to the window), -1 once it is over, 1 while it is to come.
    int IsTimeInRange(TimeOfDay t) const;
    static int IsTimeInRange(TimeOfDay t, TimeOfDay start, TimeOfDay end);
    // Date-times are ticks (engine::DateTime).
    bool IsTimeInRange(int64_t d) const;
    static int64_t CombineDateTime(int64_t d, std::string_view text);
    // d against today's window: -1 when later than both ends, 1 when earlier than both,
    // else 0. Today is the device's local date unless given.
    int IsDateTimeInRange(int64_t d) const;
    int IsDateTimeInRange(int64_t d, int64_t today) const;

    static void Fields(engine::FieldList<TimeRange>& f);
  };

  int maxLevel = 20;
  bool isReleaseAttack = false;
  int startDiamond = 100;
  int mergeAddSlimePrice = 50;
  ColorGradient leavingWarningTipColor;
  ColorGradient enemyHurtColor;
  float enemyHurtTime = 0.1f;  // seconds
  ColorGradient playerHurtColor;
  float playerHurtTime = 0.1f;  // seconds
  float enemyDeadForceMulti = 10;
  std::vector<ResDropRatio> resDropRatio;
  float StageRefreshTime = 180;  // seconds
  ValueCurve collectCurve;
  float heartDropRatio = 0.1f;
  std::vector<std::string> slimeSkinMats;     // material paths; skin n uses entry n - 1
  std::vector<std::string> slaveSkinMats;     // skin n uses entry n - 1
  std::vector<std::string> vipSlaveSkinMats;  // skin 100 + k uses entry k - 1
  std::vector<ResDropWeight> resDropWeight;
  std::vector<ItemDropWeight> itemDropWeight;
  std::vector<RewardDropBase> rewardDrop;
  int weaponSlimeMaxCount = 30;
  int weaponSlimeMaxLevel = 5;
  int FirstSmallWeaponCount = 1;
  int DropSmallWeaponCount = 5;
  bool IsNewEnemyLevelConfig = false;
  std::vector<TimeRange> timeRangeList;
  int buildRepairTime = 43200;  // seconds
  int totalResWeight = -1;      // sum of the resDropWeight weights; -1 until first needed
  int totalItemWeight = -1;
  int i_TowerUpgradeStar = 10;
  int i_TowerUnlockLevelA = 10;
  int i_TowerUnlockLevelB = 10;
  int i_TowerUnlockLevelC = 10;
  int i_TowerUnlockLevelD = 10;
  int i_TowerUnlockLevelBullet = 10;

  static constexpr std::string_view kResourcePath = "Config/GameConfig";
  static constexpr std::string_view kAssetName = "GameConfig";

  // Malformed windows are reported and dropped after the fields are read.
  void CheckFields(engine::LoadContext& ctx);
  void Init();

  // One entry drawn by weight (the empty entry when the list or its total weight is empty).
  ResDropWeight GetDropRes();
  ResDropWeight GetDropRes(engine::Random& random);
  ItemDropWeight GetDropItem();
  ItemDropWeight GetDropItem(engine::Random& random);
  // 1 when the type has no entry.
  float GetDropRatio(ResType type) const;
  // 0 for a value that is no upgrade line.
  int GetTowerUnlockLevel(GradesType type) const;
  // buildRepairTime in hours, "{0} 小时".
  std::string buildRepairHour() const;

  static void Fields(engine::FieldList<GameConfig>& f);
};

extern template class ConfigAsset<GameConfig>;

using TimeRange = GameConfig::TimeRange;

}  // namespace game
