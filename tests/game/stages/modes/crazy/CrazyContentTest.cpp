// The Crazy mode's content: every row of the three tables names an arena that holds its
// clock, one battle part with a stand point, a container whose quota no wave can reach and a
// last spawner for the Crazy boss, and whose mesh leads from the stand point to every spawn
// point; the card pool's allies have an enemy and a playable body,
// its weapons are small-weapon kinds, every weight is positive, every face has its picture
// and its text in both languages.
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/config/GameConfig.h"
#include "game/data/tables/CrazyStageOutTemplate.h"
#include "game/data/tables/CrazyStageSimulateTemplate.h"
#include "game/data/tables/CrazyStageTemplate.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"
#include "game/enemies/spawners/NewSpawnPoint.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "game/stages/modes/crazy/CrazyStageSO.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <set>
#include <string>

namespace {

using nlohmann::json;

void Walk(const json& node, const std::function<void(const json&)>& visit) {
  visit(node);
  if (node.contains("children"))
    for (const json& c : node["children"]) Walk(c, visit);
}

// Counts over the whole tree under the node. An empty also tests as false, so without it a
// component counts by its type alone; with it the component must pass both.
int CountComponents(const json& node, const std::string& type, const std::function<bool(const json&)>& also = {}) {
  int n = 0;
  Walk(node, [&](const json& o) {
    if (o.contains("components"))
      for (const json& c : o["components"])
        if (c.value("type", "") == type && (!also || also(c))) ++n;
  });
  return n;
}

// The key has a row of its own in the table's source.
bool HasText(const std::string& table, const std::string& key) {
  engine::World* w = engine::World::Current();
  std::ifstream in(w->resources().contentDir() + "/Tables/Source/" + table + ".tsv");
  std::stringstream ss;
  ss << in.rdbuf();
  // The newline before and the tab after pin the key to a whole first cell: Weapon:A doesn't match
  // a row Weapon:AB. The file's first line has no newline before it, so it can't match, and a file
  // that can't be opened yields empty text and false.
  return ss.str().find("\n" + key + "\t") != std::string::npos;
}

TEST(CrazyContent, EveryRowBuildsAnArenaThatOnlyItsCrazyBossEnds) {
  testing_support::TestWorld tw;
  engine::Resources& res = tw->resources();
  // Rows may share an arena, so the set keeps each path once and its prefab is checked a single
  // time.
  std::set<std::string> arenas;
  auto rows = [&](const auto& list, const char* table) {
    EXPECT_GE(list.size(), 500u) << table;
    for (const auto* row : list) arenas.insert(row->path + row->prefab);
  };
  rows(game::CrazyStageTemplate::Lis(), "CrazyStageTemplate");
  rows(game::CrazyStageOutTemplate::Lis(), "CrazyStageOutTemplate");
  rows(game::CrazyStageSimulateTemplate::Lis(), "CrazyStageSimulateTemplate");
  ASSERT_FALSE(arenas.empty());
  for (const std::string& path : arenas) {
    SCOPED_TRACE(path);
    auto prefab = res.LoadJson(path);
    ASSERT_TRUE(prefab);
    EXPECT_EQ(CountComponents(*prefab, "CrazyStageLevelConfig"), 1);
    EXPECT_EQ(CountComponents(*prefab, "LevelPart"), 1);
    EXPECT_EQ(CountComponents(*prefab, "LogicWallControl", [](const json& c) { return c.contains("standPointTrans"); }), 1);
    // Compares counts, not places: there must be as many mesh sources as solid boxes. A box with
    // no isTrigger entry counts as solid.
    EXPECT_EQ(CountComponents(*prefab, "NavMeshSource"), CountComponents(*prefab, "BoxCollider", [](const json& c) { return !c.value("isTrigger", false); }));
    EXPECT_EQ(CountComponents(*prefab, "EnemyNewSpawner", [](const json& c) { return c.value("IsBossSpawner", false); }), 1);
    // quota is the container's kill count and most an upper limit on what the spawners can make.
    // With no container the quota stays 0 and the check at the end fails.
    int quota = 0, most = 0;
    Walk(*prefab, [&](const json& o) {
      for (const json& c : o.value("components", json::array())) {
        if (c.value("type", "") == "EnemyContainer") quota = c.value("needKillEnemyCount", 0);
        if (c.value("type", "") != "EnemyNewSpawner") continue;
        for (const json& d : c["enemyData"]) EXPECT_TRUE(res.Exists(d["enemy"].get<std::string>())) << d["enemy"];
        // A timed wave makes at most one batch per interval over its time, on top of the boss.
        most += c.value("IsBossSpawner", false)
                    ? 1
                    : static_cast<int>(c.value("finishTime", 0.0) / c.value("spawnInterval", 1.0) + 1) * c.value("onceSpawnCount", 1);
      }
    });
    // The quota must be strictly above the limit, or killing every enemy could reach it. A wave
    // with finishTime 10, spawnInterval 4 and onceSpawnCount 2 adds int(10 / 4 + 1) * 2 = 6 and
    // the boss spawner adds 1, so a quota of 7 would fail and 8 would pass.
    EXPECT_GT(quota, most);
  }
}

// Each arena as its run builds it: the mesh laid over its floors leads from the stand point
// to every spawn point of every wave.
TEST(CrazyContent, EveryArenasMeshLeadsFromTheStandPointToEverySpawnPoint) {
  using Mode = game::CrazyBattleMode;
  struct Use {
    Mode mode;
    int level;
  };
  std::map<std::string, Use> arenas;  // each arena's first row
  auto rows = [&](const auto& list, Mode mode) {
    // emplace leaves a path that is already there alone, so an arena shared by several tables runs
    // in the mode listed first, city defence before outside and simulate.
    for (const auto* row : list) arenas.emplace(row->path + row->prefab, Use{mode, std::stoi(row->key)});
  };
  {
    // The tables are read in a world of their own that closes with this block, before the loop
    // makes its game harnesses. The map holds copies of the strings and numbers, so nothing in it
    // points at a table row.
    testing_support::TestWorld tables;
    rows(game::CrazyStageTemplate::Lis(), Mode::CityDefense);
    rows(game::CrazyStageOutTemplate::Lis(), Mode::OutsideDefense);
    rows(game::CrazyStageSimulateTemplate::Lis(), Mode::Simulate);
  }
  ASSERT_GE(arenas.size(), 4u);
  for (const auto& [path, use] : arenas) {
    SCOPED_TRACE(path);
    testing_support::GameHarness game;
    const std::string_view key = use.mode == Mode::CityDefense ? game::CrazyStageManager::kCityStageLevelKey
                                                               : game::CrazyStageManager::kStageLevelKey;
    // The level goes into the store before the run starts and the mode into the manager before the
    // scene loads, since the two pick the row that gets built. City defence reads its level from a
    // key of its own.
    game.store().SetInt(key, use.level);
    auto run = game.NewRun();
    game::CrazyStageManager* m = game::CrazyStageManager::Instance();
    ASSERT_NE(m, nullptr);
    m->CrazyBattleMode = use.mode;
    m->TimeRangeNo = 0;
    run->LoadScene(std::string(game::CrazyStageManager::SceneOf(use.mode)));
    run->Step();
    // Makes sure the arena under test is the one that was built; otherwise the mesh checks below
    // would speak for another.
    ASSERT_EQ(m->CurrentStageConfig->path + m->CurrentStageConfig->prefab, path);
    ASSERT_TRUE(engine::NavMesh::isBuilt());
    game::LevelPart* part = run->world().FindObjectOfType<game::LevelPart>(true);
    ASSERT_NE(part, nullptr);
    ASSERT_TRUE(part->logicWallControl && part->logicWallControl->standPointTrans);
    const engine::Vec3 stand = part->logicWallControl->standPointTrans->position();
    int points = 0;
    for (game::EnemyNewSpawner* spawner : run->world().FindObjectsOfType<game::EnemyNewSpawner>(true))
      for (game::NewSpawnPoint* p : spawner->object().GetComponentsInChildren<game::NewSpawnPoint>(true)) {
        ++points;
        EXPECT_TRUE(engine::NavMesh::HasCompletePath(stand, p->transform().position()))
            << spawner->object().name() << "/" << p->object().name();
      }
    // Also keeps the test from passing on an arena where the loop found no spawn point at all.
    EXPECT_GE(points, 5) << "four waves and the last boss";
  }
}

TEST(CrazyContent, TheCardPoolHasAlliesWithBodiesEveryWeaponAndTheirFaces) {
  testing_support::TestWorld tw;
  game::CrazyStageSO::ResetInstance();
  const game::CrazyStageSO& so = game::CrazyStageSO::Instance();
  EXPECT_TRUE(tw->resources().errors().empty());
  int allies = 0;
  std::set<int> kinds;
  for (const auto& c : so.CardInfos) {
    EXPECT_GT(c.weight, 0);
    if (c.cardType == game::CrazyStageSO::CardType::Actor) {
      // The enum's name is the shared key: both prefabs, the picture and the text rows are looked
      // up by it, so renaming a role means renaming those too.
      const std::string role = game::EnumName(c.roleType);
      SCOPED_TRACE(role);
      ++allies;
      EXPECT_TRUE(tw->resources().Exists("Prefabs/AllItem/Enemy/Enemy_" + role));
      EXPECT_TRUE(tw->resources().Exists("Prefabs/AllItem/Player/Player_" + role));
      EXPECT_TRUE(tw->resources().Exists("UI/Texture/UITexture/card/icon_in/" + role + ".png"));
      for (const char* table : {"StringTemplate", "StringTemplate_Chinese"}) EXPECT_TRUE(HasText(table, "RoleName:" + role)) << table;
    } else {
      ASSERT_EQ(c.cardType, game::CrazyStageSO::CardType::Weapon);
      const std::string kind = game::EnumName(c.lootObject);
      SCOPED_TRACE(kind);
      kinds.insert(static_cast<int>(c.lootObject));
      EXPECT_TRUE(tw->resources().Exists("UI/Texture/UITexture/hud/Weaponicon/icon_Loot" + kind + ".png"));
      for (const char* table : {"StringTemplate", "StringTemplate_Chinese"}) EXPECT_TRUE(HasText(table, "Weapon:" + kind)) << table;
    }
  }
  EXPECT_GE(allies, 3);
  // Twenty-one different whole numbers with 100 as the least and 120 as the greatest leave no gap,
  // so the pool holds each kind in that range. A kind listed twice doesn't add to the count,
  // because kinds is a set.
  EXPECT_EQ(kinds.size(), 21u);
  EXPECT_EQ(*kinds.begin(), 100);
  EXPECT_EQ(*kinds.rbegin(), 120);
  game::CrazyStageSO::ResetInstance();
}

}  // namespace

namespace {

// The hub's Crazy widgets: windows that each start before they end, the shipped repair time,
// and one window item per window carrying its times and every mark.
TEST(CrazyContent, TheHubListsEveryWindowWithAllItsMarks) {
  testing_support::TestWorld tw;
  game::GameConfig::ResetInstance();
  const game::GameConfig& config = game::GameConfig::Instance();
  ASSERT_FALSE(config.timeRangeList.empty());
  EXPECT_EQ(config.buildRepairTime, 43200);
  for (const game::TimeRange& w : config.timeRangeList) {
    SCOPED_TRACE(w.startTime + "~" + w.endTime);
    // Compared as parsed times, not as text, where 9:00 would sort after 10:00. The start has to
    // be the smaller one, so a window can't run over midnight.
    EXPECT_LT(game::TimeRange::ParseTimeString(w.startTime), game::TimeRange::ParseTimeString(w.endTime));
  }
  auto hub = tw->resources().LoadJson("UI/Prefabs/Crazy/CrazyHub");
  ASSERT_TRUE(hub);
  // Points into the tree owned by hub, which has to outlive it. If several nodes carry a
  // DefenceInfo, the last one visited is kept.
  const json* info = nullptr;
  Walk(*hub, [&](const json& o) {
    if (o.contains("components"))
      for (const json& c : o["components"])
        if (c.value("type", "") == "DefenceInfo") info = &c;
  });
  ASSERT_NE(info, nullptr);
  // A window added to the config needs an item in the hub prefab as well, or the two sizes part
  // here.
  ASSERT_EQ((*info)["infoListGo"].size(), config.timeRangeList.size());
  for (const json& ref : (*info)["infoListGo"]) {
    const std::string path = ref["ref"];
    SCOPED_TRACE(path);
    // Follow the path from the prefab's root.
    const json* item = &*hub;
    // Takes one name per turn: for A/B the first turn finds A and moves at to 2; the second finds
    // no further slash, takes B and sets at to npos, which ends the loop. A name with no matching
    // child makes item null and stops it early.
    for (size_t at = 0; item && at != std::string::npos;) {
      const size_t slash = path.find('/', at);
      const std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
      const json* next = nullptr;
      if (item->contains("children"))
        for (const json& c : (*item)["children"])
          if (c.value("name", "") == name) next = &c;
      item = next;
      at = slash == std::string::npos ? slash : slash + 1;
    }
    ASSERT_NE(item, nullptr);
    std::set<std::string> names;
    if (item->contains("children"))
      for (const json& c : (*item)["children"]) names.insert(c.value("name", ""));
    for (const char* mark : {"time", "Wait", "Playing", "Win", "Fail", "Miss"}) EXPECT_TRUE(names.count(mark)) << mark;
  }
  game::GameConfig::ResetInstance();
}

}  // namespace
