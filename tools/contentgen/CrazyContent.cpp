#include "tools/contentgen/CrazyContent.h"

#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr int kRows = 500;
constexpr int kArenas = 4;
constexpr double kHalf = 18;  // the arena floor runs from -18 to 18 on both axes
constexpr double kWallHeight = 3;
constexpr int kNavEnemy = 3;
constexpr int kNavNotWalkable = 1;
constexpr const char* kEnemy = "Prefabs/AllItem/Enemy/Enemy_";

// The allies a card may hand over: roles with both an enemy and a playable body.
constexpr const char* kAllies[] = {"Soldier", "Tank", "MeleeSoldier", "FlamethrowerTrooper", "ShotgunMan", "DoubleGunMan", "SwordMan", "BunnyGirl"};
constexpr const char* kWeapons[] = {"Assault", "BaseBall", "Claw", "Doublegun", "Keyboard", "Pistol", "Poison", "Shotgun", "SMG", "Gatling", "Dilei",
                                    "Dianju", "Daodan", "Laser", "Motor", "Motorsmall", "Tank", "Staff", "Torch", "Leaf", "Darts"};

struct Arena {
  const char* floor;
  const char* crazyBoss;
  const char* waveBoss;
  std::vector<const char*> crowd;
};
const Arena kArenaPlans[kArenas] = {
    {"#5C6B4E", "Frankenstein", "Gorvan", {"Soldier", "MeleeSoldier", "Zombie"}},
    {"#5E5A6E", "Gorvan", "Pumpkin", {"SwordMan", "ShotgunMan", "Zombie", "Robber"}},
    {"#6E5A4E", "ScareHouse", "Frankenstein", {"MeleeClown", "JumpingClown", "SoldierGun"}},
    {"#4E626E", "Pumpkin", "ScareHouse", {"Mummy", "Coffin", "Woman", "BoxerMan"}},
};

Json Block(const std::string& name, const std::string& layer, Json pos, const Json& size, const std::string& colour, int navArea) {
  Json n = Node(name, std::move(pos), Json::array({Json{{"type", "BoxCollider"}, {"size", size}}, Json{{"type", "NavMeshSource"}, {"area", navArea}}}),
                Json::array({Node("Mesh", At(0, 0, 0), Shape("Box", colour), Json::array(), size)}));
  n["layer"] = layer;
  return n;
}

Json SpawnPoints(const std::vector<std::pair<double, double>>& at) {
  Json points = Json::array();
  int i = 0;
  for (const auto& [x, z] : at)
    points.push_back(Node("Point" + std::to_string(++i), At(x, 0, z), Json::array({Json{{"type", "NewSpawnPoint"}}}),
                          Json::array({Node("Marker", At(0, 0.02, 0), Shape("Cylinder", "#FFB300"), Json::array(), At(0.8, 0.02, 0.8))})));
  return Node("SpawnPoints", At(0, 0, 0), Json::array(), points);
}

// One wave: a spawner that runs for `seconds`, then starts `next`.
Json Wave(const std::string& name, const std::vector<std::string>& enemies, int level, double seconds, double interval, int perBatch,
          Json next, bool bossSpawner, bool withTrigger) {
  Json data = Json::array();
  for (const std::string& e : enemies) data.push_back(Json{{"enemy", std::string(kEnemy) + e}, {"level", level}});
  Json spawner = {{"type", "EnemyNewSpawner"}, {"startDelay", 2},        {"spawnInterval", interval}, {"onceSpawnCount", perBatch},
                  {"spawnRadius", 2},          {"pointLoopType", "Loop"}, {"enemyData", data},         {"limitEnemyNumbers", 24}};
  if (bossSpawner) {
    spawner["IsBossSpawner"] = true;
    spawner["finishType"] = "ByCount";
    spawner["finishSpawnCount"] = 1;
  } else {
    spawner["finishType"] = "ByTime";
    spawner["finishTime"] = seconds;
  }
  Json children = Json::array({SpawnPoints({{-12, 12}, {12, 12}, {12, -4}, {-12, -4}, {0, 14}})});
  children.push_back(Node("Child", At(0, 0, 0), Json::array(), next.is_null() ? Json::array() : Json::array({next})));
  if (withTrigger)
    children.push_back(Node("Trigger", At(0, 1, 1), Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(2 * kHalf, 2, 3)}},
                                                                Json{{"type", "EnemyNewSpawnerTrigger"}}})));
  return Node(name, At(0, 0, 0), Json::array({spawner}), children);
}

Json ArenaPrefab(int a) {
  const Arena& plan = kArenaPlans[a - 1];
  const std::string name = "CrazyArena_" + std::to_string(a);
  const std::string part = "Arena/";
  std::vector<std::string> crowd(plan.crowd.begin(), plan.crowd.end());
  // Four timed waves, each thicker than the last, the second and fourth with an ordinary
  // boss; then the Crazy boss alone.
  Json last = Wave("CrazyBoss", {plan.crazyBoss}, 1, 0, 1, 1, nullptr, true, false);
  Json w4 = Wave("Wave4", {crowd[0], crowd[1], plan.waveBoss}, 1, 50, 1.2, 3, last, false, false);
  Json w3 = Wave("Wave3", crowd, 1, 50, 1.4, 3, w4, false, false);
  Json w2 = Wave("Wave2", {crowd[0], plan.waveBoss, crowd[1]}, 1, 45, 1.6, 2, w3, false, false);
  Json w1 = Wave("Wave1", crowd, 1, 40, 1.8, 2, w2, false, true);

  Json children = Json::array();
  children.push_back(Block("Floor", "Ground", At(0, -0.25, 0), At(2 * kHalf, 0.5, 2 * kHalf), plan.floor, kNavEnemy));
  for (double z = -kHalf + 6; z < kHalf; z += 6)
    children.push_back(Node("Stripe", At(0, 0.01, z), Shape("Box", "#E8E2C8"), Json::array(), At(2 * kHalf - 1, 0.02, 0.3)));
  children.push_back(Block("WallN", "Wall", At(0, kWallHeight / 2, kHalf + 0.25), At(2 * kHalf + 1, kWallHeight, 0.5), "#3B3F4A", kNavNotWalkable));
  children.push_back(Block("WallS", "Wall", At(0, kWallHeight / 2, -kHalf - 0.25), At(2 * kHalf + 1, kWallHeight, 0.5), "#3B3F4A", kNavNotWalkable));
  children.push_back(Block("WallE", "Wall", At(kHalf + 0.25, kWallHeight / 2, 0), At(0.5, kWallHeight, 2 * kHalf), "#3B3F4A", kNavNotWalkable));
  children.push_back(Block("WallW", "Wall", At(-kHalf - 0.25, kWallHeight / 2, 0), At(0.5, kWallHeight, 2 * kHalf), "#3B3F4A", kNavNotWalkable));
  // Cover in the middle, a different shape per arena.
  for (int i = 0; i < a + 1; ++i) {
    const double x = -9 + 18.0 * i / a;
    children.push_back(Block("Cover" + std::to_string(i + 1), "Obstacle", At(x, 0.75, 4 + (i % 2) * 3), At(2, 1.5, 1), "#8D6E63", kNavNotWalkable));
  }
  const std::string control = part + "LogicWallControl/";
  children.push_back(Node("LogicWallControl", At(0, 0, 0),
                          Json::array({Json{{"type", "LogicWallControl"}, {"IsRestPart", false}, {"standPointTrans", Ref(control + "StandPoint")}}}),
                          Json::array({Node("StandPoint", At(0, 0, -4))})));
  children.push_back(w1);
  // The quota stays above what the waves can bring: only the Crazy boss ends the run.
  Json arena = Node("Arena", At(0, 0, 0),
                    Json::array({Json{{"type", "LevelPart"}, {"partType", "BattlePart"}}, Json{{"type", "EnemyContainer"}, {"needKillEnemyCount", 999}}}),
                    children);
  return Node(name, At(0, 0, 0), Json::array({Json{{"type", "CrazyStageLevelConfig"}, {"stageTime", 300}}}), Json::array({arena}));
}

// One mode's rows: offsets rise with the level, rewards with the level and the mode's stake.
std::string Table(const std::string& name, int coinBase, int coinStep, int diamondDiv, int cardDiv, bool fullOffsets) {
  std::ostringstream t;
  t << "# The " << name << " rows, written by tools/contentgen (CrazyContent.cpp): do not edit by hand.\n"
    << "# key\tpath\tprefab\tdifficult\tresourceLV\tdifficultBossAtt\tdifficultBossHP\tdifficultAtt\tdifficultHP\tcoin\tdiamond\tcard\n";
  for (int n = 1; n <= kRows; ++n) {
    const int arena = (n - 1) % kArenas + 1;
    const int d = (n - 1) / 2;
    const int o = fullOffsets ? (n - 1) / 4 : 0;
    t << n << "\tPrefabs/Crazy/\tCrazyArena_" << arena << "\t" << d << "\t" << o << "\t" << o << "\t" << o << "\t" << o << "\t" << o << "\t"
      << coinBase + coinStep * n << "\t" << 5 + n / diamondDiv << "\t" << 1 + n / cardDiv << "\n";
  }
  return t.str();
}

}  // namespace

void GenerateCrazyContent() {
  for (int a = 1; a <= kArenas; ++a) Emit("Prefabs/Crazy/CrazyArena_" + std::to_string(a) + ".json", ArenaPrefab(a).dump(1) + "\n");
  Emit("Tables/Source/CrazyStageTemplate.tsv", Table("city defence", 300, 30, 3, 20, true));
  Emit("Tables/Source/CrazyStageOutTemplate.tsv", Table("outside defence", 200, 20, 4, 25, true));
  Emit("Tables/Source/CrazyStageSimulateTemplate.tsv", Table("practice", 100, 10, 6, 40, false));

  Json cards = Json::array();
  int w = 0;
  for (const char* role : kAllies) cards.push_back(Json{{"cardType", "Actor"}, {"roleType", role}, {"weight", 6 + (w++ % 3) * 2}});
  w = 0;
  for (const char* kind : kWeapons) cards.push_back(Json{{"cardType", "Weapon"}, {"lootObject", kind}, {"weight", 8 + (w++ % 4) * 3}});
  Emit("Config/CrazyStageSO.json", Json{{"CardInfos", cards}}.dump(1) + "\n");
}

}  // namespace contentgen
