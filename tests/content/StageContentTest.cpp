// The main campaign as shipped: 420 stage rows and their stage objects, and the rules the
// campaign keeps from one stage to the next.
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/data/config/GameConfig.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/stages/MainStageManager.h"
#include "game/stages/StageControl.h"
#include "game/stages/finish/MainStageFinishLogic.h"
#include "game/stages/finish/RewardThrow.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWall.h"
#include "game/stages/parts/LogicWallControl.h"
#include "game/stages/parts/WallLocker.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using game::LevelPart;
using game::PartType;
using game::StageTemplate;

namespace {

// The size check and the loop from 1 to this number together prove that the rows are numbered
// without a gap and that there is no row beyond the last.
constexpr int kStages = 420;
constexpr size_t kProgressMarks = 6;  // the stage bar's marks

// Splits at commas and keeps spaces: "A,B" gives two names, an empty text gives none, and a comma
// at the end adds no empty name.
std::vector<std::string> Names(const std::string& list) {
  std::vector<std::string> out;
  std::stringstream ss(list);
  for (std::string n; std::getline(ss, n, ',');) out.push_back(n);
  return out;
}

// The kinds that take a mark on the stage bar. A bonus part counts as well as a battle or boss
// part.
bool IsBattle(PartType t) { return t == PartType::BattlePart || t == PartType::BossPart || t == PartType::BonusPart; }

TEST(StageContent, EveryStageRowBuildsAStageThatCanBePlayedToItsEnd) {
  testing_support::TestWorld w;
  ASSERT_EQ(StageTemplate::Dic().size(), static_cast<size_t>(kStages));
  // One known enemy prefab stands for the whole set. Where it is absent, the enemy half of the
  // reborn check and the boss count are skipped and everything else still runs.
  const bool enemyTemplates = w->resources().Exists("Prefabs/AllItem/Enemy/Enemy_Soldier");
  for (int n = 1; n <= kStages; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    const StageTemplate* row = StageTemplate::Tem(n);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->chapterName, nullptr);
    EXPECT_EQ(row->chapterName->key, "Chapter_" + std::to_string(row->chapter));
    // "builder" is not looked up under its own name; the chest1 throw is looked up in its place.
    // Other reward names must be found as they are written in the row.
    const std::string reward = row->reward == "builder" ? "chest1" : row->reward;
    EXPECT_NE(game::RewardThrow::Find(reward), nullptr) << row->reward;
    const std::vector<std::string> reborn = Names(row->rebornCharacter);
    EXPECT_GE(reborn.size(), 4u);
    for (const std::string& name : reborn) {
      EXPECT_TRUE(w->resources().Exists("Prefabs/AllItem/Player/Player_" + name)) << name;
      if (enemyTemplates) {
        EXPECT_TRUE(w->resources().Exists("Prefabs/AllItem/Enemy/Enemy_" + name)) << name;
      }
    }
    // The rows count difficulty from zero and the level is one higher, so values from 0 to 998
    // pass: 0 gives level 1 and 998 gives level 999.
    for (int level : {row->difficult, row->difficultAtt, row->difficultHP, row->difficultBossAtt, row->difficultBossHP}) {
      EXPECT_GE(level + 1, 1);
      EXPECT_LE(level + 1, 999);
    }

    // Errors gather in the resources, so they are cleared here to make what is found after the
    // build belong to this stage. The front() in the message is evaluated only when the check
    // fails, so it is never called on an empty list.
    w->resources().ClearErrors();
    engine::World::InstantiateOptions o;
    o.active = false;
    engine::SceneObject* stage = w->Instantiate(row->path + row->prefab, o);
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(w->resources().errors().empty()) << w->resources().errors().front();
    const std::vector<LevelPart*> parts = stage->GetComponentsInChildren<LevelPart>(true);
    // The checks on front() and back() below need a list that is not empty, so this has to stop
    // the test. They also take the order of the list as the order of play.
    ASSERT_GE(parts.size(), 4u);
    // It opens where the hero can stand and ends with the finish.
    ASSERT_NE(parts.front()->transform().Find("LogicWallControl"), nullptr);
    auto* first = parts.front()->GetComponentInChildren<game::LogicWallControl>(true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->standPointTrans);
    EXPECT_TRUE(first->IsRestPart);
    EXPECT_EQ(parts.back()->mPartType, PartType::BossPart);
    EXPECT_NE(parts.back()->GetComponentInChildren<game::MainStageFinishLogic>(true), nullptr);
    // Its boss is one of the boss kinds, not an ordinary enemy flagged as the boss.
    if (enemyTemplates) {
      // A sum of bools, so two bosses fail just as none does.
      int bosses = 0;
      for (const game::EnemyBase* e : parts.back()->object().GetComponentsInChildren<game::EnemyBase>(true)) bosses += e->IsBossKind();
      EXPECT_EQ(bosses, 1);
    }
    EXPECT_FALSE(w->resources().ResolveFile(std::string(game::MainStageManager::kMapImagePrefix) + row->chapterName->key + ".png").empty())
        << "the chapter's map picture";
    size_t battles = 0;
    // Starts below zero so that the first part may stand at 0. From there every part must lie
    // strictly beyond the one before: 0, 20, 40 passes, while 0, 20, 20 fails at the third.
    float z = -1;
    for (LevelPart* p : parts) {
      if (IsBattle(p->mPartType)) ++battles;
      EXPECT_GT(p->transform().position().z, z);  // along +z
      z = p->transform().position().z;
      auto* container = p->GetComponentInChildren<game::EnemyContainer>(true);
      auto* control = p->GetComponentInChildren<game::LogicWallControl>(true);
      ASSERT_NE(control, nullptr);
      // Both walls are needed before the container is looked at, since a part without enemies must
      // have them too and the exit wall is used below.
      ASSERT_TRUE(control->StartWall && control->EndWall);
      if (!container) continue;
      // Every fighting part shows its count on its exit, and can reach its quota.
      EXPECT_NE(control->EndWall->GetComponentInChildren<game::WallLocker>(true), nullptr);
      EXPECT_FALSE(control->EndWall->HideEvent.empty());
      int enemies = 0;
      // rfind with position 0 is a prefix test: "Enemy_Soldier" counts, a name with "Enemy_"
      // further in does not. Only direct children of the part are counted, so an enemy nested
      // under another node adds nothing.
      for (engine::Transform* child : p->transform().children())
        if (child->object().name().rfind("Enemy_", 0) == 0 || child->object().name().rfind("Boss_", 0) == 0) ++enemies;
      // With a quota of 12 and 11 enemies placed, the quota could never be met by the part's own
      // enemies. Spare enemies are allowed.
      EXPECT_GE(enemies, container->needKillEnemyCount) << p->object().name();
    }
    EXPECT_LE(battles, kProgressMarks);
    // The stage is removed and the world stepped before the next one is built, so the stages do
    // not pile up over the 420 turns.
    w->Destroy(stage);
    w.Step();
  }
}

TEST(StageContent, TheCampaignNeverGetsEasierAndRewardsByItsRhythm) {
  testing_support::TestWorld w;  // the tables are read from its content
  for (int n = 1; n <= kStages; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    const StageTemplate* row = StageTemplate::Tem(n);
    ASSERT_NE(row, nullptr);
    // Chapters hold ten stages: stage 10 gives place 10 in chapter 1, and stage 11 gives place 1
    // in chapter 2. Subtracting one before dividing keeps the tenth stage in its own chapter.
    const int inChapter = (n - 1) % 10 + 1;
    EXPECT_EQ(row->chapter, (n - 1) / 10 + 1);
    // Places 5 and 10 are tested first, because the odd and even rule would otherwise claim them.
    // What remains is chest1 for 1, 3, 7 and 9, and chest2 for 2, 4, 6 and 8.
    const char* expected = inChapter == 5 ? "builder" : inChapter == 10 ? "boss" : inChapter % 2 ? "chest1" : "chest2";
    EXPECT_EQ(row->reward, expected);
    // Strictly greater, so even on stage 1, where the ordinary values are 0, the boss values are
    // at least 1.
    EXPECT_GT(row->difficultBossAtt, row->difficultAtt);
    EXPECT_GT(row->difficultBossHP, row->difficultHP);
    // The first stage has no predecessor, so its start values are fixed here and the comparisons
    // are skipped.
    if (n == 1) {
      EXPECT_EQ(row->difficult, 0);
      EXPECT_EQ(row->difficultAtt, 0);
      EXPECT_EQ(row->difficultHP, 0);
      continue;
    }
    // Needs no null check: the turn before asserted this same row and would have ended the test.
    const StageTemplate* prev = StageTemplate::Tem(n - 1);
    EXPECT_GE(row->difficult, prev->difficult);
    EXPECT_GE(row->difficultAtt, prev->difficultAtt);
    EXPECT_GE(row->difficultHP, prev->difficultHP);
    EXPECT_GE(row->difficultBossAtt, prev->difficultBossAtt);
    EXPECT_GE(row->resourceLV, prev->resourceLV);
    // Coins must rise with every stage, while the values compared with GE may stay level for a
    // while.
    EXPECT_GT(row->coin, prev->coin);
    EXPECT_GE(row->diamond, prev->diamond);
  }
}

// Quotas are compared by position among the battle parts, not by part name, so the order of the
// parts in the prefab decides which ones are matched.
TEST(StageContent, PartQuotasNeverFallFromOneStageToTheNext) {
  testing_support::TestWorld w;
  std::vector<int> previousBattles;  // the quota of the first, second ... battle part
  int previousBoss = 0;
  for (int n = 1; n <= kStages; ++n) {
    SCOPED_TRACE("stage " + std::to_string(n));
    engine::World::InstantiateOptions o;
    o.active = false;
    engine::SceneObject* stage = w->Instantiate("Prefabs/Stage/Stage_" + std::to_string(n), o);
    ASSERT_NE(stage, nullptr);
    std::vector<int> battles;
    // Stays 0 when no boss part with a container is found, which fails below as soon as an earlier
    // stage had a boss quota above 0.
    int boss = 0;
    for (LevelPart* p : stage->GetComponentsInChildren<LevelPart>(true)) {
      auto* c = p->GetComponentInChildren<game::EnemyContainer>(true);
      if (!c) continue;
      if (p->mPartType == PartType::BattlePart) battles.push_back(c->needKillEnemyCount);
      if (p->mPartType == PartType::BossPart) boss = c->needKillEnemyCount;
    }
    // Only positions both stages have are compared. From quotas 10, 12 to 10, 14, 8 passes, since
    // the third part is new; from 10, 12 to 12, 10 fails at battle 2.
    for (size_t i = 0; i < std::min(battles.size(), previousBattles.size()); ++i)
      EXPECT_GE(battles[i], previousBattles[i]) << "battle " << i + 1;
    EXPECT_GE(boss, previousBoss);
    previousBattles = battles;
    previousBoss = boss;
    w->Destroy(stage);
    w.Step();
  }
}

}  // namespace

namespace {

// The gate stages: every part each configuration names loads, the start and rest parts give the
// hero a stand point, a random build finds a first battle part, and the default stage ends with
// a boss whose death ends the run.
TEST(StageContent, EveryGateStageBuildsFromItsParts) {
  // The world must exist before the registry is asked for, and it has to outlive the loop, which
  // reads the registry's configurations and builds their prefabs in it.
  testing_support::TestWorld w;
  game::StageControl* registry = game::StageControl::Instance();
  ASSERT_NE(registry, nullptr);
  ASSERT_FALSE(registry->_stageControls.empty());
  EXPECT_TRUE(w->resources().errors().empty()) << w->resources().errors().front();
  for (const game::StageConfig& c : registry->_stageControls) {
    SCOPED_TRACE("gate stage " + std::to_string(c.stageNo));
    // The check inside is an EXPECT because this lambda returns a value and an ASSERT needs a void
    // function. A prefab that does not load yields an empty list, which the size checks of the
    // callers then report.
    auto parts = [&](const engine::PrefabRef& ref) {
      engine::World::InstantiateOptions o;
      o.active = false;
      engine::SceneObject* go = w->Instantiate(ref.path, o);
      EXPECT_NE(go, nullptr) << ref.path;
      std::vector<LevelPart*> out = go ? go->GetComponentsInChildren<LevelPart>(true) : std::vector<LevelPart*>{};
      return out;
    };
    for (const auto* list : {&c.startParts, &c.restParts})
      for (const engine::PrefabRef& ref : *list) {
        const std::vector<LevelPart*> p = parts(ref);
        // A start or rest prefab holds exactly one part. This has to be an ASSERT, since front()
        // follows.
        ASSERT_EQ(p.size(), 1u) << ref.path;
        auto* control = p.front()->GetComponentInChildren<game::LogicWallControl>(true);
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->standPointTrans) << ref.path;
        EXPECT_TRUE(control->IsRestPart) << ref.path;
      }
    // Counts the level parts whose template name contains "part1". A random build needs at least
    // one of them to begin its battles with.
    int firsts = 0;
    for (const engine::PrefabRef& ref : c.levelParts) {
      EXPECT_EQ(parts(ref).size(), 1u) << ref.path;
      firsts += game::StageConfig::TemplateName(ref).find("part1") != std::string_view::npos;
    }
    EXPECT_GT(firsts, 0);
    for (const engine::PrefabRef& ref : c.endParts) EXPECT_EQ(parts(ref).size(), 1u) << ref.path;
    // Unlike the single parts above, the default stage is one prefab with the whole run inside, so
    // its first and last entries are the opening and the end.
    const std::vector<LevelPart*> whole = parts(c.DefaultStage);
    ASSERT_GE(whole.size(), 2u);
    EXPECT_TRUE(whole.front()->GetComponentInChildren<game::LogicWallControl>(true)->IsRestPart);
    EXPECT_EQ(whole.back()->mPartType, PartType::BossPart);
    int bosses = 0;
    for (const game::EnemyBase* e : whole.back()->object().GetComponentsInChildren<game::EnemyBase>(true)) bosses += e->IsBossKind();
    EXPECT_EQ(bosses, 1);
    EXPECT_FALSE(c.supportEnemys.empty());
    // Errors are not cleared between configurations in this test, so the first gate stage named in
    // a failure is the one to look at.
    EXPECT_TRUE(w->resources().errors().empty()) << w->resources().errors().front();
  }
}

}  // namespace
