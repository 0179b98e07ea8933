#include "tools/contentgen/StageContent.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr int kStages = 420;
constexpr int kStagesPerChapter = 10;
constexpr double kHalfWidth = 6;   // the floor runs from x -6 to 6
constexpr double kWallHeight = 3;
// How high the walls around a part stop bodies: well above what they show, since the bosses
// hurl enemies in arcs that would clear a low wall and be lost off the stage.
constexpr double kBoundHeight = 12;
constexpr const char* kEnemyPrefix = "Prefabs/AllItem/Enemy/Enemy_";
constexpr const char* kHostageSlime = "Prefabs/AllItem/Hostage/HostageSlime";
constexpr const char* kBuilder = "Prefabs/AllItem/Hostage/HostageBuildingWorker";
constexpr int kNavEnemy = 3;        // the enemies' navigation area
constexpr int kNavNotWalkable = 1;

struct Band {
  int first = 0, last = 0;
  std::vector<std::string> pool;
  std::string boss, floor;
  double bossHealth = 1;  // share of the boss template's health
};

enum class Kind { Start, BattleS, BattleM, BattleL, Rest, Bonus, Boss };

struct KindInfo {
  const char* name;
  const char* partType;
  double length;
  bool rest, fight;
};

const KindInfo& Info(Kind k) {
  static const std::map<Kind, KindInfo> m = {
      {Kind::Start, {"Start", "StartPart", 20, true, false}},
      {Kind::BattleS, {"Battle_S", "BattlePart", 30, false, true}},
      {Kind::BattleM, {"Battle_M", "BattlePart", 40, false, true}},
      {Kind::BattleL, {"Battle_L", "BattlePart", 50, false, true}},
      {Kind::Rest, {"Rest", "RestPart", 16, true, false}},
      {Kind::Bonus, {"Bonus", "BonusPart", 30, false, true}},
      {Kind::Boss, {"Boss", "BossPart", 50, false, true}},
  };
  return m.at(k);
}

// A small repeatable generator: the same stage always gets the same placements.
struct Lcg {
  uint64_t s;
  explicit Lcg(uint64_t seed) : s(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  double Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>((s >> 11) & ((1ull << 53) - 1)) / static_cast<double>(1ull << 53);
  }
  double Range(double a, double b) { return a + (b - a) * Next(); }
};

double R2(double v) { return Round2(v); }

// A glow of the colour for emissive placeholder loot.
std::string Shade2(const std::string& colour) {
  float rgb[3];
  return ParseColor(colour, rgb) ? Shade(rgb, 0.4f) : std::string();
}

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::stringstream ss(s);
  std::string item;
  while (std::getline(ss, item, sep))
    if (!item.empty()) out.push_back(item);
  return out;
}

// A box that blocks (collider on `layer`) with its look as a scaled child, so that the collider
// keeps the object's own scale of 1.
Json Block(const std::string& name, const std::string& layer, Json pos, const Json& size, const std::string& colour,
           int navArea, double boundHeight = 0) {
  Json collider = {{"type", "BoxCollider"}, {"size", size}};
  if (const double h = size[1].get<double>(); boundHeight > h) {
    collider["center"] = At(0, (boundHeight - h) / 2, 0);
    collider["size"] = At(size[0].get<double>(), boundHeight, size[2].get<double>());
  }
  Json comps = Json::array({collider});
  if (navArea >= 0) comps.push_back(Json{{"type", "NavMeshSource"}, {"area", navArea}});
  Json n = Node(name, std::move(pos), comps, Json::array({Node("Mesh", At(0, 0, 0), Shape("Box", colour), Json::array(), size)}));
  n["layer"] = layer;
  return n;
}

// A logic wall at local z 0 of its parent: the barrier (a "Wall" child that the wall reshapes to
// one unit deep, one unit behind its line), the crossing trigger and, on an end wall, the lock sign.
Json WallNode(const std::string& name, const std::string& base, double z, bool endWall, bool withLocker) {
  const std::string self = base + name;
  Json barrier = Json::array();
  Json wall = Node("Wall", At(0, kWallHeight / 2, 0),
                   Json::array({Json{{"type", "BoxCollider"},
                                     {"center", At(0, (kBoundHeight - kWallHeight) / 2, 0)},
                                     {"size", At(2 * kHalfWidth, kBoundHeight, 1)}}}),
                   Json::array({Node("Mesh", At(0, 0, -1), Mesh("Box", Material(endWall ? "#8E3B46" : "#4E6A8E", "")), Json::array(),
                                     At(2 * kHalfWidth, kWallHeight, 1))}));
  wall["layer"] = "Wall";
  barrier.push_back(wall);
  Json logic = {{"type", "LogicWall"}, {"wallGo", Ref(self + "/WallGo")}, {"HideEvent", Json::array()}};
  if (withLocker) {
    const std::string locker = self + "/WallGo/WallLocker";
    Json text = Node("Count", At(0, 0, 0),
                     Json::array({Json{{"type", "RectTransform"}, {"sizeDelta", At(240, 90, 0)}},
                                  Json{{"type", "Text"}, {"text", "0/0"}, {"fontSize", 64}, {"color", "#FFFFFF"}, {"alignment", "MiddleCenter"}}}));
    text["components"][0]["sizeDelta"] = Json::array({240, 90});
    Json canvas = Node("Canvas", At(0, 0, -0.3),
                       Json::array({Json{{"type", "RectTransform"}, {"sizeDelta", Json::array({240, 90})}},
                                    Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}}),
                       Json::array({text}), At(0.01, 0.01, 0.01));
    Json sign = Node("Sign", At(0, 0, -0.15), Mesh("Box", Material("#F2C14E", "#3A2A00")), Json::array(), At(2.6, 1.1, 0.2));
    Json lockerNode = Node("WallLocker", At(0, kWallHeight + 0.8, -1),
                           Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Stage/WallLocker"}},
                                        Json{{"type", "WallLocker"}, {"mEnemyNumberText", Ref(locker + "/Canvas/Count")}}}),
                           Json::array({sign, canvas}));
    barrier.push_back(lockerNode);
    logic["HideEvent"] = Json::array({Json{{"target", Ref(locker)}, {"message", "Hide"}}});
  }
  Json trigger = Node("Trigger", At(0, kWallHeight / 2, 0),
                      Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(2 * kHalfWidth, kWallHeight, 2)}},
                                   Json{{"type", "LogicWallTrigger"}}}));
  return Node(name, At(0, 0, z), Json::array({logic}),
              Json::array({Node("WallGo", At(0, 0, 0), Json::array(), barrier), trigger}));
}

// The boss part's finish: the key reveals the cage or a chest, which throws the reward and then
// shows the portal and the exit door.
Json FinishLogic(double z, const std::string& root) {
  const std::string base = root + "MainStageFinishLogic/";
  auto chest = [&](const std::string& name, double x, const std::string& colour, double size) {
    return Node(name, At(x, 0, 0),
                Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Stage/Chest"}},
                             Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, 0.6, 0)}, {"size", At(2.4, 1.2, 2.4)}},
                             Json{{"type", "ChestTrigger"}}}),
                Json::array({Node("Box", At(0, 0.45 * size, 0), Mesh("Box", Material(colour, "")), Json::array(), At(1.4 * size, 0.9 * size, size)),
                             Node("Lid", At(0, 0.95 * size, 0), Mesh("Box", Material("#C9A227", "#3A2A00")), Json::array(),
                                  At(1.5 * size, 0.2 * size, 1.1 * size))}));
  };
  Json chests = Node("Chest", At(0, 0, 0), Json::array(),
                     Json::array({chest("Chest1", 0, "#8B5A2B", 1.0), chest("Chest2", 0, "#5B7DB1", 1.2), chest("Chest3", 0, "#8E3BA8", 1.5)}));
  Json exitPath = Node("ExitPath", At(0, 0, 0), Json::array(),
                       Json::array({Node("Node0", At(3, 0, 2)), Node("Node1", At(5, 0, 6)), Node("Node2", At(5, 0, 8))}));
  Json cage = Node("Cage", At(0, 0, 0),
                   Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, 1, 0)}, {"size", At(3, 2, 3)}},
                                Json{{"type", "CageTrigger"}, {"cageUpGo", Ref(base + "Cage/CageUp")}, {"explosionGo", Ref(base + "Cage/Explosion")},
                                     {"hostageBuildingWorker", Ref(base + "Cage/HostageBuildingWorker")}, {"exitPath", Ref(base + "Cage/ExitPath")}}}),
                   Json::array({Node("Base", At(0, 0.1, 0), Mesh("Box", Material("#555555", "")), Json::array(), At(2.2, 0.2, 2.2)),
                                Node("CageUp", At(0, 1.2, 0), Mesh("Box", Material("#9AA5B1", "")), Json::array(), At(2, 2, 2)),
                                Inactive(Node("Explosion", At(0, 1, 0), Mesh("Sphere", Material("#FFB347", "#FF8000")), Json::array(), At(2.5, 2.5, 2.5))),
                                Json{{"prefab", kBuilder}, {"name", "HostageBuildingWorker"}, {"position", At(0, 0.2, 0)}},
                                exitPath}));
  Json portal = Node("Portal", At(0, 0, 5), Json::array(),
                     Json::array({Node("Ring", At(0, 1.5, 0), Mesh("Cylinder", Material("#7F5AF0", "#4020C0")), Json::array(), At(3, 0.15, 3)),
                                  Node("Glow", At(0, 0.05, 0), Mesh("Box", Material("#B9A6FF", "#6040FF")), Json::array(), At(3, 0.1, 3))}));
  // The door lights up as the hero comes near it.
  const std::string frame = base + "DoorTrigger/Frame/";
  Json lit = Node("Frame", At(0, 0.5, 0),
                  Json::array({Json{{"type", "ExitDoorTrigger"}, {"mTriggerOnGo", Ref(frame + "Lit")}, {"mTriggerOffGo", Ref(frame + "Dark")}}}),
                  Json::array({Node("Dark", At(0, 0, 0), Mesh("Box", Material("#455A64", "")), Json::array(), At(3.4, 3, 0.3)),
                               Inactive(Node("Lit", At(0, 0, 0), Mesh("Box", Material("#FFF59D", "#FFD54F")), Json::array(), At(3.4, 3, 0.3)))}));
  Json approach = Node("Approach", At(0, 0, -3),
                       Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 3}},
                                    Json{{"type", "BaseTriggerNew"}, {"Triggered", Json::array({Json{{"target", Ref(base + "DoorTrigger/Frame")}, {"message", "TriggerOn"}}})}}}));
  Json door = Node("DoorTrigger", At(0, 1, 5),
                   Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(3, 2, 2)}}, Json{{"type", "DoorTrigger"}}}),
                   Json::array({lit, approach}));
  Json logic = {{"type", "MainStageFinishLogic"},
                {"doorTriggerGo", Ref(base + "DoorTrigger")},
                {"cageGo", Ref(base + "Cage")},
                {"chestGo", Ref(base + "Chest")},
                {"chest1Go", Ref(base + "Chest/Chest1")},
                {"chest2Go", Ref(base + "Chest/Chest2")},
                {"chest3Go", Ref(base + "Chest/Chest3")},
                {"portalGo", Ref(base + "Portal")}};
  return Node("MainStageFinishLogic", At(0, 0, z), Json::array({logic}), Json::array({cage, chests, portal, door}));
}

constexpr const char* kHealPoint = "Prefabs/Stage/Prop/HpRecovery";
constexpr const char* kTrap = "Prefabs/Stage/Prop/Trap";

// The stage props: a heal point (standing on its ring asks for an advertisement) and a trap
// that springs once under the hero.
void GenerateProps() {
  Json ring = Node("Ring", At(0, 0.02, 0), Mesh("Cylinder", Material("#66BB6A", "#2E7D32")), Json::array(), At(2.4, 0.03, 2.4));
  Json cross = Node("Cross", At(0, 1.1, 0), Json::array(),
                    Json::array({Node("A", At(0, 0, 0), Mesh("Box", Material("#FFFFFF", "#9CFF9C")), Json::array(), At(0.9, 0.3, 0.3)),
                                 Node("B", At(0, 0, 0), Mesh("Box", Material("#FFFFFF", "#9CFF9C")), Json::array(), At(0.3, 0.9, 0.3))}));
  Json heal = Node("HpRecovery", At(0, 0, 0),
                   Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.2}},
                                Json{{"type", "HpRecovery"}},
                                Json{{"type", "BaseTrigger"},
                                     {"needTriggerTime", 1.0},
                                     {"Triggered", Json::array({Json{{"target", Ref("")}, {"message", "TriggerHpRecovery"}}})}}}),
                   Json::array({ring, cross}));
  Emit(std::string(kHealPoint) + ".json", heal.dump(1) + "\n");
  Json spikes = Node("Spikes", At(0, 0.05, 0), Mesh("Box", Material("#B0BEC5", "")), Json::array(), At(1.8, 0.1, 1.8));
  Json feedback = Node("Feedback", At(0, 0, 0),
                       Json::array({Json{{"type", "FeedbackPlayer"}, {"playHaptic", true}, {"haptic", "HeavyImpact"}, {"sound", "Audio/hit"}}}));
  Json trap = Node("Trap", At(0, 0, 0),
                   Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, 0.5, 0)}, {"size", At(1.8, 1, 1.8)}},
                                Json{{"type", "TrapTrigger"}, {"TriggerByPlayer", true}, {"TriggerByEnemy", false}, {"feedback", Ref("Feedback")}}}),
                   Json::array({spikes, feedback}));
  Emit(std::string(kTrap) + ".json", trap.dump(1) + "\n");
}

// One level part along +z from its origin, without its enemies. `root` leads its references
// ("" for a part that is its own file, "<name>/" inside a stage's file).
Json PartNode(Kind kind, const std::string& name, int quota, const std::string& floorColour, const std::string& root,
              bool finishLogic = true) {
  const KindInfo& k = Info(kind);
  const double L = k.length;
  Json comps = Json::array({Json{{"type", "LevelPart"}, {"partType", k.partType}}});
  if (k.fight) comps.push_back(Json{{"type", "EnemyContainer"}, {"needKillEnemyCount", quota}});
  Json children = Json::array();
  children.push_back(Block("Floor", "Ground", At(0, -0.25, L / 2), At(2 * kHalfWidth, 0.5, L), floorColour, kNavEnemy));
  // Stripes every 10 units, so that running forward reads at a glance.
  for (double z = 5; z < L; z += 10)
    children.push_back(Node("Stripe", At(0, 0.01, z), Shape("Box", "#E8E2C8"), Json::array(), At(2 * kHalfWidth - 1, 0.02, 0.4)));
  children.push_back(Block("SideL", "Wall", At(-kHalfWidth - 0.25, 1, L / 2), At(0.5, 2, L), "#3B3F4A", kNavNotWalkable, kBoundHeight));
  children.push_back(Block("SideR", "Wall", At(kHalfWidth + 0.25, 1, L / 2), At(0.5, 2, L), "#3B3F4A", kNavNotWalkable, kBoundHeight));
  const std::string control = root + "LogicWallControl/";
  Json wallControl = Node("LogicWallControl", At(0, 0, 0),
                          Json::array({Json{{"type", "LogicWallControl"},
                                            {"IsRestPart", k.rest},
                                            {"StartWall", Ref(control + "StartWall")},
                                            {"EndWall", Ref(control + "EndWall")},
                                            {"standPointTrans", Ref(control + "StandPoint")}}}),
                          Json::array({Node("StandPoint", At(0, 0, kind == Kind::Start ? 6 : 3)),
                                       WallNode("StartWall", control, 0, false, false),
                                       WallNode("EndWall", control, L, true, k.fight)}));
  children.push_back(wallControl);
  if (kind == Kind::Rest)
    children.push_back(Json{{"prefab", kHealPoint}, {"name", "HpRecovery"}, {"position", At(-kHalfWidth + 2, 0, L / 2)}});
  if (kind == Kind::BattleL)
    children.push_back(Json{{"prefab", kTrap}, {"name", "Trap"}, {"position", At(-kHalfWidth + 2, 0, L / 2)}});
  if (kind == Kind::Rest)
    children.push_back(Node("SafeZoneLine", At(0, 0.02, L / 2),
                            Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Stage/SafeZoneLine"}},
                                         Json{{"type", "SafeZoneLine"}, {"lineGo", Ref(root + "SafeZoneLine/Line")}}}),
                            Json::array({Inactive(Node("Line", At(0, 0, 0), Mesh("Box", Material("#6BE675", "#2E8B3A")), Json::array(),
                                                       At(2 * kHalfWidth - 0.5, 0.03, L - 2)))})));
  if (kind == Kind::Boss) {
    if (finishLogic) children.push_back(FinishLogic(L - 14, root));
    // The stage's far end: nothing lies beyond it.
    children.push_back(Block("EndCap", "Wall", At(0, kWallHeight / 2, L + 0.25), At(2 * kHalfWidth + 1, kWallHeight, 0.5), "#3B3F4A",
                             kNavNotWalkable, kBoundHeight));
  }
  return Node(name, At(0, 0, 0), comps, children);
}

Json Enemy(const std::string& role, double x, double z, double yaw) {
  return Json{{"prefab", std::string(kEnemyPrefix) + role}, {"name", "Enemy_" + role}, {"position", At(R2(x), 0, R2(z))},
              {"rotation", At(0, R2(yaw), 0)}};
}

// Until the enemy templates exist: a plain enemy of the role (it stands, can be swallowed and
// killed), built as the templates' wrapper root is.
Json PlainEnemy(const std::string& role, double x, double z, double yaw, bool boss) {
  // The stand-in boss is no tougher than its escort: it cannot fight back either.
  Json props = Json::array({Prop("Hp", 40, 4), Prop("MoveSpeed", 2, 0), Prop("SearchRange", 6, 0),
                            Prop("AttackRange", 3, 0)});
  Json enemy = {{"type", "EnemyBase"}, {"roleType", role}, {"level", 1}};
  if (boss) enemy["IsBoss"] = true;
  const std::string colour = boss ? "#6A1B9A" : "#B03A2E";
  Json body = Node("Body", At(0, 0, 0),
                   Json::array({Json{{"type", "PropHolder"}, {"PropList", props}},
                                Json{{"type", "BoxCollider"}, {"center", At(0, 0.85, 0)}, {"size", At(0.9, 1.7, 0.5)}}, enemy}),
                   Json::array({Node("Torso", At(0, 1.05, 0), Shape("Box", colour), Json::array(), At(0.5, 0.6, 0.3)),
                                Node("Head", At(0, 1.55, 0), Shape("Box", "#F2D0A4"), Json::array(), At(0.32, 0.32, 0.32)),
                                Node("LegL", At(-0.13, 0.4, 0), Shape("Capsule", "#333333"), Json::array(), At(0.2, 0.4, 0.2)),
                                Node("LegR", At(0.13, 0.4, 0), Shape("Capsule", "#333333"), Json::array(), At(0.2, 0.4, 0.2))}));
  body["layer"] = "Enemy";
  Json root = Node("Enemy_" + role, At(R2(x), 0, R2(z)), Json::array({Json{{"type", "EnemyRoot"}}}),
                   Json::array({body, Json{{"prefab", "UI/Prefabs/Hud/HudUI_Enemy"}, {"name", "HudUI_Enemy"}}}));
  root["rotation"] = At(0, R2(yaw), 0);
  return root;
}

// The part's boss: its boss template, which is a boss by its kind (the stand-in, without the
// enemy templates, a plain enemy flagged as the boss).
Json BossNode(const std::string& role, double z, bool templates, double health = 1) {
  Json boss = templates ? Enemy(role, 0, z, 180) : PlainEnemy(role, 0, z, 180, true);
  boss["name"] = "Boss_" + role;
  if (!templates || health >= 1) return boss;
  // A share of the template's health: its property list again with the health scaled.
  std::string text;
  Json prefab;
  if (ReadFile(contentDir / (std::string(kEnemyPrefix) + role + ".json"), text)) prefab = Json::parse(text, nullptr, false);
  const Json* body = nullptr;
  if (prefab.is_object() && prefab.contains("children"))
    for (const Json& c : prefab["children"])
      if (c.value("name", "") == role) body = &c;
  if (!body) {
    Error(std::string(kEnemyPrefix) + role, "no body named " + role + " to take the boss's health from");
    return boss;
  }
  for (const Json& comp : (*body)["components"]) {
    if (comp.value("type", "") != "PropHolder") continue;
    Json list = comp["PropList"];
    for (Json& prop : list)
      if (prop.value("propType", "") == "Hp") {
        prop["baseValue"] = R2(prop["baseValue"].get<double>() * health);
        prop["addValue"] = R2(prop["addValue"].get<double>() * health);
      }
    boss["overrides"] = Json{{role, Json::array({Json{{"type", "PropHolder"}, {"PropList", list}}})}};
  }
  return boss;
}

struct StagePlan {
  int n = 0, chapter = 0, inChapter = 0;
  std::vector<Kind> parts;
  std::string reward;
};

StagePlan Plan(int n) {
  StagePlan p;
  p.n = n;
  p.chapter = (n - 1) / kStagesPerChapter + 1;
  p.inChapter = (n - 1) % kStagesPerChapter + 1;
  const int i = p.inChapter;
  const int battles = 2 + (i >= 4) + (i >= 8);
  p.parts.push_back(Kind::Start);
  for (int b = 0; b < battles; ++b) {
    p.parts.push_back(b == 0 ? Kind::BattleS : (b == 1 ? Kind::BattleM : Kind::BattleL));
    if (b == 1 && i == 6) p.parts.push_back(Kind::Rest);
  }
  if (i == 3 || i == 9) p.parts.push_back(Kind::Bonus);
  p.parts.push_back(Kind::Boss);
  p.reward = i == 5 ? "builder" : i == 10 ? "boss" : (i % 2 == 1 ? "chest1" : "chest2");
  return p;
}

// Enemies of one fighting part: they grow with the stage number only, so no stage has fewer
// than the one before it at the same place.
int EnemyCount(int n, Kind kind) {
  const int base = 3 + std::min(9, (n - 1) / 35);
  switch (kind) {
    case Kind::BattleS: return base;
    case Kind::BattleM: return base + 1;
    case Kind::BattleL: return base + 2;
    case Kind::Bonus: return base;
    case Kind::Boss: return 5 + std::min(5, (n - 1) / 60);  // the boss's escort: bodies to fight it in
    default: return 0;
  }
}

std::string Join(const std::vector<std::string>& v, size_t from, size_t count) {
  std::string s;
  for (size_t k = 0; k < count; ++k) {
    if (k) s += ",";
    s += v[(from + k) % v.size()];
  }
  return s;
}

Json LootNode(const std::string& name, Json kind, Json model) {
  kind["collectType"] = "ByRadius";
  return Node(name, At(0, 0, 0),
              Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6}, {"center", At(0, 0.5, 0)}}, kind}),
              Json::array({std::move(model)}));
}

Json Model(const std::string& mesh, const std::string& colour, Json scale, double y = 0.4) {
  return Node("Model", At(0, y, 0), Mesh(mesh, Material(colour, Shade2(colour))), Json::array(), std::move(scale));
}


// The gate-entered stages' parts ("Config/Stage/StageControl" lists them): two start parts, a
// rest part, and per gate stage two first battle parts (their names carry "part1", as a random
// build picks among them), a second battle part and the end part with the stage's boss, whose
// death ends the run. The default stage of gate n chains start, part1, rest, part2 and end.
// Gate stage n takes band n's enemy pool and boss.
void GenerateGateStages(const std::vector<Band>& bands, bool templates) {
  constexpr int kGates = 3;
  const std::string dir = "Prefabs/Stage/Gate/";
  auto emitPart = [&](const std::string& name, const Json& node) { Emit(dir + name + ".json", node.dump(1) + "\n"); };
  emitPart("Gate_Start_A", PartNode(Kind::Start, "Gate_Start_A", 50, "#5F6B7A", ""));
  emitPart("Gate_Start_B", PartNode(Kind::Start, "Gate_Start_B", 50, "#6B5F7A", ""));
  // The rest part's way home: a pad beside the road.
  Json rest = PartNode(Kind::Rest, "Gate_Rest", 50, "#5F7A66", "");
  rest["children"].push_back(Node("RestTrigger", At(kHalfWidth - 1.5, 0, Info(Kind::Rest).length / 2),
                                  Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, 1, 0)}, {"size", At(2, 2, 2)}},
                                               Json{{"type", "RestTrigger"}}}),
                                  Json::array({Node("Pad", At(0, 0.03, 0), Mesh("Cylinder", Material("#4FC3F7", "#1E6A8A")), Json::array(),
                                                    At(1.8, 0.04, 1.8))})));
  emitPart("Gate_Rest", rest);
  for (int g = 1; g <= kGates && g <= static_cast<int>(bands.size()); ++g) {
    const Band& band = bands[static_cast<size_t>(g - 1)];
    Lcg rng(static_cast<uint64_t>(1000 + g));
    auto battle = [&](const std::string& name, int count) {
      Json part = PartNode(Kind::BattleM, name, count, band.floor, "");
      for (int e = 0; e < count; ++e) {
        const std::string& role = band.pool[static_cast<size_t>(rng.Next() * static_cast<double>(band.pool.size())) % band.pool.size()];
        const double x = rng.Range(-kHalfWidth + 1.5, kHalfWidth - 1.5), z = rng.Range(8, Info(Kind::BattleM).length - 5);
        part["children"].push_back(templates ? Enemy(role, x, z, 180) : PlainEnemy(role, x, z, 180, false));
      }
      emitPart(name, part);
    };
    const std::string stem = "Gate" + std::to_string(g) + "_";
    battle(stem + "part1_A", 4 + g);
    battle(stem + "part1_B", 5 + g);
    battle(stem + "part2", 6 + g);
    // Only the boss's death ends the run: its summons never reach the quota.
    Json end = PartNode(Kind::Boss, stem + "End", 999, band.floor, "", false);
    end["children"].push_back(BossNode(band.boss, Info(Kind::Boss).length - 24, templates, band.bossHealth));
    emitPart(stem + "End", end);
    Json parts = Json::array();
    double z = 0;
    for (const std::string& name : {std::string("Gate_Start_A"), stem + "part1_A", std::string("Gate_Rest"), stem + "part2", stem + "End"}) {
      parts.push_back(Json{{"prefab", dir + name}, {"name", name}, {"position", At(0, 0, z)}});
      z += name == "Gate_Start_A" ? Info(Kind::Start).length : name == "Gate_Rest" ? Info(Kind::Rest).length : Info(Kind::BattleM).length;
    }
    emitPart("GateStage_" + std::to_string(g), Node("GateStage_" + std::to_string(g), At(0, 0, 0), Json::array(), parts));
  }
}

// --- offered bodies ------------------------------------------------------------------------

constexpr const char* kAdEnemyGroup = "Prefabs/Stage/Offered/AdEnemyGroup";
constexpr const char* kShopEnemyGroup = "Prefabs/Stage/Offered/ShopEnemyGroup";

// A group of stand points for offered bodies, each with a floor ring in front of it whose
// firing takes that body (the holder's `message` with the point's number), and a "tips_hp"
// label the holder hides.
Json OfferedGroup(const std::string& name, const std::string& holder, const std::string& message, int points,
                  const std::string& colour) {
  Json standPoints = Json::array(), triggers = Json::array(), children = Json::array();
  const double spacing = 3;
  for (int i = 1; i <= points; ++i) {
    const double x = (i - (points + 1) / 2.0) * spacing;
    const std::string point = "Point" + std::to_string(i), ring = "Trigger" + std::to_string(i);
    standPoints.push_back(Ref(point));
    triggers.push_back(Ref(ring));
    Json p = Node(point, At(x, 0, 0), Json::array(),
                  Json::array({Node("Plinth", At(0, 0.05, 0), Mesh("Cylinder", Material(colour, "")), Json::array(), At(1.6, 0.1, 1.6))}));
    p["rotation"] = At(0, 180, 0);
    children.push_back(p);
    Json label = Node("tips_hp", At(0, 1.2, 0), Json::array(),
                      Json::array({Node("Bar", At(0, 0, 0), Mesh("Box", Material("#6BE675", "#2E8B3A")), Json::array(), At(1.2, 0.15, 0.05))}));
    children.push_back(Node(ring, At(x, 0, -2.2),
                            Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1}},
                                         Json{{"type", "BaseTrigger"},
                                              {"Triggered", Json::array({Json{{"target", Ref(holder)}, {"message", message}, {"argument", i}}})},
                                              {"FillMeshRender", Ref(ring + "/Fill")},
                                              {"insideCircle", Ref(ring + "/Fill")},
                                              {"outCircle", Ref(ring + "/Out")}}}),
                            Json::array({Node("Out", At(0, 0, 0), Shape("Cylinder", "#FFFFFFB0"), Json::array(), At(2, 0.02, 2)),
                                         Inactive(Node("Fill", At(0, 0.03, 0), Shape("Cylinder", "#FFD23C"), Json::array(), At(1.8, 0.02, 1.8))),
                                         label})));
  }
  children.push_back(Node(holder, At(0, 0, 0), Json::array({Json{{"type", holder}, {"standPoints", standPoints}, {"triggers", triggers}}})));
  return Node(name, At(0, 0, 0), Json::array(), children);
}

// --- the tutorial scene ----------------------------------------------------------------------

constexpr const char* kTipsRoot = "Common/UIRoot/CanvasUI/LearningTips/";

// A screen tip of one lesson: a banner with its words, optionally a fill bar under them;
// hidden until its lesson shows it, and hidden again by its "Hide" trigger.
Json TipNode(const std::string& name, const std::string& words, bool withFill) {
  auto rect = [](Json anchor, Json size, Json pos) {
    return Json{{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"sizeDelta", std::move(size)},
                {"anchoredPosition", std::move(pos)}};
  };
  Json children = Json::array();
  children.push_back(Json{{"name", "Words"},
                          {"components", Json::array({Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0, 0.4})},
                                                           {"anchorMax", Json::array({1, 1})}, {"sizeDelta", Json::array({0, 0})}},
                                                      Json{{"type", "Text"}, {"text", words}, {"fontSize", 44}, {"color", "#FFFFFF"},
                                                           {"alignment", "MiddleCenter"}, {"raycastTarget", false}}})}});
  if (withFill)
    children.push_back(Json{
        {"name", "Bar"},
        {"components", Json::array({rect(Json::array({0.5, 0}), Json::array({520, 36}), Json::array({0, 40})),
                                    Json{{"type", "Image"}, {"color", "#0C1A12"}, {"raycastTarget", false}}})},
        {"children", Json::array({Json{{"name", "Fill"},
                                       {"components", Json::array({Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0, 0})},
                                                                        {"anchorMax", Json::array({1, 1})}, {"sizeDelta", Json::array({-8, -8})}},
                                                                   Json{{"type", "Image"}, {"imageType", "Filled"}, {"fillMethod", "Horizontal"},
                                                                        {"fillOrigin", 0}, {"fillAmount", 0}, {"color", "#8CF26E"},
                                                                        {"raycastTarget", false}}})}}})}});
  Json tip = {{"name", name},
              {"active", false},
              {"components", Json::array({rect(Json::array({0.5, 1}), Json::array({760, 200}), Json::array({0, -330})),
                                          Json{{"type", "Image"}, {"color", "#1B2B44C8"}, {"raycastTarget", false}},
                                          Json{{"type", "Animator"}, {"controller", "Animators/UI/LearningTip"}},
                                          Json{{"type", "AnimationEventCallback"}}})},
              {"children", std::move(children)}};
  return tip;
}

// A marker floating over a place the lesson points at.
Json MarkerNode(const std::string& name, double x, double z) {
  return Inactive(Node(name, At(x, 2.6, z), Json::array(),
                       Json::array({Node("Arrow", At(0, 0, 0), Mesh("Sphere", Material("#FFEB3B", "#A08000")), Json::array(), At(0.5, 0.5, 0.5)),
                                    Node("Stem", At(0, 0.5, 0), Mesh("Box", Material("#FFEB3B", "#A08000")), Json::array(), At(0.15, 0.6, 0.15))})));
}

// A blocking wall across a part that a leave lesson lowers.
Json LessonWall(double z) {
  return Block("LeaveWall", "Wall", At(0, kWallHeight / 2, z), At(2 * kHalfWidth, kWallHeight, 0.5), "#7B5EA7", kNavNotWalkable);
}

Json Lesson(const std::string& kind, const std::string& type, Json fields) {
  Json c = {{"type", kind}, {"LearningType", type}};
  for (auto& [k, v] : fields.items()) c[k] = v;
  return Node(type, At(0, 0, 0), Json::array({c}));
}

void GenerateLearningScene() {
  const std::string hero = "PlayerContainer/Player_Gooler/Gooler";
  const std::string kill = "Common/UIRoot/CanvasUI/StageHud/KillPanel";
  const std::string tips = kTipsRoot;
  const double start = 0, battle1 = 20, battle2 = 50;  // where each part begins along +z

  // The start part, then two fights of three (a swallow counts as a kill).
  Json startPart = PartNode(Kind::Start, "Start", 0, "#6E7F5C", "Stage/Start/");
  startPart["position"] = At(0, 0, start);
  // A gate stands at its end until the swallow has been introduced: no fighting before the
  // lessons. The lesson then sinks it into the ground.
  Json gate = LessonWall(19.5);
  gate["name"] = "LessonGate";
  startPart["children"].push_back(gate);
  Json part1 = PartNode(Kind::BattleS, "Battle_1", 3, "#6E7F5C", "Stage/Battle_1/");
  part1["position"] = At(0, 0, battle1);
  Json part2 = PartNode(Kind::BattleM, "Battle_2", 3, "#5C6E7F", "Stage/Battle_2/");
  part2["position"] = At(0, 0, battle2);
  const double enemies1[3][2] = {{0, 9}, {-3.5, 15}, {3.5, 18}};
  const double enemies2[3][2] = {{0, 9}, {-3.5, 13}, {3.5, 16}};
  for (const auto& e : enemies1) part1["children"].push_back(Enemy("Soldier", e[0], e[1], 180));
  for (const auto& e : enemies2) part2["children"].push_back(Enemy("Soldier", e[0], e[1], 180));
  for (int i = 0; i < 3; ++i) part1["children"].push_back(MarkerNode("Marker" + std::to_string(i), enemies1[i][0], enemies1[i][1]));
  // Leaving a body is the way on: each fight's exit stays shut until its leave lesson is over.
  part1["children"].push_back(LessonWall(27));
  part2["children"].push_back(LessonWall(22));
  // Past the last wall: the key, and the finish logic whose first chest pays the tutorial's
  // reward and whose door is the way home.
  Json logic = FinishLogic(32, "Stage/Battle_2/");
  Json& logicKids = logic["children"];
  for (Json& kid : logicKids)
    if (kid["name"] == "DoorTrigger") {
      const std::string door = "Stage/Battle_2/MainStageFinishLogic/DoorTrigger";
      kid = Node("DoorTrigger", At(0, 0.05, 5),
                 Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.2}},
                              Json{{"type", "RestHomeTip"}},
                              Json{{"type", "BaseTrigger"},
                                   {"Triggered", Json::array({Json{{"target", Ref(door)}, {"message", "GoToMainBase"}}})},
                                   {"FillMeshRender", Ref(door + "/Fill")},
                                   {"insideCircle", Ref(door + "/Fill")},
                                   {"outCircle", Ref(door + "/Out")}}}),
                 Json::array({Node("Out", At(0, 0, 0), Shape("Cylinder", "#FFFFFFB0"), Json::array(), At(2.4, 0.02, 2.4)),
                              Inactive(Node("Fill", At(0, 0.03, 0), Shape("Cylinder", "#FFD23C"), Json::array(), At(2.2, 0.02, 2.2)))}));
    }
  part2["children"].push_back(logic);
  part2["children"].push_back(Json{{"prefab", "Prefabs/AllItem/LootItem/LootKey"}, {"name", "LootKey"}, {"position", At(0, 0, 26)}});
  part2["children"].push_back(Block("EndCap", "Wall", At(0, kWallHeight / 2, Info(Kind::BattleM).length + 0.25),
                                    At(2 * kHalfWidth + 1, kWallHeight, 0.5), "#3B3F4A", kNavNotWalkable));
  Json stage = Node("Stage", At(0, 0, 0), Json::array(), Json::array({startPart, part1, part2}));

  auto fill = [&](const std::string& tip) { return Ref(tips + tip + "/Bar/Fill"); };
  auto markers = Json::array();
  for (int i = 0; i < 3; ++i) markers.push_back(Ref("Stage/Battle_1/Marker" + std::to_string(i)));
  Json lessons = Node("Lessons", At(0, 0, 0), Json::array(), Json::array({
      Lesson("MoveLearning", "Move", {{"mTipGo", Ref(tips + "MoveTip")}, {"playerBase", Ref(hero)}, {"mFillProgress", fill("MoveTip")}}),
      Lesson("StartAttachingLearning", "StartAttach",
             {{"gloobPlayer", Ref(hero)}, {"mTargetTips", markers}, {"mNextPartGo", Ref("Stage/Start/LessonGate")},
              {"nextPartSavePos", At(0, -kWallHeight, 19.5)}, {"levelPart", Ref("Stage/Start")}}),
      Lesson("AttachingLearning", "Attaching",
             {{"mTipGo", Ref(tips + "AttachTip")}, {"gloobPlayer", Ref(hero)}, {"mTargetTips", markers}, {"mFillProgress", fill("AttachTip")}}),
      Lesson("AttackLearning", "Attack",
             {{"mTipGo", Ref(tips + "AttackTip")}, {"mFillProgress", fill("AttackTip")}, {"enemyContainer", Ref("Stage/Battle_1")},
              {"KillPanel", Ref(kill)}}),
      Lesson("LeaveLearning", "Leave",
             {{"mTipGo", Ref(tips + "LeaveTip")}, {"mFillProgress", fill("LeaveTip")}, {"wallGo", Ref("Stage/Battle_1/LeaveWall")},
              {"KillPanel", Ref(kill)}, {"levelPart", Ref("Stage/Battle_1")}}),
      Lesson("AttachingLearning", "Attaching2",
             {{"mTipGo", Ref(tips + "AttachTip2")}, {"gloobPlayer", Ref(hero)}, {"mFillProgress", fill("AttachTip2")}}),
      Lesson("AttackLearning", "Attack2",
             {{"mTipGo", Ref(tips + "AttackTip2")}, {"mFillProgress", fill("AttackTip2")}, {"enemyContainer", Ref("Stage/Battle_2")},
              {"KillPanel", Ref(kill)}}),
      Lesson("LeaveLearning", "Leave2",
             {{"mTipGo", Ref(tips + "LeaveTip2")}, {"mFillProgress", fill("LeaveTip2")}, {"wallGo", Ref("Stage/Battle_2/LeaveWall")},
              {"KillPanel", Ref(kill)}, {"levelPart", Ref("Stage/Battle_2")}}),
  }));

  Json tipList = Json::array({TipNode("MoveTip", "Drag to move", true), TipNode("AttachTip", "Hold towards an enemy, then let go", true),
                              TipNode("AttackTip", "Fight from inside its body", true), TipNode("LeaveTip", "The body wears out: wait", true),
                              TipNode("AttachTip2", "Swallow another enemy", true), TipNode("AttackTip2", "Clear the way", true),
                              TipNode("LeaveTip2", "Quit the body, or wait", true)});
  Json ui = Node("Common", At(0, 0, 0), Json::array(), Json::array({
      Node("UIRoot", At(0, 0, 0), Json::array(), Json::array({
          Node("CanvasUI", At(0, 0, 0), Json::array({Json{{"type", "Canvas"}, {"sortingOrder", 5}}, Json{{"type", "PanelManager"}}}),
               Json::array({Json{{"prefab", "UI/Prefabs/Hud/StageHud"}, {"name", "StageHud"}},
                            Json{{"name", "LearningTips"},
                                 {"components", Json::array({Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0, 0})},
                                                                  {"anchorMax", Json::array({1, 1})}, {"sizeDelta", Json::array({0, 0})}}})},
                                 {"children", tipList}}}))})),
      Node("CanvasTop", At(0, 0, 0), Json::array({Json{{"type", "Canvas"}, {"sortingOrder", 10}}}))}));
  ui.erase("position");
  ui["children"][0].erase("position");
  ui["children"][0]["children"][0].erase("position");
  ui["children"][1].erase("position");

  Json camera = {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", At(0, 14, -6)}, {"rotation", At(55, 0, 0)},
                 {"components", Json::array({Json{{"type", "Camera"}, {"backgroundColor", "#2B3A55"}}, Json{{"type", "AudioListener"}}})}};
  Json players = {{"name", "PlayerContainer"},
                  {"components", Json::array({Json{{"type", "PlayerContainer"}}})},
                  {"children", Json::array({Json{{"prefab", "Prefabs/AllItem/Player/Player_Gooler"}, {"name", "Player_Gooler"},
                                                 {"position", At(0, 0, 6)}}})}};
  Json scene = {{"objects", Json::array({camera, Json{{"name", "EventManager"}, {"components", Json::array({Json{{"type", "EventManager"}}})}},
                                         Json{{"name", "NavMesh"}, {"components", Json::array({Json{{"type", "NavMeshSurface"}}})}},
                                         Json{{"name", "LootControl"}, {"components", Json::array({Json{{"type", "LootControl"}}})}},
                                         Json{{"name", "LearningControl"}, {"components", Json::array({Json{{"type", "LearningControl"}}})}},
                                         stage, players, Json{{"prefab", "UI/Prefabs/JoystickCanvas"}, {"name", "JoystickCanvas"}}, lessons, ui})}};
  Emit("Scenes/LearningScene.json", scene.dump(1) + "\n");
}

}  // namespace

void GenerateLootContent(const fs::path& smallWeaponsFile) {
  const std::string dir = "Prefabs/AllItem/LootItem/";
  auto res = [&](const std::string& name, const std::string& type, const std::string& mesh, const std::string& colour, Json scale) {
    Json kind = {{"type", "LootRes"}, {"ResType", type}, {"Price", 1}, {"lootObject", type}, {"ThrowRotate", true}, {"rotateTrans", Ref("Model")}};
    Emit(dir + name + ".json", LootNode(name, kind, Model(mesh, colour, std::move(scale))).dump(1) + "\n");
  };
  res("LootCoin", "Coin", "Cylinder", "#F2C14E", At(0.45, 0.06, 0.45));
  res("LootDiamond", "Diamond", "Sphere", "#4FC3F7", At(0.4, 0.5, 0.4));
  res("LootCard", "Card", "Box", "#B388FF", At(0.35, 0.5, 0.06));
  auto item = [&](const std::string& kindName, Json kind, Json model) {
    kind["lootObject"] = kindName;
    Emit(dir + "Loot" + kindName + ".json", LootNode("Loot" + kindName, kind, std::move(model)).dump(1) + "\n");
  };
  item("Heart", Json{{"type", "LootHeart"}}, Model("Sphere", "#E53935", At(0.6, 0.5, 0.3)));
  Json key = LootNode("LootKey", Json{{"type", "LootKey"}, {"lootObject", "Key"}, {"lootEffectGo", Ref("Glow")}},
                      Model("Box", "#FFD54F", At(0.25, 0.7, 0.1), 0.6));
  key["components"][1]["collectType"] = "ByTrigger";
  key["children"].push_back(Node("Glow", At(0, 0.05, 0), Mesh("Cylinder", Material("#FFF59D", "#FFD54F")), Json::array(), At(1.4, 0.02, 1.4)));
  Emit(dir + "LootKey.json", key.dump(1) + "\n");
  item("Magnet", Json{{"type", "LootMagnet"}}, Model("Box", "#D32F2F", At(0.5, 0.5, 0.2)));
  item("Clock", Json{{"type", "LootClock"}}, Model("Cylinder", "#90CAF9", At(0.55, 0.1, 0.55)));
  Emit(dir + "LootWeaponBox.json",
       LootNode("LootWeaponBox", Json{{"type", "LootWeaponBox"}, {"lootObject", "WeaponBox"}}, Model("Box", "#8D6E63", At(0.8, 0.6, 0.6))).dump(1) + "\n");
  for (const Row& r : ReadRows(smallWeaponsFile)) {
    if (r.cols.size() < 3) continue;
    const std::string& kindName = r.cols[0];
    Json n = LootNode("Loot" + Lower(kindName), Json{{"type", "LootSmallItem"}, {"lootObject", kindName}},
                      Model("Box", r.cols[2], At(0.3, 0.3, 0.9)));
    n["children"][0]["components"].push_back(Json{{"type", "Animator"}, {"controller", "Animators/Stage/LootSmallItem"}});
    Emit(dir + "LootSmallItem/Loot" + Lower(kindName) + ".json", n.dump(1) + "\n");
  }
}

void GenerateStageContent(const fs::path& campaignFile, const fs::path& enemiesFile, const fs::path& bossesFile) {
  std::vector<Band> bands;
  for (const Row& r : ReadRows(campaignFile)) {
    const std::string where = campaignFile.string() + ":" + std::to_string(r.line);
    if (r.cols.size() != 6) {
      Error(where, "expected 6 columns");
      continue;
    }
    Band b;
    double first = 0, last = 0;
    float rgb[3];
    if (!Number(r.cols[0], first) || !Number(r.cols[1], last) || !ParseColor(r.cols[4], rgb)) {
      Error(where, "chapters are numbers and the floor a colour");
      continue;
    }
    b.first = static_cast<int>(first);
    b.last = static_cast<int>(last);
    b.pool = Split(r.cols[2], ',');
    b.boss = r.cols[3];
    b.floor = r.cols[4];
    if (!Number(r.cols[5], b.bossHealth) || b.bossHealth <= 0 || b.bossHealth > 1) {
      Error(where, "the boss's health share is a number above 0 and at most 1");
      continue;
    }
    if (!bands.empty() && b.bossHealth < bands.back().bossHealth) Error(where, "the boss's health share falls from the band before");
    if (b.pool.size() < 4) Error(where, "a pool needs at least four roles (the revive cards)");
    bands.push_back(std::move(b));
  }
  const int chapters = kStages / kStagesPerChapter;
  auto bandOf = [&](int c) -> const Band* {
    for (const Band& b : bands)
      if (c >= b.first && c <= b.last) return &b;
    return nullptr;
  };
  for (int c = 1; c <= chapters; ++c)
    if (!bandOf(c)) Error(campaignFile.string(), "no band holds chapter " + std::to_string(c));
  // Every band's boss is one of the boss templates.
  std::vector<std::string> bossRoles;
  for (const Row& r : ReadRows(bossesFile))
    if (!r.cols.empty()) bossRoles.push_back(r.cols[0]);
  for (const Band& b : bands)
    if (std::find(bossRoles.begin(), bossRoles.end(), b.boss) == bossRoles.end())
      Error(campaignFile.string(), "the boss " + b.boss + " of chapters " + std::to_string(b.first) + "-" + std::to_string(b.last) +
                                       " is none of " + bossesFile.string());
  if (errors) return;

  // Without the enemy templates (a partial content tree) the parts hold plain stand-ins.
  const bool templates = fs::exists(enemiesFile);

  GenerateProps();
  Emit(std::string(kAdEnemyGroup) + ".json", OfferedGroup("AdEnemyGroup", "AdEnemyHolder", "GetAdEnemy", 3, "#7F5AF0").dump(1) + "\n");
  Emit(std::string(kShopEnemyGroup) + ".json", OfferedGroup("ShopEnemyGroup", "ShopEnemyHolder", "GetShopEnemy", 2, "#F2C14E").dump(1) + "\n");

  // The level parts as templates, with the default quota.
  for (Kind k : {Kind::Start, Kind::BattleS, Kind::BattleM, Kind::BattleL, Kind::Rest, Kind::Bonus, Kind::Boss})
    Emit(std::string("Prefabs/Stage/Part/") + Info(k).name + ".json", PartNode(k, Info(k).name, 50, "#6E7F5C", "").dump(1) + "\n");

  std::string table =
      "# The main campaign, written by tools/contentgen from content/Prefabs/Source/Campaign.tsv: do not edit by hand.\n"
      "# key\tpath\tprefab\tchapter\treward\tchapterNameList\tstageName\tdifficult\tresourceLV\tdifficultBossAtt\tdifficultBossHP\t"
      "difficultAtt\tdifficultHP\tcoin\tdiamond\trebornCharacter\tadCharacter\n";
  for (int n = 1; n <= kStages; ++n) {
    const StagePlan plan = Plan(n);
    const Band& band = *bandOf(plan.chapter);
    const int difficultAtt = (n - 1) / 6;
    const int bossOffset = difficultAtt + 1 + (n - 1) / 60;
    std::ostringstream row;
    row << n << "\tPrefabs/Stage/\tStage_" << n << "\t" << plan.chapter << "\t" << plan.reward << "\tChapter_" << plan.chapter
        << "\tStage " << n << "\t" << (n - 1) / 4 << "\t" << (n - 1) / 10 << "\t" << bossOffset << "\t" << bossOffset << "\t"
        << difficultAtt << "\t" << difficultAtt << "\t" << 100 + 20 * (n - 1) << "\t" << 5 + (n - 1) / 5 << "\t"
        << Join(band.pool, plan.inChapter - 1, 4) << "\t" << Join(band.pool, plan.inChapter + 3, 2) << "\n";
    table += row.str();

    Lcg rng(static_cast<uint64_t>(n));
    Json parts = Json::array();
    double offset = 0;
    int battleNo = 0;
    for (size_t idx = 0; idx < plan.parts.size(); ++idx) {
      const Kind kind = plan.parts[idx];
      const KindInfo& k = Info(kind);
      const int count = EnemyCount(n, kind);
      std::string name = k.name;
      if (k.fight && kind != Kind::Boss) name = std::string(k.name) + "_" + std::to_string(++battleNo);
      // The boss counts towards the boss part's quota beside its escort.
      Json part = PartNode(kind, name, kind == Kind::Boss ? count + 1 : count, band.floor, name + "/");
      part["position"] = At(0, 0, offset);
      Json& kids = part["children"];
      for (int e = 0; e < count; ++e) {
        const std::string& role = band.pool[static_cast<size_t>(rng.Next() * static_cast<double>(band.pool.size())) % band.pool.size()];
        const double zMin = kind == Kind::Boss ? 12 : 8, zMax = kind == Kind::Boss ? k.length - 22 : k.length - 5;
        const double x = rng.Range(-kHalfWidth + 1.5, kHalfWidth - 1.5), z = rng.Range(zMin, zMax), yaw = 180 + rng.Range(-30, 30);
        kids.push_back(templates ? Enemy(role, x, z, yaw) : PlainEnemy(role, x, z, yaw, false));
      }
      if (kind == Kind::Boss) kids.push_back(BossNode(band.boss, k.length - 24, templates, band.bossHealth));
      // A captive slime waits in the last battle part and in the rest part.
      if (kind == Kind::Rest || (k.fight && kind != Kind::Boss && kind != Kind::Bonus && battleNo == 2))
        kids.push_back(Json{{"prefab", kHostageSlime}, {"name", "HostageSlime"}, {"position", At(R2(rng.Range(-5, 5)), 0, R2(k.length * 0.6))}});
      // Offered bodies wait in the rest parts (stage 1 hides them); the bought ones at the start.
      if (kind == Kind::Rest)
        kids.push_back(Json{{"prefab", kAdEnemyGroup}, {"name", "AdEnemyGroup"}, {"position", At(0, 0, 12)}});
      if (kind == Kind::Start)
        kids.push_back(Json{{"prefab", kShopEnemyGroup}, {"name", "ShopEnemyGroup"}, {"position", At(0, 0, 15)}});
      // Crates to take cover behind.
      if (k.fight && kind != Kind::Boss)
        for (int c = 0; c < 2; ++c)
          kids.push_back(Block("Crate", "Obstacle", At(R2(rng.Range(-5.5, 5.5)), 0.6, R2(rng.Range(6, k.length - 6))), At(1.2, 1.2, 1.2),
                               "#A0522D", kNavNotWalkable));
      parts.push_back(std::move(part));
      offset += k.length;
    }
    Json stage = Node("Stage_" + std::to_string(n), At(0, 0, 0), Json::array(), parts);
    Emit("Prefabs/Stage/Stage_" + std::to_string(n) + ".json", stage.dump(1) + "\n");
  }
  Emit("Tables/Source/StageTemplate.tsv", table);
  GenerateGateStages(bands, templates);
  GenerateLearningScene();
}

}  // namespace contentgen
