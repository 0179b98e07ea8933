// The save store: resources, unlocks, levels, flags, finished stages and farm values, their
// events and analytics, what a fresh store answers and what a restart keeps.
#include "game/data/props/PlayerPropManager.h"
#include "game/data/save/PrefsKeys.h"
#include "tests/support/SaveStoreFixture.h"
#include "tests/support/TempDir.h"

using namespace game;
using save_store_test::SaveStoreTest;

namespace {

using Params = AnalyticsSink::Parameters;

// One row of the table: what the store holds beforehand, a single add or spend, and everything
// that must be true afterwards. Because -1 leaves the key absent, a row can tell "never written"
// from "written as 0".
struct ResourceCase {
  const char* name;
  int stored;  // -1: nothing stored
  // True spends through UseResourceByType, false adds through AddResourceByType.
  bool use;
  ResType type;
  int n;
  int balance;  // afterwards
  int updates;  // EVENT_RESOURCE_UPDATE count
  // Whether this call itself must write the key. A row with a stored amount keeps its key even
  // when this is false.
  bool written;
  bool error;
};

// googletest finds this overload by argument lookup and prints the case name instead of dumping
// the bytes of the struct when a row fails.
void PrintTo(const ResourceCase& c, std::ostream* os) { *os << c.name; }

class ResourceChanges : public SaveStoreTest, public ::testing::WithParamInterface<ResourceCase> {};

TEST_P(ResourceChanges, FollowTheTable) {
  const ResourceCase& c = GetParam();
  const std::string key = PrefsKeys::Of(PrefsKeys::RES_TYPE, c.type);
  // Has to happen before the first data() call for this type, because a balance is read from the
  // store once and then kept in memory.
  if (c.stored >= 0) store().SetInt(key, c.stored);
  if (c.use) {
    data().UseResourceByType(c.type, c.n);
  } else {
    data().AddResourceByType(c.type, c.n);
  }
  EXPECT_EQ(recorder_->Count("EVENT_RESOURCE_UPDATE"), c.updates);
  // A seeded key exists whatever the call does, so only the rows starting at -1 show that a
  // refused or zero change creates no key.
  EXPECT_EQ(store().HasKey(key), c.written || c.stored >= 0);
  // Reward is answered from the advertisement counts and not from a stored balance, so the table's
  // balance column does not apply to it.
  if (c.type != ResType::Reward) {
    EXPECT_EQ(data().GetResourceByType(c.type), c.balance);
  }
  // The fallback -99 matches no balance in the table, so a missing key cannot pass as the expected
  // value.
  if (c.written) {
    EXPECT_EQ(store().GetInt(key, -99), c.balance);
  }
  EXPECT_EQ(log().Errors(), c.error ? 1 : 0);
}

// Spending is clamped at zero: 20 held minus 30 leaves 0, which is still written and announced
// once. A zero amount is ignored silently, while a negative amount, Reward or None changes nothing
// and logs one error. The last argument turns the row name into the test name, so names must be
// unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    SaveStore, ResourceChanges,
    ::testing::Values(ResourceCase{"AddToFresh", -1, false, ResType::Coin, 50, 50, 1, true, false},
                      ResourceCase{"AddToStored", 7, false, ResType::Diamond, 3, 10, 1, true, false},
                      ResourceCase{"SpendMoreThanHeld", 20, true, ResType::Coin, 30, 0, 1, true, false},
                      ResourceCase{"SpendExactly", 20, true, ResType::Card, 20, 0, 1, true, false},
                      ResourceCase{"SpendSome", 20, true, ResType::Map, 5, 15, 1, true, false},
                      ResourceCase{"AddZero", -1, false, ResType::Coin, 0, 0, 0, false, false},
                      ResourceCase{"SpendZero", 20, true, ResType::Coin, 0, 20, 0, false, false},
                      ResourceCase{"AddNegative", 20, false, ResType::Coin, -5, 20, 0, false, true},
                      ResourceCase{"SpendNegative", 20, true, ResType::Coin, -5, 20, 0, false, true},
                      ResourceCase{"AddReward", -1, false, ResType::Reward, 1, 0, 0, false, true},
                      ResourceCase{"SpendNone", -1, true, ResType::None, 1, 0, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, RewardFollowsTheAdvertisementCountAndIsNeverStored) {
  int unused = 2;
  // The lambda holds the counter by reference, so raising it to 5 below is visible without setting
  // the hook again. The second read must then answer 5, which shows that this balance is not
  // cached as the others are.
  GameDataLinks::unusedRewardAdCount = [&] { return unused; };
  EXPECT_EQ(data().GetResourceByType(ResType::Reward), 2);
  unused = 5;
  EXPECT_EQ(data().GetResourceByType(ResType::Reward), 5);
  EXPECT_FALSE(store().HasKey("RES_TYPEReward"));
  // Without the advertisement manager: watched minus spent, from the store.
  GameDataLinks::Reset();
  // With the hook gone the answer comes from these two counters: 4 - 1 = 3. Both are written after
  // Reward has already been read twice, so no earlier answer may be reused.
  store().SetInt(PrefsKeys::RewardAdCount, 4);
  store().SetInt(PrefsKeys::UseRewardAdCount, 1);
  EXPECT_EQ(data().GetResourceByType(ResType::Reward), 3);
}

TEST_F(SaveStoreTest, ABalanceIsReadOnceThenServedFromMemory) {
  // This read fills the memory copy with 0, which is why the 99 written directly to the store is
  // not seen two lines further down.
  EXPECT_EQ(data().GetResourceByType(ResType::Coin), 0);
  store().SetInt("RES_TYPECoin", 99);  // written behind the save store's back
  EXPECT_EQ(data().GetResourceByType(ResType::Coin), 0);
  data().SetResourceByType(ResType::Coin, 4);  // unchanged values announce too
  data().SetResourceByType(ResType::Coin, 4);
  // One event for each of the two sets. The reads and the direct store write announce nothing.
  EXPECT_EQ(recorder_->Count("EVENT_RESOURCE_UPDATE"), 2);
  EXPECT_EQ(store().GetInt("RES_TYPECoin"), 4);
}

// Amounts are saved per type and stage, under the type's key followed by the stage number, such as
// RES_TYPECoin3. Loading stage 3 makes them the current temporary amounts, and saving for stage 4
// then writes those current amounts under the new number.
TEST_F(SaveStoreTest, TemporaryStageResources) {
  data().SaveTempRes(ResType::Coin, 3, 40);
  data().SaveTempRes(ResType::Diamond, 3, 2);
  data().InitTempStageRes(3);
  EXPECT_EQ(data().GetTempResByType(ResType::Coin), 40);
  EXPECT_EQ(data().GetTempResByType(ResType::Diamond), 2);
  EXPECT_EQ(data().GetTempResByType(ResType::Card), 0);
  data().SaveTempStageRes(4);
  EXPECT_EQ(store().GetInt("RES_TYPECoin4"), 40);
  data().ClearTempStageRes(3);
  // Clearing writes 0 and keeps the key; with the fallback -1 a deleted key would fail here.
  EXPECT_EQ(store().GetInt("RES_TYPECoin3", -1), 0);
  EXPECT_EQ(store().GetInt("RES_TYPEDiamond3", -1), 0);
  EXPECT_EQ(data().GetTempResByType(ResType::Coin), 0);
  // The whole sequence of two saves, a load, a save for another stage and a clear raises this
  // event exactly once.
  EXPECT_EQ(events(), std::vector<std::string>{"EVENT_TEMP_RESOURCE_UPDATE"});
}

TEST_F(SaveStoreTest, FlagsFinishOnceOnly) {
  const std::string_view flag = PrefsKeys::Process_FinishFirstStage;
  EXPECT_FALSE(data().IsGameProcessFinish(flag));
  data().FinishGameProcess(flag);
  // The repeat must be silent: the checks below still expect a single event and a single analytics
  // entry.
  data().FinishGameProcess(flag);
  EXPECT_TRUE(data().IsGameProcessFinish(flag));
  EXPECT_EQ(store().GetInt(flag), 1);
  EXPECT_EQ(events(), std::vector<std::string>{"EVENT_FINISH_GAMEPROCESS(Process_FinishFirstStage)"});
  // Stops the test here if nothing was sent, since the next lines index the first entry.
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].name, "Process");
  EXPECT_EQ(sent()[0].parameters, (Params{{"name", "Process_FinishFirstStage"}}));
  // A flag set before this run (another process, an old save) is not announced again.
  store().SetInt(PrefsKeys::Process_FinishLearning, 1);
  // Only the store knows this flag, as it was never finished through data(). The count staying at
  // 1 shows that the stored value is consulted before anything is sent.
  data().FinishGameProcess(PrefsKeys::Process_FinishLearning);
  EXPECT_EQ(sent().size(), 1u);
}

struct ListCase {
  const char* stored;
  std::vector<RoleType> unlocked;
};

// Parsing drops empty and non-numeric entries, accepts blanks around a number and a sign, and
// keeps a number that has no RoleType member, such as 999. Gooler (0) is appended at the end only
// if the text did not name it, so "0,7" keeps its order while "3,,x,5" becomes 3, 5, 0.
TEST_F(SaveStoreTest, UnlockListsSkipWhatIsNoNumberAndAlwaysHoldTheHero) {
  const ListCase cases[] = {
      {"", {RoleType::Gooler}},
      {"3,,x,5", {RoleType::Car, RoleType::Hydrant, RoleType::Gooler}},
      {" 4 ,+2,-1,0", {RoleType::Soldier, RoleType::Tank, RoleType::None, RoleType::Gooler}},
      {"0,7", {RoleType::Gooler, RoleType::MeleeSoldier}},
      {"999", {static_cast<RoleType>(999), RoleType::Gooler}},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.stored);
    store().SetString(PrefsKeys::UnlockData, c.stored);
    // The list is parsed into the instance, so without a new instance each case would be answered
    // from the list of the case before.
    GameData::ResetInstance();
    for (RoleType t : c.unlocked) EXPECT_TRUE(data().IsRoleTypeUnlock(t)) << EnumName(t);
    // Listing the numbers back gives the same order.
    data().UnlockRoleType(RoleType::Pumpkin);
    std::string expect;
    // Every number gets a trailing comma because Pumpkin's 104 follows as the last entry. For
    // "3,,x,5" the stored text becomes "3,5,0,104", so the first unlock also rewrites the list
    // without its unreadable parts.
    for (RoleType t : c.unlocked) expect += std::to_string(static_cast<int>(t)) + ",";
    EXPECT_EQ(store().GetString(PrefsKeys::UnlockData), expect + "104");
  }
}

// A role passes through three lists, each with its own key: waiting, unlocked and new. Taking the
// next waiting role removes it from the queue and saves the shorter queue at once, before any
// unlock, so a caller that takes a role must unlock it or it is lost from the queue.
TEST_F(SaveStoreTest, RoleUnlockQueue) {
  EXPECT_TRUE(data().IsRoleTypeUnlock(RoleType::Gooler));
  EXPECT_FALSE(store().HasKey(PrefsKeys::UnlockData));
  // An empty queue answers None, and asking it writes nothing to the store.
  EXPECT_EQ(data().GetNextPrepareUnlockRole(), RoleType::None);
  EXPECT_FALSE(store().HasKey(PrefsKeys::PrepareUnlockData));

  data().AddRoleTypeToPrepareUnlock(RoleType::Hydrant);
  data().AddRoleTypeToPrepareUnlock(RoleType::Tank);
  data().AddRoleTypeToPrepareUnlock(RoleType::Hydrant);
  data().AddRoleTypeToPrepareUnlock(RoleType::Gooler);  // already unlocked
  EXPECT_EQ(data().GetPrepareUnlockRoleList(), (std::vector<RoleType>{RoleType::Hydrant, RoleType::Tank}));
  // Hydrant is 5 and Tank is 2, kept in the order they were added; the second Hydrant and the
  // already unlocked Gooler left no trace.
  EXPECT_EQ(store().GetString(PrefsKeys::PrepareUnlockData), "5,2");

  RoleType next = data().GetNextPrepareUnlockRole();
  EXPECT_EQ(next, RoleType::Hydrant);
  data().UnlockRoleType(next);
  EXPECT_EQ(store().GetString(PrefsKeys::PrepareUnlockData), "2");
  // The 0 is Gooler, present in memory from the start and written out with the first real unlock.
  // The list of new roles holds only Hydrant, as Gooler was never unlocked by a call.
  EXPECT_EQ(store().GetString(PrefsKeys::UnlockData), "0,5");
  EXPECT_EQ(store().GetString(PrefsKeys::UnlockNewData), "5");
  EXPECT_TRUE(data().IsNewRoleType(RoleType::Hydrant));
  EXPECT_EQ(data().GetNextPrepareUnlockRole(), RoleType::Tank);
  // Tank was taken but not unlocked, and the queue is already saved without it. The fallback
  // "absent" would show if the key had been removed instead.
  EXPECT_EQ(store().GetString(PrefsKeys::PrepareUnlockData, "absent"), "");

  // Drops only the "new" marks; the last check confirms that Hydrant stays unlocked.
  data().ClearNewRoleType();
  EXPECT_FALSE(data().IsNewRoleType(RoleType::Hydrant));
  EXPECT_EQ(store().GetString(PrefsKeys::UnlockNewData, "absent"), "");
  EXPECT_TRUE(data().IsRoleTypeUnlock(RoleType::Hydrant));
}

TEST_F(SaveStoreTest, RoleLevelsByClassAndByRoleType) {
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Melee), 1);
  // Levels are stored per class. The RoleType overload looks up the role's class first, so one
  // write here changes the level of every role read through Melee.
  data().SetRoleLevel(RoleClass::Melee, 4);
  EXPECT_EQ(data().GetRoleLevel(RoleType::Zombie), 4);  // Zombie's first class is Melee
  EXPECT_EQ(data().GetRoleLevel(RoleType::Soldier), 1);
  data().SetRoleLevel(RoleClass::Range, 25);  // above GameConfig.maxLevel 20
  EXPECT_EQ(data().GetRoleLevel(RoleClass::Range), 20);
  EXPECT_EQ(store().GetInt("ROLECLASS_TYPEMelee"), 4);
  EXPECT_EQ(store().GetInt("ROLECLASS_TYPERange"), 20);
  EXPECT_EQ(events(), (std::vector<std::string>{"EVENT_MASTER_LEVEL_UP(Melee)", "EVENT_MASTER_LEVEL_UP(Range)"}));
  ASSERT_EQ(sent().size(), 2u);
  EXPECT_EQ(sent()[1].name, "Update");
  // The clamp comes before reporting: analytics carry the level 20 that was stored, not the 25
  // that was asked for.
  EXPECT_EQ(sent()[1].parameters, (Params{{"Role", game::RoleClass::Range}, {"Level", 20}}));

  data().UnlockRoleType(RoleType::Zombie);
  data().UnlockRoleType(RoleType::SwordMan);
  EXPECT_EQ(data().GetUnlockRoleCountByRoleClass(RoleClass::Melee), 2);
  // No Master was unlocked in this test; the one counted is Gooler, who is unlocked from the
  // start.
  EXPECT_EQ(data().GetUnlockRoleCountByRoleClass(RoleClass::Master), 1);
  EXPECT_EQ(data().GetUnlockRoleCountByRoleClass(RoleClass::Cannon), 0);
}

TEST_F(SaveStoreTest, FinishedStagesAreKeptOnce) {
  store().SetString(PrefsKeys::FinishStages, "2, x,,5");
  // No finished stage is -1, so this value surviving the repeated save proves that the hook was
  // not called.
  int lastFirst = -1;
  GameDataLinks::setLastFirstFinishStage = [&](int n) { lastFirst = n; };
  EXPECT_EQ(data().GetFinishStage(), (std::vector<int>{2, 5}));
  data().SaveFinishStage(5);
  EXPECT_EQ(lastFirst, -1);
  EXPECT_EQ(store().GetString(PrefsKeys::FinishStages), "2, x,,5");  // not rewritten
  // A new stage is appended to the parsed list 2, 5 and the whole list is written back, which also
  // removes the blank, the "x" and the empty entry from the text.
  data().SaveFinishStage(3);
  EXPECT_EQ(lastFirst, 3);
  EXPECT_EQ(store().GetString(PrefsKeys::FinishStages), "2,5,3");
  EXPECT_TRUE(log().Contains("SaveFinishStage3"));
}

TEST_F(SaveStoreTest, FarmValuesOnlyRiseAndTheTopLevelSetsTheSkin) {
  data().SetMergeTopLevel(1);  // not above the default 1
  data().SetMergeNestCount(1);
  EXPECT_TRUE(events().empty());
  EXPECT_FALSE(store().HasKey(PrefsKeys::MergeTopLevel));

  // Rising from 1 to 4 also moves the skin to 4 and stores it, with a skin event right after the
  // level event.
  data().SetMergeTopLevel(4);
  EXPECT_EQ(data().GetSlimeSkinNo(), 4);
  EXPECT_EQ(store().GetInt(PrefsKeys::SKIN_NO), 4);
  data().SetMergeTopLevel(4);
  data().SetMergeNestCount(3);
  // Below the 3 just set, so it is ignored without an event and the count stays 3.
  data().SetMergeNestCount(2);
  data().SetSlimeSkinNo(4);  // announced even when unchanged
  data().SetMergeBuildingLevel(2);
  // In order: the level and skin events of top level 4, the nest event of count 3, and the skin
  // event of the explicit set. The building level raises no event and shows up in analytics alone.
  EXPECT_EQ(events(), (std::vector<std::string>{"EVENT_MERGE_TOPLEVEL_CHANGE", "EVENT_SLIME_SKIN_CHANGE",
                                                "EVENT_SLIME_NEST_UNLOCK", "EVENT_SLIME_SKIN_CHANGE"}));
  // The reverse holds for the skin, which raises events but sends no analytics.
  ASSERT_EQ(sent().size(), 3u);
  EXPECT_EQ(sent()[0].name, "MergeTopLevel");
  EXPECT_EQ(sent()[0].parameters, (Params{{"level", 4}}));
  EXPECT_EQ(sent()[1].name, "NestUnlock");
  EXPECT_EQ(sent()[1].parameters, (Params{{"count", 3}}));
  EXPECT_EQ(sent()[2].name, "MergeBuildingLevel");
  EXPECT_EQ(data().GetMergeNestCount(), 3);
  EXPECT_EQ(data().GetMergeBuildingLevel(), 2);
}

TEST_F(SaveStoreTest, PerformanceSwitchWritesOnlyChanges) {
  // The mode is on by default, so switching it on is no change and must not create the key.
  data().SetPerformanceMode(true);
  EXPECT_FALSE(store().HasKey(PrefsKeys::PERFORMANCE_MODE));
  data().SetPerformanceMode(false);
  EXPECT_FALSE(data().IsPerformanceMode());
  EXPECT_EQ(store().GetInt(PrefsKeys::PERFORMANCE_MODE, -1), 0);
}

TEST_F(SaveStoreTest, AFreshStoreAnswersTheDefaults) {
  GameData& d = data();
  for (ResType t : {ResType::Coin, ResType::Diamond, ResType::Map, ResType::Card}) EXPECT_EQ(d.GetResourceByType(t), 0);
  for (const auto& e : kRoleClassNames) EXPECT_EQ(d.GetRoleLevel(e.value), 1) << e.name;
  // Walks every named role type, so Gooler has to be the only one unlocked.
  for (const auto& e : kRoleTypeNames) EXPECT_EQ(d.IsRoleTypeUnlock(e.value), e.value == RoleType::Gooler) << e.name;
  EXPECT_EQ(d.GetGameStatus(GameType::Race), GameStatus::Hide);
  EXPECT_EQ(d.GetCityHp(), 3);
  EXPECT_FALSE(d.CheckCityBroken(false));
  EXPECT_EQ(d.GetMergeTopLevel(), 1);
  EXPECT_EQ(d.GetMergeNestCount(), 1);
  EXPECT_EQ(d.GetMergeBuildingLevel(), 1);
  EXPECT_EQ(d.GetSlimeSkinNo(), 1);
  EXPECT_TRUE(d.IsPerformanceMode());
  EXPECT_EQ(d.GetSonSlimeSlotLevel(1), 0);
  EXPECT_TRUE(d.GetFinishStage().empty());
  EXPECT_EQ(d.CurrentGameType, GameType::None);
  EXPECT_TRUE(d.GetMergeInPocketData().slimeLevelList.empty());
  EXPECT_EQ(GameDataLinks::MainStageLevel(), 1);
  // Ordinary roles are usable, no special role is bought.
  RoleTypeSO& roles = RoleTypeSO::Instance();
  EXPECT_TRUE(roles.IsRoleUnlock(RoleType::Soldier));
  EXPECT_FALSE(roles.IsRoleUnlock(RoleType::BunnyGirl));
  EXPECT_FALSE(roles.HaveUnlockAnySpecialRoleType());
  EXPECT_EQ(roles.GetRandomUnlockSpecialRoleType(), RoleType::None);
  // Every bought property at level 1.
  PlayerPropManager* props = PlayerPropManager::Instance();
  ASSERT_NE(props, nullptr);
  for (PropType t : {PropType::Hp, PropType::DamageBonus, PropType::CollectRange, PropType::AttachDuration})
    EXPECT_EQ(props->GetCurrentPropLevel(t), 1) << EnumName(t);
  // Comes last so that it covers all the reads above: asking for an absent value is not an error.
  EXPECT_EQ(log().Errors(), 0);
}

// Two worlds run one after the other over the same SQLite file: the first writes through one
// GameData instance, the second only reads through a new one. Whatever the second sees must have
// come from the file, as the instance is dropped in between.
TEST(SaveStoreRestart, ANewRunOverTheSameFileKeepsEverything) {
  testing_support::TempDir dir;
  const std::string file = dir.File("prefs.sqlite");
  testing_support::FakeDevice device;
  {
    testing_support::TestWorldOptions o;
    o.contentDir = ::testing::TempDir() + "no-content";
    testing_support::TestWorld w(o);
    w->resources().AddText("Config/GameConfig", save_store_test::kGameConfig);
    auto store = engine::PrefsStore::OpenFile(file);
    // Prefs is given a plain pointer while the local variable keeps ownership, so it must be
    // detached before this block ends.
    engine::Prefs::SetStore(store.get());
    GameData::ResetInstance();
    GameConfig::ResetInstance();
    GameData& d = GameData::Instance();
    d.AddResourceByType(ResType::Coin, 120);
    d.AddResourceByType(ResType::Card, 7);
    d.SetRoleLevel(RoleClass::Machine, 6);
    d.AddRoleTypeToPrepareUnlock(RoleType::Truck);
    // Unlocking Tank must leave Truck waiting in the queue and mark Tank as new; the second run
    // checks both.
    d.UnlockRoleType(RoleType::Tank);
    d.FinishGameProcess(PrefsKeys::Process_FinishLearning);
    d.SaveFinishStage(2);
    d.SetMergeTopLevel(3);
    d.SetMergeNestCount(2);
    d.SetMergeBuildingLevel(4);
    d.SetPerformanceMode(false);
    d.SetCityHp(1);
    d.CurrentGameType = GameType::Race;
    // The accessor returns a reference, so this edits the live list in memory. Only the SaveData
    // call that follows puts it into the store.
    d.GetMergeInPocketData().slimeLevelList = {2, 3};
    d.GetMergeInPocketData().SaveData();
    // The instance goes first, while its store is still attached; then Prefs lets go of the
    // pointer, and only after that does the block destroy the store and open the way for the
    // second run.
    GameData::ResetInstance();
    engine::Prefs::SetStore(nullptr);
  }
  {
    testing_support::TestWorldOptions o;
    o.contentDir = ::testing::TempDir() + "no-content";
    testing_support::TestWorld w(o);
    w->resources().AddText("Config/GameConfig", save_store_test::kGameConfig);
    auto store = engine::PrefsStore::OpenFile(file);
    engine::Prefs::SetStore(store.get());
    GameData& d = GameData::Instance();
    EXPECT_EQ(d.GetResourceByType(ResType::Coin), 120);
    EXPECT_EQ(d.GetResourceByType(ResType::Card), 7);
    EXPECT_EQ(d.GetRoleLevel(RoleClass::Machine), 6);
    EXPECT_EQ(d.GetPrepareUnlockRoleList(), std::vector<RoleType>{RoleType::Truck});
    EXPECT_TRUE(d.IsRoleTypeUnlock(RoleType::Tank));
    EXPECT_TRUE(d.IsNewRoleType(RoleType::Tank));
    EXPECT_TRUE(d.IsGameProcessFinish(PrefsKeys::Process_FinishLearning));
    EXPECT_EQ(d.GetFinishStage(), std::vector<int>{2});
    EXPECT_EQ(d.GetMergeTopLevel(), 3);
    // The first run never set a skin itself; this 3 was stored as a side effect of top level 3.
    EXPECT_EQ(d.GetSlimeSkinNo(), 3);
    EXPECT_EQ(d.GetMergeNestCount(), 2);
    EXPECT_EQ(d.GetMergeBuildingLevel(), 4);
    EXPECT_FALSE(d.IsPerformanceMode());
    EXPECT_EQ(d.GetCityHp(), 1);
    EXPECT_EQ(d.CurrentGameType, GameType::None);  // memory only
    EXPECT_EQ(d.GetMergeInPocketData().slimeLevelList, (std::vector<int>{2, 3}));
    GameData::ResetInstance();
    GameConfig::ResetInstance();
    engine::Prefs::SetStore(nullptr);
  }
}

}  // namespace

namespace {

// Of joins the prefix and the name or number with nothing in between, so any underscore belongs to
// the prefix itself. These spellings are what existing saves contain, and changing one would make
// the values stored under it unreachable.
TEST(KeyCatalogue, KeysAreNamesOrPrefixesWithNameOrNumber) {
  EXPECT_EQ(PrefsKeys::Of(PrefsKeys::RES_TYPE, ResType::Coin), "RES_TYPECoin");
  EXPECT_EQ(PrefsKeys::Of(PrefsKeys::Status_, GameType::CrazyStage), "Status_CrazyStage");
  EXPECT_EQ(PrefsKeys::Of(PrefsKeys::StageProgress_, 3), "StageProgress_3");
  EXPECT_EQ(PrefsKeys::Of(PrefsKeys::PREFIX_PROP_KEY, PropType::DamageBonus), "PropLevel_DamageBonus");
  EXPECT_EQ(PrefsKeys::Of(PrefsKeys::Unlock_, static_cast<RoleType>(77)), "Unlock_77");  // no member: its number
  // The date and the number are joined without a separator, so the final "011" is day 01 followed
  // by 1.
  EXPECT_EQ(PrefsKeys::DefenseResult("2024-05-01", 1), "2024-05-011");
  EXPECT_EQ(PrefsKeys::DefenseNeedShow("2024-05-01", 0), "2024-05-01needShow0");
  // The framework keeps its own key beside the catalogue's.
  EXPECT_EQ(PrefsKeys::StartupTime, DateUtils::kStartupTimeKey);
}

}  // namespace
