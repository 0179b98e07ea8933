#include "tools/contentgen/RaceContent.h"

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr int kRaces = 20;
constexpr double kRoad = 12;        // the floor runs from x -12 to 12; cars keep within ±10
constexpr double kLane = 9;         // targets and props stand within ±9
constexpr double kWallHeight = 3;
constexpr double kStartLength = 20, kBattleLength = 30, kRaceLength = 100, kFinishLength = 40;
constexpr const char* kCars[] = {"RaceTaxi", "RaceArmoredCar", "RaceCoffin"};

struct Target {
  const char* role;
  int score;
  const char* colour;
  double w, h, d;  // size, m
};
// A target worth more is bigger and rarer.
const Target kTargets[] = {
    {"Zombie", 1, "#6FA85A", 0.8, 1.8, 0.6},
    {"Soldier", 3, "#4E6A8E", 0.8, 1.8, 0.6},
    {"Car", 5, "#C0392B", 1.8, 1.4, 3.2},
    {"Truck", 10, "#E67E22", 2.4, 2.4, 4.5},
};
const int kTargetWeights[] = {6, 4, 2, 1};

struct Lcg {
  uint64_t s;
  explicit Lcg(uint64_t seed) : s(seed * 2862933555777941757ull + 3037000493ull) {}
  double Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>((s >> 11) & ((1ull << 53) - 1)) / static_cast<double>(1ull << 53);
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }
};

double R2(double v) { return Round2(v); }

Json Block(const std::string& name, const std::string& layer, Json pos, const Json& size, const std::string& colour) {
  Json n = Node(name, std::move(pos), Json::array({Json{{"type", "BoxCollider"}, {"size", size}}}),
                Json::array({Node("Mesh", At(0, 0, 0), Shape("Box", colour), Json::array(), size)}));
  n["layer"] = layer;
  return n;
}

// A logic wall at local z 0 of its parent: the barrier and the crossing trigger.
Json WallNode(const std::string& name, const std::string& base, bool endWall) {
  const std::string self = base + name;
  Json wall = Node("Wall", At(0, kWallHeight / 2, 0), Json::array({Json{{"type", "BoxCollider"}, {"size", At(2 * kRoad, kWallHeight, 1)}}}),
                   Json::array({Node("Mesh", At(0, 0, -1), Mesh("Box", Material(endWall ? "#8E3B46" : "#4E6A8E", "")), Json::array(),
                                     At(2 * kRoad, kWallHeight, 1))}));
  wall["layer"] = "Wall";
  Json trigger = Node("Trigger", At(0, kWallHeight / 2, 0),
                      Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(2 * kRoad, kWallHeight, 2)}},
                                   Json{{"type", "LogicWallTrigger"}}}));
  return Node(name, At(0, 0, 0), Json::array({Json{{"type", "LogicWall"}, {"wallGo", Ref(self + "/WallGo")}, {"HideEvent", Json::array()}}}),
              Json::array({Node("WallGo", At(0, 0, 0), Json::array(), Json::array({wall})), trigger}));
}

// One part along +z from its origin; `root` leads its references ("<name>/").
Json PartNode(const std::string& name, const std::string& partType, double length, bool rest, int quota, const std::string& floor,
              const std::string& root) {
  Json comps = Json::array({Json{{"type", "LevelPart"}, {"partType", partType}}});
  if (quota > 0) comps.push_back(Json{{"type", "EnemyContainer"}, {"needKillEnemyCount", quota}});
  Json children = Json::array();
  children.push_back(Block("Floor", "Ground", At(0, -0.25, length / 2), At(2 * kRoad, 0.5, length), floor));
  // Lane marks every 10 m and the road's edges, so speed and lane read at a glance.
  for (double z = 5; z < length; z += 10)
    children.push_back(Node("Stripe", At(0, 0.01, z), Shape("Box", "#F2F2F2"), Json::array(), At(0.4, 0.02, 4)));
  for (double x : {-10.0, 10.0}) children.push_back(Node("Edge", At(x, 0.01, length / 2), Shape("Box", "#F2C14E"), Json::array(), At(0.3, 0.02, length)));
  children.push_back(Block("SideL", "Wall", At(-kRoad - 0.25, 1, length / 2), At(0.5, 2, length), "#3B3F4A"));
  children.push_back(Block("SideR", "Wall", At(kRoad + 0.25, 1, length / 2), At(0.5, 2, length), "#3B3F4A"));
  const std::string control = root + "LogicWallControl/";
  Json startWall = WallNode("StartWall", control, false);
  Json endWall = WallNode("EndWall", control, true);
  endWall["position"] = At(0, 0, length);
  children.push_back(Node("LogicWallControl", At(0, 0, 0),
                          Json::array({Json{{"type", "LogicWallControl"},
                                            {"IsRestPart", rest},
                                            {"StartWall", Ref(control + "StartWall")},
                                            {"EndWall", Ref(control + "EndWall")},
                                            {"standPointTrans", Ref(control + "StandPoint")}}}),
                          Json::array({Node("StandPoint", At(0, 0, 3)), startWall, endWall})));
  return Node(name, At(0, 0, 0), comps, children);
}

Json TargetPrefab(const Target& t) {
  Json body = Node(t.role, At(0, 0, 0),
                   Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                Json{{"type", "BoxCollider"}, {"center", At(0, t.h / 2, 0)}, {"size", At(t.w, t.h, t.d)}},
                                Json{{"type", "PropHolder"}, {"PropList", Json::array({Prop("Hp", 10, 1), Prop("MoveSpeed", 0, 0), Prop("SearchRange", 0, 0)})}},
                                Json{{"type", "RaceEnemy"}, {"roleType", t.role}, {"_searchStyle", "RangeSearch"}, {"patrolStyle", "Stay"}},
                                Json{{"type", "RaceScore"}, {"Score", t.score}}}),
                   Json::array({Node("Model", At(0, t.h / 2, 0), Shape("Box", t.colour), Json::array(), At(t.w, t.h, t.d)),
                                Node("Mark", At(0, t.h + 0.15, 0), Shape("Box", "#FFFFFF"), Json::array(), At(0.3 * t.score / 10 + 0.3, 0.1, 0.3))}));
  body["layer"] = "Enemy";
  return Json{{"name", std::string("Target_") + t.role}, {"components", Json::array({Json{{"type", "EnemyRoot"}}})}, {"children", Json::array({body})}};
}

const Target& PickTarget(Lcg& rng) {
  int total = 0;
  for (int w : kTargetWeights) total += w;
  int r = static_cast<int>(rng.Next() * total);
  for (int i = 0; i < 4; ++i) {
    if (r < kTargetWeights[i]) return kTargets[i];
    r -= kTargetWeights[i];
  }
  return kTargets[0];
}

int RaceParts(int n) { return 2 + n / 5; }
int TargetsPerPart(int n) { return 8 + n / 2; }
int BuildingsPerPart(int n) { return 1 + n / 10; }

std::string List(int a, int b, int c, int d) {
  std::ostringstream s;
  s << a << "," << b << "," << c << "," << d;
  return s.str();
}

}  // namespace

void GenerateRaceContent() {
  for (const Target& t : kTargets) Emit(std::string("Prefabs/Race/Target_") + t.role + ".json", TargetPrefab(t).dump(1) + "\n");

  std::string table =
      "# The race rows, written by tools/contentgen (RaceContent.cpp): do not edit by hand.\n"
      "# key\tpath\tprefab\tcoin\tdiamond\tcard\tmaxScore\tadCharacter\n";
  for (int n = 1; n <= kRaces; ++n) {
    Lcg rng(static_cast<uint64_t>(n));
    Json parts = Json::array();
    // The hero stands at the origin, inside the start part.
    Json start = PartNode("Start", "RestPart", kStartLength, true, 0, "#6E7F5C", "Start/");
    start["position"] = At(0, 0, -8);
    parts.push_back(start);
    double z = kStartLength - 8;

    // The battle part offers the car: walking into the trigger takes it, which is the part's kill.
    Json battle = PartNode("Battle", "BattlePart", kBattleLength, false, 1, "#6E7F5C", "Battle/");
    battle["position"] = At(0, 0, R2(z));
    Json holder = Node("AdEnemyRace", At(0, 0, 0),
                       Json::array({Json{{"type", "AdEnemyRace"},
                                         {"standPoints", Json::array({Ref("Battle/AdEnemyRace/StandPoint")})},
                                         {"triggers", Json::array({Ref("Battle/AdEnemyRace/Trigger")})}}}),
                       Json::array({Node("StandPoint", At(0, 0, 12)),
                                    Node("Trigger", At(0, 0, 5),
                                         Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, 1, 0)}, {"size", At(6, 2, 2)}},
                                                      Json{{"type", "BaseTriggerNew"},
                                                           {"Triggered", Json::array({Json{{"target", Ref("Battle/AdEnemyRace")}, {"message", "GetAdEnemy"}}})}}}),
                                         Json::array({Node("Ring", At(0, 0.03, 0), Shape("Cylinder", "#4FC3F7"), Json::array(), At(3, 0.02, 3))}))}));
    battle["children"].push_back(holder);
    parts.push_back(battle);
    z += kBattleLength;

    int maxScore = 0;
    const int raceParts = RaceParts(n);
    for (int p = 0; p < raceParts; ++p) {
      const std::string name = "Race_" + std::to_string(p + 1);
      const int targets = TargetsPerPart(n);
      // The quota stays above the targets: the part is never cleared by its kills.
      Json part = PartNode(name, "RacePart", kRaceLength, false, targets + 1, p % 2 ? "#5C6470" : "#565E69", name + "/");
      part["position"] = At(0, 0, R2(z));
      Json& kids = part["children"];
      for (int t = 0; t < targets; ++t) {
        const Target& target = PickTarget(rng);
        maxScore += target.score;
        const double tz = 12 + (kRaceLength - 22) * (t + rng.Range(0.1, 0.9)) / targets;
        kids.push_back(Json{{"prefab", std::string("Prefabs/Race/Target_") + target.role},
                            {"name", std::string("Target_") + target.role},
                            {"position", At(R2(rng.Range(-kLane, kLane)), 0, R2(tz))},
                            {"rotation", At(0, 180, 0)}});
      }
      // Fences slow the car down (and only a ramming car breaks them).
      for (int b = 0; b < BuildingsPerPart(n); ++b)
        kids.push_back(Json{{"prefab", "Prefabs/Stage/Building/Building_Fence"},
                            {"name", "Building_Fence"},
                            {"position", At(R2(rng.Range(-kLane + 3, kLane - 3)), 0, R2(rng.Range(20, kRaceLength - 15)))}});
      Json pad = Node("SpeedUp", At(R2(rng.Range(-6, 6)), 0.15, R2(kRaceLength * 0.3)),
                      Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(5, 0.3, 4)}}, Json{{"type", "RaceSpeedUp"}}}),
                      Json::array({Node("Mesh", At(0, 0, 0), Mesh("Box", Material("#00E5FF", "#0090B0")), Json::array(), At(5, 0.05, 4)),
                                   Node("Arrow", At(0, 0.05, 0.8), Mesh("Box", Material("#FFFFFF", "#80F0FF")), Json::array(), At(1, 0.05, 1.6))}));
      pad["layer"] = "Shatter";
      kids.push_back(pad);
      for (int b = 0; b < 2; ++b) {
        Json barrel = Node("Barrel", At(R2(rng.Range(-kLane, kLane)), 0.6, R2(rng.Range(10, kRaceLength - 10))),
                           Json::array({Json{{"type", "Rigidbody"}, {"mass", 0.5}},
                                        Json{{"type", "BoxCollider"}, {"size", At(0.9, 1.2, 0.9)}}, Json{{"type", "RaceTrigger"}}}),
                           Json::array({Node("Mesh", At(0, 0, 0), Shape("Cylinder", "#D84315"), Json::array(), At(0.9, 0.6, 0.9))}));
        kids.push_back(barrel);
      }
      parts.push_back(std::move(part));
      z += kRaceLength;
    }

    // The finish line: the boss part's start wall.
    Json finish = PartNode("Finish", "BossPart", kFinishLength, false, 0, "#6E7F5C", "Finish/");
    finish["position"] = At(0, 0, R2(z));
    finish["children"].push_back(Node("FinishLine", At(0, 0.02, 0.5), Shape("Box", "#FFFFFF"), Json::array(), At(2 * kRoad, 0.03, 1)));
    finish["children"].push_back(Inactive(Node("system_end_settlement_loop", At(0, 3, 6),
                                               Json::array({Json{{"type", "ParticleSystem"}, {"duration", 1.0}, {"looping", true}, {"playOnAwake", true},
                                                                 {"startLifetime", 1.0}, {"startSpeed", 4}, {"startSize", 0.4},
                                                                 {"startColor", "#FFD54F"}, {"maxParticles", 80}, {"rateOverTime", 40},
                                                                 {"shape", "Sphere"}, {"shapeRadius", 1.0}}}))));
    finish["children"].push_back(Block("EndCap", "Wall", At(0, kWallHeight / 2, kFinishLength + 0.25), At(2 * kRoad + 1, kWallHeight, 0.5), "#3B3F4A"));
    parts.push_back(finish);

    Emit("Prefabs/Race/Race_" + std::to_string(n) + ".json", Node("Race_" + std::to_string(n), At(0, 0, 0), Json::array(), parts).dump(1) + "\n");

    const int coin = 40 + 10 * n, diamond = 2 + n / 4;
    std::ostringstream row;
    row << n << "\tPrefabs/Race/\tRace_" << n << "\t" << List(coin, 2 * coin, 3 * coin, 4 * coin) << "\t"
        << List(diamond, 2 * diamond, 3 * diamond, 4 * diamond) << "\t" << List(0, 1, 1 + n / 10, 2 + n / 10) << "\t" << maxScore << "\t"
        << kCars[(n - 1) % 3] << "," << kCars[n % 3] << "\n";
    table += row.str();
  }
  Emit("Tables/Source/RaceStageTemplate.tsv", table);
}

}  // namespace contentgen
