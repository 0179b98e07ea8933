/*
 * Turns a table of playable bodies into prefab JSON, one for each row that passes the checks, and
 * writes the animator controllers those prefabs name. GenerateBodies parses a row into a Body,
 * looks up its kind (a set of Part bits) and its weapon family, and lets Misfit reject pairings
 * that cannot work. BodyPrefab then assembles the parts, gathering references to them in the
 * kind's component as it goes. References are paths that begin with the role, so node names and
 * Ref strings must change together. A bad row is reported and skipped, and the rest still run.
 */
#include "tools/contentgen/BodyContent.h"

#include "tools/contentgen/BodyPlans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

namespace {

// --- animators ----------------------------------------------------------------------------

struct ClipEvent {
  // Counted from the clip's start at normal speed; Events turns it into a fraction of the clip.
  double seconds;
  const char* name;
};

// Normalised event times of a clip `length` seconds long.
Json Events(double length, const std::vector<ClipEvent>& events) {
  // Times are fractions rounded to five decimals: 0.15 s of a 0.6 s clip gives 0.25, and 0.55 s
  // gives 0.91667. The length must not be zero, and an event later than the length would get a
  // time above 1.
  Json out = Json::array();
  for (const ClipEvent& e : events) out.push_back(Json{{"time", std::round(e.seconds / length * 100000) / 100000}, {"name", e.name}});
  return out;
}

// AttackSpeed starts at 1 because attack states use it as their speed parameter: a default of 0
// would hold the clip still, and its events and exit time would not come. Other floats start at 0,
// and triggers get no default.
Json Param(const char* name, const char* type) {
  Json p = {{"name", name}, {"type", type}};
  if (std::string(type) == "bool") p["default"] = false;
  if (std::string(type) == "float") p["default"] = std::string(name) == "AttackSpeed" ? 1.0 : 0.0;
  return p;
}

// Makes exactly one condition. Triggers are passed without an op, while bools need "if" or "ifNot"
// to say which value they wait for.
Json Transition(const char* from, const char* to, const char* param, const char* op = nullptr) {
  Json c = {{"param", param}};
  if (op) c["op"] = op;
  return Json{{"from", from}, {"to", to}, {"conditions", Json::array({c})}};
}

// Has no condition: the state is left once its clip has played through, at exit time 1.0.
Json ExitTransition(const char* from, const char* to) { return Json{{"from", from}, {"to", to}, {"exitTime", 1.0}}; }

// Seconds. Each length must stay above the last event of its clip: 0.55 of 0.6, 0.7 of 0.8, 0.6 of
// 0.7 and 0.45 of 0.5. Changing a length keeps the events at the same second and moves their
// fractions.
constexpr double kMeleeLength = 0.6, kJumpLength = 0.8, kThrowLength = 0.7, kReleaseLength = 0.5;

// The swing of every melee body: the box opens, the second box takes over, both close, done.
Json MeleeState() {
  // The events land at 0.25, 0.5, 0.75 and 0.91667 of the clip. Being fractions, they follow
  // AttackSpeed: at 2 the box opens after 0.075 s instead of 0.15 s.
  return Json{{"name", "MeleeAttack"},
              {"length", kMeleeLength},
              {"speedParameter", "AttackSpeed"},
              {"behaviours", Json::array({"MeleeAttackAnimatorState"})},
              {"events", Events(kMeleeLength, {{0.15, "AttackStartEvent"}, {0.3, "AttackSecondEvent"},
                                               {0.45, "AttackEndEvent"}, {0.55, "AttackFinishEvent"}})}};
}

// The walking layer every body has, and the parameters its kind sets.
Json BaseController() {
  // Controllers starts each clip set from a fresh copy of this and appends its own parameters and
  // layers, so a change here reaches every body.
  Json params = Json::array({Param("Moving", "bool"), Param("MoveSpeed", "float"), Param("HaveTarget", "bool"),
                             Param("MoveX", "float"), Param("MoveY", "float"), Param("Speed", "float"),
                             Param("Control", "trigger"), Param("Hurt", "trigger")});
  Json base = {{"name", "Base"},
               {"defaultState", "Idle"},
               {"states", Json::array({Json{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
                                       Json{{"name", "Move"}, {"length", 0.6}, {"loop", true}}})},
               {"transitions", Json::array({Transition("Idle", "Move", "Moving", "if"), Transition("Move", "Idle", "Moving", "ifNot")})}};
  return Json{{"parameters", params}, {"layers", Json::array({base})}};
}

// Puts an Idle state in front of the caller's states, since the default state and the exit
// transitions name it. The states arrive by value, so the caller's array stays as it was.
Json AttackLayer(Json states, Json transitions) {
  states.insert(states.begin(), Json{{"name", "Idle"}, {"length", 1.0}, {"loop", true}});
  return Json{{"name", "Attack"}, {"weight", 1.0}, {"defaultState", "Idle"}, {"states", std::move(states)}, {"transitions", std::move(transitions)}};
}

void AddParams(Json& controller, std::initializer_list<std::pair<const char*, const char*>> params) {
  for (const auto& [name, type] : params) controller["parameters"].push_back(Param(name, type));
}

// Clip sets by name: Walk (no attack), Melee, MeleeRelease (with the dash and the release
// strike), Jump, Shoot, Throw.
std::map<std::string, Json> Controllers() {
  // The keys are the names Family::clips uses, and they become the controllers' file names.
  // MeleeRelease is the exception: no family names it, and BodyPrefab picks it for kinds with
  // kRelease.
  std::map<std::string, Json> out;
  out["Walk"] = BaseController();

  auto melee = [](bool release) {
    Json c = BaseController();
    AddParams(c, {{"MeleeAttack", "trigger"}, {"AttackSpeed", "float"}});
    Json states = Json::array({MeleeState()});
    Json transitions = Json::array({Transition("Idle", "MeleeAttack", "MeleeAttack"), ExitTransition("MeleeAttack", "Idle")});
    if (release) {
      AddParams(c, {{"Dash", "trigger"}, {"ReleaseAttack", "trigger"}});
      // Dash loops and has no way back to Idle of its own. It lasts until the ReleaseAttack
      // trigger, whose transition starts from any state, takes over.
      states.push_back(Json{{"name", "Dash"}, {"length", 0.25}, {"loop", true}});
      // Without a speed parameter this strike keeps its 0.5 s whatever AttackSpeed is. Its events
      // fall at 0.2, 0.7 and 0.9.
      states.push_back(Json{{"name", "ReleaseAttack"},
                            {"length", kReleaseLength},
                            {"behaviours", Json::array({"MeleeAttackAnimatorState"})},
                            {"events", Events(kReleaseLength, {{0.1, "AttackStartEvent"}, {0.35, "AttackEndEvent"}, {0.45, "AttackFinishEvent"}})}});
      transitions.push_back(Transition("Any", "Dash", "Dash"));
      transitions.push_back(Transition("Any", "ReleaseAttack", "ReleaseAttack"));
      transitions.push_back(ExitTransition("ReleaseAttack", "Idle"));
    }
    c["layers"].push_back(AttackLayer(states, transitions));
    return c;
  };
  out["Melee"] = melee(false);
  out["MeleeRelease"] = melee(true);

  Json jump = BaseController();
  AddParams(jump, {{"MeleeAttack", "trigger"}, {"AttackSpeed", "float"}});
  // The state and its trigger are called MeleeAttack here too, so a jump is started the same way
  // as a swing. The landing event comes at 0.625 of the clip, between the box opening at 0.25 and
  // closing at 0.6875.
  jump["layers"].push_back(AttackLayer(
      Json::array({Json{{"name", "MeleeAttack"},
                        {"length", kJumpLength},
                        {"speedParameter", "AttackSpeed"},
                        {"behaviours", Json::array({"MeleeAttackAnimatorState"})},
                        {"events", Events(kJumpLength, {{0.2, "AttackStartEvent"}, {0.5, "JumpAttackEvent"},
                                                        {0.55, "AttackEndEvent"}, {0.7, "AttackFinishEvent"}})}}}),
      Json::array({Transition("Idle", "MeleeAttack", "MeleeAttack"), ExitTransition("MeleeAttack", "Idle")})));
  out["Jump"] = jump;

  Json shoot = BaseController();
  AddParams(shoot, {{"Aim", "trigger"}, {"Shoot", "trigger"}, {"ShootLeft", "trigger"}, {"ShootRight", "trigger"}, {"Shooting", "bool"}});
  Json shots = Json::array({Json{{"name", "Aim"}, {"length", 1.0}, {"loop", true}}, Json{{"name", "Shoot"}, {"length", 0.25}},
                            Json{{"name", "ShootLeft"}, {"length", 0.25}}, Json{{"name", "ShootRight"}, {"length", 0.25}},
                            Json{{"name", "Shooting"}, {"length", 0.5}, {"loop", true}}});
  // Shooting is a bool, so sustained fire holds its state until the flag drops; the three single
  // shots below are triggers that return to Idle by exit time.
  Json shotTransitions = Json::array({Transition("Any", "Shooting", "Shooting", "if"), Transition("Shooting", "Idle", "Shooting", "ifNot")});
  for (const char* s : {"Shoot", "ShootLeft", "ShootRight"}) {
    Json t = Transition("Any", s, s);
    // Lets a new trigger restart a shot that is still playing. Without it, a second shot within
    // the 0.25 s clip would not replay the state.
    t["canTransitionToSelf"] = true;
    shotTransitions.push_back(t);
  }
  shotTransitions.push_back(Transition("Idle", "Aim", "Aim"));
  for (const char* s : {"Shoot", "ShootLeft", "ShootRight"}) shotTransitions.push_back(ExitTransition(s, "Idle"));
  shoot["layers"].push_back(AttackLayer(shots, shotTransitions));
  // Raised while the body holds a target.
  shoot["layers"].push_back(Json{{"name", "Up"}, {"weight", 0.0}, {"states", Json::array({Json{{"name", "UpAim"}, {"length", 1.0}, {"loop", true}}})}});
  out["Shoot"] = shoot;

  Json throwing = BaseController();
  AddParams(throwing, {{"Aim", "trigger"}, {"Shoot", "trigger"}});
  // The Throw state is started by the trigger called Shoot, not by one of its own name. The throw
  // event falls at 0.35 of 0.7 s, halfway through the clip.
  throwing["layers"].push_back(AttackLayer(
      Json::array({Json{{"name", "Aim"}, {"length", 1.0}, {"loop", true}},
                   Json{{"name", "Throw"},
                        {"length", kThrowLength},
                        {"events", Events(kThrowLength, {{0.1, "AttackStartEvent"}, {0.35, "AttackThrowEvent"}, {0.6, "AttackFinishEvent"}})}}}),
      Json::array({Transition("Idle", "Aim", "Aim"), Transition("Any", "Throw", "Shoot"), ExitTransition("Throw", "Idle")})));
  out["Throw"] = throwing;
  return out;
}

std::string ControllerPath(const std::string& clips) { return "Animators/Body/" + clips; }

// --- weapon families ----------------------------------------------------------------------

// What a weapon family gives a body: its weapons (one component each, on their own child),
// the clip set its animator plays, the default projectile, and its property curves (level 1
// and per level).
struct Family {
  // May be empty, as for smash. The turret branches of BodyPrefab take the first entry with at(0),
  // which throws on an empty list; Misfit keeps such families away from them.
  std::vector<const char*> weapons;
  const char* clips;
  const char* projectile;  // a prefab under Prefabs/Weapon/Bullet/, "" for none
  // Range and cooldown are written without growth. Damage is the level 1 value and damageUp the
  // step per level: 30 and 3 for melee.
  double range, damage, damageUp, cooldown;
  std::vector<std::pair<const char*, double>> extra;  // further properties, constant over levels
  bool explodes = false;  // its shells and bottles hurt by their blast: ExplosionDamage grows as AttackDamage
};

// The keys are what a table row writes as its weapon. Entries fill Family by position, so
// reordering its fields would silently shift numbers between range, damage and cooldown. The map
// is built on first use and shared unchanged afterwards.
const std::map<std::string, Family>& Families() {
  static const std::map<std::string, Family> f = {
      {"melee", {{"MeleeWeaponBase"}, "Melee", "", 2.5, 30, 3, 0.8, {{"KnockBack", 1}, {"SuperKnockBack", 3}}}},
      {"melee2", {{"MeleeWeaponBase", "MeleeWeaponSecond"}, "Melee", "", 2.5, 22, 2.2, 0.8, {{"KnockBack", 1}}}},
      {"keyboard", {{"MeleeWeaponKeyboard"}, "Melee", "Bullet_Key", 3, 18, 1.8, 0.9, {{"KnockBack", 1}}}},
      {"jump", {{"JumpWeaponBase"}, "Jump", "", 3, 30, 3, 1.2, {{"ExplosionRadius", 2.5}, {"KnockBack", 2}}}},
      {"gun", {{"RangeWeapon"}, "Shoot", "Bullet_Pistol", 9, 12, 1.2, 0.4, {}}},
      {"m1911", {{"WeaponM1911"}, "Shoot", "Bullet_Pistol", 9, 8, 0.8, 0.8, {{"ShotNumber", 3}}}},
      {"shotgun", {{"WeaponShotgun"}, "Shoot", "Bullet_Pistol", 6, 6, 0.6, 1.0, {{"ShotNumber", 5}}}},
      {"stream", {{"WeaponContinue"}, "Shoot", "Stream_Water", 5, 6, 0.6, 2, {{"DurationTime", 2}}}},
      {"doublegun", {{"WeaponDoubleGun", "WeaponDoubleGun"}, "Shoot", "Bullet_Pistol", 8, 8, 0.8, 0.3, {}}},
      {"throw",
       {{"ThrowWeaponBase"}, "Throw", "Bullet_Grenade", 8, 25, 2.5, 1.2,
        {{"AimTime", 0.4}, {"AttackMinRange", 2}, {"ExplosionRadius", 2}, {"GroundEffectRange", 3}, {"DurationTime", 3}}, true}},
      {"cannon", {{"WeaponCannon"}, "Shoot", "Bullet_Cannon", 11, 45, 4.5, 1.5, {{"ExplosionRadius", 2.5}}, true}},
      {"vend", {{"WeaponShoumaiji"}, "Shoot", "Bullet_Can", 7, 10, 1, 1.2, {{"ShotNumber", 3}}}},
      // Vehicles fight by running enemies over: the ramming contact on the body.
      {"smash", {{}, "Walk", "", 2, 0, 0, 1, {}}},
      // The armoured race car: rams, and its turret's pistol scores what it hits.
      {"race", {{"WeaponRaceArmoredCar"}, "Shoot", "Bullet_Pistol", 30, 8, 0.8, 0.5, {{"ShotNumber", 3}}}},
  };
  return f;
}

// --- kinds --------------------------------------------------------------------------------

enum Part : unsigned {
  kSteers = 1u << 0,      // turns by spin: yaw left free, RotateSpeed 3
  kRelease = 1u << 1,     // the dash and release strike states, the strike effect
  kHitWeapon = 1u << 2,   // the sword's ramming box
  kTurret = 1u << 3,      // the weapon sits on a turret
  kAimPoints = 1u << 4,   // two aim points, one gun each
  // A looping particle stream in front of the body, handed to the kind's component as qiliuEffect.
  kAirflow = 1u << 5,
  kWheels = 1u << 6,      // front wheels and exhaust (on vehicle plans)
  kMummies = 1u << 7,     // carried by two walking mummies
  kRace = 1u << 8,        // a race car: drives itself, boost and smoke effects
};

// The race cars' top speeds (m/s).
const std::map<std::string, double>& RaceSpeeds() {
  // Keyed by role, not by kind, as the race cars share the kind RacePlayer. A race role absent
  // from here gets 30 in BodyPrefab.
  static const std::map<std::string, double> m = {{"RaceTaxi", 30}, {"RaceArmoredCar", 24}, {"RaceCoffin", 36}};
  return m;
}

// The keys are written into the prefab as component types, so they must be spelled as the game
// spells them. A value of 0 means no extra parts: the body gets its limbs and its family's
// weapons.
const std::map<std::string, unsigned>& Kinds() {
  static const std::map<std::string, unsigned> k = {
      {"HydrantPlayer", 0},        {"PlayerChomper", 0},       {"PlayerJumpClown", 0},
      {"PlayerMeleeSoldier", 0},   {"PlayerMeleeClown", 0},    {"PlayerMeleeVertical", 0},
      {"PlayerBunnyGirl", 0},      {"SoldierPlayer", 0},       {"PlayerRange", 0},
      {"PlayerMolotovTrooper", 0}, {"PlayerBoxerMan", kRelease}, {"PlayerMeleeSword", kRelease | kHitWeapon},
      {"PlayerDoubleGunMan", kAimPoints}, {"PlayerSweepingRobot", 0}, {"VendMachinePlayer", kAirflow},
      {"PlayerGarbageCan", kAirflow}, {"TankPlayer", kTurret}, {"CarPlayer", kSteers | kWheels},
      {"TruckPlayer", kSteers | kWheels}, {"PlayerIceCar", kSteers | kWheels}, {"PlayerCoffin", kSteers | kMummies},
      {"RacePlayer", kSteers | kWheels | kRace},
  };
  return k;
}

// A pairing the kinds cannot work with; "" when it fits.
std::string Misfit(const std::string& kind, unsigned parts, const std::string& family) {
  // Expects a known family, because the turret check looks it up with at(), which throws
  // otherwise; GenerateBodies checks that first. The smash flag covers both ways of ramming: the
  // smash family on any kind, or the race family on a race car. CarPlayer with gun, for example,
  // steers without ramming and stops at the first test.
  const bool smash = family == "smash" || ((parts & kRace) && family == "race");
  if ((parts & kSteers) && !smash) return kind + " rams: its family is smash (or race for a race car)";
  if (family == "race" && !(parts & kRace)) return "only race cars carry the race turret";
  if (!(parts & kSteers) && smash) return "only the vehicle kinds ram (smash)";
  // Compares two yes-or-no answers, so it rejects both mistakes: doublegun on another kind, and
  // PlayerDoubleGunMan with another family.
  if (((parts & kAimPoints) != 0) != (family == "doublegun")) return "the two guns and PlayerDoubleGunMan go together";
  if ((parts & kRelease) && family != "melee") return kind + " strikes with a melee weapon (melee)";
  if ((parts & kTurret) && Families().at(family).clips != std::string("Shoot")) return "a turret carries a gun";
  return "";
}

// --- prefab parts -------------------------------------------------------------------------

struct Body {
  // Projectile and colour may be empty: the first then falls back to the family's default, the
  // second to the colour of the role's class.
  std::string role, kind, family, projectile, plan;
  double size = 1;
  std::string carried, colour;
};

// Keeps scaled sizes to three decimals, so that products with the body size do not write long
// binary fractions into the prefab.
double R3(double v) { return std::round(v * 1000) / 1000; }

Json Particles(const std::string& colour, bool looping, bool playOnAwake, double rate, double speed) {
  return Json{{"type", "ParticleSystem"}, {"duration", looping ? 1.0 : 0.3}, {"looping", looping}, {"playOnAwake", playOnAwake},
              {"startLifetime", 0.5},     {"startSpeed", speed},              {"startSize", 0.25},
              {"startColor", colour},     {"maxParticles", 60},               {"rateOverTime", rate},
              {"shape", "Sphere"},        {"shapeRadius", 0.15}};
}

// One weapon child: the weapon, its muzzle, and what it reaches for (a hit box, a stream, a
// projectile). `muzzle` is the muzzle's local place; `path` the child's path in the prefab.
Json WeaponNode(const std::string& name, const std::string& path, const std::string& weapon, const std::string& projectile,
                Json position, Json muzzle, double k) {
  // The path must be the place where the caller really hangs this node, since the hit box, muzzle
  // and stream references are built from it. Callers also rely on two positions: the muzzle is the
  // first child, and the weapon is the last component.
  Json w = {{"type", weapon}};
  Json children = Json::array({Node("Muzzle", std::move(muzzle))});
  Json components = Json::array();
  // A name that begins with Melee counts as a melee weapon; the jump weapon shares the hit box but
  // not the prefix, so it is named.
  const bool melee = weapon.find("Melee") == 0 || weapon == "JumpWeaponBase";
  if (melee) {
    // The second weapon's box is wider and further out. At size 1 the first is 1.4 wide and spans
    // 0.2 to 1.8 ahead, the second 2.0 wide and spans 0.5 to 2.1.
    const bool second = weapon == "MeleeWeaponSecond";
    components.push_back(Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, R3(k), R3((second ? 1.3 : 1.0) * k))},
                              {"size", At(R3((second ? 2.0 : 1.4) * k), R3(1.6 * k), R3(1.6 * k))}});
    w["mHitBox"] = Ref(path);
    if (weapon == "MeleeWeaponKeyboard") w["mBulletGo"] = "Prefabs/Weapon/Bullet/" + projectile;
    if (weapon == "JumpWeaponBase") {
      w["mFromPlayerLayerMask"] = Json::array({"Enemy", "Breakable"});
      w["mFromEnemyLayerMask"] = Json::array({"Player", "Breakable"});
      w["mJumpExplosionEffect"] = "Prefabs/Weapon/Effect/JumpExplosion";
    }
  } else {
    w["mMuzzleGo"] = Ref(path + "/Muzzle");
    if (weapon == "WeaponContinue") {
      // The stream is nested under the muzzle as part of the body, so that it moves and turns with
      // it, and continueBullet refers to that instance.
      children[0]["children"] = Json::array({Json{{"prefab", "Prefabs/Weapon/Bullet/" + projectile}, {"name", "Stream"}}});
      w["continueBullet"] = Ref(path + "/Muzzle/Stream");
    }
    w["mBulletGo"] = "Prefabs/Weapon/Bullet/" + projectile;
    // The aim ring walks out to the target's distance: fast enough to meet it within the
    // short aim time.
    if (weapon == "ThrowWeaponBase") w["aimSpeed"] = 12;
  }
  // Added after any collider so that it stays last: BodyPrefab sets TargetType through
  // components.back().
  components.push_back(w);
  Json n = Node(name, std::move(position), components, children);
  n["layer"] = "Weapon";
  return n;
}

// The turret: at the plan's turret (the cannon) or on top of the body; the weapon on it.
Json TurretNode(const Body& b, const std::vector<Limb>& limbs, const float rgb[3], Json weapon) {
  // Finds the mounting height in unscaled units. A limb named Turret decides it by its own centre
  // and ends the search; otherwise it is the highest limb top plus 0.2. A top at 1.5 gives 1.7,
  // which a body of size 2 turns into 3.4.
  const double k = b.size;
  double y = 0;
  bool own = false;
  for (const Limb& l : limbs) {
    y = std::max(y, static_cast<double>(l.pos[1] + l.size[1] / 2));
    if (std::string(l.name) == "Turret") {
      own = true;
      y = l.pos[1];
      break;
    }
  }
  if (!own) y += 0.2;
  const float top[3] = {1.0f, 0.45f, 1.2f};
  const float barrel[3] = {0.24f, 0.9f, 0.24f};
  Json children = Json::array({Node("Top", At(0, 0, 0), Mesh("Box", Material(Shade(rgb, 1.35f), "")), Json::array(), Vec3At(top, static_cast<float>(k))),
                               Node("Barrel", At(0, 0, R3(1.3 * k)), Mesh("Capsule", Material(Shade(rgb, 0.6f), "")), Json::array(),
                                    Vec3At(barrel, static_cast<float>(k)))});
  // Index 1 is the barrel. The quarter turn about x lays the upright capsule along z, the way the
  // weapon's muzzle faces.
  children[1]["rotation"] = At(90, 0, 0);
  children.push_back(std::move(weapon));
  return Node("Turret", At(0, R3(y * k), 0), Json::array(), children);
}

// A walking mummy under the coffin, with its own animator.
Json Mummy(const std::string& name, double x, double k) {
  // Dimensions and the sideways offset scale with k, so the pair stays under a coffin of any size.
  // The animator sits on the mummy's own node, which is what mummyAnimators refers to, and plays
  // the Walk set.
  const Json wrap = Material("#D8CFAF", "");
  Json parts = Json::array({Node("Torso", At(0, R3(0.95 * k), 0), Mesh("Box", wrap), Json::array(), At(R3(0.4 * k), R3(0.6 * k), R3(0.25 * k))),
                            Node("Head", At(0, R3(1.4 * k), 0), Mesh("Box", wrap), Json::array(), At(R3(0.28 * k), R3(0.28 * k), R3(0.28 * k))),
                            Node("Legs", At(0, R3(0.35 * k), 0), Mesh("Box", Material("#A89F80", "")), Json::array(),
                                 At(R3(0.34 * k), R3(0.7 * k), R3(0.2 * k)))});
  return Node(name, At(R3(x * k), 0, 0), Json::array({Json{{"type", "Animator"}, {"controller", ControllerPath("Walk")}}}), parts);
}

// A race car's box is at least 2.5 m long (scaled): longer than its largest step at boosted top
// speed, so that no target slips between two steps.
Json RaceLength(Json collider, unsigned parts, double k) {
  // Index 2 is z, the driving direction. At size 1 a box 1.8 long grows to 2.5, while one 3 long
  // stays. A collider without a size field passes through unchanged.
  if ((parts & kRace) && collider.contains("size")) collider["size"][2] = std::max(collider["size"][2].get<double>(), R3(2.5 * k));
  return collider;
}

// A race car's camera: low behind the car, looking down the road.
Json ChaseCamera() {
  // The node stands at the same offset the camera follows with, so it starts where following would
  // put it. The offset does not grow with the body's size.
  return Node("Camera", At(0, 7, -13), Json::array({Json{{"type", "VirtualCamera"}, {"followOffset", At(0, 7, -13)}, {"damping", At(0.2, 0.3, 0.1)}}}));
}

Json BodyPrefab(const Body& b, const std::vector<Limb>& limbs, const CarriedWeapon* carried, const float rgb[3]) {
  // Kind and family must be known, because the lookups below throw otherwise. Children and the
  // kind's component are built side by side: each optional part adds its node and then stores a
  // reference to it in the field the kind reads.
  const double k = b.size;
  const float kf = static_cast<float>(k);
  const unsigned parts = Kinds().at(b.kind);
  const Family& f = Families().at(b.family);
  const std::string projectile = b.projectile.empty() ? f.projectile : b.projectile;
  const std::string& role = b.role;

  Json model = BodyLimbs(limbs, rgb, k, (parts & kTurret) != 0);
  // The hurt effect tints the first limb with the Body tone. A plan therefore needs at least one
  // such limb, or the path stays empty.
  std::string skin;
  for (const Limb& l : limbs)
    if (skin.empty() && l.tone == Tone::Body) skin = role + "/Model/" + l.name;
  if (carried)
    model.push_back(Node("Carried", Vec3At(carried->pos, kf), Mesh("Box", Material("#2B2B2B", "")), Json::array(), Vec3At(carried->size, kf)));

  Json children = Json::array();
  Json kind = {{"type", b.kind}, {"roleType", role}, {"mAnimator", Ref(role)}, {"mMoveRb", Ref(role)}};
  const Json muzzle = At(0, R3(k), R3(0.6 * k));
  // Tested before kTurret because race cars do not carry that bit: their turret comes from the
  // family. A race car of the smash family matches none of the three special cases and gets no
  // weapon from the loop.
  if (b.family == "race") {
    // The race turret turns on its own on the roof; its shots leave low, at the targets' chests
    // (they fly level).
    Json weapon = WeaponNode("Weapon", role + "/Turret/Weapon", f.weapons.at(0), projectile, At(0, 0, 0), At(0, -1.0, R3(2.3 * k)), k);
    children.push_back(TurretNode(b, limbs, rgb, weapon));
    kind["mPaotaTrans"] = Ref(role + "/Turret");
  } else if (parts & kTurret) {
    // The weapon's path runs through Turret, since TurretNode hangs it there and it must turn with
    // the turret.
    Json weapon = WeaponNode("Weapon", role + "/Turret/Weapon", f.weapons.at(0), projectile, At(0, 0, 0), At(0, 0, R3(2.3 * k)), k);
    children.push_back(TurretNode(b, limbs, rgb, weapon));
    kind["mPaotaTrans"] = Ref(role + "/Turret");
  } else if (parts & kAimPoints) {
    for (const auto& [side, x] : {std::pair<std::string, double>{"Left", -0.45}, {"Right", 0.45}}) {
      const std::string gun = "Weapon" + side.substr(0, 1);
      // The guns become WeaponL and WeaponR at x -0.45 and 0.45, and their aim points stand wider
      // and ahead, at 0.585 and 3 for size 1. The muzzle turns towards the aim point of its own
      // side, so moving a point redirects just that gun.
      Json node = WeaponNode(gun, role + "/" + gun, "WeaponDoubleGun", projectile, At(R3(x * k), 0, 0), At(0, R3(k), R3(0.45 * k)), k);
      node["components"].back()["TargetType"] = side == "Left" ? 1 : 2;  // LeftTarget, RightTarget
      node["children"][0]["components"] = Json::array({Json{{"type", "AimLookAt"}, {"rootTrans", Ref(role + "/" + gun + "/Muzzle")},
                                                            {"targetTrans", Ref(role + "/" + side + "Aim")}, {"OnlyRotate", true}}});
      children.push_back(node);
      children.push_back(Node(side + "Aim", At(R3(x * 1.3 * k), R3(k), R3(3 * k))));
      kind[side == "Left" ? "leftAimTrans" : "rightAimTrans"] = Ref(role + "/" + side + "Aim");
    }
  } else {
    for (size_t i = 0; i < f.weapons.size(); ++i) {
      // The first weapon is plain Weapon and a second one Weapon2. The name goes into both the
      // node and the path, which must agree. An empty weapon list adds nothing.
      const std::string name = i == 0 ? "Weapon" : "Weapon" + std::to_string(i + 1);
      children.push_back(WeaponNode(name, role + "/" + name, f.weapons[i], projectile, At(0, 0, 0), muzzle, k));
    }
  }
  if (parts & kHitWeapon) {
    Json box = Node("HitWeapon", At(0, 0, 0),
                    Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, R3(k), R3(0.9 * k))},
                                      {"size", At(R3(1.8 * k), R3(1.6 * k), R3(2.2 * k))}},
                                 Json{{"type", "RammingWeapon"}, {"mHitBox", Ref(role + "/HitWeapon")}}}));
    box["layer"] = "Weapon";
    // Starts inactive, so the ramming box hurts nothing until hitWeaponGo is switched on.
    children.push_back(Inactive(box));
    kind["hitWeaponGo"] = Ref(role + "/HitWeapon");
  }
  if (parts & kRelease) {
    // Inactive but set to play on awake: switching the object on is what plays the burst, once, as
    // it does not loop.
    children.push_back(Inactive(Node("ReleaseEffect", At(0, R3(0.8 * k), R3(0.8 * k)),
                                     Json::array({Particles("#FFD54AE0", false, true, 200, 5)}))));
    kind["releaseAttackEffectGo"] = Ref(role + "/ReleaseEffect");
  }
  if (parts & kAirflow) {
    children.push_back(Node("Airflow", At(0, R3(0.9 * k), R3(0.6 * k)), Json::array({Particles("#DDF3FFC0", true, false, 40, 3)})));
    kind["qiliuEffect"] = Ref(role + "/Airflow");
  }
  // A race car on another plan gets exhaust without wheels. This condition and the next exclude
  // each other, so the exhaust is added once; a wheeled kind that is neither a race car nor on the
  // vehicle plan gets neither.
  if ((parts & kWheels) && b.plan != "vehicle" && (parts & kRace)) {
    children.push_back(Node("Exhaust", At(0, R3(0.4 * k), R3(-1.7 * k)), Json::array({Particles("#9A9A9AC0", true, false, 30, 1.5)})));
    kind["mMoveParticles"] = Json::array({Ref(role + "/Exhaust")});
  }
  if ((parts & kWheels) && b.plan == "vehicle") {
    for (const auto& [side, x] : {std::pair<std::string, double>{"L", -0.85}, {"R", 0.85}}) {
      // The tyre is tipped 90 degrees about z so that its axle lies along x, inside an unrotated
      // wheel node. Steering can then yaw the outer node without disturbing the tilt.
      Json tyre = Node("Tyre", At(0, 0, 0), Mesh("Cylinder", Material("#1E1E1E", "")), Json::array(), At(R3(0.6 * k), R3(0.12 * k), R3(0.6 * k)));
      tyre["rotation"] = At(0, 0, 90);
      model.push_back(Node("Wheel" + side, At(R3(x * k), R3(0.3 * k), R3(1.0 * k)), Json::array(), Json::array({tyre})));
    }
    kind["leftFontWheelTrans"] = Ref(role + "/Model/WheelL");
    kind["rightFronWheelTrans"] = Ref(role + "/Model/WheelR");
    children.push_back(Node("Exhaust", At(0, R3(0.4 * k), R3(-1.7 * k)), Json::array({Particles("#9A9A9AC0", true, false, 30, 1.5)})));
    kind["mMoveParticles"] = Json::array({Ref(role + "/Exhaust")});
  }
  if (parts & kMummies) {
    children.push_back(Mummy("MummyL", -0.75, k));
    children.push_back(Mummy("MummyR", 0.75, k));
    kind["mummyAnimators"] = Json::array({Ref(role + "/MummyL"), Ref(role + "/MummyR")});
  }
  if (parts & kSteers) kind["RotateSpeed"] = 3;
  if (parts & kRace) {
    // A boost flame behind, and three damage smokes, one more per slow-down.
    children.push_back(Node("SpeedUp", At(0, R3(0.5 * k), R3(-2 * k)), Json::array({Particles("#4FC3F7E0", true, false, 80, 6)})));
    kind["ps_SpeedUpEffect"] = Ref(role + "/SpeedUp");
    Json smokes = Json::array();
    // Smoke1 to Smoke3 stand at x -0.5, 0 and 0.5, scaled, and are listed in that order. They loop
    // but do not play on awake, so a fresh car shows no damage.
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Smoke" + std::to_string(i + 1);
      children.push_back(Node(name, At(R3((i - 1) * 0.5 * k), R3(1.2 * k), R3(0.8 * k)), Json::array({Particles("#3A3A3AC0", true, false, 25, 1)})));
      smokes.push_back(Ref(role + "/" + name));
    }
    kind["lis_smoke"] = smokes;
    auto speed = RaceSpeeds().find(role);
    kind["f_MoveSpeed"] = speed != RaceSpeeds().end() ? speed->second : 30.0;
  }
  // Inserted here and not at the start because the wheels are appended to model above: an earlier
  // insert would have copied it without them.
  children.insert(children.begin(), Node("Model", At(0, 0, 0), Json::array(), model));

  Json props = Json::array({Prop("MoveSpeed", (parts & kSteers) ? 6 : 4, 0.02), Prop("AttackRange", f.range, 0)});
  // The same condition adds SmashAble further down: ramming needs both the contact and its damage,
  // so change the two together.
  if (b.family == "smash" || (parts & kRace)) props.push_back(Prop("RammingDamage", 40, 4));
  // A smash body gets no attack damage or cooldown, so those numbers in its Families entry go
  // unused.
  if (b.family != "smash") {
    props.push_back(Prop("AttackDamage", f.damage, f.damageUp));
    props.push_back(Prop("AttackCooldown", f.cooldown, 0));
    if (f.explodes) props.push_back(Prop("ExplosionDamage", f.damage, f.damageUp));
  }
  for (const auto& [type, value] : f.extra) props.push_back(Prop(type, value, 0));

  // Replaces the family's clip set for release kinds. Misfit has already limited them to the melee
  // family, so the swing states still match the weapon.
  const std::string clips = (parts & kRelease) ? "MeleeRelease" : f.clips;
  // Freezes rotation about x and z, 16 + 64 = 80, and leaves y (1 << 5) free so that the body can
  // spin but not tip over.
  constexpr int kYawFree = (1 << 4) | (1 << 6);
  // The kind's component is copied into this list, so a field set on it later would not reach the
  // prefab.
  Json components = Json::array({
      // A race car sets its own yaw each step: contacts must not turn it in between.
      (parts & kRace) ? Json{{"type", "Rigidbody"}, {"useGravity", true}, {"drag", 1}, {"constraints", kFreezeRotation}}
                      : Json{{"type", "Rigidbody"}, {"useGravity", false}, {"constraints", (parts & kSteers) ? kYawFree : kFreezeRotation}},
      RaceLength(BodyCollider(limbs, b.plan, k), parts, k),
      Json{{"type", "PropHolder"}, {"PropList", props}},
      Json{{"type", "Animator"}, {"controller", ControllerPath(clips)}},
      Json{{"type", "HurtEffect"}, {"skinMesh", Ref(skin)}},
      kind,
  });
  // The clips' events reach the weapons through these relays on the animator's object.
  if (clips == "Melee" || clips == "MeleeRelease" || clips == "Jump") components.push_back(Json{{"type", "MeleeAttackAnimationEvent"}});
  // The Shoot and Walk sets raise no events, so bodies that play them need no relay.
  if (clips == "Throw") components.push_back(Json{{"type", "ThrowAttackAnimationEvent"}});
  if (b.family == "smash" || (parts & kRace)) components.push_back(Json{{"type", "SmashAble"}, {"mHitEnemyEffect", "Effect/Prefabs/Hit_Body"}});

  // The body node carries the bare role as its name, which is the first step of every path used
  // above; the prefab around it is called Player_ plus the role.
  Json bodyNode = Node(role, At(0, 0, 0), components, children);
  bodyNode["layer"] = "Player";
  return Json{{"name", "Player_" + role},
              {"children", Json::array({bodyNode, Json{{"prefab", kPlayerBar}, {"name", "HudUI_Player"}}, (parts & kRace) ? ChaseCamera() : PlayerCamera()})}};
}

}  // namespace

// Writes every clip set, whether or not a body uses it. The prefabs name these files by the same
// ControllerPath, without the extension.
void GenerateBodyControllers() {
  for (const auto& [name, controller] : Controllers()) Emit(ControllerPath(name) + ".json", controller.dump(1) + "\n");
}

// Does nothing when the table is missing or the role classes cannot be read. Otherwise it goes
// through all rows, so that one run reports the mistakes of the whole table, and at the end it
// looks for roles without a row.
void GenerateBodies(const fs::path& file, const fs::path& roleClassesFile) {
  if (!fs::exists(file)) return;
  RoleClasses classes;
  if (!ReadRoleClasses(roleClassesFile, classes)) return;
  // Turns the class lists around for looking up a role's colour. A role listed in two classes
  // keeps the later one.
  std::map<std::string, std::string> roleClass;
  for (const auto& [cls, roles] : classes)
    for (const std::string& r : roles) roleClass[r] = cls;
  std::map<std::string, int> seen;
  for (const Row& r : ReadRows(file)) {
    const std::string where = file.string() + ":" + std::to_string(r.line);
    if (r.cols.size() < 6 || r.cols.size() > 7) {
      Error(where, "expected role, kind, weapon, plan, size, carried and an optional colour");
      continue;
    }
    // Fills Body by position: the projectile starts empty, and 1 merely holds the place of the
    // size, which is parsed from column 4 further down.
    Body b{r.cols[0], r.cols[1], r.cols[2], "", r.cols[3], 1, r.cols[5], r.cols.size() == 7 ? r.cols[6] : ""};
    // "family:projectile" names the projectile; a family alone takes its default.
    if (const size_t colon = b.family.find(':'); colon != std::string::npos) {
      // "gun:Bullet_Can" gives the projectile Bullet_Can and the family gun. The projectile must
      // be cut out first, as the next line shortens the string it is read from. Only a projectile
      // named in the row is checked for a file; a family's default is not.
      b.projectile = b.family.substr(colon + 1);
      b.family = b.family.substr(0, colon);
      if (!fs::exists(contentDir / ("Prefabs/Weapon/Bullet/" + b.projectile + ".json"))) {
        Error(where, "no projectile Prefabs/Weapon/Bullet/" + b.projectile);
        continue;
      }
    }
    if (seen.count(b.role)) {
      Error(where, b.role + " already has a body on line " + std::to_string(seen[b.role]));
      continue;
    }
    // Recorded before the remaining checks, so a row that fails below still counts as the role's
    // body and is not reported a second time as missing. The stored line number serves the message
    // about duplicates.
    seen[b.role] = r.line;
    auto kind = Kinds().find(b.kind);
    if (kind == Kinds().end()) {
      Error(where, "unknown body kind '" + b.kind + "'");
      continue;
    }
    if (!Families().count(b.family)) {
      Error(where, "unknown weapon family '" + b.family + "'");
      continue;
    }
    // Comes after the kind and family checks because Misfit takes both as known.
    if (const std::string misfit = Misfit(b.kind, kind->second, b.family); !misfit.empty()) {
      Error(where, b.role + ": " + misfit);
      continue;
    }
    auto plan = BodyPlans().find(b.plan);
    if (plan == BodyPlans().end()) {
      Error(where, "unknown body plan '" + b.plan + "'");
      continue;
    }
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negatives.
    if (!Number(r.cols[4], b.size) || !(b.size > 0)) {
      Error(where, "size must be a number above 0");
      continue;
    }
    const CarriedWeapon* carried = nullptr;
    // A dash means the body carries nothing visible, and the pointer stays null.
    if (b.carried != "-") {
      auto w = CarriedWeapons().find(b.carried);
      if (w == CarriedWeapons().end()) {
        Error(where, "unknown carried weapon '" + b.carried + "'");
        continue;
      }
      carried = &w->second;
    }
    // A colour in the row wins over the class colour. A role with neither keeps an empty string,
    // which ParseColor is expected to refuse, hence the two causes in the message below.
    if (b.colour.empty())
      if (auto rc = roleClass.find(b.role); rc != roleClass.end()) b.colour = ClassColours().at(rc->second);
    float rgb[3];
    if (!ParseColor(b.colour, rgb)) {
      Error(where, b.role + " needs a colour: it is in no role class, or its colour is not #RRGGBB");
      continue;
    }
    Emit("Prefabs/AllItem/Player/Player_" + b.role + ".json", BodyPrefab(b, plan->second, carried, rgb).dump(1) + "\n");
  }
  // Every role of a class (but the hero's) can be swallowed, so each needs a body.
  for (const auto& [cls, roles] : classes)
    for (const std::string& role : roles)
      if (cls != "Master" && !seen.count(role)) Error(file.string(), "no body for the role " + role + " (" + cls + ")");
}

}  // namespace contentgen
