/*
 * Turns the tower sheet into the city defence: for each accepted row it writes one bullet prefab
 * and nine stage materials, and builds a scene node holding a locked and an unlocked state. The
 * upgrade table and the tower panels are made first and do not depend on the rows. The nodes point
 * at each other by path strings, and at the emitted files through shared path helpers, so node
 * names and references must change together. Rows that fail to parse are reported and skipped, and
 * the finished nodes go back to the caller rather than into a file.
 */
#include "tools/contentgen/TowerContent.h"

#include "tools/contentgen/AmmoContent.h"

#include <sstream>

namespace contentgen {

namespace {

constexpr int kStages = 9;
constexpr int kShapes = 3;       // turret shapes; each serves three stages in three shades
constexpr int kMaxLevel = 99;    // the upgrade table's last level (priced -1)
constexpr int kCardEvery = 11;   // star count 10: every 11th level costs cards
constexpr double kWallX = 19.5;  // the city wall the towers stand on
// Used only to check that bullets fly far enough; it is not written into the turret, so changing
// it here does not change how far a turret shoots.
constexpr double kRange = 40;    // the turret's range (its default)

// One row of the sheet. The colour paints the turret and its stage materials, the bullet colour
// paints the bullet and its trail, and the line number is kept for error messages. A row is
// accepted only when its numeric columns all parse, so the defaults here never stand in for a bad
// cell.
struct Tower {
  std::string type, colour, bullet;
  double z = 0, yaw = 90, pitch = 90, tolerance = 5, cooling = 3, interval = 0.5, velocity = 20, radius = 0.6, life = 2,
         repel = 0.6, killBack = 20;
  int muzzles = 1, volleys = 1, hits = 1, line = 0;
};

std::string BulletPath(const Tower& t) { return "Prefabs/MainBase/Bullet/Bullet" + t.type; }
// The stage counts from 0. Both the emitter and the reference in the tower node use this, which
// keeps the file name and the link equal; the emitter adds the extension.
std::string MatPath(const Tower& t, int stage) { return "Materials/Tower/" + t.type + "_" + std::to_string(stage); }

Json Rotated(Json node, double x, double y, double z) {
  node["rotation"] = At(x, y, z);
  return node;
}

// Both anchors sit at the parent's centre, so the size given is the full width and height whatever
// the parent measures.
Json Rect(double w, double h) {
  return Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0.5, 0.5})}, {"anchorMax", Json::array({0.5, 0.5})},
              {"sizeDelta", Json::array({w, h})}, {"anchoredPosition", Json::array({0, 0})}};
}

// A world label facing the camera; its text object is "<name>/Canvas/Text".
Json Label(const std::string& name, const std::string& text, int size, const std::string& colour, Json at) {
  Json textNode{{"name", "Text"},
                {"components", Json::array({Rect(260, 60), Json{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", colour},
                                                                {"alignment", "MiddleCenter"}, {"raycastTarget", false},
                                                                {"horizontalOverflow", "Overflow"}, {"fontStyle", "Bold"}}})}};
  // The canvas is laid out in large units and scaled by 0.01, so the 260 by 60 box becomes 2.6 by
  // 0.6 units in the world.
  Json canvas{{"name", "Canvas"},
              {"scale", At(0.01, 0.01, 0.01)},
              {"components", Json::array({Rect(260, 60), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, Json{{"type", "FaceCamera"}}})},
              {"children", Json::array({textNode})}};
  return Json{{"name", name}, {"position", std::move(at)}, {"children", Json::array({canvas})}};
}

// Turret `shape` of a tower: a stack of 1-3 drums under a yaw head, a pitch pivot carrying the
// gun with its barrels and muzzles; `self` is its path from the tower's root.
Json Turret(const Tower& t, int shape, const std::string& self) {
  const double drum = 0.45;
  // Thickens the head and barrels and spreads the barrels for later shapes: 1, 1.18, then 1.36.
  // Barrel length grows separately below.
  const double k = 1 + 0.18 * shape;
  Json stack = Json::array();
  for (int i = 0; i <= shape; ++i)
    stack.push_back(Node("Drum" + std::to_string(i), At(0, drum * (i + 0.5), 0), Shape("Cylinder", t.colour), Json::array(),
                         At(1.1 - 0.15 * i, drum / 2, 1.1 - 0.15 * i)));
  // The yaw head rests on top of the stack: 0.45 for one drum, 1.35 for three.
  const double yawY = drum * (shape + 1);
  Json muzzles = Json::array();
  Json barrels = Json::array();
  const double length = 1.0 + 0.25 * shape;
  for (int m = 0; m < t.muzzles; ++m) {
    // Centres the row of barrels on x 0. Two muzzles on shape 0 land at -0.16 and 0.16, three at
    // -0.32, 0 and 0.32; a single one stays in the middle.
    const double x = t.muzzles == 1 ? 0 : Round2((m - (t.muzzles - 1) / 2.0) * 0.32 * k);
    // The cylinder stands along y, so a quarter turn about x lays it along +z. Its centre is at
    // half the length, which puts the back end at the pitch pivot.
    barrels.push_back(Rotated(Node("Barrel" + std::to_string(m), At(x, 0, length / 2), Shape("Cylinder", t.colour), Json::array(),
                                   At(0.16 * k, length / 2, 0.16 * k)),
                              90, 0, 0));
    // Sits 0.05 beyond the barrel's tip. The name must match the path in the reference on the next
    // line.
    barrels.push_back(Node("Muzzle" + std::to_string(m), At(x, 0, length + 0.05)));
    muzzles.push_back(Json{{"tran_muzzle", Ref(self + "/Yaw/Pitch/Muzzle" + std::to_string(m))}});
  }
  Json gun{{"type", "MainSceneTowerFire"}, {"f_velocity", t.velocity}, {"f_Cooling", t.cooling}, {"f_Interval", t.interval},
           {"i_OnceCount", t.volleys}, {"bulletTower", BulletPath(t)}, {"muzzleDatas", muzzles}};
  Json pitch = Node("Pitch", At(0, 0.35 * k, 0), Json::array({gun}), barrels);
  Json head = Node("Head", At(0, 0.3 * k, 0), Shape("Box", t.colour), Json::array(), At(0.8 * k, 0.5 * k, 0.8 * k));
  // Aim is a sibling of Pitch at the same height, so it turns with the yaw but does not tilt with
  // the gun.
  Json yaw = Node("Yaw", At(0, yawY, 0), Json::array(), Json::array({head, pitch, Node("Aim", At(0, 0.35 * k, 0))}));
  Json turret{{"type", "MainSceneTower"},
              {"max_ShotAngel_X", t.tolerance},
              {"max_ShotAngel_Y", t.tolerance},
              {"f_aimXSpeed", t.pitch},
              {"f_aimYSpeed", t.yaw},
              {"tran_Y", Ref(self + "/Yaw")},
              {"tran_X", Ref(self + "/Yaw/Pitch")},
              {"tran_aim", Ref(self + "/Yaw/Aim")},
              {"an_self", Ref(self)}};
  Json children = stack;
  children.push_back(yaw);
  Json n = Node("Turret" + std::to_string(shape), At(0, 1.2, 0),
                Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Base/Tower"}}, turret}), children);
  // Only the first shape starts visible; the others wait in the same place under the same parent.
  if (shape != 0) n["active"] = false;
  return n;
}

Json TowerNode(const Tower& t) {
  // The leading part must equal the name of the parent node made at the end of this file, or the
  // tower's references find nothing.
  const std::string self = "Towers/" + t.type;
  Json stages = Json::array();
  // Integer division gives three stages in a row the same turret, each with its own material:
  // stage 4 uses Turret1 with material 4, stage 8 uses Turret2 with material 8.
  for (int s = 0; s < kStages; ++s)
    stages.push_back(Json{{"mainSceneTower", Ref(self + "/Unlock/Turret" + std::to_string(s / kShapes))}, {"mat", MatPath(t, s)}});
  Json unlockChildren = Json::array();
  for (int shape = 0; shape < kShapes; ++shape) unlockChildren.push_back(Turret(t, shape, self + "/Unlock/Turret" + std::to_string(shape)));
  unlockChildren.push_back(Label("Count", "0/0", 40, "#FFFFFF", At(0, 4.4, 0)));
  unlockChildren.push_back(Inactive(Node("Empty", At(0, 5.1, 0), Json::array(),
                                         Json::array({Node("Sign", At(0, 0, 0), Shape("Box", "#E53935"), Json::array(), At(0.5, 0.5, 0.1)),
                                                      Label("Label", "NO AMMO", 34, "#FF5252", At(0, 0.55, 0))}))));
  // The feeding point lies on the city side; the robot walks to it, the player stands in it.
  auto zone = [&](const std::string& name, Json listener) {
    // Both zones share this sphere and differ only in the listener, so the player and the robot
    // feed the tower at the same spot through separate callbacks.
    return Node(name, At(0, 0, 0),
                Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.2}, {"center", At(0, 0.5, 0)}}, listener}));
  };
  unlockChildren.push_back(Node("AddAmmoTrigger", At(-1.7, 0, 0), Json::array(),
                                Json::array({Node("Inactivated", At(0, 0.03, 0), Shape("Cylinder", "#9E9E9EA0"), Json::array(), At(2, 0.02, 2)),
                                             Inactive(Node("Activated", At(0, 0.03, 0), Shape("Cylinder", "#66FF66C0"), Json::array(), At(2, 0.02, 2))),
                                             zone("PlayerZone", FeedZone(kPlayerLayer, self, "OnTriggeredAddAmmo", "OnTriggerOffAddAmmo")),
                                             zone("RobotZone", FeedZone(kReloadBotLayer, self, "OnTriggeredAddAmmoBOT", "OnTriggerOffAddAmmoBOT"))})));
  Json lock = Node("Lock", At(0, 0, 0), Json::array(),
                   Json::array({Node("Crate", At(0, 0.8, 0), Shape("Box", "#616161"), Json::array(), At(1.2, 1.6, 1.2)),
                                Node("Padlock", At(-0.65, 1.0, 0), Shape("Sphere", "#FFC107"), Json::array(), At(0.15, 0.45, 0.45)),
                                Label("Tips", "", 36, "#FFE082", At(0, 2.4, 0))}));
  Json base = Node("Base", At(0, 0.6, 0), Shape("Cylinder", "#757575"), Json::array(), At(1.4, 0.6, 1.4));
  Json tower{{"type", "MainSceneTowerContainer"},
             {"en_GradesType", t.type},
             {"upgradeDatas", stages},
             {"tran_AddAmmoTrigger", Ref(self + "/Unlock/AddAmmoTrigger")},
             {"go_lock", Ref(self + "/Lock")},
             {"go_unlock", Ref(self + "/Unlock")},
             {"tx_unlockTips", Ref(self + "/Lock/Tips/Canvas/Text")},
             {"go_Tips", Ref(self + "/Unlock/Empty")},
             {"tx_count", Ref(self + "/Unlock/Count/Canvas/Text")},
             {"go_inactivated", Ref(self + "/Unlock/AddAmmoTrigger/Inactivated")},
             {"go_activated", Ref(self + "/Unlock/AddAmmoTrigger/Activated")}};
  // Has to come before the node is built, because the array there copies the component and later
  // additions would not reach it.
  AddFeedingFields(tower);
  // A tower starts locked: the crate and padlock are active while everything under Unlock is not.
  return Node(t.type, At(kWallX, 0, t.z), Json::array({tower}),
              Json::array({base, lock, Inactive(Node("Unlock", At(0, 0, 0), Json::array(), unlockChildren))}));
}

void EmitBullet(const Tower& t) {
  Json bullet{{"type", "BulletTower"},
              {"go_modle", Ref("Model")},
              {"gradesType", t.type},
              {"i_TriggerCount", t.hits},
              {"f_liveTime", t.life},
              {"f_repel", t.repel},
              {"bulletRadius", t.radius},
              {"killBack", t.killBack}};
  // The end colour is the bullet colour with a zero alpha appended, which fades the tail out. That
  // needs the sheet to give the colour as six hex digits without alpha.
  Json trail{{"type", "TrailRenderer"}, {"time", 0.25}, {"minVertexDistance", 0.2}, {"startWidth", Round2(t.radius)}, {"endWidth", 0},
             {"startColor", t.bullet}, {"endColor", t.bullet + "00"}, {"material", Json{{"color", t.bullet}}}};
  Json root{{"name", "Bullet" + t.type},
            {"components", Json::array({bullet, trail})},
            {"children", Json::array({Node("Model", At(0, 0, 0), Shape("Sphere", t.bullet), Json::array(),
                                           At(Round2(t.radius * 1.2), Round2(t.radius * 1.2), Round2(t.radius * 2)))})}};
  Emit(BulletPath(t) + ".json", root.dump(1) + "\n");
}

void EmitMaterials(const Tower& t) {
  float rgb[3];
  // A colour that does not parse is reported against its sheet row and none of the nine materials
  // are written.
  if (!ParseColor(t.colour, rgb)) {
    Error("Towers.tsv:" + std::to_string(t.line), "bad colour " + t.colour);
    return;
  }
  // Darker to lighter within a shape, each shape a step brighter than the one before.
  for (int s = 0; s < kStages; ++s) {
    // Stages 0 to 2 give 0.7, 0.82 and 0.94, stage 3 drops back to 0.8, and stage 8 reaches 1.14.
    // The brightness therefore dips whenever a new shape begins.
    const float f = 0.7f + 0.12f * static_cast<float>(s % kShapes) + 0.1f * static_cast<float>(s / kShapes);
    Emit(MatPath(t, s) + ".json", Json{{"color", Shade(rgb, f)}}.dump(1) + "\n");
  }
}

// Prices rise by level and line; every 11th level costs crystal cards; capacities rise by 5 a
// level for the towers, by 10 for the carried rounds; the last level is the maximum.
void EmitUpgradeTable() {
  std::ostringstream out;
  out << "# Made by tools/contentgen (TowerContent.cpp): the city defence's upgrade levels. A line's own column\n"
         "# is the price of its next level (crystal cards on every 11th level, coins otherwise; -1 at the\n"
         "# maximum); the Max columns are the capacities at that level.\n"
         "# key\tTowerA\tTowerAMax\tTowerB\tTowerBMax\tTowerC\tTowerCMax\tTowerD\tTowerDMax\tBullet\tBulletMax\tCollect\tCollectRange\n";
  const int coinBase[5] = {100, 150, 200, 250, 80};  // TowerA..D, Bullet
  for (int level = 1; level <= kMaxLevel; ++level) {
    int price[5];
    for (int i = 0; i < 5; ++i) {
      // The maximum must be tested first: 99 is also a multiple of 11 and would otherwise get a
      // card price. Level 10 of TowerA costs 1000 coins, while level 22 costs 5 cards for a tower
      // and 4 for Bullet.
      if (level == kMaxLevel) price[i] = -1;
      else if (level % kCardEvery == 0) price[i] = 2 * (level / kCardEvery) + (i == 4 ? 0 : 1);
      else price[i] = coinBase[i] * level;
    }
    // Level 1 gives 25 for a tower and 40 for Bullet; level 99 gives 515 and 1020.
    const int towerMax = 25 + 5 * (level - 1);
    const int bulletMax = 40 + 10 * (level - 1);
    out << level;
    for (int i = 0; i < 4; ++i) out << '\t' << price[i] << '\t' << towerMax;
    out << '\t' << price[4] << '\t' << bulletMax << '\t' << level << '\t' << level + 2 << '\n';
  }
  Emit("Tables/Source/MainEnemyUpgradeTemplate.tsv", out.str());
}

}  // namespace

Json GenerateTowerContent(const fs::path& towersFile) {
  EmitUpgradeTable();
  GenerateTowerPanels();
  std::vector<Tower> towers;
  for (const Row& r : ReadRows(towersFile)) {
    const std::string where = towersFile.string() + ":" + std::to_string(r.line);
    // The count must be exact, since the columns are read by fixed index up to 16.
    if (r.cols.size() != 17) {
      Error(where, "expected 17 columns");
      continue;
    }
    Tower t;
    t.type = r.cols[0];
    t.colour = r.cols[2];
    t.bullet = r.cols[16];
    t.line = r.line;
    double muzzles = 0, volleys = 0, hits = 0;
    bool ok = Number(r.cols[1], t.z) && Number(r.cols[3], muzzles) && Number(r.cols[4], t.yaw) && Number(r.cols[5], t.pitch) &&
              Number(r.cols[6], t.tolerance) && Number(r.cols[7], t.cooling) && Number(r.cols[8], t.interval) &&
              Number(r.cols[9], volleys) && Number(r.cols[10], t.velocity) && Number(r.cols[11], t.radius) &&
              Number(r.cols[12], hits) && Number(r.cols[13], t.life) && Number(r.cols[14], t.repel) && Number(r.cols[15], t.killBack);
    // Counts are parsed as doubles and cut to whole numbers before the range test, so 2.7 becomes
    // 2 and 0.9 becomes 0, which is rejected.
    t.muzzles = static_cast<int>(muzzles);
    t.volleys = static_cast<int>(volleys);
    t.hits = static_cast<int>(hits);
    if (!ok || t.muzzles < 1 || t.volleys < 1 || t.hits < 1 || t.yaw <= 0 || t.pitch <= 0 || t.tolerance <= 0 || t.velocity <= 0) {
      Error(where, "numbers out of range (muzzles, volleys, hits at least 1; speeds and tolerance above 0)");
      continue;
    }
    // Lifetime times speed is the distance flown; 2 at speed 20 gives exactly 40 and passes. A
    // shorter flight is reported, but the tower is still generated.
    if (t.life * t.velocity < kRange) Error(where, "the bullet's life ends before it crosses the range");
    towers.push_back(t);
  }
  // Counts accepted rows only, so a row rejected above also raises this error. Generation goes on
  // with the towers there are.
  if (towers.size() != 4) Error(towersFile.string(), "the city has four towers, TowerA to TowerD");
  Json nodes = Json::array();
  for (const Tower& t : towers) {
    EmitBullet(t);
    EmitMaterials(t);
    nodes.push_back(TowerNode(t));
  }
  return Json::array({Node("Towers", At(0, 0, 0), Json::array(), nodes),
                      Node("MainEnemyPool", At(0, 0, 0), Json::array({Json{{"type", "MainEnemyPool"}}}))});
}

}  // namespace contentgen
