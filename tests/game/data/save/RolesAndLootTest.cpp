// Role types and classes, and the small-weapon loot table with a scripted generator.
#include "game/data/save/PrefsKeys.h"
#include "tests/support/SaveStoreFixture.h"

using namespace game;
using save_store_test::ScriptedRandom;
using save_store_test::SaveStoreTest;

namespace {

// --- role classes ------------------------------------------------------------------------

TEST(RoleClasses, UpgradePrices) {
  // The price is base + add x L(L+1)/2 + c x L. For the first row at level 3 that is 100 + 50 x 6
  // + 10 x 3 = 430, and at level 0 just the base remains.
  const struct {
    int base, add, c, level, price;
  } rows[] = {{100, 50, 10, 3, 430}, {0, 1, 0, 1, 1}, {0, 1, 0, 4, 10}, {7, 3, 2, 0, 7}, {100, 50, 10, 20, 10800}};
  for (const auto& r : rows) {
    RoleClassSO::RoleClassStruct s;
    // The second Coin entry must be ignored, as the first match counts. Diamond stands in front so
    // that taking the first entry regardless of type would fail.
    s.updateResList = {{ResType::Diamond, 1, 1, 1}, {ResType::Coin, r.base, r.add, r.c}, {ResType::Coin, 999, 999, 999}};
    EXPECT_EQ(s.GetUpgradeRes(ResType::Coin, r.level), r.price) << r.base << "/" << r.add << "/" << r.c << " L" << r.level;
    // A resource without an entry costs 0.
    EXPECT_EQ(s.GetUpgradeRes(ResType::Card, r.level), 0);
  }
}

TEST_F(SaveStoreTest, AClassCanBeRaisedBelowTheMaximumWhenBothBalancesCover) {
  // Master: coins 100 + 210 x 50 + 20 x 10 = 10800 and diamonds 210 for level 20.
  const RoleClassSO::RoleClassStruct master = RoleClassSO::Instance().GetRoleTypesByClass(RoleClass::Master);
  // CanUpdate takes the current level and checks the price of the next, so 19 is charged for level
  // 20. A balance equal to the price is enough, and one coin or one diamond less refuses. At level
  // 20 even a huge balance does not help.
  const struct {
    int level, coins, diamonds;
    bool can;
  } rows[] = {{20, 1 << 30, 1 << 30, false}, {19, 10800, 210, true}, {19, 10799, 210, false},
              {19, 10800, 209, false},       {19, 1 << 30, 1 << 30, true}};
  for (const auto& r : rows) {
    data().SetResourceByType(ResType::Coin, r.coins);
    data().SetResourceByType(ResType::Diamond, r.diamonds);
    EXPECT_EQ(master.CanUpdate(r.level), r.can) << r.level << " " << r.coins << " " << r.diamonds;
  }
}

TEST_F(SaveStoreTest, ClassLookups) {
  RoleClassSO& classes = RoleClassSO::Instance();
  EXPECT_EQ(classes.GetRoleClassByRoleType(RoleType::Gooler), RoleClass::Master);
  EXPECT_EQ(classes.GetRoleClassByRoleType(RoleType::Zombie), RoleClass::Melee);  // listed twice: the first counts
  EXPECT_TRUE(log().ContainsError("Zombie"));
  // A role listed in no class gives None.
  EXPECT_EQ(classes.GetRoleClassByRoleType(RoleType::Pumpkin), RoleClass::None);
  RoleClassSO::RoleClassStruct melee = classes.GetRoleTypesByClass(RoleClass::Melee);
  EXPECT_EQ(melee.RoleClassShowName, "Melee");
  EXPECT_EQ(melee.RoleTypes, (std::vector<RoleType>{RoleType::MeleeSoldier, RoleType::Zombie, RoleType::SwordMan}));
  // A class without a record comes back as an empty struct whose prices are 0, so callers need no
  // check before asking for one.
  RoleClassSO::RoleClassStruct none = classes.GetRoleTypesByClass(RoleClass::Cannon);
  EXPECT_TRUE(none.RoleTypes.empty());
  EXPECT_EQ(none.GetUpgradeRes(ResType::Coin, 5), 0);
  // The run-time copy is the game's to change; a new load starts from the asset again.
  classes.roleList.clear();
  RoleClassSO::ResetInstance();
  EXPECT_EQ(RoleClassSO::Instance().roleList.size(), 3u);
}

// --- role types --------------------------------------------------------------------------

TEST_F(SaveStoreTest, SpecialRolesAreBoughtForGood) {
  // A purchase must reach the store, the in-memory list of unlocked special roles and the
  // analytics sink. The pointer is taken again after the reset below, so the second half reads
  // what was stored and not the object that recorded it.
  RoleTypeSO* roles = &RoleTypeSO::Instance();
  std::vector<RoleType> special;
  for (const auto& info : roles->GetAllSpecialRoleInfos()) special.push_back(info.roleType);
  EXPECT_EQ(special, (std::vector<RoleType>{RoleType::Mummy, RoleType::Car, RoleType::BunnyGirl}));
  // Ordinary roles are available from the start and are kept in a list apart from the special
  // ones.
  EXPECT_EQ(roles->unlockRoleType, (std::vector<RoleType>{RoleType::Soldier, RoleType::Tank, RoleType::Zombie}));

  roles->UnlockRoleType(RoleType::BunnyGirl);
  EXPECT_EQ(store().GetInt("Unlock_BunnyGirl"), 1);
  EXPECT_TRUE(roles->IsRoleUnlock(RoleType::BunnyGirl));
  EXPECT_TRUE(roles->HaveUnlockAnySpecialRoleType());
  // With one special role unlocked the random pick has a single possible answer, so no scripted
  // generator is needed.
  EXPECT_EQ(roles->GetRandomUnlockSpecialRoleType(), RoleType::BunnyGirl);
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].name, "UnlockRole");
  EXPECT_EQ(sent()[0].parameters, (AnalyticsSink::Parameters{{"role", game::RoleType::BunnyGirl}}));

  // A new run reads the purchase back.
  store().SetInt("Unlock_Mummy", 0);
  store().SetInt("Unlock_Car", 7);  // only 1 means bought
  RoleTypeSO::ResetInstance();
  roles = &RoleTypeSO::Instance();
  EXPECT_TRUE(roles->IsRoleUnlock(RoleType::BunnyGirl));
  EXPECT_FALSE(roles->IsRoleUnlock(RoleType::Car));
  EXPECT_EQ(roles->unlockSpecialRoleType, std::vector<RoleType>{RoleType::BunnyGirl});
}

// Pumpkin has no record and shows the defaults, which equal Soldier's values. Blood and hit
// feedback vary independently: Tank and Car share the machine feedback but not the blood effect,
// while Zombie shares Soldier's blood but not its feedback.
TEST_F(SaveStoreTest, RoleRecordsAndTheirDefaults) {
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  const struct {
    RoleType type;
    int card;
    RoleTypeSO::BrokenType broken;
    const char* blood;
    const char* feedback;
  } rows[] = {
      {RoleType::Soldier, 0, RoleTypeSO::BrokenType::Bleed, "Prefabs/Weapon/Dot/bleed", "Prefabs/AllItem/Feedback/EnemyHitFeedback_bleed"},
      {RoleType::Tank, 0, RoleTypeSO::BrokenType::Breakdown, "Prefabs/Weapon/Dot/Breakdown", "Prefabs/AllItem/Feedback/EnemyHitFeedback_machine"},
      {RoleType::Car, 60, RoleTypeSO::BrokenType::OilLeak, "Prefabs/Weapon/Dot/oil_leak", "Prefabs/AllItem/Feedback/EnemyHitFeedback_machine"},
      {RoleType::Zombie, 0, RoleTypeSO::BrokenType::Zombie, "Prefabs/Weapon/Dot/bleed", "Prefabs/AllItem/Feedback/EnemyHitFeedback_zombie"},
      {RoleType::Pumpkin, 0, RoleTypeSO::BrokenType::Bleed, "Prefabs/Weapon/Dot/bleed", "Prefabs/AllItem/Feedback/EnemyHitFeedback_bleed"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(EnumName(r.type));
    EXPECT_EQ(roles.GetUnlockCard(r.type), r.card);
    EXPECT_EQ(roles.GetBrokenType(r.type), r.broken);
    EXPECT_EQ(roles.GetBlood(r.type).path, r.blood);
    EXPECT_EQ(roles.GetEnemyHitFeedback(r.type).path, r.feedback);
    EXPECT_EQ(roles.GetShowName(r.type), "");
    // IsUnlock holds even for Car, which needs 60 cards and was not bought here. IsRoleUnlock is
    // the query that follows the purchase.
    EXPECT_TRUE(roles.IsUnlock(r.type));
  }
  // An unknown role yields a record of type None instead of a failure, so a caller can tell it
  // apart by roleType.
  RoleTypeSO::RoleInfo none = roles.GetRoleInfo(RoleType::Pumpkin);
  EXPECT_EQ(none.roleType, RoleType::None);
  EXPECT_FALSE(none.specialRole);
  EXPECT_TRUE(none.dropLootInfos.empty());
  EXPECT_EQ(roles.GetRoleInfo(RoleType::Car).needCard, 60);
}

TEST_F(SaveStoreTest, ARolesOwnDropTable) {
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  // The links below capture these locals by reference, so assigning to them later in the test
  // changes what the table sees.
  bool slot = true, empty = true;
  int level = 3;
  GameDataLinks::haveSlot = [&] { return slot; };
  GameDataLinks::checkEmptySlot = [&] { return empty; };
  GameDataLinks::mainStageLevel = [&] { return level; };
  ScriptedRandom& random = Scripted();
  // Soldier: None 5, Pistol 0. With noEmpty and a free slot the first weapon wins, weight 0 or not.
  EXPECT_EQ(roles.GetDropSmallWeapon(RoleType::Soldier, true), LootObject::Pistol);
  // The guaranteed weapon is picked without touching the generator.
  EXPECT_TRUE(random.intCalls.empty());
  // Otherwise a roll over 0..5, both ends included.
  random.ints = {5};
  EXPECT_EQ(roles.GetDropSmallWeapon(RoleType::Soldier, false), LootObject::None);
  // The recorded upper bound is exclusive: the total weight of 5 gives the call (0, 6). A roll of
  // 5 still belongs to None, whose share ends there.
  EXPECT_EQ(random.intCalls.back(), std::make_pair(0, 6));
  EXPECT_EQ(roles.GetDropSmallWeapon(RoleType::Tank, true), LootObject::None);  // no table
  EXPECT_EQ(roles.GetDropSmallWeapon(RoleType::Pumpkin, true), LootObject::None);  // no record
  // Small weapons start to drop at main level 3. Below that, or without a slot as in the last
  // check, even noEmpty gives None.
  level = 2;
  EXPECT_EQ(roles.GetDropSmallWeapon(RoleType::Soldier, true), LootObject::None);
  level = 3;
  slot = false;
  EXPECT_EQ(roles.GetDropSmallWeapon(RoleType::Soldier, true), LootObject::None);
}

// --- small-weapon loot table -------------------------------------------------------------

class SmallWeapons : public SaveStoreTest {
 protected:
  // The asset has to be replaced before the reset, because the next Instance() call loads the
  // table from it. A reference from an earlier call should not be used after this.
  SmallWeaponSO& Table(const char* json) {
    Asset("Config/SmallWeaponSO", json);
    SmallWeaponSO::ResetInstance();
    return SmallWeaponSO::Instance();
  }
  // Sets what the companion reports: whether a slot is free and which weapons it holds. The
  // lambdas capture by value since they outlive the parameters of this call.
  void Slots(bool freeSlot, std::vector<LootObject> held) {
    GameDataLinks::checkEmptySlot = [freeSlot] { return freeSlot; };
    GameDataLinks::smallWeaponTypes = [held] { return held; };
  }
};

// Level 2 adds its 30 to the 10 of level 1, for a total of 40.
constexpr const char* kSlotPools = R"({"slotLootPools": [
  {"slotLevel": 1, "lootWeapons": [{"lootObject": "Assault", "weight": 10}]},
  {"slotLevel": 2, "lootWeapons": [{"lootObject": "BaseBall", "weight": 30}]}]})";

// The roll runs from 0 up to, but not including, the total. The first entry whose running sum is
// not below the roll wins: at level 2 a roll of 10 still takes Assault, and 11 goes on to
// BaseBall.
TEST_F(SmallWeapons, SlotPoolsAreCumulative) {
  SmallWeaponSO& t = Table(kSlotPools);
  ScriptedRandom& random = Scripted();
  const struct {
    int slotLevel, roll;
    LootObject loot;
    int total;
  } rows[] = {{1, 0, LootObject::Assault, 10},  {1, 9, LootObject::Assault, 10},  {2, 0, LootObject::Assault, 40},
              {2, 10, LootObject::Assault, 40}, {2, 11, LootObject::BaseBall, 40}, {2, 39, LootObject::BaseBall, 40}};
  for (const auto& r : rows) {
    random.ints = {r.roll};
    EXPECT_EQ(t.GetRandomLootBySlotLevel(r.slotLevel), r.loot) << r.slotLevel << " " << r.roll;
    EXPECT_EQ(random.intCalls.back(), std::make_pair(0, r.total));
  }
  // The pools are indexed from 0, so slot level 1 is at [0]. Adding level 2's weapons must not
  // lengthen this one.
  EXPECT_EQ(t.slotLootDict[0].size(), 1u);  // level 2's pool is its own copy
  EXPECT_EQ(t.slotLootDict[1].size(), 2u);
  // No pool for the level: None, with an error, never a crash.
  EXPECT_EQ(t.GetRandomLootBySlotLevel(3), LootObject::None);
  // Level 0 lies below the first pool and fails like level 3 above the last, each with one error.
  EXPECT_EQ(t.GetRandomLootBySlotLevel(0), LootObject::None);
  EXPECT_EQ(log().Errors(), 2);
}

// Each pool includes the ones before it, giving totals of 10, 30 and 70 from levels 1, 5 and 10.
constexpr const char* kStagePools = R"({"levelDropWeaponRatio": 1, "levelLootPools": [
  {"stageLevel": 1, "lootWeapons": [{"lootObject": "Assault", "weight": 10}]},
  {"stageLevel": 5, "lootWeapons": [{"lootObject": "BaseBall", "weight": 20}]},
  {"stageLevel": 10, "lootWeapons": [{"lootObject": "Claw", "weight": 40}]}]})";

// The drawn weapon is not checked. The number of draws gives the size of the pool and the bound of
// the roll gives its total weight, which together identify the pool. Level 0 is served by the pool
// of level 1.
TEST_F(SmallWeapons, AStageLevelDrawsFromTheLastPoolThatStartedAtOrBelowIt) {
  SmallWeaponSO& t = Table(kStagePools);
  Slots(true, {});
  ScriptedRandom& random = Scripted();
  const struct {
    int level;
    size_t poolSize;
    int total;
  } rows[] = {{0, 1, 10}, {1, 1, 10}, {4, 1, 10}, {5, 2, 30}, {9, 2, 30}, {10, 3, 70}, {500, 3, 70}};
  for (const auto& r : rows) {
    // Cleared for each row, so the count below covers this one draw.
    random.intCalls.clear();
    t.GetRandomLootByStageLevel(r.level, true);
    // The shuffle draws once per entry, then the roll.
    ASSERT_EQ(random.intCalls.size(), r.poolSize + 1) << r.level;
    EXPECT_EQ(random.intCalls.back(), std::make_pair(0, r.total)) << r.level;
  }
}

// A held kind counts less, by an amount that depends on the slots. Held Pistol counts 3 instead of
// 7 while a slot is free (3 + 10 = 13), and its inHandWeight of 4 when none is (4 + 10 = 14). With
// both held and no slot, the total is 4 + 2 = 6.
TEST_F(SmallWeapons, HeldKindsWeighLess) {
  SmallWeaponSO& t = Table(R"({"levelDropWeaponRatio": 1, "levelLootPools": [{"stageLevel": 1, "lootWeapons": [
    {"lootObject": "Pistol", "weight": 7, "inHandWeight": 4}, {"lootObject": "SMG", "weight": 10, "inHandWeight": 2}]}]})");
  ScriptedRandom& random = Scripted();
  const struct {
    const char* name;
    bool freeSlot;
    std::vector<LootObject> held;
    int total;
  } rows[] = {{"NothingHeld", true, {}, 17},
              {"HeldWithAFreeSlot", true, {LootObject::Pistol}, 13},
              {"HeldWithoutAFreeSlot", false, {LootObject::Pistol}, 14},
              {"BothHeldNoSlot", false, {LootObject::Pistol, LootObject::SMG}, 6}};
  for (const auto& r : rows) {
    Slots(r.freeSlot, r.held);
    random.KeepOrder(2);
    // Queued behind the shuffle's draws, because the shuffle uses the generator before the roll
    // does.
    random.ints.push_back(0);
    // Needed because noEmpty is false here: 0.5 lies within the ratio of 1, so the draw goes on to
    // the roll.
    random.floats = {0.5f};
    EXPECT_EQ(t.GetRandomLootByStageLevel(1, false), LootObject::Pistol) << r.name;
    EXPECT_EQ(random.intCalls.back(), std::make_pair(0, r.total)) << r.name;
  }
  // With the roll past the first entry's share, the second wins: Pistol counts 3 here.
  Slots(true, {LootObject::Pistol});
  random.KeepOrder(2);
  // The lowest roll that passes Pistol, since a roll of 3 would still equal its running sum.
  random.ints.push_back(4);
  EXPECT_EQ(t.GetRandomLootByStageLevel(1, true), LootObject::SMG);
}

constexpr const char* kRatioZero = R"({"levelDropWeaponRatio": 0, "levelLootPools": [{"stageLevel": 1, "lootWeapons": [
  {"lootObject": "None", "weight": 50}, {"lootObject": "Pistol", "weight": 10}]}]})";

// With noEmpty and a free slot, None entries leave the draw: the total is 10 and not 60, so each
// roll lands on Pistol.
TEST_F(SmallWeapons, ACompanionThatCanTakeAWeaponGetsOneWhenAsked) {
  SmallWeaponSO& t = Table(kRatioZero);
  Slots(true, {});
  ScriptedRandom& random = Scripted();
  for (int roll : {0, 5, 9}) {
    random.KeepOrder(2);
    random.ints.push_back(roll);
    random.floats = {1.0f};  // would refuse any drop, but is not drawn
    EXPECT_EQ(t.GetRandomLootByStageLevel(3, true), LootObject::Pistol) << roll;
    EXPECT_EQ(random.intCalls.back(), std::make_pair(0, 10));
    // The unused float is still queued, which shows that the ratio was not consulted.
    EXPECT_EQ(random.floats.size(), 1u);
  }
}

// The order is shuffle, ratio, roll. A value above the ratio ends the draw with None before any
// roll; 0.001 is already too much for a ratio of 0.
TEST_F(SmallWeapons, WithoutNoEmptyTheRatioDecidesFirst) {
  SmallWeaponSO& t = Table(kRatioZero);
  Slots(true, {});
  ScriptedRandom& random = Scripted();
  random.KeepOrder(2);
  random.floats = {0.001f};
  EXPECT_EQ(t.GetRandomLootByStageLevel(3, false), LootObject::None);
  EXPECT_EQ(random.intCalls.size(), 2u);  // the shuffle only, no roll
  // x exactly 0 passes a ratio of 0; then None entries take part in the draw.
  random.KeepOrder(2);
  // None's share reaches up to and including 50, so 50 and 51 test both sides of its border with
  // Pistol.
  random.ints.push_back(50);
  random.floats = {0.0f};
  EXPECT_EQ(t.GetRandomLootByStageLevel(3, false), LootObject::None);
  random.KeepOrder(2);
  random.ints.push_back(51);
  random.floats = {0.0f};
  EXPECT_EQ(t.GetRandomLootByStageLevel(3, false), LootObject::Pistol);
  // A full slot set makes noEmpty no promise either.
  Slots(false, {});
  random.KeepOrder(2);
  random.floats = {0.5f};
  EXPECT_EQ(t.GetRandomLootByStageLevel(3, true), LootObject::None);
}

TEST_F(SmallWeapons, EdgesOfTheTable) {
  SmallWeaponSO& t = Table(R"({"levelLootPools": [{"stageLevel": 3, "lootWeapons": [{"lootObject": "Pistol", "weight": 0}]}]})");
  Slots(true, {});
  ScriptedRandom& random = Scripted();
  EXPECT_EQ(t.GetRandomLoot(), LootObject::None);  // empty list
  // The first pool starts at level 3, so nothing covers level 1 and the lookup logs an error
  // instead of using a later pool.
  EXPECT_EQ(t.GetRandomLootByStageLevel(1, true), LootObject::None);  // no pool from level 1
  EXPECT_TRUE(log().ContainsError("no stage pool for stage level 1"));
  // A total weight of 0 rolls 0 without drawing.
  random.KeepOrder(1);
  // Pistol wins with weight 0 because a roll of 0 does not exceed its running sum of 0. The one
  // recorded call is the shuffle's.
  EXPECT_EQ(t.GetRandomLootByStageLevel(3, true), LootObject::Pistol);
  EXPECT_EQ(random.intCalls.size(), 1u);

  // GetRandomLoot draws from this list by index and without weights, so a scripted 1 picks the
  // second entry.
  t.lootWeapons = {LootObject::Laser, LootObject::Tank};
  random.ints = {1};
  EXPECT_EQ(t.GetRandomLoot(), LootObject::Tank);
}

}  // namespace
