// Skill levels from the slime-level table and the companion slot count.
#include "game/combat/skills/BaseSkillConfig.h"
#include "game/combat/skills/SkillControl.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/ConfigManager.h"

#include "engine/core/Resources.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

// Feeds small hand-written tables and assets to the skill control and checks the levels and
// companion slots it derives from them. A test writes its rows with SlimeLevels and, where needed,
// an asset with SlotConfig, then calls Skills, which stores the top level and loads a scene so
// that a new control counts from these inputs. Tables, config and save data are shared singletons,
// so they are reset around each test.
class SkillLevels : public ::testing::Test {
 protected:
  testing_support::GameHarness harness;
  std::unique_ptr<testing_support::TestWorld> tw = harness.NewRun();

  void SetUp() override {
    ConfigManager::Reset();
    GameConfig::ResetInstance();
    GameData::Instance().CurrentGameType = GameType::MainStage;
  }
  void TearDown() override {
    ConfigManager::Reset();
    GameConfig::ResetInstance();
  }

  // Rows "level%^%name%^%skills" for the given skill texts of levels 1, 2, ...
  void SlimeLevels(const std::vector<std::string>& skills) {
    // Drops tables already read; otherwise the text added below could be passed over for the
    // earlier rows.
    ConfigManager::Reset();
    std::string text;
    for (size_t i = 0; i < skills.size(); ++i) {
      if (i) text += "%-%";
      // Levels start at 1, so {"", "Shield"} becomes
      // "1%^%SlimeName:1%^%%-%2%^%SlimeName:1%^%Shield".
      text += std::to_string(i + 1) + "%^%SlimeName:1%^%" + skills[i];
    }
    (*tw)->resources().AddText("Tables/SlimeLevelTemplate", text);
  }
  // The list goes into the JSON as it stands, so it must be a complete array such as "[1, 2, 3]".
  void SlotConfig(const std::string& list) {
    (*tw)->resources().AddText("Config/Skill/Slot",
                               R"({"kind": "SkillSlotConfig", "skillType": "Slot", "slotNumberList": )" + list + "}");
  }
  // The order matters: the preference is written before the save data is reset, so the new
  // instance sees it, and the mode is set on that new instance. The scene load comes last, and a
  // later one replaces the control, so the returned reference should not be kept across it.
  SkillControl& Skills(int topLevel) {
    engine::Prefs::SetInt("MergeTopLevel", topLevel);
    GameData::ResetInstance();
    GameData::Instance().CurrentGameType = current;
    tw->LoadScene("MainStage", [](engine::World&, engine::Scene&) {});
    return *SkillControl::Instance();
  }
  GameType current = GameType::MainStage;
};

TEST_F(SkillLevels, EachNamingLevelUpToTheTopAddsOne) {
  // The slime-level example: rows 2, 4 and 6 name the shield, row 5 the shield and the drone.
  SlimeLevels({"", "Shield", "", "Shield", "Shield,Wing", "Shield", "Wing,Wing,Slot"});
  // Top level 5 takes in rows 2, 4 and 5, so the shield has 3 and the wing 1. Row 7 names the wing
  // twice, which lifts it from 1 to 3. Level 40 lies beyond the last row and gives the same as 7.
  struct Case {
    int top;
    int shield, wing, slot;
  } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {5, 3, 1, 0}, {6, 4, 1, 0}, {7, 4, 3, 1}, {40, 4, 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    SkillControl& s = Skills(c.top);
    EXPECT_EQ(s.GetSkillLevel(SkillType::Shield), c.shield);
    EXPECT_EQ(s.GetSkillLevel(SkillType::Wing), c.wing);
    EXPECT_EQ(s.GetSkillLevel(SkillType::Slot), c.slot);
    EXPECT_EQ(s.GetSkillLevel(SkillType::AttachDuration), 0);
  }
}

TEST_F(SkillLevels, AnUnknownTokenIsLoggedAndCountsForNothing) {
  // The second row splits into "Wing", an empty piece, "Slot " and "Wing". Both wings count, and
  // the trailing space is not trimmed, so "Slot " matches no skill.
  SlimeLevels({"Sheild", "Wing,,Slot ,Wing"});
  SkillControl& s = Skills(2);
  EXPECT_EQ(s.GetSkillLevel(SkillType::Shield), 0);  // the fallback of a name lookup would be the shield
  EXPECT_EQ(s.GetSkillLevel(SkillType::Wing), 2);
  EXPECT_EQ(s.GetSkillLevel(SkillType::Slot), 0);
  EXPECT_TRUE(tw->log().ContainsError("\"Sheild\""));
  EXPECT_TRUE(tw->log().ContainsError("\"Slot \""));
}

TEST_F(SkillLevels, LevelsAreCountedOncePerSceneAtTheFirstUse) {
  SlimeLevels({"Slot", "Slot", "Slot"});
  SkillControl& s = Skills(1);
  EXPECT_EQ(s.GetSkillLevel(SkillType::Slot), 1);
  EXPECT_EQ(s.object().name(), "SkillControl");
  GameData::Instance().SetMergeTopLevel(3);  // reached during the scene
  EXPECT_EQ(SkillControl::Instance(), &s);
  EXPECT_EQ(SkillControl::Instance()->GetSkillLevel(SkillType::Slot), 1);
  // Only a new scene brings a new control, which counts again and now finds all three rows within
  // the top level.
  tw->LoadScene("Mainbase", [](engine::World&, engine::Scene&) {});
  SkillControl* next = SkillControl::Instance();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->GetSkillLevel(SkillType::Slot), 3);
}

TEST_F(SkillLevels, SlotsFollowTheSlotSkillUnderTheCap) {
  // The slot level selects an entry of the list and maxCount limits it: level 5 in [2, 4, 6, 8, 9]
  // gives 9, cut to 5. In the Crazy mode the maximum applies whatever the level is.
  struct Case {
    const char* list;
    int slotLevel;
    int maxCount;
    GameType mode;
    int slots;
  } cases[] = {
      {"[1, 2, 3, 4, 5]", 0, 5, GameType::MainStage, 0},
      {"[1, 2, 3, 4, 5]", 1, 5, GameType::MainStage, 1},
      {"[1, 2, 3, 4, 5]", 4, 5, GameType::MainStage, 4},
      {"[1, 2, 3, 4, 5]", 7, 5, GameType::MainStage, 5},   // above 5 counts as 5
      {"[2, 4, 6, 8, 9]", 5, 5, GameType::MainStage, 5},   // capped
      {"[1, 2, 3]", 4, 5, GameType::MainStage, 3},         // short list: its last entry
      {"[]", 3, 5, GameType::MainStage, 0},                // empty list: none
      {"[1, 2, 3, 4, 5]", 0, 5, GameType::CrazyStage, 5},  // the Crazy mode: the maximum
      {"[1, 2, 3, 4, 5]", 2, 4, GameType::CrazyStage, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.list) + " level " + std::to_string(c.slotLevel));
    // The old run is destroyed before the next is created; assigning directly would build the new
    // one while the old still exists.
    tw.reset();
    tw = harness.NewRun();  // assets are read once per run
    // One row per level, each naming the slot once, makes the slot level equal to the row count.
    // Level 0 gives an empty table.
    SlimeLevels(std::vector<std::string>(static_cast<size_t>(c.slotLevel), "Slot"));
    SlotConfig(c.list);
    GameConfig::Instance().weaponSlimeMaxCount = c.maxCount;
    current = c.mode;
    EXPECT_EQ(Skills(c.slotLevel).GetSlotNumber(), c.slots);
  }
}

TEST_F(SkillLevels, ASlotAssetOfTheWrongKindOpensNoSlot) {
  SlimeLevels({"Slot"});
  (*tw)->resources().AddText("Config/Skill/Slot", R"({"kind": "BaseSkillConfig", "skillType": "Slot"})");
  // The slot skill does have level 1 here; the result is 0 because the loaded asset has no slot
  // list to read.
  EXPECT_EQ(Skills(1).GetSlotNumber(), 0);
}

}  // namespace
