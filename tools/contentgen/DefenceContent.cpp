/*
 * Builds the prefabs of the base defence from three tables: corpses give each role its body plan
 * and size, attackers pick a role, colour and speed, and batches give the wave sizes.
 * GenerateDefenceContent reads the looks first, because an attacker without one is refused, then
 * emits one prefab per ordinary attacker or boss, the girl, the girl with her chaser, and the
 * chest. Last comes the container, which ties the waves, spawn points, trigger rings, city and
 * towers together. Prefabs refer to their own nodes by path from the root, so a node's name and
 * the references to it have to change together.
 */
#include "tools/contentgen/DefenceContent.h"

#include "tools/contentgen/AmmoContent.h"
#include "tools/contentgen/BodyPlans.h"
#include "tools/contentgen/TowerContent.h"

#include <map>
#include <sstream>

namespace contentgen {

namespace {

constexpr int kAttackerLayer = 22;
constexpr const char* kTowerTypes[] = {"TowerA", "TowerB", "TowerC", "TowerD"};
// Paired with kTowerTypes by index, so both lists need the same order and length: TowerC gets the
// explosion.
constexpr const char* kTowerHitEffects[] = {"Effect/Prefabs/Hit_Body", "Effect/Prefabs/Zombie_Hit_once",
                                            "Effect/Prefabs/Explosion", "Effect/Prefabs/boxerman_hit_enemy"};

// What an attacker borrows from the corpse of its role: the key of a body plan and the scale to
// build it at.
struct Look {
  std::string plan;
  double size = 1;
};

// One row of the attackers table. kind decides its use: "boss" and "attacker" join batches,
// "chaser" goes into the girl pair. entries is the text that Joins reads, and line is kept for
// error messages.
struct Attacker {
  std::string name, role, kind, colour;
  double speed = 1;
  int bodies = 1;
  std::string entries;
  int line = 0;
};

// Used both for the emitted file, with .json added, and for the batch lists, so the two cannot
// drift apart.
std::string Path(const Attacker& a) { return "Prefabs/MainBase/Enemy/MainEnemy_" + a.name; }

// Rows with fewer than three columns are passed over without an error, and a later row for the
// same role replaces the earlier one. The result is false when no look was found, which also
// covers a file that could not be read.
bool ReadLooks(const fs::path& file, std::map<std::string, Look>& out) {
  for (const Row& r : ReadRows(file)) {
    if (r.cols.size() < 3) continue;
    Look l;
    l.plan = r.cols[1];
    Number(r.cols[2], l.size);
    out[r.cols[0]] = l;
  }
  return !out.empty();
}

// A trigger zone with a visible disc. The disc is scaled to twice the radius to match the
// collider, so the 1.2 ring gets a disc 2.4 wide. The two messages are sent on entering and on
// leaving.
Json Ring(const std::string& name, Json at, double radius, const std::string& colour, const std::string& on,
          const std::string& off) {
  Json triggered = Json::array({Json{{"target", Ref("")}, {"message", on}}});
  Json left = Json::array({Json{{"target", Ref("")}, {"message", off}}});
  Json n = Node(name, std::move(at),
                Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", radius}},
                             Json{{"type", "BaseTriggerNew"}, {"Triggered", triggered}, {"TriggerOff", left}}}),
                Json::array({Node("Disc", At(0, 0.02, 0), Shape("Cylinder", colour), Json::array(),
                                  At(radius * 2, 0.02, radius * 2))}));
  return n;
}

Json FeedbackNode(const std::string& name, const std::string& sound, const std::string& effect) {
  Json c{{"type", "FeedbackPlayer"}, {"effect", effect}, {"effectLifetime", 1}};
  // The sound key is left out when empty, while effect is written even if empty. The "Hit" node
  // uses only the sound, the tower nodes only the effect.
  if (!sound.empty()) c["sound"] = sound;
  return Node(name, At(0, 1, 0), Json::array({c}));
}

// The attacker under its root: `prefix` is its path from the template's root.
Json AttackerNode(const Attacker& a, const Look& look, const std::vector<Limb>& limbs, bool boss, bool chase,
                  const std::string& prefix, const std::string& chaseTarget) {
  float rgb[3] = {0.5f, 0.5f, 0.5f};
  if (!ParseColor(a.colour, rgb)) Error("Attackers.tsv:" + std::to_string(a.line), "bad colour " + a.colour);
  // Everything measured below goes through k, so a boss doubles as a whole: a look of size 1 gives
  // a boss an agent radius of 0.8, a height of 4 and a hit point at 2.
  const double k = look.size * (boss ? 2 : 1);
  Json bodies = Json::array();
  Json data = Json::array();
  for (int b = 0; b < a.bodies; ++b) {
    const std::string name = "Body" + std::to_string(b);
    // Body 0 carries the look; the others are alternative animation sets on the same frame.
    Json model = b == 0 ? Json::array({Node("Model", At(0, 0, 0), Json::array(), BodyLimbs(limbs, rgb, k, false))}) : Json::array();
    bodies.push_back(Node(name, At(0, 0, 0),
                          Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Base/MainEnemy"}}}),
                          model));
    // Each body becomes one entry with the same role, pointing at its own animator; which body is
    // used is left to the component.
    data.push_back(Json{{"roleType", a.role}, {"an_main", Ref(prefix + "/" + name)}});
  }
  Json feedback = Json::array({FeedbackNode("Hit", "Audio/hit", "")});
  Json hitData = Json::array();
  // Builds the feedback node and the reference to it from the same name, so each tower type finds
  // its own effect under Feedback.
  for (int t = 0; t < 4; ++t) {
    feedback.push_back(FeedbackNode(kTowerTypes[t], "", kTowerHitEffects[t]));
    hitData.push_back(Json{{"gradesType", kTowerTypes[t]}, {"mMF_Player", Ref(prefix + "/Feedback/" + kTowerTypes[t])}});
  }
  Json collider = BodyCollider(limbs, look.plan, k);
  // Without this key the attacker's collider is a solid one, not a trigger.
  collider.erase("isTrigger");
  // The hurt effect is tied to a single limb: the second of the plan, or the first if there is
  // just one. The reference below relies on BodyLimbs naming a direct child of Model after that
  // limb.
  const std::string skin = limbs.size() > 1 ? limbs[1].name : limbs.empty() ? "" : limbs[0].name;
  Json enemy{{"type", "MainSceneEnemy"},
             {"NavMesh", Ref(prefix)},
             {"b_Boss", boss},
             {"b_Follow", chase},
             {"tran_HitPoint", Ref(prefix + "/HitPoint")},
             {"lis_EnemyData", data},
             {"roleType", a.role},
             {"mAnimator", Ref(prefix + "/Body0")},
             {"moveSpeed", a.speed},
             {"hitEffectDatas", hitData},
             {"hitFeedback", Ref(prefix + "/Feedback/Hit")}};
  // Only the chaser gets a fixed target and hit points from here; its target path is counted from
  // the root of the pair prefab, not from this node.
  if (chase) {
    enemy["tran_ToPoint"] = Ref(chaseTarget);
    enemy["Hp"] = 30;
    enemy["MaxHp"] = 30;
  }
  Json components = Json::array({collider,
                                  Json{{"type", "NavMeshAgent"}, {"radius", Round3(0.4 * k)}, {"height", Round3(2 * k)},
                                       {"speed", a.speed}, {"acceleration", 12}},
                                  Json{{"type", "HurtEffect"}, {"skinMesh", Ref(prefix + "/Body0/Model/" + skin)}}, enemy});
  Json children = bodies;
  children.push_back(Node("HitPoint", At(0, Round3(1.0 * k), 0)));
  children.push_back(Node("Feedback", At(0, 0, 0), Json::array(), feedback));
  Json n = Node("Enemy", At(0, 0, 0), components, children);
  n["layer"] = kAttackerLayer;
  return n;
}

// A prefab instance, not a built node. The active key is written only to hide it: ordinary
// attackers and bosses start with the bar hidden, the chaser with it shown.
Json Bar(bool shown) {
  Json bar{{"prefab", "UI/Prefabs/Hud/HudUIMainEnemy"}, {"name", "HudUIMainEnemy"}};
  if (!shown) bar["active"] = false;
  return bar;
}

// The agent and the animator sit on the girl's own node, so both references are prefix itself. It
// must be the node's path in the prefab that holds it: "Girl" alone, "GirlRoot/Girl" in the pair.
Json GirlNode(const std::string& prefix, const std::vector<Limb>& limbs) {
  const float pink[3] = {1.0f, 0.45f, 0.7f};
  return Node("Girl", At(0, 0, 0),
              Json::array({Json{{"type", "NavMeshAgent"}, {"radius", 0.35}, {"height", 1.8}, {"speed", 2.4}, {"acceleration", 12}},
                           Json{{"type", "Animator"}, {"controller", "Animators/Base/RunGirl"}},
                           Json{{"type", "MainSceneGril"}, {"NavMesh", Ref(prefix)}, {"mAnimator", Ref(prefix)}, {"moveSpeed", 2.4}}}),
              Json::array({Node("Model", At(0, 0, 0), Json::array(), BodyLimbs(limbs, pink, 0.85, false)),
                           Node("Bow", At(0, 1.75, 0), Shape("Sphere", "#FF2D7A"), Json::array(), At(0.3, 0.15, 0.15))}));
}

Json Point(const std::string& component, const std::string& name, Json at, int unlock = 1) {
  Json c{{"type", component}};
  // Only this component takes an unlock level; for a NewSpawnPoint the argument is ignored.
  if (component == "MainSceneSpawnPoint") c["i_UnlockLevel"] = unlock;
  return Node(name, std::move(at), Json::array({c}), Json::array({Node("Mark", At(0, 0.01, 0), Shape("Cylinder", "#FFFFFF40"), Json::array(), At(1, 0.01, 1))}));
}

Json House(const std::string& name, double x, double z, double h, const std::string& colour) {
  // Walls are centred at half their height so that they stand on the ground, and the roof, 0.8
  // thick, rests on them: with h = 2.4 the walls end at 2.4 and the roof spans 2.4 to 3.2.
  return Node(name, At(x, 0, z), Json::array(),
              Json::array({Node("Walls", At(0, h / 2, 0), Shape("Box", colour), Json::array(), At(2.2, h, 2.2)),
                           Node("Roof", At(0, h + 0.4, 0), Shape("Box", "#8C3B2E"), Json::array(), At(2.5, 0.8, 2.5))}));
}

Json Chest() {
  Json trigger = Json::array({Json{{"target", Ref("")}, {"message", "Triggered"}}});
  // Written out by hand because Node always adds a position, which this root does not carry. The
  // band is 0.05 wider and deeper than the box, so it stands out on each side and does not share
  // its faces.
  return Json{{"name", "MainSceneChestTrigger"},
              {"components", Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Base/BaseChest"}},
                                          Json{{"type", "MainSceneChestTrigger"}},
                                          Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 1.2}, {"center", At(0, 0.5, 0)}},
                                          Json{{"type", "BaseTriggerNew"}, {"Triggered", trigger}}})},
              {"children", Json::array({Node("Box", At(0, 0.35, 0), Shape("Box", "#B8742A"), Json::array(), At(1.2, 0.7, 0.8)),
                                        Node("Band", At(0, 0.35, 0), Shape("Box", "#FFD23C"), Json::array(), At(1.25, 0.15, 0.85)),
                                        Node("Lid", At(0, 0.8, 0), Shape("Box", "#8C5520"), Json::array(), At(1.25, 0.25, 0.85))})}};
}

// Entries "3+" or "0,2,4": does it join entry i?
bool Joins(const std::string& entries, int i) {
  // An empty cell or "-" joins no entry.
  if (entries.empty() || entries == "-") return false;
  // atoi stops at the plus sign, so "3+" gives 3 and joins entries 3, 4 and on. The number is read
  // from the start of the text, so this form has to stand alone and not end a list.
  if (entries.back() == '+') return i >= std::atoi(entries.c_str());
  std::stringstream s(entries);
  std::string part;
  while (std::getline(s, part, ','))
    if (!part.empty() && std::atoi(part.c_str()) == i) return true;
  return false;
}

// Each batch takes its size from sizes[i] and its members from the attackers whose entries name i,
// counted from 0. A batch needs at least one attacker and a boss; if several bosses join, the last
// in table order is used. A chaser is never listed.
Json Defence(const std::vector<Attacker>& attackers, const std::vector<int>& sizes, const Json& towers) {
  Json batches = Json::array();
  for (size_t i = 0; i < sizes.size(); ++i) {
    Json enemys = Json::array();
    std::string boss;
    for (const Attacker& a : attackers) {
      if (!Joins(a.entries, static_cast<int>(i))) continue;
      if (a.kind == "boss") boss = Path(a);
      else if (a.kind == "attacker") enemys.push_back(Path(a));
    }
    if (enemys.empty() || boss.empty()) Error("DefenceBatches.tsv", "entry " + std::to_string(i) + " lacks attackers or a boss");
    batches.push_back(Json{{"i_BatchEnemyCount", sizes[i]}, {"enemys", enemys}, {"boss", boss}});
  }
  // The defence lies east of the hub: attackers come from x = 32 and walk to the city at x = 19.
  Json spawns = Json::array({Point("MainSceneSpawnPoint", "A", At(32, 0, -6)), Point("MainSceneSpawnPoint", "B", At(32, 0, 3)),
                             Point("MainSceneSpawnPoint", "C", At(32, 0, 12))});
  // The last argument is the unlock level: the gate is open from 1, the south target from 5 and
  // the north from 10.
  Json targets = Json::array({Point("MainSceneSpawnPoint", "Gate", At(21, 0, 3), 1), Point("MainSceneSpawnPoint", "South", At(21, 0, -4), 5),
                              Point("MainSceneSpawnPoint", "North", At(21, 0, 10), 10)});
  Json bossTargets = Json::array({Point("MainSceneSpawnPoint", "Left", At(22, 0, 0)), Point("MainSceneSpawnPoint", "Right", At(22, 0, 6))});
  // The references are paths from the container's root and must match the child nodes built
  // further down. Enemies and GirlGoal are shared with the runner, so both spawners name the same
  // parent and goal.
  Json spawner{{"type", "EnemyMainBase"},
               {"spawnInterval", 0.5},
               {"onceSpawnCount", 1},
               {"spawnGidrInterval", 6},
               {"i_MaxGirlCount", 500},
               {"spawnRadius", 2.5},
               {"pointLoopType", "Yoyo"},
               {"batchDatas", batches},
               {"tran_Enemy", Ref("Enemies")},
               {"SpawnPoints", Ref("EnemyMainBase/SpawnPoints")},
               {"TargetPoints", Ref("EnemyMainBase/TargetPoints")},
               {"BossTargetPoints", Ref("EnemyMainBase/BossTargetPoints")},
               {"BossSpawnPoint", Ref("EnemyMainBase/BossSpawnPoint")},
               {"tran_WinTarget", Ref("GirlGoal")},
               {"mainSceneChestTrigger", "Prefabs/MainBase/MainSceneChestTrigger"},
               {"sceneGril", "Prefabs/MainBase/Girl/MainSceneGril"}};
  Json runner{{"type", "RunGirlMainBase"},
              {"spawnInterval", 8},
              {"onceSpawnCount", 1},
              {"spawnRadius", 1.5},
              {"limitEnemyNumbers", 1},
              {"pointLoopType", "Loop"},
              {"go_Model", "Prefabs/MainBase/Girl/RunGirlPair"},
              {"tran_Enemy", Ref("Enemies")},
              {"tran_WinTarget", Ref("GirlGoal")},
              {"SpawnPoints", Ref("RunGirlMainBase/SpawnPoints")},
              {"TargetPoints", Ref("RunGirlMainBase/TargetPoints")}};
  Json city = Json::array({House("House0", 17.5, -7, 2.4, "#E8D9B0"), House("House1", 17.5, -1, 3.2, "#D9C2A0"),
                           House("House2", 17.5, 8, 2.8, "#E0CBA8"), House("House3", 17.5, 13, 2.2, "#D2B48C"),
                           Node("Wall", At(19.5, 0.3, 3), Shape("Box", "#9E9E9E"), Json::array(), At(0.4, 0.6, 20))});
  Json children = Json::array({
      Node("Ground", At(24, 0.001, 3), Shape("Plane", "#6B5B45"), Json::array(), At(2, 1, 3.2)),
      [] {
        // Node takes no layer, so a lambda called on the spot adds it while the child keeps its
        // place in the list. The box is 1 thick and centred at -0.5, which puts its top at y = 0.
        // It spans x from 13.75 to 34.25 and z from -13 to 19, so the drop point at x = 15 and the
        // spawn points at x = 32 stand on it.
        Json g = Node("GroundCollider", At(24, -0.5, 3),
                      Json::array({Json{{"type", "BoxCollider"}, {"size", At(20.5, 1, 32)}}, Json{{"type", "NavMeshSource"}}}));
        g["layer"] = "Ground";
        return g;
      }(),
      Node("City", At(0, 0, 0), Json::array(), city),
      Node("DropPoint", At(15, 0, 0)),
      Node("GirlGoal", At(15.5, 0, 14), Json::array(), Json::array({Node("Flag", At(0, 1, 0), Shape("Box", "#FF6FB0"), Json::array(), At(0.1, 2, 0.1)),
                                                                     Node("Banner", At(0.35, 1.7, 0), Shape("Box", "#FF6FB0"), Json::array(), At(0.6, 0.4, 0.05))})),
      Node("Enemies", At(0, 0, 0)),
      Node("EnemyMainBase", At(0, 0, 0), Json::array({spawner}),
           Json::array({Node("SpawnPoints", At(0, 0, 0), Json::array(), spawns), Node("TargetPoints", At(0, 0, 0), Json::array(), targets),
                        Node("BossTargetPoints", At(0, 0, 0), Json::array(), bossTargets),
                        Point("MainSceneSpawnPoint", "BossSpawnPoint", At(31, 0, 3))})),
      Node("RunGirlMainBase", At(0, 0, 0), Json::array({runner}),
           Json::array({Node("SpawnPoints", At(0, 0, 0), Json::array(),
                             Json::array({Point("NewSpawnPoint", "A", At(31, 0, -11)), Point("NewSpawnPoint", "B", At(31, 0, 17))})),
                        Node("TargetPoints", At(0, 0, 0), Json::array(),
                             Json::array({Point("NewSpawnPoint", "A", At(21, 0, -2)), Point("NewSpawnPoint", "B", At(21, 0, 8))}))})),
      Ring("CombatArea", At(17, 0, 3), 5, "#3C8CFF30", "OnTriggeredCombatArea", "OnTriggerOffCombatArea"),
      Ring("KillSlider", At(16.5, 0, 3), 1.5, "#FF5050A0", "OnTriggeredKillSlider", "OnTriggerOffKillSlider"),
      Ring("Clean", At(15, 0, -6), 1.2, "#50E3C2A0", "OnTriggeredClean", "OnTriggerOffClean"),
      [] {
        // The ring's own upgrade zone opens the panel as well; leaving is the other zone's.
        Json ring = Ring("Upgrade", At(15, 0, 8), 1.2, "#FFD23CA0", "OnTriggeredUpgrade", "OnTriggerOffUpgrade");
        // Appending works because Ring already filled the components array; this becomes the third
        // one.
        ring["components"].push_back(
            Json{{"type", "UpgradeTrigger"}, {"TriggerEnter", Json::array({Json{{"target", Ref("")}, {"message", "OnTriggeredUpgrade"}}})}});
        return ring;
      }(),
      Inactive(Node("DefenceCamera", At(16, 14, -8),
                    Json::array({Json{{"type", "VirtualCamera"}, {"priority", 25}, {"body", "Transposer"}, {"aim", "LookAt"},
                                      {"followOffset", At(-5, 13, -9)}}}))),
      AmmoDepot(),
      AmmoBoxTemplate(),
      ReloadRobot(),
  });
  // The towers become direct children of the root, after the fixed ones.
  for (const Json& t : towers) children.push_back(t);
  Json controller{{"type", "MainEnemyContainer"}, {"go_Camera", Ref("DefenceCamera")}, {"enemyMainBase", Ref("EnemyMainBase")},
                  {"tran_InitPos", Ref("DropPoint")}};
  // Has to come before the return, which copies controller into the components; fields added later
  // would not reach the prefab.
  AddDepotFields(controller);
  return Json{{"name", "MainEnemyContainer"}, {"components", Json::array({controller})}, {"children", children}};
}

}  // namespace

void GenerateDefenceContent(const fs::path& attackersFile, const fs::path& batchesFile, const fs::path& corpsesFile) {
  std::map<std::string, Look> looks;
  // Without looks no attacker could be built, so nothing is emitted at all. Later errors are
  // counted but let the run go on.
  if (!ReadLooks(corpsesFile, looks)) {
    Error(corpsesFile.string(), "no corpses to take the attackers' looks from");
    return;
  }
  std::vector<Attacker> attackers;
  for (const Row& r : ReadRows(attackersFile)) {
    if (r.cols.size() < 7) {
      Error(attackersFile.string() + ":" + std::to_string(r.line), "expected 7 columns");
      continue;
    }
    Attacker a;
    a.name = r.cols[0];
    a.role = r.cols[1];
    a.kind = r.cols[2];
    a.colour = r.cols[3];
    Number(r.cols[4], a.speed);
    double bodies = 1;
    Number(r.cols[5], bodies);
    // The count is cut to a whole number and held to 1..3. At least one body is needed, since the
    // model, the main animator and the hurt effect's mesh are all taken from Body0.
    a.bodies = std::clamp(static_cast<int>(bodies), 1, 3);
    a.entries = r.cols[6];
    a.line = r.line;
    // Dropping the row here means the looks[a.role] lookups below always find an entry and never
    // insert a default one.
    if (!looks.count(a.role)) {
      Error(attackersFile.string() + ":" + std::to_string(r.line), "no corpse for role " + a.role);
      continue;
    }
    attackers.push_back(a);
  }
  const auto& plans = BodyPlans();
  // Points into attackers, which must not grow or be reordered from here on. If several chasers
  // are listed, the last one is used.
  const Attacker* chaser = nullptr;
  for (const Attacker& a : attackers) {
    const Look& look = looks[a.role];
    auto plan = plans.find(look.plan);
    if (plan == plans.end()) continue;
    if (a.kind == "chaser") {
      chaser = &a;
      continue;
    }
    const bool boss = a.kind == "boss";
    // The prefix is "Enemy" and not "MainEnemy_.../Enemy", because paths start below the root and
    // leave out its name.
    Json root{{"name", "MainEnemy_" + a.name},
              {"children", Json::array({AttackerNode(a, look, plan->second, boss, false, "Enemy", ""), Bar(false)})}};
    Emit(Path(a) + ".json", root.dump(1) + "\n");
  }
  // at() throws if the plans hold no "human", which both girl prefabs need.
  const auto& human = plans.at("human");
  Emit("Prefabs/MainBase/Girl/MainSceneGril.json",
       Json{{"name", "MainSceneGril"}, {"children", Json::array({GirlNode("Girl", human)})}}.dump(1) + "\n");
  if (chaser) {
    // A chaser is only recorded once its plan was found, so the plans.at call below cannot fail.
    const Look& look = looks[chaser->role];
    // Each under its own parent: the girl's arrival and the chaser's death each take only theirs.
    Json enemyRoot = Node("EnemyRoot", At(-1.5, 0, 0), Json::array(),
                          Json::array({AttackerNode(*chaser, look, plans.at(look.plan), false, true, "EnemyRoot/Enemy", "GirlRoot/Girl"),
                                       Bar(true)}));
    Json girlRoot = Node("GirlRoot", At(0, 0, 0), Json::array(), Json::array({GirlNode("GirlRoot/Girl", human)}));
    Emit("Prefabs/MainBase/Girl/RunGirlPair.json",
         Json{{"name", "RunGirlPair"}, {"children", Json::array({girlRoot, enemyRoot})}}.dump(1) + "\n");
  } else {
    Error(attackersFile.string(), "no chaser for the girl pairs");
  }
  Emit("Prefabs/MainBase/MainSceneChestTrigger.json", Chest().dump(1) + "\n");

  std::vector<int> sizes;
  for (const Row& r : ReadRows(batchesFile)) {
    double n = 0;
    // An entry's number is its position among the accepted rows; the first column must be there
    // but is not read. A size such as 2.7 is cut to 2, and anything below 1 is refused.
    if (r.cols.size() < 2 || !Number(r.cols[1], n) || n < 1) {
      Error(batchesFile.string() + ":" + std::to_string(r.line), "expected an entry and a size of at least 1");
      continue;
    }
    sizes.push_back(static_cast<int>(n));
  }
  if (sizes.size() < 4) Error(batchesFile.string(), "the batches need at least 4 entries");
  // Runs before Defence because the nodes it returns become children of the container.
  const Json towers = GenerateTowerContent(contentDir / "Prefabs/Source/Towers.tsv");
  Emit("Prefabs/MainBase/MainEnemyContainer.json", Defence(attackers, sizes, towers).dump(1) + "\n");
}

}  // namespace contentgen
