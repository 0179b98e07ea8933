/*
 * Writes one enemy prefab per accepted row of the enemies table, after one animator controller per
 * weapon clip set. A row is parsed into an Enemy, joined by role name with its Look from the
 * corpse table and with its class colour, and assembled by EnemyPrefab, which takes the weapon,
 * vision cone and properties from WeaponNode, ScanNode and Props. The built components point at
 * nodes through paths that start with the role name, so node names and paths must change together.
 * ParseRow checks kind and weapon against the shared tables Kinds and Families, so later code
 * looks them up without a test.
 */
#include "tools/contentgen/EnemyContent.h"

#include "tools/contentgen/BodyPlans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr const char* kBar = "UI/Prefabs/Hud/HudUI_Enemy";
constexpr const char* kMarker = "UI/Prefabs/Hud/IndicatorArrowTip";
constexpr double kScanHeight = 0.3;  // the cone's rays and fan, just above the ground

// What a weapon family gives an enemy: its weapon component, the clip set its animator plays
// (a controller under Animators/Weapon/, "" for none), the default projectile (a prefab under
// Prefabs/Weapon/Bullet/), whether its clips reach it through the melee relay, and its damage,
// cooldown, aim and stream times at level 1.
struct Family {
  // Families() fills these fields by position, so a new field has to go into the same place in
  // each of its rows.
  const char* weapon;
  const char* clips;
  const char* projectile;
  bool relay;
  double damage, damageUp, cooldown, aimTime, durationTime;
};

// Built on the first call and kept to the end of the program, so EnemyPrefab can hold a pointer to
// an entry.
const std::map<std::string, Family>& Families() {
  static const std::map<std::string, Family> f = {
      {"melee", {"MeleeWeaponBase", "Melee", "", true, 8, 0.8, 1.2, 0, 0}},
      {"gun", {"RangeWeapon", "Shooting", "Bullet_Pistol", false, 5, 0.5, 1.0, 0, 0}},
      {"cannon", {"WeaponCannon", "Shooting", "Bullet_Cannon", false, 14, 1.4, 2.5, 0, 0}},
      {"throw", {"ThrowEnemyWeapon", "ThrowEnemy", "Bullet_Molotov", true, 10, 1, 2.5, 0.6, 0}},
      {"doublegun", {"WeaponDoubleGunEnemy", "DoubleGunEnemy", "Bullet_Pistol", true, 4, 0.4, 1.2, 0, 0}},
      {"stream", {"WeaponContinue", "Shooting", "Stream_Fire_Enemy", false, 2, 0.2, 2, 0, 1.5}},
  };
  return f;
}

// What each kind is: a standing prop (no agent, no weapon, no aim point), a Race stand-in, or
// a walker; the tank turns a turret.
enum class KindClass { Static, Race, Movable };
// The class limits what a row may carry: ParseRow refuses a weapon to anything but Movable, and
// EnemyPrefab gives the agent, the aim point and the vision cone to Movable only. Race differs
// from Static just in GenerateEnemyContent, which writes its prefab to a second folder as well.
const std::map<std::string, KindClass>& Kinds() {
  static const std::map<std::string, KindClass> k = {
      {"GarbageCanEnemy", KindClass::Static},   {"HydrantEnemy", KindClass::Static},
      {"TruckEnemy", KindClass::Static},        {"VendMachineEnemy", KindClass::Static},
      {"CarEnemy", KindClass::Static},          {"IceCarEnemy", KindClass::Static},
      {"ChomperEnemy", KindClass::Static},      {"RaceEnemy", KindClass::Race},
      {"EnemyRange", KindClass::Movable},       {"SweepingRobotEnemy", KindClass::Movable},
      {"EnemySoldier", KindClass::Movable},     {"TankEnemy", KindClass::Movable},
      {"EnemyMeleeSoldier", KindClass::Movable}, {"EnemyMeleeClown", KindClass::Movable},
      {"EnemyMeleeVertical", KindClass::Movable}, {"EnemyJumpClown", KindClass::Movable},
      {"EnemyDoubleGunMan", KindClass::Movable}, {"EnemyMolotovTrooper", KindClass::Movable},
      {"EnemyBunnyGirl", KindClass::Movable},
  };
  return k;
}

// The part of an enemy that comes from the corpse table: body plan name, carried weapon name and
// the scale that EnemyPrefab applies to limbs, muzzles, colliders and agent alike.
struct Look {
  std::string plan, carried;
  double size = 1;
};

// One parsed row. An empty family means an unarmed enemy, and EnemyPrefab then builds no weapon
// and no attack damage or cooldown.
struct Enemy {
  std::string role, kind, family, projectile, search, patrol;
  double hp = 1, hpUp = 0, move = 0, chase = 0, sight = 0, reach = 0;
  double minRange = 0, angle = 60;
  // -1 means "not given", and Props then takes the family's value. Zero counts as given: aim=0 on
  // a throw enemy replaces the family's 0.6, and as Props writes only positive aim times, the
  // property disappears.
  double damage = -1, damageUp = -1, cooldown = -1, aimTime = -1, durationTime = -1;
};

// Gives the path without its extension, as the prefabs refer to it; GenerateControllers adds
// ".json" for the file it writes. "Shooting" gives "Animators/Enemy/Enemy_Shooting", and an empty
// clip set gives the plain walk.
std::string Controller(const std::string& clips) {
  return clips.empty() ? "Animators/Enemy/Enemy" : "Animators/Enemy/Enemy_" + clips;
}

// Each weapon's clip set over the walk, as the bodies' controllers are made.
void GenerateControllers() {
  std::string text;
  if (!ReadFile(contentDir / "Animators/Enemy/Enemy.json", text)) {
    Error("Animators/Enemy/Enemy.json", "cannot read");
    return;
  }
  // The false turns parse exceptions off, so malformed text comes back as a discarded value for
  // the next line to catch.
  const Json walk = Json::parse(text, nullptr, false);
  if (walk.is_discarded()) {
    Error("Animators/Enemy/Enemy.json", "is not JSON");
    return;
  }
  // Gun, cannon and stream share the Shooting clips. The set lets each controller be written once,
  // so six families give four files.
  std::set<std::string> done;
  for (const auto& [name, f] : Families()) {
    if (!done.insert(f.clips).second) continue;
    const std::string source = std::string("Animators/Weapon/") + f.clips + ".json";
    if (!ReadFile(contentDir / source, text)) {
      Error(source, "cannot read");
      continue;
    }
    const Json clips = Json::parse(text, nullptr, false);
    if (clips.is_discarded() || !clips.contains("layers")) {
      Error(source, "is not an animator controller");
      continue;
    }
    // Starts from the walk's parameters and its first layer only; the weapon's layers are stacked
    // on top.
    Json out = {{"parameters", walk.at("parameters")}, {"layers", Json::array({walk.at("layers").at(0)})}};
    // Merged by name: a parameter that is already there keeps its type and default, and only new
    // names are added.
    for (const auto& param : clips.value("parameters", Json::array())) {
      bool known = false;
      for (const auto& have : out["parameters"]) known = known || have.at("name") == param.at("name");
      if (!known) out["parameters"].push_back(param);
    }
    bool first = true;
    // Taken by value because the source is const and the first layer is edited. That layer becomes
    // "Attack" at full weight whatever the source says, while later layers keep their own name and
    // weight.
    for (Json layer : clips.at("layers")) {
      if (first) {
        layer["name"] = "Attack";
        layer["weight"] = 1.0;
        first = false;
      }
      out["layers"].push_back(layer);
    }
    Emit(Controller(f.clips) + ".json", out.dump(1) + "\n");
  }
}

// The weapon child and what it reaches for: a hit box, a muzzle (two for the pair of guns), a
// stream.
Json WeaponNode(const std::string& path, const Enemy& e, const Family& f, double size, double muzzleHeight,
                double muzzleAhead) {
  // The path is the place this node will have in the finished prefab, such as role/Weapon or
  // role/Turret/Weapon. The references below are built from it, so it must agree with where the
  // caller attaches the returned node.
  const std::string kind = f.weapon;
  Json weapon = {{"type", kind}};
  Json components = Json::array();
  Json children = Json::array();
  // Barrels track the aim point; a cannon fires along its turret.
  auto muzzle = [&](const std::string& name, double x) {
    Json comps = Json::array();
    // The aim point exists only under Movable bodies. ParseRow gives weapons to those alone, so
    // this target has a node to find.
    if (kind != "WeaponCannon")
      comps.push_back(Json{{"type", "AimLookAt"}, {"rootTrans", Ref(path + "/" + name)}, {"targetTrans", Ref(e.role + "/AimTarget")},
                           {"OnlyRotate", true}, {"DisableWhenMinDistance", true}, {"minDistance", 1.5}});
    return Node(name, At(x, Round3(muzzleHeight), Round3(muzzleAhead)), comps);
  };
  if (kind == "MeleeWeaponBase") {
    // The box starts just ahead of the body. At size 1 it is 1.4 deep around z 0.8, so it covers z
    // 0.1 to 1.5, and heights 0.3 to 1.7.
    components.push_back(Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, Round3(size), Round3(0.8 * size))},
                              {"size", At(Round3(1.2 * size), Round3(1.4 * size), Round3(1.4 * size))}});
    // The trigger box sits on the weapon node itself, so the node is its own hit box.
    weapon["mHitBox"] = Ref(path);
  } else if (kind == "WeaponDoubleGunEnemy") {
    children.push_back(muzzle("MuzzleL", Round3(-0.3 * size)));
    children.push_back(muzzle("MuzzleR", Round3(0.3 * size)));
    weapon["LeftMuzzleGo"] = Ref(path + "/MuzzleL");
    weapon["RightMuzzleGo"] = Ref(path + "/MuzzleR");
    weapon["leftAim"] = Ref(path + "/MuzzleL");
    weapon["rightAim"] = Ref(path + "/MuzzleR");
    // The left muzzle also serves as the single muzzle that the other ranged weapons set.
    weapon["mMuzzleGo"] = Ref(path + "/MuzzleL");
  } else {
    children.push_back(muzzle("Muzzle", 0));
    weapon["mMuzzleGo"] = Ref(path + "/Muzzle");
    if (kind == "WeaponContinue") {
      // The muzzle is the only child here, hence index 0. The stream hangs below it and so turns
      // with it.
      children[0]["children"] = Json::array({Json{{"prefab", "Prefabs/Weapon/Bullet/" + e.projectile}, {"name", "Stream"}}});
      weapon["continueBullet"] = Ref(path + "/Muzzle/Stream");
    }
  }
  // Melee fires nothing and a stream already holds its projectile as a child, so neither gets a
  // bullet path.
  if (kind != "MeleeWeaponBase" && kind != "WeaponContinue") weapon["mBulletGo"] = "Prefabs/Weapon/Bullet/" + e.projectile;
  // Pushing copies the object, so every field of the weapon has to be set before this line.
  components.push_back(weapon);
  Json n = Node("Weapon", At(0, 0, 0), components, children);
  n["layer"] = "Weapon";
  return n;
}

// The vision cone: the scan line holder turns with the enemy; its fan undoes that turn.
Json ScanNode(const std::string& role, const Enemy& e) {
  const std::string normal = "#FFF2A659", warning = "#FF3B30A0";
  // Angle and range are the row's own, the same values that go into searchAngle and SearchRange,
  // so the drawn cone follows the search settings. The angle is cut to a whole number: 62.5
  // becomes 62.
  Json fov = Node("FOV", At(0, 0, 0),
                  Json::array({Json{{"type", "MeshFilter"}, {"mesh", "Custom"}},
                               Json{{"type", "MeshRenderer"}, {"material", Json{{"color", normal}}}, {"castShadows", false}},
                               Json{{"type", "FOVMesh"}, {"layerMask", Json::array({"Player", "Wall", "Obstacle"})},
                                    {"lod", 2}, {"angle", static_cast<int>(e.angle)}, {"range", e.sight}}}));
  Json scan = {{"type", "ScanLine"},
               {"mr", Ref(role + "/Scan/FOV")},
               {"fovMesh", Ref(role + "/Scan/FOV")},
               {"normalColor", normal},
               {"warningColor", warning}};
  return Node("Scan", At(0, kScanHeight, 0), Json::array({scan}), Json::array({fov}));
}

// Health, move speed and search range are written for every enemy, the optional values only when
// positive. A null family ends the list before damage, cooldown, aim and duration.
Json Props(const Enemy& e, const Family* f) {
  Json props = Json::array({Prop("Hp", e.hp, e.hpUp), Prop("MoveSpeed", e.move, 0), Prop("SearchRange", e.sight, 0)});
  if (e.chase > 0) props.push_back(Prop("ChaseSpeed", e.chase, 0));
  if (e.reach > 0) props.push_back(Prop("AttackRange", e.reach, 0));
  if (e.minRange > 0) props.push_back(Prop("AttackMinRange", e.minRange, 0));
  if (!f) return props;
  // Damage and its growth are picked separately, but ParsePair sets both. So dmg=12 on a melee
  // enemy gives 12 with growth 0, not 12 with the family's 0.8; keeping the growth takes
  // dmg=12:0.8.
  auto pick = [](double own, double fallback) { return own >= 0 ? own : fallback; };
  props.push_back(Prop("AttackDamage", pick(e.damage, f->damage), pick(e.damageUp, f->damageUp)));
  props.push_back(Prop("AttackCooldown", pick(e.cooldown, f->cooldown), 0));
  if (const double aim = pick(e.aimTime, f->aimTime); aim > 0) props.push_back(Prop("AimTime", aim, 0));
  if (const double d = pick(e.durationTime, f->durationTime); d > 0) props.push_back(Prop("DurationTime", d, 0));
  return props;
}

// Splits the limbs first, then adds child nodes while the kind component collects references to
// them, and puts the component list together last. A null carried weapon means empty hands.
Json EnemyPrefab(const Enemy& e, const Look& look, const std::vector<Limb>& limbs, const CarriedWeapon* carried,
                 const float rgb[3]) {
  const KindClass kc = Kinds().at(e.kind);
  const Family* f = e.family.empty() ? nullptr : &Families().at(e.family);
  const float k = static_cast<float>(look.size);
  const bool tank = e.kind == "TankEnemy";

  // The tank's turret and barrel limbs turn on a pivot of their own.
  std::vector<Limb> hull, turret;
  // Only a tank gives up limbs by these names; on another kind they stay fixed to the hull.
  for (const Limb& l : limbs) (tank && (std::string(l.name) == "Turret" || std::string(l.name) == "Barrel") ? turret : hull).push_back(l);
  // The highest limb top in unscaled plan units, centre plus half the height, and at least 0. It
  // is used only to seat the gun house of a tank without turret limbs.
  double top = 0;
  for (const Limb& l : hull) top = std::max(top, static_cast<double>(l.pos[1] + l.size[1] * 0.5f));
  // The first body-toned limb is the one the hurt flash points at. It is looked for in the hull
  // because turret limbs do not end up under this Model node.
  std::string skinLimb;
  for (const Limb& l : hull)
    if (skinLimb.empty() && l.tone == Tone::Body) skinLimb = l.name;
  Json model = BodyLimbs(hull, rgb, k, false);
  if (carried)
    model.push_back(Node("Carried", Vec3At(carried->pos, k), Mesh("Box", Material("#2B2B2B", "")), Json::array(), Vec3At(carried->size, k)));

  Json children = Json::array({Node("Model", At(0, 0, 0), Json::array(), model)});
  Json kind = {{"type", e.kind}, {"roleType", e.role}, {"_searchStyle", e.search}, {"patrolStyle", e.patrol},
               {"scaleModelTrans", Ref(e.role + "/Model")}};
  if (kc == KindClass::Movable) {
    kind["mAnimator"] = Ref(e.role);
    kind["mAimTargetGo"] = Ref(e.role + "/AimTarget");
    kind["searchAngle"] = static_cast<int>(e.angle);
    // Rests 3 ahead at the height of a walker's muzzle, so a barrel that tracks it starts out
    // level.
    children.push_back(Node("AimTarget", At(0, Round3(1.0 * k), Round3(3.0 * k))));
  }
  // Both conditions count: a standing prop gets no cone even when its row says Scan.
  if (e.search == "ScanArea" && kc == KindClass::Movable) children.push_back(ScanNode(e.role, e));

  const double muzzleHeight = 1.0 * k, muzzleAhead = 0.6 * k;
  if (tank) {
    // On the hull's top; a body without turret limbs gets a small gun house.
    Json turretModel = Json::array();
    // A plan's own turret turns at height 1, a gun house on top of the hull.
    const double pivotY = turret.empty() ? top * k : 1.0 * k;
    // The cabin is 0.35 high with its centre 0.17 up, so it rests on the pivot. The capsule stands
    // upright by default, and the 90 degree pitch lays it forward as a barrel.
    if (turret.empty()) {
      const float cabin[3] = {0.7f, 0.35f, 0.9f}, barrel[3] = {0.12f, 0.5f, 0.12f}, none[3] = {0, 0, 0}, pitch[3] = {90, 0, 0};
      Json box = Node("Turret", At(0, Round3(0.17 * k), 0), Mesh("Box", Material(Shade(rgb, 1.35f), "")), Json::array(), Vec3At(cabin, k));
      box["rotation"] = Vec3At(none);
      Json gun = Node("Barrel", At(0, Round3(0.17 * k), Round3(0.8 * k)), Mesh("Capsule", Material(Shade(rgb, 0.6f), "")),
                      Json::array(), Vec3At(barrel, k));
      gun["rotation"] = Vec3At(pitch);
      turretModel.push_back(box);
      turretModel.push_back(gun);
    } else {
      std::vector<Limb> local = turret;
      // Plan limbs are measured from the ground, but these hang on a pivot 1 high, so 1 comes off
      // before scaling. A limb at 1.3 moves to 0.3; at size 2 that is 0.6 above a pivot at 2, or
      // 2.6, which is 1.3 doubled.
      for (Limb& l : local) l.pos[1] -= 1.0f;
      turretModel = BodyLimbs(local, rgb, k, false);
    }
    // Measured from the pivot, not from the ground. The gun house's barrel is centred 0.8 ahead,
    // so its muzzle goes to 1.1; a plan's own turret gets 2.3.
    const double ahead = turret.empty() ? 1.1 * k : 2.3 * k, height = turret.empty() ? 0.17 * k : 0.0;
    Json turretChildren = Json::array({Node("Model", At(0, 0, 0), Json::array(), turretModel)});
    // Below the turret the weapon turns with it, which is why its path runs through Turret and why
    // a cannon's muzzle needs no aiming component.
    if (f) turretChildren.push_back(WeaponNode(e.role + "/Turret/Weapon", e, *f, k, height, ahead));
    children.push_back(Node("Turret", At(0, Round3(pivotY), 0), Json::array(), turretChildren));
    kind["mPaotaTrans"] = Ref(e.role + "/Turret");
  } else if (f) {
    children.push_back(WeaponNode(e.role + "/Weapon", e, *f, k, muzzleHeight, muzzleAhead));
  }
  // The ground marker finds its enemy among its ancestors, so it rides under the body.
  children.push_back(Json{{"prefab", kMarker}, {"name", "IndicatorArrowTip"}});

  // Kinematic and without gravity, so the physics does not push or drop the body. The collider
  // gets the hull limbs only; a tank's own turret limbs are left out.
  Json components = Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}}, BodyCollider(hull, look.plan, look.size)});
  if (kc == KindClass::Movable) {
    // Vehicles and machines take more room on the mesh than people.
    const double radius = look.plan == "human" || look.plan == "blob" ? 0.4 : 0.8;
    // A human or blob of size 1 gets radius 0.4 and height 2. Another plan at size 2 gets radius
    // 1.6 and height 4.
    components.push_back(Json{{"type", "NavMeshAgent"}, {"radius", Round3(radius * k)}, {"height", Round3(2 * k)}, {"acceleration", 12}});
  }
  components.push_back(Json{{"type", "Animator"}, {"controller", Controller(f ? f->clips : "")}});
  components.push_back(Json{{"type", "PropHolder"}, {"PropList", Props(e, f)}});
  components.push_back(Json{{"type", "HurtEffect"}, {"skinMesh", Ref(e.role + "/Model/" + skinLimb)}});
  // Pushed only now because the push copies it: a reference added to kind after this line would be
  // lost.
  components.push_back(kind);
  if (f && f->relay) components.push_back(Json{{"type", "MeleeAttackAnimationEvent"}});

  Json body = Node(e.role, At(0, 0, 0), components, children);
  body["layer"] = "Enemy";
  // The body carries the bare role name, and the reference paths start there. The root's Enemy_
  // prefix is not part of them.
  return Json{{"name", "Enemy_" + e.role},
              {"components", Json::array({Json{{"type", "EnemyRoot"}}})},
              {"children", Json::array({body, Json{{"prefab", kBar}, {"name", "HudUI_Enemy"}}})}};
}

// False only when the file is missing. A short row is dropped, and its role then fails the look-up
// in GenerateEnemyContent. A role listed twice keeps its last row.
bool ReadLooks(const fs::path& file, std::map<std::string, Look>& looks) {
  if (!fs::exists(file)) {
    Error(file.string(), "missing");
    return false;
  }
  for (const Row& r : ReadRows(file)) {
    if (r.cols.size() < 4) continue;  // the corpse generator reports it
    Look l{r.cols[1], r.cols[3], 1};
    Number(r.cols[2], l.size);
    looks[r.cols[0]] = l;
  }
  return true;
}

// "100:12" gives a = 100 and b = 12. Plain "100" sets b to 0, overwriting any default that b held.
bool ParsePair(const std::string& s, double& a, double& b) {
  const size_t colon = s.find(':');
  if (colon == std::string::npos) {
    b = 0;
    return Number(s, a);
  }
  return Number(s.substr(0, colon), a) && Number(s.substr(colon + 1), b);
}

// Fills e while it checks and stops at the first error. After a false return e is half filled, and
// the caller has to drop it.
bool ParseRow(const Row& r, const std::string& where, Enemy& e) {
  if (r.cols.size() < 10 || r.cols.size() > 11) {
    Error(where, "expected role, kind, weapon, search, patrol, hp, move, chase, sight, reach and optional extras");
    return false;
  }
  e.role = r.cols[0];
  e.kind = r.cols[1];
  if (!Kinds().count(e.kind)) {
    Error(where, "unknown enemy kind '" + e.kind + "'");
    return false;
  }
  const KindClass kc = Kinds().at(e.kind);
  std::string weapon = r.cols[2];
  // A dash leaves the family empty. Otherwise "gun:Bullet_Cannon" means the gun family with that
  // projectile in place of its default.
  if (weapon != "-") {
    if (const size_t colon = weapon.find(':'); colon != std::string::npos) {
      e.projectile = weapon.substr(colon + 1);
      weapon = weapon.substr(0, colon);
    }
    auto f = Families().find(weapon);
    if (f == Families().end()) {
      Error(where, "unknown weapon family '" + weapon + "'");
      return false;
    }
    if (kc != KindClass::Movable) {
      Error(where, e.kind + " never attacks: give it no weapon");
      return false;
    }
    e.family = weapon;
    // The default goes in before the check on disk, so a family's own projectile is checked too.
    // Melee has none and skips it.
    if (e.projectile.empty()) e.projectile = f->second.projectile;
    if (!e.projectile.empty() && !fs::exists(contentDir / ("Prefabs/Weapon/Bullet/" + e.projectile + ".json"))) {
      Error(where, "no projectile Prefabs/Weapon/Bullet/" + e.projectile);
      return false;
    }
  }
  e.search = r.cols[3] == "Scan" ? "ScanArea" : r.cols[3] == "Range" ? "RangeSearch" : "";
  if (e.search.empty()) {
    Error(where, "search is Scan or Range, not '" + r.cols[3] + "'");
    return false;
  }
  e.patrol = r.cols[4];
  if (e.patrol != "Stay" && e.patrol != "RandomWalk" && e.patrol != "RotateOnly") {
    // A path belongs to the level the enemy stands in, not to its template.
    Error(where, "patrol is Stay, RandomWalk or RotateOnly, not '" + e.patrol + "'");
    return false;
  }
  if (!ParsePair(r.cols[5], e.hp, e.hpUp) || !Number(r.cols[6], e.move) || !Number(r.cols[7], e.chase) ||
      !Number(r.cols[8], e.sight) || !Number(r.cols[9], e.reach)) {
    Error(where, "hp is base[:per level]; move, chase, sight and reach are numbers");
    return false;
  }
  // The extras share one column, split at white space, for example "min=2 dmg=12:1 cd=0.8".
  if (r.cols.size() == 11) {
    std::istringstream extras(r.cols[10]);
    std::string x;
    while (extras >> x) {
      // Without an equals sign the whole word becomes the key and the value stays empty.
      const size_t eq = x.find('=');
      const std::string key = x.substr(0, eq), value = eq == std::string::npos ? "" : x.substr(eq + 1);
      bool ok = true;
      if (key == "min") ok = Number(value, e.minRange);
      else if (key == "angle") ok = Number(value, e.angle);
      else if (key == "dmg") ok = ParsePair(value, e.damage, e.damageUp);
      else if (key == "cd") ok = Number(value, e.cooldown);
      else if (key == "aim") ok = Number(value, e.aimTime);
      else if (key == "dur") ok = Number(value, e.durationTime);
      else {
        Error(where, "unknown extra '" + x + "'");
        return false;
      }
      if (!ok) {
        Error(where, "bad value in '" + x + "'");
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Without an enemies table nothing is generated and nothing reported. The controllers depend on no
// table, so they are written even if the corpse or class table then ends the run.
void GenerateEnemyContent(const fs::path& enemiesFile, const fs::path& corpsesFile, const fs::path& roleClassesFile) {
  if (!fs::exists(enemiesFile)) return;
  GenerateControllers();
  std::map<std::string, Look> looks;
  RoleClasses classes;
  if (!ReadLooks(corpsesFile, looks) || !ReadRoleClasses(roleClassesFile, classes)) return;
  // Turns class to roles round into role to class; a role listed under two classes keeps the one
  // visited last.
  std::map<std::string, std::string> roleClass;
  for (const auto& [cls, roles] : classes)
    for (const std::string& r : roles) roleClass[r] = cls;
  std::map<std::string, int> seen;
  for (const Row& r : ReadRows(enemiesFile)) {
    const std::string where = enemiesFile.string() + ":" + std::to_string(r.line);
    Enemy e;
    if (!ParseRow(r, where, e)) continue;
    if (seen.count(e.role)) {
      Error(where, e.role + " already has a template on line " + std::to_string(seen[e.role]));
      continue;
    }
    // Noted before the look and class checks, so a role that fails them is not reported again by
    // the last loop as having no template. A row that ParseRow refused is not noted.
    seen[e.role] = r.line;
    auto look = looks.find(e.role);
    auto cls = roleClass.find(e.role);
    if (look == looks.end() || cls == roleClass.end() || cls->second == "Master") {
      Error(where, e.role + " is no ordinary role with a corpse (DeadEnemy.tsv) and a role class");
      continue;
    }
    auto plan = BodyPlans().find(look->second.plan);
    if (plan == BodyPlans().end()) continue;  // the corpse generator reports it
    const CarriedWeapon* carried = nullptr;
    if (auto w = CarriedWeapons().find(look->second.carried); w != CarriedWeapons().end()) carried = &w->second;
    float rgb[3];
    ParseColor(ClassColours().at(cls->second), rgb);
    const std::string prefab = EnemyPrefab(e, look->second, plan->second, carried, rgb).dump(1) + "\n";
    Emit("Prefabs/AllItem/Enemy/Enemy_" + e.role + ".json", prefab);
    // The Race track's offered cars load theirs from a folder of their own.
    if (Kinds().at(e.kind) == KindClass::Race) Emit("Prefabs/AllItem/Enemy/Race/Enemy_" + e.role + ".json", prefab);
  }
  // Stages, offered bodies and revivals load any ordinary role's template.
  for (const auto& [cls, roles] : classes)
    for (const std::string& role : roles)
      if (cls != "Master" && !seen.count(role)) Error(enemiesFile.string(), "no enemy template for the role " + role + " (" + cls + ")");
}

}  // namespace contentgen
