// The shipped spawners, in every scene and prefab: each stage spawner has its points and its
// child node, each of its entries names a template with EnemyRoot at its root, and each
// support spawner has a point.
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using testing_support::TestWorld;
using Json = nlohmann::json;

namespace {

// Looks at this node's own components and not at its children. The contains check has to come
// first, because indexing a const Json with an absent key is undefined. A component without a type
// counts as an empty name.
bool Has(const Json& o, const std::string& type) {
  if (!o.contains("components")) return false;
  for (const Json& c : o["components"])
    if (c.value("type", "") == type) return true;
  return false;
}

// Searches direct children and returns the first match. The pointer leads into the given document,
// so it is good only while that document lives.
const Json* Child(const Json& o, const std::string& name) {
  if (!o.contains("children")) return nullptr;
  for (const Json& c : o["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// Tests the node itself first, then goes down depth first and stops at the first hit.
bool AnyBelow(const Json& o, const std::string& type) {
  if (Has(o, type)) return true;
  if (o.contains("children"))
    for (const Json& c : o["children"])
      if (AnyBelow(c, type)) return true;
  return false;
}

// Visits a parent before its children and builds the trace path on the way: a node "B" under "A"
// in scene "S" is reported as "S/A/B".
void Walk(const Json& o, const std::string& at, const std::function<void(const Json&, const std::string&)>& visit) {
  const std::string path = at + "/" + o.value("name", "?");
  visit(o, path);
  if (o.contains("children"))
    for (const Json& c : o["children"]) Walk(c, path, visit);
}

TEST(SpawnerContent, EveryShippedSpawnerHasItsPointsChildNodeAndTemplates) {
  TestWorld probe;
  engine::Resources& res = probe->resources();
  int stageSpawners = 0, supportSpawners = 0;
  // An ASSERT inside this lambda leaves the lambda, not the test, so the walk continues with the
  // next node and one broken spawner does not hide the others.
  auto check = [&](const Json& o, const std::string& path) {
    if (Has(o, "EnemyNewSpawner")) {
      ++stageSpawners;
      SCOPED_TRACE(path);
      const Json* points = Child(o, "SpawnPoints");
      ASSERT_NE(points, nullptr);
      // Has gives a bool, so every direct child with a NewSpawnPoint adds one and other children
      // add nothing.
      int n = 0;
      if (points->contains("children"))
        for (const Json& p : (*points)["children"]) n += Has(p, "NewSpawnPoint");
      EXPECT_GE(n, 1);
      EXPECT_NE(Child(o, "Child"), nullptr);
      for (const Json& c : o["components"]) {
        // Has only told that such a component exists on the node; this loop finds the one that
        // holds the data.
        if (c.value("type", "") != "EnemyNewSpawner") continue;
        ASSERT_TRUE(c.contains("enemyData") && !c["enemyData"].empty());
        for (const Json& d : c["enemyData"]) {
          const std::string t = d.value("enemy", "");
          auto prefab = res.LoadJson(t);
          ASSERT_TRUE(prefab) << t;
          EXPECT_TRUE(Has(*prefab, "EnemyRoot")) << t;
        }
      }
    }
    // A separate test and not an else, so a node with both components is checked and counted as
    // both kinds. Here the point may lie at any depth.
    if (Has(o, "EnemySpawn")) {
      ++supportSpawners;
      EXPECT_TRUE(AnyBelow(o, "SpawnPoint")) << path;
    }
  };
  for (const std::string& scene : res.List("Scenes", ".json")) {
    auto j = res.LoadJson(scene);
    ASSERT_TRUE(j) << scene;
    // A scene file keeps its root nodes in an "objects" array, while a prefab file is itself the
    // root node and is walked directly below.
    for (const Json& o : j->value("objects", Json::array())) Walk(o, scene, check);
  }
  for (const std::string& prefab : res.List("Prefabs", ".json")) {
    auto j = res.LoadJson(prefab);
    ASSERT_TRUE(j) << prefab;
    Walk(*j, prefab, check);
  }
  // The checks above run only for spawners that were found, so these minimums keep the test from
  // passing when the walk finds none.
  EXPECT_GE(stageSpawners, 4);
  EXPECT_GE(supportSpawners, 2);
}

}  // namespace
