// The shipped skill assets agree with the slime-level table that levels them.
#include "game/combat/skills/BaseSkillConfig.h"
#include "game/combat/skills/SkillShieldConfig.h"
#include "game/combat/skills/SkillSlotConfig.h"
#include "game/combat/skills/SkillWingConfig.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/PlayerPropTemplate.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/tables/TableReader.h"

#include "engine/core/Resources.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>

using namespace game;

namespace {

// Reads the whole shipped slime-level table, counts how often each skill is named, and uses those
// counts as the highest levels that play can reach. It then loads each skill's asset and checks
// that its lists and the player property rows are long enough for them. A skill added to the table
// without matching asset entries fails here.
TEST(SkillContent, EveryTypeHasItsAssetAndTheListsCoverEveryReachableLevel) {
  testing_support::TestWorld tw;
  ConfigManager::Reset();
  // What the whole table gives (the farm's top level can reach its last row).
  std::map<SkillType, int> top;
  for (const SlimeLevelTemplate& row : SlimeLevelTemplate::Dic())
    for (std::string_view token : TableReader::SplitList(row.skill)) {
      SkillType t;
      ASSERT_TRUE(EnumFromName(token, t)) << "slime level " << row.key << " names '" << token << "'";
      // A new key starts at 0, so the count is the skill's level at the table's last row.
      ++top[t];
    }
  EXPECT_EQ(top[SkillType::Slot], SkillSlotConfig::kLevels);

  for (const auto& e : kSkillTypeNames) {
    SCOPED_TRACE(std::string(e.name));
    const BaseSkillConfig* c = BaseSkillConfig::Load(e.value);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->skillType, e.value);
    EXPECT_FALSE(c->skillName.empty());
    EXPECT_TRUE(tw->resources().Exists(c->skillIcon + ".png")) << c->skillIcon;
  }
  auto* shield = dynamic_cast<const SkillShieldConfig*>(BaseSkillConfig::Load(SkillType::Shield));
  auto* wing = dynamic_cast<const SkillWingConfig*>(BaseSkillConfig::Load(SkillType::Wing));
  auto* slot = dynamic_cast<const SkillSlotConfig*>(BaseSkillConfig::Load(SkillType::Slot));
  // A cast from the wrong kind or from a missing asset gives null, so this has to pass before the
  // lists are read.
  ASSERT_TRUE(shield && wing && slot);
  // A longer list is fine; a shorter one would leave a reachable level without an entry.
  EXPECT_GE(static_cast<int>(shield->shieldProps.size()), top[SkillType::Shield]);
  EXPECT_GE(static_cast<int>(wing->WingProps.size()), top[SkillType::Wing]);
  EXPECT_EQ(slot->slotNumberList, (std::vector<int>{1, 2, 3, 4, 5}));

  // The control time and the pick-up radius are read at skill level + 1.
  for (const char* prop : {"AttachDuration", "CollectRange"}) {
    SkillType t;
    EnumFromName(prop, t);
    // A top level of 4, for example, needs rows 1 to 5.
    for (int level = 1; level <= top[t] + 1; ++level)
      EXPECT_NE(PlayerPropTemplate::Tem(prop, level), nullptr) << prop << " level " << level;
  }
  // Stands last so that it also covers resource errors from the loads above.
  EXPECT_TRUE(tw->resources().errors().empty());
}

}  // namespace
