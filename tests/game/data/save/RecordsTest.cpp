/*
 * Checks how a MergeGameData record travels between memory and the JSON text kept under its key in
 * the preferences store. An empty in-memory store is installed as the global one around each test;
 * the tests then save a record or plant text there and load it through DataManager. The plain and
 * dictionary flavours place DataKey differently, yet either loader reads both. Loading also
 * repairs: it fills an absent key, supplies a lost DataKey and sets aside text that is no record.
 */
#include "game/data/save/DataManager.h"
#include "game/data/save/MergeGameData.h"

#include "engine/platform/DateTime.h"
#include "engine/prefs/PrefsStore.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>


using namespace game;

namespace {

// The fixture owns the store and lends the global Prefs a raw pointer, which TearDown withdraws
// before the members are destroyed.
class Records : public ::testing::Test {
 protected:
  Records() : store(engine::PrefsStore::InMemory()) {}
  void SetUp() override { engine::Prefs::SetStore(store.get()); }
  void TearDown() override { engine::Prefs::SetStore(nullptr); }
  std::string Stored(const std::string& key) { return store->GetString(key, ""); }
  // Empties the whole store first, so a "_corrupt" copy left by one case cannot satisfy the check
  // of the next.
  void Store(const std::string& key, const std::string& text) {
    store->DeleteAll();
    store->SetString(key, text);
  }
  std::unique_ptr<engine::PrefsStore> store;
  testing_support::LogCapture log;
};

// Needs a valid calendar date, because the result of Ticks is dereferenced at once.
int64_t At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return *engine::DateTime::Ticks(y, mo, d, h, mi, s); }

// DataKey is set by hand, since a record built directly has none and would not save. The first
// date has one-digit parts, so missing zero padding would show in the text.
MergeGameData Farm() {
  MergeGameData d;
  d.DataKey = "MergeGameData";
  d.slimeLevelList = {1, 3, 3};
  d.shitLevelList = {2};
  d.hatchingEggDatas = {{1, 4, At(2026, 3, 7, 14, 5, 9)},
                        {2, 5, At(2026, 12, 31, 23, 59, 59)}};
  return d;
}

void ExpectSame(const MergeGameData& a, const MergeGameData& b) {
  EXPECT_EQ(a.DataKey, b.DataKey);
  EXPECT_EQ(a.slimeLevelList, b.slimeLevelList);
  EXPECT_EQ(a.shitLevelList, b.shitLevelList);
  EXPECT_EQ(a.hatchingEggDatas, b.hatchingEggDatas);
}

}  // namespace

TEST_F(Records, TheDictionaryFormIsCompactWithDatesAndKeyLast) {
  EXPECT_EQ(Farm().ToJson(JsonFlavour::Dict),
            R"({"slimeLevelList":[1,3,3],"shitLevelList":[2],"hatchingEggDatas":[)"
            R"({"nestNo":1,"eggLevel":4,"bornDateTime":"03/07/2026 14:05:09"},)"
            R"({"nestNo":2,"eggLevel":5,"bornDateTime":"12/31/2026 23:59:59"}],"DataKey":"MergeGameData"})");
  // Empty lists are written as [] rather than left out, and the plain flavour puts DataKey first.
  MergeGameData empty;
  empty.DataKey = "MergeInPocket";
  EXPECT_EQ(empty.ToJson(JsonFlavour::Plain),
            R"({"DataKey":"MergeInPocket","slimeLevelList":[],"shitLevelList":[],"hatchingEggDatas":[]})");
}

TEST_F(Records, EachFlavourReadsWhatEitherWrote) {
  for (JsonFlavour writer : {JsonFlavour::Plain, JsonFlavour::Dict}) {
    for (JsonFlavour reader : {JsonFlavour::Plain, JsonFlavour::Dict}) {
      // The tens digit of the trace is the writer, the units digit the reader.
      SCOPED_TRACE(int(writer) * 10 + int(reader));
      store->DeleteAll();
      MergeGameData farm = Farm();
      if (writer == JsonFlavour::Plain) farm.SaveData();
      else farm.SaveDataWithDict();
      ASSERT_TRUE(store->HasKey("MergeGameData"));
      MergeGameData back = reader == JsonFlavour::Plain ? DataManager::LoadData<MergeGameData>("MergeGameData")
                                                        : DataManager::LoadDataWithDict<MergeGameData>("MergeGameData");
      ExpectSame(back, farm);
      // Read back, it saves to the same key again.
      back.slimeLevelList.push_back(7);
      // Saves in the plain flavour whichever loader was used, so a text in dictionary form is
      // replaced here.
      back.SaveData();
      EXPECT_EQ(DataManager::LoadData<MergeGameData>("MergeGameData").slimeLevelList, (std::vector<int>{1, 3, 3, 7}));
    }
  }
}

TEST_F(Records, AFreshKeyIsFilledWithAnEmptyRecordAtOnce) {
  MergeGameData pocket = DataManager::LoadData<MergeGameData>("MergeInPocket");
  EXPECT_EQ(pocket.DataKey, "MergeInPocket");
  EXPECT_TRUE(pocket.slimeLevelList.empty());
  EXPECT_EQ(Stored("MergeInPocket"),
            R"({"DataKey":"MergeInPocket","slimeLevelList":[],"shitLevelList":[],"hatchingEggDatas":[]})");
  // Two loads are two independent records.
  MergeGameData again = DataManager::LoadData<MergeGameData>("MergeInPocket");
  // Changed after both loads, so a list shared between the two records would show up in the other
  // one.
  pocket.slimeLevelList.push_back(2);
  EXPECT_TRUE(again.slimeLevelList.empty());
}

// The loader must put in the key it was asked for. With DataKey left empty, SaveData would write
// nothing and the added 6 would be lost.
TEST_F(Records, ARecordWithoutItsKeyKeepsSaving) {
  struct Case {
    const char* name;
    std::string stored;
  };
  const Case cases[] = {
      {"no DataKey", R"({"slimeLevelList":[4,5]})"},
      {"empty DataKey", R"({"DataKey":"","slimeLevelList":[4,5]})"},
      {"null DataKey", R"({"DataKey":null,"slimeLevelList":[4,5]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store("MergeInPocket", c.stored);
    MergeGameData pocket = DataManager::LoadData<MergeGameData>("MergeInPocket");
    EXPECT_EQ(pocket.DataKey, "MergeInPocket");
    EXPECT_EQ(pocket.slimeLevelList, (std::vector<int>{4, 5}));
    pocket.slimeLevelList.push_back(6);
    pocket.SaveData();
    EXPECT_EQ(DataManager::LoadData<MergeGameData>("MergeInPocket").slimeLevelList, (std::vector<int>{4, 5, 6}));
    EXPECT_NE(Stored("MergeInPocket").find(R"("DataKey":"MergeInPocket")"), std::string::npos);
  }
}

// Covers broken syntax, JSON that is no object, and members of the wrong type at several depths.
// 99999999999 is a number but does not fit an int. One bad member rejects the whole record.
TEST_F(Records, ATextThatIsNoRecordIsKeptAside) {
  const char* texts[] = {
      "{not json",
      "[1,2,3]",
      "42",
      R"({"slimeLevelList":"lots"})",
      R"({"slimeLevelList":[1,"two"]})",
      R"({"slimeLevelList":[99999999999]})",
      R"({"hatchingEggDatas":[{"nestNo":"one"}]})",
      R"({"DataKey":7})",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    Store("MergeGameData", text);
    log.Clear();
    MergeGameData farm = DataManager::LoadDataWithDict<MergeGameData>("MergeGameData");
    EXPECT_EQ(farm.DataKey, "MergeGameData");
    EXPECT_TRUE(farm.slimeLevelList.empty());
    // The rejected text is kept unchanged under the key plus "_corrupt", because the load
    // overwrites the key itself.
    EXPECT_EQ(Stored("MergeGameData_corrupt"), text);
    EXPECT_TRUE(log.ContainsError("MergeGameData_corrupt"));
    // The load goes on with an empty record in the key.
    EXPECT_EQ(DataManager::LoadDataWithDict<MergeGameData>("MergeGameData").DataKey, "MergeGameData");
  }
}

TEST_F(Records, UnknownMembersAndAnUnreadableDateDoNotCostTheRecord) {
  Store("MergeGameData",
        R"({"future":{"x":1},"slimeLevelList":[2,2],)"
                   R"("hatchingEggDatas":[{"nestNo":1,"eggLevel":3,"bornDateTime":"yesterday"},)"
                   R"({"nestNo":2,"eggLevel":4,"bornDateTime":"3/7/2026 4:05"}],"DataKey":"MergeGameData"})");
  MergeGameData farm = DataManager::LoadData<MergeGameData>("MergeGameData");
  EXPECT_EQ(farm.slimeLevelList, (std::vector<int>{2, 2}));
  ASSERT_EQ(farm.hatchingEggDatas.size(), 2u);
  // A date that cannot be parsed becomes kMinTicks and logs an error naming the nest; the egg
  // itself stays.
  EXPECT_EQ(farm.hatchingEggDatas[0].bornDateTime, engine::DateTime::kMinTicks);
  // Dates are read more loosely than they are written: leading zeros and seconds may be absent, so
  // "3/7/2026 4:05" means 04:05:00.
  EXPECT_EQ(farm.hatchingEggDatas[1].bornDateTime, At(2026, 3, 7, 4, 5, 0));
  EXPECT_TRUE(log.ContainsError("nest 1"));
  EXPECT_FALSE(store->HasKey("MergeGameData_corrupt"));
}

TEST_F(Records, ARecordMadeDirectlyHasNoKeyAndSavesNothing) {
  MergeGameData d;
  d.slimeLevelList = {1};
  EXPECT_TRUE(d.DataKey.empty());
  d.SaveData();
  d.SaveDataWithDict();
  EXPECT_FALSE(store->HasKey(""));
  // One warning for each of the two refused saves.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("SaveData Parameter Error empty id"));
}
