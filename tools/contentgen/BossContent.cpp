/*
 * Builds one enemy prefab per valid row of the boss table. GenerateBossContent first loads the
 * corpse rows, then for each boss row has ParseBoss read the numbers and summoning waves, takes
 * plan, carried weapon and colour from the corpse row of the same role, and passes it all to
 * BossPrefab. That function assembles a root with the body and a health bar, the body holding the
 * model and the parts its kind needs. References are text paths that start at the body's name, so
 * node names and paths have to change together. A row that fails a check is skipped and the rest
 * go on.
 */
#include "tools/contentgen/BossContent.h"

#include "tools/contentgen/BodyPlans.h"

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// Both are existing prefabs joined in by path: the bar sits beside the body under the root, the
// marker inside the body.
constexpr const char* kBar = "UI/Prefabs/Hud/HudUI_Enemy";
constexpr const char* kMarker = "UI/Prefabs/Hud/IndicatorArrowTip";

// One boss row in parsed form. ParseBoss fills the fields that come from the boss table; plan and
// carried are set afterwards from the corpse row.
struct Boss {
  std::string role, kind;
  double hp = 0, hpUp = 0, scale = 1;
  double nearX = 0, nearY = 0, middleX = 0, middleY = 0, farX = 0, farY = 0;
  double low = 0, middle = 0;
  double normal = 0, middleSpeed = 0, fast = 0;
  double ramming = 0, rammingUp = 0, knockBack = 0, damage = 0, damageUp = 0;
  Json waves = Json::array();
  std::string plan, carried, colour;
};

// Splits at the first colon, so "500:50" gives a = 500 and b = 50; text without a colon fails.
// When only the second half is bad, a has already been written, so the values count only if the
// result is true.
bool Pair(const std::string& s, double& a, double& b) {
  const auto colon = s.find(':');
  return colon != std::string::npos && Number(s.substr(0, colon), a) && Number(s.substr(colon + 1), b);
}

// "Soldier*2@1,MeleeClown;Zombie*3" -> waves of entries (count 1 and level 1 unless given).
bool ParseWaves(const std::string& text, Json& out, std::string& bad) {
  out = Json::array();
  // A dash means the boss summons nobody; the empty array makes BossPrefab leave summonEnemys out.
  if (text == "-") return true;
  std::stringstream waves(text);
  std::string wave;
  while (std::getline(waves, wave, ';')) {
    Json entries = Json::array();
    std::stringstream items(wave);
    std::string item;
    while (std::getline(items, item, ',')) {
      std::string role = item;
      double count = 1, level = 1;
      // The level is cut off before the count because it stands last: "Soldier*2@1" first becomes
      // "Soldier*2" with level 1, then "Soldier" with count 2. The other way round, "2@1" would be
      // read as the count.
      if (auto at = role.find('@'); at != std::string::npos) {
        // The comma operator stores the offending entry for the caller's message and then returns
        // false.
        if (!Number(role.substr(at + 1), level)) return bad = item, false;
        role = role.substr(0, at);
      }
      if (auto star = role.find('*'); star != std::string::npos) {
        if (!Number(role.substr(star + 1), count)) return bad = item, false;
        role = role.substr(0, star);
      }
      // An empty role comes from a doubled comma or from text such as "*2". A fractional count
      // from 1 upward passes and is cut to a whole number below, 2.7 to 2.
      if (role.empty() || count < 1) return bad = item, false;
      entries.push_back(Json{{"enemy", "Prefabs/AllItem/Enemy/Enemy_" + role}, {"level", static_cast<int>(level)}, {"count", static_cast<int>(count)}});
    }
    // A doubled semicolon gives an empty wave and is rejected; one at the very end adds no wave,
    // since getline then has nothing left to read.
    if (entries.empty()) return bad = wave, false;
    out.push_back(Json{{"oneWaveEnemys", entries}});
  }
  return true;
}

Json Particles(const std::string& colour, const std::string& shape, double radius, double speed, double size, double rate,
               bool looping, double gravity = 0) {
  // Nothing plays by itself, so whatever uses the effect has to start it. A one-shot lasts 0.4
  // seconds: at a rate of 90 it releases about 36 particles, well under the limit of 120.
  return Json{{"type", "ParticleSystem"}, {"looping", looping}, {"playOnAwake", false}, {"duration", looping ? 1.0 : 0.4},
              {"startLifetime", 0.8}, {"startSpeed", speed}, {"startSize", size}, {"startColor", colour},
              {"gravityModifier", gravity}, {"maxParticles", 120}, {"rateOverTime", rate}, {"shape", shape},
              {"shapeRadius", radius}};
}

// A hit box that the boss's clips open and close through its relay.
Json HitBox(const std::string& name, Json position, Json size, bool active = true) {
  // MeleeWeaponBase has to stay third in this list, because the weapon helper in BossPrefab fills
  // in its mHitBox through components[2].
  Json n = Node(name, std::move(position),
                Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", std::move(size)}},
                             Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                             Json{{"type", "MeleeWeaponBase"}, {"mHitBox", Ref("")}}}));
  // The weapon's own path is filled in by the caller: references are relative to the root.
  n["layer"] = "Weapon";
  // The flag is written only for boxes that start switched off.
  if (!active) n["active"] = false;
  return n;
}

// A continuous stream (the shout, the poison aura): what its particles touch on the player's
// side is hurt.
Json Stream(const std::string& name, Json position, const Json& particles, const std::string& path) {
  // The path must be that of this very node, ending in its name, since the particle reference is
  // built from it. Both layer masks are written, one for each side the stream may be fired from.
  Json n = Node(name, std::move(position),
                Json::array({Json{{"type", "BulletContinueBase"}, {"maxLifeTime", 0}, {"damage", 1},
                                  {"mFromPlayerLayerMask", Json::array({"Enemy"})},
                                  {"mFromEnemyLayerMask", Json::array({"Player"})}, {"effectTime", 0.5},
                                  {"bulletParticle", Ref(path + "/Particles")}}}),
                Json::array({Node("Particles", At(0, 0, 0), Json::array({particles}))}));
  return n;
}

Json BossPrefab(const Boss& b, const std::vector<Limb>& limbs, const CarriedWeapon* carried, const float rgb[3]) {
  const double s = b.scale;
  const std::string& r = b.role;
  // The limbs are built at size 1 and the Model node carries the boss's scale, the carried weapon
  // included. Passing the scale here as well would apply it twice.
  Json model = BodyLimbs(limbs, rgb, 1, false);
  if (carried)
    model.push_back(Node("Carried", Vec3At(carried->pos), Mesh("Box", Material("#2B2B2B", "")), Json::array(), Vec3At(carried->size)));
  Json children = Json::array({Node("Model", At(0, 0, 0), Json::array(), model, At(s, s, s))});

  // Paths start at the body, a direct child of the root, and not at the root itself: for a role
  // Gorvan the model is "Gorvan/Model". The Animator sits on the body, so its reference is the
  // role alone.
  Json kind = {{"type", b.kind},
               {"roleType", r},
               {"scaleModelTrans", Ref(r + "/Model")},
               {"mAnimator", Ref(r)},
               {"NearRange", Json::array({b.nearX, b.nearY})},
               {"MiddleRange", Json::array({b.middleX, b.middleY})},
               {"FarRange", Json::array({b.farX, b.farY})},
               {"LowHpRatio", b.low},
               {"MiddleHpRatio", b.middle},
               {"normalSpeed", b.normal},
               {"middleSpeed", b.middleSpeed},
               {"fastSpeed", b.fast}};
  if (!b.waves.empty()) kind["summonEnemys"] = b.waves;

  // Points a hit box's weapon at the node it sits on, using the name the node already has. It
  // expects a node made by HitBox.
  auto weapon = [&](Json node) {
    const std::string path = r + "/" + node["name"].get<std::string>();
    node["components"][2]["mHitBox"] = Ref(path);
    return node;
  };
  if (b.kind == "BossFrankenstein") {
    // Hit boxes are siblings of Model and do not inherit its scale, so their positions and sizes
    // are multiplied by s here: at scale 2 the left fist is centred at -1.2, 1.8, 1.4.
    children.push_back(weapon(HitBox("FistL", At(Round3(-0.6 * s), Round3(0.9 * s), Round3(0.7 * s)), At(Round3(0.9 * s), Round3(1.2 * s), Round3(1.2 * s)))));
    children.push_back(weapon(HitBox("FistR", At(Round3(0.6 * s), Round3(0.9 * s), Round3(0.7 * s)), At(Round3(0.9 * s), Round3(1.2 * s), Round3(1.2 * s)))));
    children.push_back(Node("ThrowPoint", At(0, Round3(2.1 * s), Round3(0.4 * s))));
    const double ring = 2.4 * s;
    // Starts with no width, and as a child of the ring a scale of 1 in x and z would fill it
    // exactly. Its height of 1 shrinks to 0.01 under the ring's flat y scale, which puts it just
    // above the ring.
    Json inside = Node("Inside", At(0, 1, 0), Mesh("Cylinder", Material("#FF5A3CC0", "#FF5A3C")), Json::array(), At(0, 1, 0));
    Json marker = Node("JumpDownIndicator", At(0, 0.03, 0), Mesh("Cylinder", Material("#FF3B3050", "")), Json::array({inside}), At(ring, 0.01, ring));
    // The landing marker starts hidden, like the phone of BossGorvan; the boss component holds
    // references to show them by.
    children.push_back(Inactive(marker));
    kind["meleeWeapons"] = Json::array({Ref(r + "/FistL"), Ref(r + "/FistR")});
    kind["throwPointGo"] = Ref(r + "/ThrowPoint");
    kind["MyCollider"] = Ref(r);
    kind["JumpDownIndicatorGo"] = Ref(r + "/JumpDownIndicator");
    kind["JumpDownIndicatorInsideTrans"] = Ref(r + "/JumpDownIndicator/Inside");
  } else if (b.kind == "BossGorvan") {
    // The club is the one hit box that starts inactive.
    children.push_back(weapon(HitBox("Club", At(0, Round3(0.9 * s), Round3(0.8 * s)), At(Round3(1.4 * s), Round3(1.4 * s), Round3(1.6 * s)), false)));
    children.push_back(Stream("Shout", At(0, Round3(1.7 * s), Round3(0.5 * s)),
                              Particles("#FFE066E0", "Cone", 0.3, 9, 0.45, 40, true), r + "/Shout"));
    // The slightly negative gravity lets the cloud drift upward, and its radius grows with the
    // boss so that it still surrounds a larger body.
    children.push_back(Stream("PoisonAura", At(0, 0.3, 0), Particles("#7CFC5AA0", "Sphere", 2.2 * s, 0.6, 0.6, 50, true, -0.1), r + "/PoisonAura"));
    children.push_back(Inactive(Node("Phone", At(Round3(0.45 * s), Round3(1.5 * s), Round3(0.35 * s)),
                                     Mesh("Box", Material("#1E88E5", "#1E88E5")), Json::array(), At(Round3(0.25 * s), Round3(0.45 * s), 0.06))));
    kind["meleeWeapon"] = Ref(r + "/Club");
    kind["rangeWeapon"] = Ref(r + "/Shout");
    kind["poisonEffect"] = Ref(r + "/PoisonAura");
    kind["mobilephoneShow"] = Ref(r + "/Phone");
  } else if (b.kind == "BossScareHouse") {
    children.push_back(weapon(HitBox("JumpHitBox", At(0, Round3(0.4 * s), 0), At(Round3(2.2 * s), Round3(0.8 * s), Round3(2.2 * s)))));
    Json follow = Node("FollowIndicator", At(0, 0.05, 0), Json::array({Particles("#8D6E63D0", "Sphere", 1.2 * s, 1.5, 0.5, 60, true)}));
    children.push_back(follow);
    children.push_back(Node("Impulse", At(0, 0, 0), Json::array({Json{{"type", "ImpulseSource"}, {"duration", 3}}})));
    // The negative start speed sends the particles backward along the cone, so the wind appears to
    // blow toward the house.
    Json wind = Node("SuckWind", At(0, 1, Round3(1.2 * s)), Json::array({Particles("#B3E5FCB0", "Cone", 2.5 * s, -6, 0.35, 80, true)}));
    // The runner starts disabled, so the suck behaviour does not run from the moment of spawning.
    // The wind hangs below this node, which is why its path goes through SuckTree.
    Json tree = Node("SuckTree", At(0, 0, 0), Json::array({Json{{"type", "BehaviorTreeRunner"}, {"enabled", false}}}), Json::array({wind}));
    children.push_back(tree);
    kind["behaviorTree"] = Ref(r + "/SuckTree");
    kind["suckActionBehavior"] = "BehaviorTrees/SuckAction";
    kind["suckWindEffect"] = Ref(r + "/SuckTree/SuckWind");
    kind["followIndicator"] = Ref(r + "/FollowIndicator");
    kind["source"] = Ref(r + "/Impulse");
    // The drill effects and the behaviour tree above are named by asset path rather than through
    // Ref, since they are not nodes of this prefab.
    kind["effectDrillIn"] = "Effect/Prefabs/Boss_DrillIn_once";
    kind["effectDrillUp"] = "Effect/Prefabs/Boss_DrillUp_once";
  } else if (b.kind == "BossPumpkin") {
    children.push_back(weapon(HitBox("AttackHitBox", At(0, Round3(0.6 * s), Round3(1.0 * s)), At(Round3(2.0 * s), Round3(1.2 * s), Round3(2.0 * s)))));
    children.push_back(Node("NormalAttackEffect", At(0, Round3(0.6 * s), Round3(0.9 * s)),
                            Json::array({Particles("#FF8F00E0", "Cone", 0.6 * s, 7, 0.5, 90, false)})));
    // A bigger burst than the normal attack, 160 * 0.4 = 64 particles, spread over a sphere
    // instead of a cone.
    children.push_back(Node("SuperAttackEffect", At(0, 0.3, 0), Json::array({Particles("#D50000E0", "Sphere", 1.5 * s, 6, 0.7, 160, false)})));
    kind["normalAttackEffect"] = Ref(r + "/NormalAttackEffect");
    kind["superAttackEffect"] = Ref(r + "/SuperAttackEffect");
  }

  // The ground marker finds its enemy among its ancestors, so it rides under the body.
  children.push_back(Json{{"prefab", kMarker}, {"name", "IndicatorArrowTip"}});

  // Where the table has a pair, its second number goes in as the Up value; single numbers get 0.
  // MoveSpeed takes the same number as the component's normalSpeed, so the two cannot drift apart.
  // The cooldown is fixed and not read from the row.
  Json props = Json::array({Prop("Hp", b.hp, b.hpUp), Prop("MoveSpeed", b.normal, 0), Prop("RammingDamage", b.ramming, b.rammingUp),
                            Prop("KnockBack", b.knockBack, 0), Prop("AttackDamage", b.damage, b.damageUp),
                            Prop("AttackCooldown", 1, 0)});
  // The first limb in the plain body colour stands for the skin: for a human the head is light and
  // passed over, so the torso is taken. Reordering a plan can therefore change which mesh is used.
  std::string skinLimb;
  for (const Limb& l : limbs)
    if (skinLimb.empty() && l.tone == Tone::Body) skinLimb = l.name;
  // The rigidbody is kinematic, so forces do not push the boss about while the agent steers it.
  // The model's scale does not reach this node, so the collider and agent take s directly: at
  // scale 1.5 the agent is 0.75 in radius and 3 high.
  Json components = Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}, BodyCollider(limbs, b.plan, s),
                                 Json{{"type", "NavMeshAgent"}, {"radius", Round3(0.5 * s)}, {"height", Round3(2 * s)}, {"acceleration", 12}},
                                 Json{{"type", "Animator"}, {"controller", "Animators/Boss/" + r}},
                                 Json{{"type", "PropHolder"}, {"PropList", props}},
                                 Json{{"type", "HurtEffect"}, {"skinMesh", Ref(r + "/Model/" + skinLimb)}},
                                 Json{{"type", "MeleeAttackAnimationEvent"}}, kind});
  Json body = Node(r, At(0, 0, 0), components, children);
  body["layer"] = "Enemy";
  // The bar is a sibling of the body, so it does not inherit the body's own movement or rotation.
  return Json{{"name", "Enemy_" + r},
              {"components", Json::array({Json{{"type", "EnemyRoot"}}})},
              {"children", Json::array({body, Json{{"prefab", kBar}, {"name", "HudUI_Enemy"}}})}};
}

// Checks the column count, then the numbers, the kind and the waves, and reports the first of
// these to fail. After a false result b may be half filled and must not be used.
bool ParseBoss(const Row& row, const std::string& where, Boss& b) {
  // The count is settled first because the code below indexes up to c[12] without further checks.
  if (row.cols.size() != 13) {
    Error(where, "needs 13 columns: role, kind, hp, scale, near, middle, far, ratios, speeds, ramming, knock-back, damage, waves");
    return false;
  }
  const auto& c = row.cols;
  b.role = c[0];
  b.kind = c[1];
  double unused = 0;
  bool ok = Pair(c[2], b.hp, b.hpUp) && Number(c[3], b.scale) && Pair(c[4], b.nearX, b.nearY) && Pair(c[5], b.middleX, b.middleY) &&
            Pair(c[6], b.farX, b.farY) && Pair(c[7], b.low, b.middle) && Pair(c[9], b.ramming, b.rammingUp) &&
            Number(c[10], b.knockBack) && Pair(c[11], b.damage, b.damageUp);
  std::stringstream speeds(c[8]);
  std::string part;
  std::vector<double> v;
  // Parts that are not numbers are dropped, so "2:x:6" leaves two values and fails the count
  // below, while "2:4:6" gives normal 2, middle 4 and fast 6.
  while (std::getline(speeds, part, ':'))
    if (Number(part, unused)) v.push_back(unused);
  if (v.size() != 3) ok = false;
  else b.normal = v[0], b.middleSpeed = v[1], b.fast = v[2];
  if (!ok) {
    Error(where, b.role + ": a number column is malformed (pairs as a:b, speeds as n:m:f)");
    return false;
  }
  // This list has to match the branches in BossPrefab: a kind added only here would get a body
  // without its special parts, and one added only there would be rejected.
  if (b.kind != "BossFrankenstein" && b.kind != "BossGorvan" && b.kind != "BossScareHouse" && b.kind != "BossPumpkin") {
    Error(where, "unknown boss kind '" + b.kind + "'");
    return false;
  }
  std::string bad;
  if (!ParseWaves(c[12], b.waves, bad)) {
    Error(where, "bad wave entry '" + bad + "' (Role*count@level, entries by ',', waves by ';')");
    return false;
  }
  return true;
}

}  // namespace

void GenerateBossContent(const fs::path& bossesFile, const fs::path& corpsesFile) {
  // Without a boss table there is nothing to generate, and that is not reported as an error.
  if (!fs::exists(bossesFile)) return;
  // The boss looks like its corpse: plan, carried weapon and colour of its DeadEnemy row.
  std::map<std::string, std::vector<std::string>> looks;
  // Keyed by role; if a role has several corpse rows, the last one wins.
  for (const Row& r : ReadRows(corpsesFile)) looks[r.cols[0]] = r.cols;
  for (const Row& row : ReadRows(bossesFile)) {
    const std::string where = bossesFile.string() + ":" + std::to_string(row.line);
    Boss b;
    if (!ParseBoss(row, where, b)) continue;
    auto look = looks.find(b.role);
    // Columns 1, 3 and 4 are read below, so a shorter row is refused before it is indexed.
    if (look == looks.end() || look->second.size() < 5) {
      Error(where, b.role + " needs a corpse row with a colour in DeadEnemy.tsv");
      continue;
    }
    b.plan = look->second[1];
    b.carried = look->second[3];
    auto plan = BodyPlans().find(b.plan);
    float rgb[3];
    if (plan == BodyPlans().end() || !ParseColor(look->second[4], rgb)) continue;  // the corpse generator reports it
    // A name not found among the carried weapons is no error: the pointer stays null and the boss
    // holds nothing. Otherwise it points into the static table, which outlives this loop.
    const CarriedWeapon* carried = nullptr;
    if (auto w = CarriedWeapons().find(b.carried); w != CarriedWeapons().end()) carried = &w->second;
    Emit("Prefabs/AllItem/Enemy/Enemy_" + b.role + ".json", BossPrefab(b, plan->second, carried, rgb).dump(1) + "\n");
  }
}

}  // namespace contentgen
