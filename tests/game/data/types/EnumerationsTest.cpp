/*
 * Guards the numbers and names of the game's enumerations, and the constants built on them,
 * against accidental change. One template runs the same name and value round trip over each
 * enumeration, and a table of fixed numbers then pins selected members, mostly the first and last
 * of a run, where an insertion would show. The last tests tie the weapon list to the LootObject
 * numbering and the layer constants to the engine's layer names.
 */
#include "game/data/types/CleanType.h"
#include "game/data/types/CrazyBattleMode.h"
#include "game/data/types/DamageType.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/GameStatus.h"
#include "game/data/types/GradesType.h"
#include "game/data/types/HostageType.h"
#include "game/data/types/PartType.h"
#include "game/data/types/ResIapType.h"
#include "game/data/types/SkillType.h"

#include "engine/core/Layers.h"

#include <gtest/gtest.h>

#include <set>

using namespace game;

namespace {

// Every member of an enumeration reads back from its name, names and values are unique, and
// a value without a member travels as its decimal text.
template <class E>
void CheckRoundTrips(int undefinedValue) {
  // insert reports false in second for a duplicate, so two members that share a name or a number
  // fail at the later one.
  std::set<std::string_view> names;
  std::set<int> values;
  for (const auto& e : EnumEntries(E{})) {
    EXPECT_TRUE(names.insert(e.name).second) << e.name;
    EXPECT_TRUE(values.insert(static_cast<int>(e.value)).second) << e.name;
    EXPECT_EQ(EnumName(e.value), e.name);
    E back{};
    ASSERT_TRUE(EnumTryParse(e.name, back)) << e.name;
    EXPECT_EQ(back, e.value);
  }
  // The cast makes a value that no member has. If a new member takes this number, the assertion
  // below stops the check, and the caller has to pass another unused one.
  E undefined = static_cast<E>(undefinedValue);
  ASSERT_FALSE(EnumIsDefined(undefined));
  std::string text = EnumName(undefined);
  EXPECT_EQ(text, std::to_string(undefinedValue));
  E back{};
  ASSERT_TRUE(EnumTryParse(text, back));
  EXPECT_EQ(back, undefined);
  // Here the two parsers part: EnumTryParse accepts the decimal text of an undefined value, as a
  // save may hold it, while EnumFromName refuses it.
  EXPECT_FALSE(EnumFromName(text, back)) << "content must use member names";
  EXPECT_FALSE(EnumTryParse("NoSuchMember", back));
}

}  // namespace

TEST(Enumerations, EveryMemberRoundTripsAndUndefinedValuesUseTheirNumber) {
  // Each argument is a number without a member, often the one just past a run: ResType ends at 5,
  // so 6 is free. RoleClass goes below its None at -1, and the 45 of RoleType lies in the gap
  // between RaceCoffin at 44 and Gorvan at 101.
  CheckRoundTrips<ResType>(6);
  CheckRoundTrips<LootObject>(8);
  CheckRoundTrips<RoleType>(45);
  CheckRoundTrips<RoleClass>(-2);
  CheckRoundTrips<UserType>(2);
  CheckRoundTrips<GameType>(11);
  CheckRoundTrips<GameStatus>(6);
  CheckRoundTrips<CrazyBattleMode>(3);
  CheckRoundTrips<DamageType>(7);
  CheckRoundTrips<CleanType>(2);
  CheckRoundTrips<SkillType>(5);
  CheckRoundTrips<GradesType>(5);
  CheckRoundTrips<HostageType>(3);
  CheckRoundTrips<PartType>(7);
  CheckRoundTrips<ResIapType>(12);
}

// Values are stored in saves and tables: these must never move.
TEST(Enumerations, StoredValuesAreFixed) {
  struct Case {
    std::string name;
    int value;
    int expected;
  };
  // The expected numbers are written out on purpose as literals. Taking them from the enumeration
  // would let both sides move together and hide a shift.
  const Case cases[] = {
      {"ResType::Coin", int(ResType::Coin), 0},
      {"ResType::Reward", int(ResType::Reward), 4},
      {"ResType::None", int(ResType::None), 5},
      {"LootObject::None", int(LootObject::None), 0},
      {"LootObject::Clock", int(LootObject::Clock), 7},
      {"LootObject::WeaponBox", int(LootObject::WeaponBox), 90},
      {"LootObject::Assault", int(LootObject::Assault), 100},
      {"LootObject::Darts", int(LootObject::Darts), 120},
      {"RoleType::None", int(RoleType::None), -1},
      {"RoleType::Gooler", int(RoleType::Gooler), 0},
      {"RoleType::RaceArmoredCar", int(RoleType::RaceArmoredCar), 43},
      {"RoleType::RaceCoffin", int(RoleType::RaceCoffin), 44},
      {"RoleType::Gorvan", int(RoleType::Gorvan), 101},
      {"RoleType::Pumpkin", int(RoleType::Pumpkin), 104},
      {"RoleClass::None", int(RoleClass::None), -1},
      {"RoleClass::Cannon", int(RoleClass::Cannon), 7},
      {"UserType::Enemy", int(UserType::Enemy), 1},
      {"GameType::None", int(GameType::None), 0},
      {"GameType::SurviveStage", int(GameType::SurviveStage), 3},
      {"GameType::Sweeping", int(GameType::Sweeping), 5},
      {"GameType::Race", int(GameType::Race), 9},
      {"GameType::CrazyStage", int(GameType::CrazyStage), 10},
      {"GameStatus::None", int(GameStatus::None), 0},
      {"GameStatus::Broken", int(GameStatus::Broken), 5},
      {"CrazyBattleMode::CityDefense", int(CrazyBattleMode::CityDefense), 2},
      {"DamageType::Dot", int(DamageType::Dot), 6},
      {"CleanType::Sweeping", int(CleanType::Sweeping), 1},
      {"SkillType::Slot", int(SkillType::Slot), 4},
      {"GradesType::TowerD", int(GradesType::TowerD), 4},
      {"HostageType::son", int(HostageType::son), 2},
      {"PartType::RacePart", int(PartType::RacePart), 6},
      {"ResIapType::diamond1", int(ResIapType::diamond1), 6},
      {"ResIapType::coin3", int(ResIapType::coin3), 11},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
  // The counts catch a member added or removed where no pinned value moves. They add up as -1, 0
  // to 44 and 101 to 104 for RoleType, 1 + 45 + 4 = 50, and as 0 to 7, 90 and 100 to 120 for
  // LootObject, 8 + 1 + 21 = 30.
  EXPECT_EQ(std::size(kRoleTypeNames), 50u);
  EXPECT_EQ(std::size(kLootObjectNames), 30u);
}

TEST(GameConstant, WeaponObjectIsTheTwentyOneSmallWeapons) {
  auto w = GameConstant::WeaponObject();
  ASSERT_EQ(w.size(), 21u);
  EXPECT_EQ(w.front(), LootObject::Assault);
  EXPECT_EQ(w.back(), LootObject::Darts);
  // The list has to follow the enumeration's order without gaps: index 0 is 100, Assault, and
  // index 20 is 120, Darts. WeaponBox, at 90, lies outside that range.
  for (size_t i = 0; i < w.size(); ++i) {
    EXPECT_EQ(static_cast<int>(w[i]), 100 + static_cast<int>(i));
    EXPECT_NE(w[i], LootObject::WeaponBox);
  }
}

TEST(GameConstant, LayersMatchTheEngineTable) {
  // Despite the Mask in their names, these answer the same number as NameToLayer, so don't combine
  // them as bit masks without shifting.
  EXPECT_EQ(GameConstant::LayerMask_Player(), engine::Layers::NameToLayer("Player"));
  EXPECT_EQ(GameConstant::LayerMask_Enemy(), engine::Layers::NameToLayer("Enemy"));
  EXPECT_EQ(GameConstant::LayerMask_Ground(), engine::Layers::NameToLayer("Ground"));
  EXPECT_EQ(GameConstant::LayerMask_UIModel(), engine::Layers::NameToLayer("UIModel"));
  EXPECT_GE(GameConstant::LayerMask_Default(), 0);
  // The fixed numbers must agree with the engine's names for them.
  EXPECT_EQ(engine::Layers::NameToLayer("Breakable"), GameConstant::LayerMask_Breakable);
  EXPECT_EQ(engine::Layers::NameToLayer("Shatter"), GameConstant::LayerMask_Shatter);
  EXPECT_EQ(engine::Layers::NameToLayer("ShatterActive"), GameConstant::LayerMask_ShatterActive);
  EXPECT_EQ(engine::Layers::NameToLayer("Collect"), GameConstant::LayerMask_Collect);
  // This one really is a bit mask, with the single bit of the enemy's navigation area set, unlike
  // the layer numbers above.
  EXPECT_EQ(GameConstant::NavLayerMask_Enemy, 1 << GameConstant::kNavAreaEnemy);
}
