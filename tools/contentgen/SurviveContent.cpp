#include "tools/contentgen/SurviveContent.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr int kDays = 50;
constexpr double kHalfWidth = 10;  // the floors run from x -10 to 10
constexpr double kWallHeight = 3;
constexpr double kStartLength = 16, kArenaLength = 36;
constexpr int kNavEnemy = 3;  // the enemies' navigation area
constexpr int kNavNotWalkable = 1;
constexpr const char* kEnemyPrefix = "Prefabs/AllItem/Enemy/Enemy_";
constexpr const char* kHudChest = "UI/Texture/UITexture/survive/surviveChest";
constexpr const char* kPanelChestOpen = "UI/Texture/UITexture/surviveChestopen";

// The pool grows from the front of this list: plain fighters first, then the tougher kinds.
const char* const kPool[] = {"Soldier",  "MeleeSoldier", "Zombie",    "Robber",       "Rascal",   "SwordMan",  "ShotgunMan",
                             "Mummy",    "Sneak",        "MeleeClown", "SuitGun",      "BoxerMan", "Rapper",    "DoubleGunMan",
                             "Tank",     "MolotovTrooper", "Scientist", "ChainsawRobot", "Woman",   "Experimenter"};
constexpr int kPoolSize = static_cast<int>(sizeof(kPool) / sizeof(kPool[0]));

int TargetTime(int n) { return 60 + 30 * ((n - 1) / 10); }
int Cap(int n) { return 10 + (n - 1) * 20 / (kDays - 1); }  // 10 on day 1, 30 on day 50
int PoolSize(int n) { return std::min(kPoolSize, 3 + (n - 1) / 3); }

double R2(double v) { return Round2(v); }

Json Block(const std::string& name, const std::string& layer, Json pos, const Json& size, const std::string& colour, int navArea) {
  Json n = Node(name, std::move(pos),
                Json::array({Json{{"type", "BoxCollider"}, {"size", size}}, Json{{"type", "NavMeshSource"}, {"area", navArea}}}),
                Json::array({Node("Mesh", At(0, 0, 0), Shape("Box", colour), Json::array(), size)}));
  n["layer"] = layer;
  return n;
}

// A logic wall at local z `z` of its parent: the barrier and the crossing trigger.
Json WallNode(const std::string& name, const std::string& base, double z, bool endWall) {
  const std::string self = base + name;
  Json wall = Node("Wall", At(0, kWallHeight / 2, 0), Json::array({Json{{"type", "BoxCollider"}, {"size", At(2 * kHalfWidth, kWallHeight, 1)}}}),
                   Json::array({Node("Mesh", At(0, 0, -1), Mesh("Box", Material(endWall ? "#8E3B46" : "#4E6A8E", "")), Json::array(),
                                     At(2 * kHalfWidth, kWallHeight, 1))}));
  wall["layer"] = "Wall";
  Json trigger = Node("Trigger", At(0, kWallHeight / 2, 0),
                      Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(2 * kHalfWidth, kWallHeight, 2)}},
                                   Json{{"type", "LogicWallTrigger"}}}));
  return Node(name, At(0, 0, z), Json::array({Json{{"type", "LogicWall"}, {"wallGo", Ref(self + "/WallGo")}, {"HideEvent", Json::array()}}}),
              Json::array({Node("WallGo", At(0, 0, 0), Json::array(), Json::array({wall})), trigger}));
}

// One part along +z from its origin; `root` leads its references ("<name>/").
Json PartNode(const std::string& name, const std::string& partType, double length, bool rest, const std::string& floor) {
  const std::string root = name + "/";
  Json comps = Json::array({Json{{"type", "LevelPart"}, {"partType", partType}}});
  Json children = Json::array();
  children.push_back(Block("Floor", "Ground", At(0, -0.25, length / 2), At(2 * kHalfWidth, 0.5, length), floor, kNavEnemy));
  for (double z = 5; z < length; z += 10)
    children.push_back(Node("Stripe", At(0, 0.01, z), Shape("Box", "#E8E2C8"), Json::array(), At(2 * kHalfWidth - 1, 0.02, 0.4)));
  children.push_back(Block("SideL", "Wall", At(-kHalfWidth - 0.25, 1, length / 2), At(0.5, 2, length), "#3B3F4A", kNavNotWalkable));
  children.push_back(Block("SideR", "Wall", At(kHalfWidth + 0.25, 1, length / 2), At(0.5, 2, length), "#3B3F4A", kNavNotWalkable));
  const std::string control = root + "LogicWallControl/";
  children.push_back(Node("LogicWallControl", At(0, 0, 0),
                          Json::array({Json{{"type", "LogicWallControl"},
                                            {"IsRestPart", rest},
                                            {"StartWall", Ref(control + "StartWall")},
                                            {"EndWall", Ref(control + "EndWall")},
                                            {"standPointTrans", Ref(control + "StandPoint")}}}),
                          Json::array({Node("StandPoint", At(0, 0, rest ? 6 : 3)), WallNode("StartWall", control, 0, false),
                                       WallNode("EndWall", control, length, true)})));
  return Node(name, At(0, 0, 0), comps, children);
}

// The arena's cover, one of four layouts in turn: corner crates, two long walls, a centre
// block with pillars, a ring of crates.
void AddLayout(Json& kids, int n) {
  const double mid = kArenaLength / 2;
  auto crate = [&](double x, double z, double w, double h, double d) {
    kids.push_back(Block("Cover", "Wall", At(R2(x), h / 2, R2(z)), At(w, h, d), "#6D4C41", kNavNotWalkable));
  };
  switch ((n - 1) % 4) {
    case 0:
      for (double x : {-6.0, 6.0})
        for (double z : {mid - 8, mid + 8}) crate(x, z, 2, 1.5, 2);
      break;
    case 1:
      for (double x : {-5.0, 5.0}) crate(x, mid, 1, 1.5, 10);
      break;
    case 2:
      crate(0, mid, 4, 2, 4);
      for (double x : {-7.0, 7.0})
        for (double z : {mid - 9, mid + 9}) crate(x, z, 1.2, 2.5, 1.2);
      break;
    default:
      for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265358979 / 3;
        crate(6.5 * std::cos(a), mid + 6.5 * std::sin(a), 1.6, 1.2, 1.6);
      }
      break;
  }
}

Json Spawner(int n, int time) {
  Json enemies = Json::array();
  for (int i = 0; i < PoolSize(n); ++i) enemies.push_back(Json{{"enemy", std::string(kEnemyPrefix) + kPool[i]}, {"level", 1}});
  Json points = Json::array();
  const double far = kArenaLength - 3, mid = kArenaLength / 2;
  const double spots[][2] = {{-8, far}, {8, far}, {0, far}, {-8.5, mid}, {8.5, mid}, {-8, mid + 8}, {8, mid + 8}};
  int k = 0;
  for (const auto& s : spots)
    points.push_back(Node("Point" + std::to_string(++k), At(s[0], 0, s[1]), Json::array({Json{{"type", "NewSpawnPoint"}}}),
                          Json::array({Node("Marker", At(0, 0.02, 0), Shape("Cylinder", "#FFB300"), Json::array(), At(1, 0.02, 1))})));
  Json trigger = Node("Trigger", At(0, 0, 3),
                      Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, 1, 0)}, {"size", At(2 * kHalfWidth, 2, 2)}},
                                   Json{{"type", "EnemyNewSpawnerTrigger"}}}));
  // It outlasts the target time, so the arena never runs dry before the clock does.
  Json spawner = {{"type", "EnemyNewSpawner"},
                  {"finishType", "ByTime"},
                  {"finishTime", time + 30},
                  {"startDelay", 1},
                  {"spawnInterval", R2(4.0 - 3.0 * (n - 1) / (kDays - 1))},
                  {"onceSpawnCount", 1 + n / 20},
                  {"limitEnemyNumbers", Cap(n)},
                  {"spawnRadius", 2},
                  {"pointLoopType", "Random"},
                  {"enemyData", enemies}};
  return Node("Spawner", At(0, 0, 0), Json::array({spawner}),
              Json::array({Node("SpawnPoints", At(0, 0, 0), Json::array(), points), Node("Child", At(0, 0, 0)), trigger}));
}

std::string List(int a, int b, int c, int d) {
  std::ostringstream s;
  s << a << "," << b << "," << c << "," << d;
  return s.str();
}

// ---- heads-up display and result panel ------------------------------------------------------

Json Rect(Json anchor, Json size, Json pos) {
  return Json{{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"sizeDelta", size}, {"anchoredPosition", pos}};
}
Json Centre() { return Json::array({0.5, 0.5}); }
Json Xy(double x, double y) { return Json::array({x, y}); }
Json TextComp(const std::string& text, int size, const std::string& colour) {
  return Json{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", colour}, {"alignment", "MiddleCenter"}, {"raycastTarget", false}};
}
Json ImageComp(const std::string& colour, const std::string& sprite = "") {
  Json i = {{"type", "Image"}, {"color", colour}, {"raycastTarget", false}};
  if (!sprite.empty()) i["sprite"] = sprite;
  return i;
}

bool ReadJson(const std::string& rel, Json& out) {
  std::string text;
  if (!ReadFile(contentDir / (rel + ".json"), text)) {
    Error(rel, "missing: the Survive layout is made from it");
    return false;
  }
  out = Json::parse(text, nullptr, false);
  if (out.is_discarded() || !out.is_object()) {
    Error(rel, "not a JSON object");
    return false;
  }
  return true;
}

void KeepChildren(Json& node, const std::vector<std::string>& names) {
  Json kept = Json::array();
  for (const Json& c : node["children"])
    if (std::find(names.begin(), names.end(), c.value("name", "")) != names.end()) kept.push_back(c);
  node["children"] = kept;
}

Json* Child(Json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (Json& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// The clock at the top: "m:ss", the bar towards the target and its four chests.
Json SurviveClock() {
  const std::string base = "SurvivePanel/";
  Json chests = Json::array();
  Json bar = Node("Bar", At(0, 0, 0), Json::array({Rect(Centre(), Xy(420, 28), Xy(0, -40)), ImageComp("#00000080")}),
                  Json::array({Node("Fill", At(0, 0, 0),
                                    Json::array({Rect(Centre(), Xy(420, 28), Xy(0, 0)),
                                                 Json{{"type", "Image"}, {"color", "#29B6F6"}, {"raycastTarget", false}, {"imageType", "Filled"},
                                                      {"fillMethod", "Horizontal"}, {"fillOrigin", 0}, {"fillAmount", 0.0}}}))}));
  Json list = Json::array();
  for (int k = 0; k < 4; ++k) {
    const std::string name = "Chest" + std::to_string(k + 1);
    bar["children"].push_back(Node(name, At(0, 0, 0),
                                   Json::array({Rect(Xy(0, 0.5), Xy(64, 64), Xy(105 * (k + 1), 0)), ImageComp("#8C8C8C", kHudChest)})));
    list.push_back(Ref(base + "Bar/" + name));
  }
  Json time = Node("Time", At(0, 0, 0), Json::array({Rect(Centre(), Xy(300, 64), Xy(0, 20)), TextComp("0:00", 52, "#FFFFFF")}));
  return Node("SurvivePanel", At(0, 0, 0),
              Json::array({Rect(Xy(0.5, 1), Xy(460, 140), Xy(-30, -190)),
                           Json{{"type", "SurvivePanel"},
                                {"timeText", Ref(base + "Time")},
                                {"timeFillImage", Ref(base + "Bar/Fill")},
                                {"chestIconList", list}}}),
              Json::array({time, bar}));
}

void GenerateSurviveHud() {
  Json hud;
  if (!ReadJson("UI/Prefabs/Hud/StageHud", hud)) return;
  // Kills never end this arena and it has one part: no kill panel, marks or rescue count.
  KeepChildren(hud, {"CoinRes", "DiamondRes", "HpBarControl", "ControlPanel"});
  hud["name"] = "SurviveHud";
  hud["children"].push_back(SurviveClock());
  Emit("UI/Prefabs/Survive/SurviveHud.json", hud.dump(1) + "\n");
}

void GenerateSuccessPanel() {
  Json panel;
  if (!ReadJson("UI/Prefabs/Race/RacingPanel", panel)) return;
  panel["name"] = "SurviveSuccessPanel";
  const std::vector<std::string> drop = {"mCoinText", "mCardText",    "moneyFlyGo",    "cardFlyGo",  "moneyIcoTrans",
                                         "cardIconTrans", "resMoneyTrans", "resCardTrans", "ResCoinText", "ResCardText"};
  for (Json& comp : panel["components"]) {
    if (comp.value("type", "") != "RacingPanel") continue;
    comp["type"] = "SurviveSuccessPanel";
    for (const std::string& f : drop) comp.erase(f);
    for (Json& chest : comp["chestImageList"]) chest["icon_Open"] = kPanelChestOpen;
    comp["survivePassText"] = Ref("Box/Pass");
  }
  if (Json* counters = Child(panel, "Counters")) {
    KeepChildren(*counters, {"Diamond"});
    if (Json* d = Child(*counters, "Diamond"))
      for (Json& c : (*d)["components"])
        if (c.value("type", "") == "RectTransform") c["anchoredPosition"] = Xy(150, -60);
  }
  Json* box = Child(panel, "Box");
  if (!box) {
    Error("UI/Prefabs/Race/RacingPanel", "no Box to lay the Survive panel out in");
    return;
  }
  KeepChildren(*box, {"Title", "Score", "Bar", "DiamondRow", "Double", "Home"});
  for (Json& c : (*box)["children"]) {
    const std::string name = c.value("name", "");
    for (Json& comp : c["components"]) {
      if (name == "Title" && comp.value("type", "") == "Text") comp["text"] = "SURVIVE";
      if (name == "Score" && comp.value("type", "") == "Text") comp["text"] = "00:00";
      if (name == "DiamondRow" && comp.value("type", "") == "RectTransform") comp["anchoredPosition"] = Xy(0, -150);
    }
    if (name == "Bar")
      for (Json& chest : c["children"])
        for (Json& comp : chest["components"])
          if (comp.value("type", "") == "Image" && comp.contains("sprite")) comp["sprite"] = kHudChest;
  }
  (*box)["children"].push_back(Node("Pass", At(0, 0, 0), Json::array({Rect(Centre(), Xy(600, 60), Xy(0, 170)), TextComp("", 40, "#2E7D32")})));
  Emit("UI/Prefabs/Survive/SurviveSuccessPanel.json", panel.dump(1) + "\n");
}

}  // namespace

void GenerateSurviveContent() {
  std::string table =
      "# The Survive rows, written by tools/contentgen (SurviveContent.cpp): do not edit by hand.\n"
      "# key\tpath\tprefab\tdifficult\tresourceLV\tdifficultBossAtt\tdifficultBossHP\tdifficultAtt\tdifficultHP\tcoin\tdiamond\ttime\n";
  for (int n = 1; n <= kDays; ++n) {
    const int time = TargetTime(n);
    Json parts = Json::array();
    parts.push_back(PartNode("Start", "StartPart", kStartLength, true, "#6E7F5C"));
    Json arena = PartNode("Arena", "SurvivePart", kArenaLength, false, (n - 1) % 2 ? "#7C6F5A" : "#5C6E7F");
    arena["position"] = At(0, 0, kStartLength);
    arena["components"].push_back(Json{{"type", "EnemyContainer"}, {"needKillEnemyCount", 99999}});
    Json& kids = arena["children"];
    AddLayout(kids, n);
    // The arena's far end: nothing lies beyond it.
    kids.push_back(Block("EndCap", "Wall", At(0, kWallHeight / 2, kArenaLength + 0.25), At(2 * kHalfWidth + 1, kWallHeight, 0.5), "#3B3F4A",
                         kNavNotWalkable));
    kids.push_back(Node("Spawners", At(0, 0, 0), Json::array(), Json::array({Spawner(n, time)})));
    parts.push_back(arena);
    Emit("Prefabs/Survive/Survive_" + std::to_string(n) + ".json", Node("Survive_" + std::to_string(n), At(0, 0, 0), Json::array(), parts).dump(1) + "\n");

    // Difficulty only rises with the day; bosses never lag behind the others.
    const int hard = (n - 1) / 2, res = (n - 1) / 3, bossExtra = n / 10;
    const int d = 4 + n;
    std::ostringstream row;
    row << n << "\tPrefabs/Survive/\tSurvive_" << n << "\t" << hard << "\t" << res << "\t" << hard + bossExtra << "\t" << hard + bossExtra << "\t"
        << hard << "\t" << hard << "\t" << List(0, 0, 0, 0) << "\t" << List(d, 2 * d, 3 * d, 4 * d) << "\t" << time << "\n";
    table += row.str();
  }
  Emit("Tables/Source/SurviveTemplate.tsv", table);
  GenerateSurviveHud();
  GenerateSuccessPanel();
}

}  // namespace contentgen
