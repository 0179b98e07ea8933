#include "tools/contentgen/PlayerContent.h"

#include "tools/contentgen/BodyPlans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr int kFreezeRotation = (1 << 4) | (1 << 5) | (1 << 6);
constexpr const char* kBar = "UI/Prefabs/Hud/HudUI_Player";

// A flat ring on the local XZ plane, 1 across (its width a fraction of that).
Json Ring(double width, const Json& material) {
  constexpr int kSegments = 48;
  Json vertices = Json::array(), indices = Json::array();
  const double outer = 0.5, inner = 0.5 - width;
  for (int i = 0; i < kSegments; ++i) {
    const double a = 2 * std::numbers::pi * i / kSegments;
    const double c = std::round(std::cos(a) * 10000) / 10000, s = std::round(std::sin(a) * 10000) / 10000;
    vertices.push_back(Json::array({c * outer, 0, s * outer}));
    vertices.push_back(Json::array({c * inner, 0, s * inner}));
    const int o0 = 2 * i, i0 = o0 + 1, o1 = (2 * i + 2) % (2 * kSegments), i1 = o1 + 1;
    for (int k : {o0, o1, i0, i0, o1, i1}) indices.push_back(k);
  }
  return Json::array({Json{{"type", "MeshFilter"}, {"mesh", "Custom"}, {"vertices", vertices}, {"indices", indices}},
                      Json{{"type", "MeshRenderer"}, {"material", material}}});
}

Json Inactive(Json node) {
  node["active"] = false;
  return node;
}

// --- skins --------------------------------------------------------------------------------

struct Skin {
  std::string number;  // "1".. or "V1".."V4"
  std::string colour, emission, accessory, accessoryColour;
};

// An accessory on top of the slime (the slime's top is at about y 1.3).
Json Accessory(const std::string& name, const std::string& kind, const std::string& colour) {
  const Json m = Material(colour, "");
  auto part = [&](const std::string& n, const std::string& mesh, Json pos, Json scale, Json rot = nullptr) {
    Json p = Node(n, std::move(pos), Mesh(mesh, m), Json::array(), std::move(scale));
    if (!rot.is_null()) p["rotation"] = std::move(rot);
    return p;
  };
  Json parts = Json::array();
  if (kind == "hat") {
    parts.push_back(part("Brim", "Cylinder", At(0, 1.3, 0), At(1.1, 0.03, 1.1)));
    parts.push_back(part("Top", "Cylinder", At(0, 1.55, 0), At(0.6, 0.25, 0.6)));
  } else if (kind == "crown") {
    parts.push_back(part("Band", "Cylinder", At(0, 1.38, 0), At(0.7, 0.1, 0.7)));
    for (int i = 0; i < 5; ++i) {
      const double a = 2 * std::numbers::pi * i / 5;
      parts.push_back(part("Point" + std::to_string(i + 1), "Box",
                           At(std::round(std::cos(a) * 300) / 1000, 1.55, std::round(std::sin(a) * 300) / 1000),
                           At(0.1, 0.25, 0.1), At(0, -a * 180 / std::numbers::pi, 0)));
    }
  } else if (kind == "horns") {
    parts.push_back(part("HornL", "Capsule", At(-0.35, 1.45, 0), At(0.14, 0.22, 0.14), At(0, 0, 25)));
    parts.push_back(part("HornR", "Capsule", At(0.35, 1.45, 0), At(0.14, 0.22, 0.14), At(0, 0, -25)));
  } else if (kind == "bow") {
    parts.push_back(part("Knot", "Sphere", At(0.35, 1.3, 0.2), At(0.14, 0.14, 0.14)));
    parts.push_back(part("LoopL", "Box", At(0.22, 1.34, 0.2), At(0.2, 0.18, 0.06), At(0, 0, 20)));
    parts.push_back(part("LoopR", "Box", At(0.48, 1.34, 0.2), At(0.2, 0.18, 0.06), At(0, 0, -20)));
  } else if (kind == "antenna") {
    parts.push_back(part("Stalk", "Cylinder", At(0, 1.55, 0), At(0.05, 0.25, 0.05)));
    parts.push_back(part("Ball", "Sphere", At(0, 1.85, 0), At(0.16, 0.16, 0.16)));
  } else if (kind == "halo") {
    Json halo = Node("Halo", At(0, 1.75, 0), Ring(0.12, m), Json::array(), At(0.8, 1, 0.8));
    parts.push_back(halo);
  } else if (kind == "cap") {
    parts.push_back(part("Dome", "Sphere", At(0, 1.22, 0), At(0.9, 0.35, 0.9)));
    parts.push_back(part("Peak", "Box", At(0, 1.2, 0.45), At(0.6, 0.04, 0.35)));
  } else if (kind == "leaf") {
    parts.push_back(part("Stem", "Cylinder", At(0, 1.4, 0), At(0.04, 0.1, 0.04)));
    parts.push_back(part("Blade", "Sphere", At(0.15, 1.52, 0), At(0.35, 0.05, 0.18), At(0, 0, 20)));
  } else if (kind == "flower") {
    parts.push_back(part("Heart", "Sphere", At(0.3, 1.25, 0.25), At(0.12, 0.12, 0.12)));
    for (int i = 0; i < 5; ++i) {
      const double a = 2 * std::numbers::pi * i / 5;
      parts.push_back(part("Petal" + std::to_string(i + 1), "Sphere",
                           At(0.3 + std::round(std::cos(a) * 120) / 1000, 1.25 + std::round(std::sin(a) * 120) / 1000, 0.27),
                           At(0.12, 0.12, 0.04)));
    }
  } else {  // mask
    parts.push_back(part("Band", "Box", At(0, 0.95, 0.52), At(0.9, 0.22, 0.05)));
  }
  return Inactive(Node(name, At(0, 0, 0), Json::array(), parts));
}

// Eyes on the front of a slime of the given height.
Json Eyes(double height) {
  const Json black = Material("#1B1B1B", "");
  Json eyes = Json::array();
  for (double x : {-0.2, 0.2})
    eyes.push_back(Node(x < 0 ? "EyeL" : "EyeR", At(x, height * 0.62, 0.52), Mesh("Sphere", black), Json::array(), At(0.14, 0.2, 0.1)));
  return eyes;
}

// A special skin's model: its own animator and renderer ("Blob").
Json SpecialModel(int k, const Skin& s) {
  const Json body = Material(s.colour, s.emission);
  const Json extra = Material(s.accessoryColour, "");
  Json children = Json::array();
  const std::string& kind = s.accessory;
  if (kind == "ghost") {
    children.push_back(Node("Blob", At(0, 0.8, 0), Mesh("Capsule", body), Json::array(), At(1.1, 0.8, 1.1)));
  } else if (kind == "robot") {
    children.push_back(Node("Blob", At(0, 0.6, 0), Mesh("Box", body), Json::array(), At(1.1, 1.1, 1.1)));
    children.push_back(Node("Antenna", At(0, 1.35, 0), Mesh("Cylinder", extra), Json::array(), At(0.06, 0.2, 0.06)));
  } else {
    children.push_back(Node("Blob", At(0, 0.6, 0), Mesh("Sphere", body), Json::array(), At(1.35, 1.15, 1.35)));
    if (kind == "king") {
      children.push_back(Node("Crown", At(0, 1.3, 0), Mesh("Cylinder", extra), Json::array(), At(0.7, 0.18, 0.7)));
    } else {  // cat
      children.push_back(Node("EarL", At(-0.35, 1.2, 0), Mesh("Box", extra), Json::array(), At(0.22, 0.3, 0.1)));
      children.push_back(Node("EarR", At(0.35, 1.2, 0), Mesh("Box", extra), Json::array(), At(0.22, 0.3, 0.1)));
    }
  }
  for (auto& e : Eyes(1.2)) children.push_back(e);
  Json comps = Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Player/Gooler"}}});
  return Inactive(Node("Vip" + std::to_string(k), At(0, 0, 0), comps, children));
}

// Two legs that step on their own: hips on the slime, limbs stretched to foot targets.
void AddLegs(Json& slimeChildren, const std::string& bodyPath) {
  const Json dark = Material("#2E7D32", "");
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    slimeChildren.push_back(Node("Hip" + s, At(0.3 * side, 0.45, 0)));
    slimeChildren.push_back(Node("Leg" + s, At(0.3 * side, 0.25, 0), Mesh("Capsule", dark), Json::array(), At(0.15, 0.2, 0.15)));
    Json foot = Node("Foot" + s, At(0.5 * side, 0, 0),
                     Json::array({Json{{"type", "FootTarget"}, {"centerTarget", Ref(bodyPath)}, {"maxRadius", 0.45},
                                       {"nextDistance", 1.2}, {"stepHeight", 0.3}, {"stepLength", 0.8}, {"oneStepTime", 0.15}}}));
    foot["rotation"] = At(0, 0, side < 0 ? 90 : -90);
    const std::string slime = bodyPath + "/Slime/";
    Json rig = Node("Rig" + s, At(0, 0, 0),
                    Json::array({Json{{"type", "Rig"}, {"weight", 0}},
                                 Json{{"type", "LimbStretchConstraint"}, {"root", Ref(slime + "Hip" + s)},
                                      {"target", Ref(slime + "Rig" + s + "/Foot" + s)}, {"limb", Ref(slime + "Leg" + s)},
                                      {"restLength", 0.45}, {"thickness", 0.15}}}),
                    Json::array({foot}));
    slimeChildren.push_back(rig);
  }
}

// The aiming display: the range circle, the line and the two markers under it.
Json SwallowTipNode(const std::string& body) {
  Json circleMat = {{"color", "#FFFFFFCC"}, {"floats", Json{{"_Alpha", 0}}}};
  Json circle = Inactive(Node("Circle", At(0, 0, 0), Ring(0.02, circleMat)));
  Json enable = Inactive(Node("EnableTarget", At(0, 0, 0), Ring(0.18, Material("#4CFF6A", "#1F6B2B")), Json::array(), At(1.8, 1, 1.8)));
  Json disable = Inactive(Node("DisableTarget", At(0, 0, 0), Ring(0.18, Material("#FF4C4C", "#6B1F1F")), Json::array(), At(1.8, 1, 1.8)));
  Json line = Inactive(Node("Line", At(0, 0.5, 0),
                            Json::array({Json{{"type", "LineRenderer"}, {"useWorldSpace", false},
                                              {"positions", Json::array({At(0, 0, 0), At(0, 0, 0)})}, {"startWidth", 0.18},
                                              {"endWidth", 0.08}, {"startColor", "#FFFFFFE6"}, {"endColor", "#FFE066E6"}}}),
                            Json::array({enable, disable})));
  const std::string tip = body + "/SwallowTip/";
  Json component = {{"type", "SwallowTip"},           {"mCircleTrans", Ref(tip + "Circle")},
                    {"_gloobPlayer", Ref(body)},      {"followTrans", Ref(body)},
                    {"swallowLine", Ref(tip + "Line")}, {"enableTarget", Ref(tip + "Line/EnableTarget")},
                    {"disableTarget", Ref(tip + "Line/DisableTarget")}};
  return Node("SwallowTip", At(0, 0.01, 0), Json::array({component}), Json::array({circle, line}));
}

Json HeroPrefab(const std::vector<Skin>& ordinary, const std::vector<Skin>& special) {
  const std::string body = "Gooler";
  const std::string slime = body + "/Slime";
  const Skin& first = ordinary.front();

  Json slimeChildren = Json::array();
  slimeChildren.push_back(Node("Blob", At(0, 0.65, 0), Mesh("Sphere", Material(first.colour, first.emission)), Json::array(), At(1.3, 1.1, 1.3)));
  for (auto& e : Eyes(1.1)) slimeChildren.push_back(e);
  // Entry k belongs to skin k + 1; skins without an accessory keep an empty entry.
  Json itemSkins = Json::array();
  for (const Skin& s : ordinary) {
    if (s.accessory == "-") {
      itemSkins.push_back(nullptr);
      continue;
    }
    slimeChildren.push_back(Accessory("Item_" + s.number, s.accessory, s.accessoryColour));
    itemSkins.push_back(Ref(slime + "/Item_" + s.number));
  }
  AddLegs(slimeChildren, body);
  Json slimeNode = Node("Slime", At(0, 0, 0),
                        Json::array({Json{{"type", "Animator"}, {"controller", "Animators/Player/Gooler"}}, Json{{"type", "RigBuilder"}}}),
                        slimeChildren);

  Json bodyChildren = Json::array({slimeNode});
  for (size_t k = 0; k < special.size(); ++k) bodyChildren.push_back(SpecialModel(static_cast<int>(k) + 1, special[k]));
  const Json stone = Material("#B0A48A", "");
  bodyChildren.push_back(Inactive(Node("Tower", At(0, 0, 0), Json::array(),
                                       Json::array({Node("Column", At(0, 1.2, 0), Mesh("Cylinder", stone), Json::array(), At(1.2, 1.2, 1.2)),
                                                    Node("Roof", At(0, 2.7, 0), Mesh("Box", Material("#8D4B3A", "")), Json::array(), At(1.6, 0.5, 1.6)),
                                                    Node("Slime", At(0, 3.2, 0), Mesh("Sphere", Material(first.colour, "")), Json::array(), At(0.7, 0.6, 0.7))}))));
  bodyChildren.push_back(Inactive(Node("TowerRange", At(0, 0.02, 0), Ring(0.04, Material("#7FD3FF", "#1E5B7A")))));
  bodyChildren.push_back(Inactive(Node("TowerEffect", At(0, 0, 0),
                                       Json::array({Json{{"type", "ParticleSystem"}, {"duration", 0.3}, {"looping", false}, {"playOnAwake", true},
                                                         {"startLifetime", 0.8}, {"startSpeed", 4}, {"startSize", 0.35},
                                                         {"startColor", "#FFF3B0E0"}, {"maxParticles", 60}, {"rateOverTime", 200},
                                                         {"shape", "Sphere"}, {"shapeRadius", 0.6}}}))));
  bodyChildren.push_back(SwallowTipNode(body));
  bodyChildren.push_back(Node("SwallowSound", At(0, 0, 0), Json::array({Json{{"type", "AudioSource"}, {"clip", "Audio/eat"}, {"playOnAwake", false}}})));
  bodyChildren.push_back(Node("MoveSound", At(0, 0, 0), Json::array({Json{{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", false}}})));

  Json vipGo = Json::object(), vipRenderer = Json::object();
  Json skin = {{"type", "SlimeSkin"}, {"renderer", Ref(slime + "/Blob")}, {"itemSkins", itemSkins}, {"slimeGo", Ref(slime)}};
  for (size_t k = 1; k <= special.size(); ++k) {
    skin["vipSkin" + std::to_string(k) + "Go"] = Ref(body + "/Vip" + std::to_string(k));
    skin["vipSkin" + std::to_string(k) + "Renderer"] = Ref(body + "/Vip" + std::to_string(k) + "/Blob");
  }
  skin["SkinTower"] = Ref(body + "/Tower");
  skin["TowerEffect"] = Ref(body + "/TowerEffect");
  skin["tran_EffectSkinTower"] = Ref(body + "/TowerRange");

  Json components = Json::array({
      Json{{"type", "Rigidbody"}, {"useGravity", false}, {"constraints", kFreezeRotation}},
      Json{{"type", "CapsuleCollider"}, {"center", At(0, 0.65, 0)}, {"radius", 0.6}, {"height", 1.3}},
      Json{{"type", "PropHolder"}, {"PropList", Json::array({Prop("MoveSpeed", 5, 0.02), Prop("AttachRange", 5, 0.02)})}},
      Json{{"type", "HurtEffect"}, {"skinMesh", Ref(slime + "/Blob")}},
      Json{{"type", "GloobPlayer"}, {"roleType", "Gooler"}, {"mAnimator", Ref(slime)}, {"mMoveRb", Ref(body)},
           {"swallowAudioSource", Ref(body + "/SwallowSound")}, {"moveAudioSource", Ref(body + "/MoveSound")},
           {"_swallowTip", Ref(body + "/SwallowTip")}},
      skin,
  });
  Json bodyNode = Node(body, At(0, 0, 0), components, bodyChildren);
  bodyNode["layer"] = "Player";

  Json camera = Node("Camera", At(0, 12, -9),
                     Json::array({Json{{"type", "VirtualCamera"}, {"followOffset", At(0, 12, -9)}, {"damping", At(0.3, 0.3, 0.3)}}}));
  Json root = {{"name", "Player_Gooler"}, {"children", Json::array({bodyNode, Json{{"prefab", kBar}, {"name", "HudUI_Player"}}, camera})}};
  return root;
}

bool ReadSkins(const fs::path& file, std::vector<Skin>& ordinary, std::vector<Skin>& special) {
  if (!fs::exists(file)) return false;
  for (const Row& r : ReadRows(file)) {
    const std::string where = file.string() + ":" + std::to_string(r.line);
    if (r.cols.size() != 5) {
      Error(where, "needs 5 columns: skin, colour, emission, accessory, accessory colour");
      continue;
    }
    Skin s{r.cols[0], r.cols[1], r.cols[2], r.cols[3], r.cols[4]};
    float rgb[3];
    if (!ParseColor(s.colour, rgb) || !ParseColor(s.emission, rgb) || (s.accessory != "-" && !ParseColor(s.accessoryColour, rgb))) {
      Error(where, "colours are #RRGGBB");
      continue;
    }
    const bool isSpecial = !s.number.empty() && s.number[0] == 'V';
    std::vector<Skin>& list = isSpecial ? special : ordinary;
    if (s.number != (isSpecial ? "V" : "") + std::to_string(list.size() + 1)) {
      Error(where, "skins are numbered 1, 2, ... and V1, V2, ... in order; expected " + std::string(isSpecial ? "V" : "") +
                       std::to_string(list.size() + 1));
      continue;
    }
    static const char* kAccessories[] = {"-", "hat", "crown", "horns", "bow", "antenna", "halo", "cap", "leaf", "flower", "mask"};
    static const char* kSpecials[] = {"king", "ghost", "robot", "cat"};
    bool known = false;
    for (const char* a : kAccessories) known = known || (!isSpecial && s.accessory == a);
    for (const char* a : kSpecials) known = known || (isSpecial && s.accessory == a);
    if (!known) {
      Error(where, "unknown " + std::string(isSpecial ? "special model" : "accessory") + " '" + s.accessory + "'");
      continue;
    }
    list.push_back(s);
  }
  if (ordinary.empty()) Error(file.string(), "no ordinary skin");
  if (special.size() != 4) Error(file.string(), "needs the four special skins V1..V4");
  return !ordinary.empty() && special.size() == 4;
}

void GenerateSkins(const fs::path& file) {
  std::vector<Skin> ordinary, special;
  if (!ReadSkins(file, ordinary, special)) return;
  for (const Skin& s : ordinary) {
    const std::string m = Material(s.colour, s.emission).dump(1) + "\n";
    Emit("Materials/Slime/Skin_" + s.number + ".json", m);
    Emit("Materials/Slave/Skin_" + s.number + ".json", m);
  }
  for (size_t k = 0; k < special.size(); ++k)
    Emit("Materials/Slave/Vip_" + std::to_string(k + 1) + ".json", Material(special[k].colour, special[k].emission).dump(1) + "\n");
  Emit("Prefabs/AllItem/Player/Player_Gooler.json", HeroPrefab(ordinary, special).dump(1) + "\n");
}

// --- bodies -------------------------------------------------------------------------------

// What a weapon family gives a body: the weapon component on its "Weapon" child, the clip
// set its animator plays (a weapon controller under Animators/Weapon/, "" for none), the
// default projectile, and its reach, damage and rhythm (level 1, and per level).
struct Family {
  const char* weapon;
  const char* clips;
  const char* projectile;  // a prefab under Prefabs/Weapon/Bullet/, "" for none
  double range, damage, damageUp, cooldown, aimTime, durationTime;
};

const std::map<std::string, Family>& Families() {
  static const std::map<std::string, Family> f = {
      {"melee", {"MeleeWeaponBase", "Melee", "", 2.5, 30, 3, 0.8, 0, 0}},
      {"gun", {"RangeWeapon", "Shooting", "Bullet_Pistol", 9, 12, 1.2, 0.4, 0, 0}},
      {"stream", {"WeaponContinue", "Shooting", "Stream_Water", 5, 6, 0.6, 2, 0, 2}},
      {"throw", {"ThrowWeaponBase", "Throw", "Bullet_Grenade", 8, 25, 2.5, 1.2, 0.4, 0}},
      {"ram", {"RammingWeapon", "", "", 2, 40, 4, 0.5, 0, 0}},
      {"cannon", {"WeaponCannon", "Shooting", "Bullet_Cannon", 11, 45, 4.5, 1.5, 0, 0}},
  };
  return f;
}

std::string BodyController(const Family& f) {
  return f.clips[0] ? std::string("Animators/Player/Body_") + f.clips : "Animators/Player/Body";
}

// A body's animator: walking on the base layer, the weapon's clip set (with its events and
// state behaviours) on the layers after it.
void GenerateBodyControllers() {
  std::string text;
  if (!ReadFile(contentDir / "Animators/Player/Body.json", text)) {
    Error("Animators/Player/Body.json", "cannot read");
    return;
  }
  const Json walk = Json::parse(text, nullptr, false);
  std::map<std::string, bool> done;
  for (const auto& [name, f] : Families()) {
    if (!f.clips[0] || done[f.clips]) continue;
    done[f.clips] = true;
    const std::string source = std::string("Animators/Weapon/") + f.clips + ".json";
    if (!ReadFile(contentDir / source, text)) {
      Error(source, "cannot read");
      continue;
    }
    const Json clips = Json::parse(text, nullptr, false);
    if (walk.is_discarded() || clips.is_discarded() || !clips.contains("layers")) {
      Error(source, "is not an animator controller");
      continue;
    }
    Json out = {{"parameters", walk.at("parameters")}, {"layers", Json::array({walk.at("layers").at(0)})}};
    for (const auto& param : clips.value("parameters", Json::array())) {
      bool known = false;
      for (const auto& have : out["parameters"]) known = known || have.at("name") == param.at("name");
      if (!known) out["parameters"].push_back(param);
    }
    bool first = true;
    for (Json layer : clips.at("layers")) {
      if (first) {
        layer["name"] = "Attack";
        layer["weight"] = 1.0;
        first = false;
      }
      out["layers"].push_back(layer);
    }
    Emit(BodyController(f) + ".json", out.dump(1) + "\n");
  }
}

// The weapon child: the family's weapon, its muzzle ahead at chest height, and what the
// weapon reaches for (a hit box, a stream, a projectile).
Json WeaponNode(const std::string& body, const Family& f, const std::string& projectile, float size) {
  Json weapon = {{"type", f.weapon}};
  Json children = Json::array({Node("Muzzle", At(0, std::round(size * 1000) / 1000, std::round(size * 600) / 1000))});
  Json components = Json::array();
  const std::string path = body + "/Weapon";
  const std::string kind = f.weapon;
  if (kind == "MeleeWeaponBase" || kind == "RammingWeapon") {
    components.push_back(Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, size, size)},
                              {"size", At(1.4 * size, 1.6 * size, 1.6 * size)}});
    weapon["mHitBox"] = Ref(path);
  } else {
    weapon["mMuzzleGo"] = Ref(path + "/Muzzle");
    if (kind == "WeaponContinue") {
      children[0]["children"] = Json::array({Json{{"prefab", "Prefabs/Weapon/Bullet/" + projectile}, {"name", "Stream"}}});
      weapon["continueBullet"] = Ref(path + "/Muzzle/Stream");
    }
    if (!projectile.empty()) weapon["mBulletGo"] = "Prefabs/Weapon/Bullet/" + projectile;
  }
  components.push_back(weapon);
  Json n = Node("Weapon", At(0, 0, 0), components, children);
  n["layer"] = "Weapon";
  return n;
}

struct Body {
  std::string role, kind, weapon, projectile, plan;
  double size = 1;
  std::string carried, colour;
};

Json BodyPrefab(const Body& b, const std::vector<Limb>& limbs, const CarriedWeapon* carried, const float rgb[3]) {
  const float k = static_cast<float>(b.size);
  std::string skinLimb;
  Json model = ModelLimbs(limbs, carried, k, rgb, &skinLimb);
  const std::string skin = b.role + "/Model/" + skinLimb;
  const Family& f = Families().at(b.weapon);
  Json props = Json::array({Prop("MoveSpeed", 4, 0.02), Prop("AttackRange", f.range, 0), Prop("AttackDamage", f.damage, f.damageUp),
                            Prop("AttackCooldown", f.cooldown, 0)});
  if (f.aimTime > 0) props.push_back(Prop("AimTime", f.aimTime, 0));
  if (f.durationTime > 0) props.push_back(Prop("DurationTime", f.durationTime, 0));
  Json components = Json::array({
      Json{{"type", "Rigidbody"}, {"useGravity", false}, {"constraints", kFreezeRotation}},
      BodyCollider(limbs, b.size),
      Json{{"type", "PropHolder"}, {"PropList", props}},
      Json{{"type", "Animator"}, {"controller", BodyController(f)}},
      Json{{"type", "HurtEffect"}, {"skinMesh", Ref(skin)}},
      Json{{"type", b.kind}, {"roleType", b.role}, {"mAnimator", Ref(b.role)}, {"mMoveRb", Ref(b.role)}},
  });
  // The clips' events reach the weapons through these relays on the animator's object.
  const std::string clips = f.clips, weapon = f.weapon;
  if (clips == "Melee" || weapon == "RammingWeapon") components.push_back(Json{{"type", "MeleeAttackAnimationEvent"}});
  if (clips == "Throw") components.push_back(Json{{"type", "ThrowAttackAnimationEvent"}});
  Json bodyNode = Node(b.role, At(0, 0, 0), components,
                       Json::array({Node("Model", At(0, 0, 0), Json::array(), model),
                                    WeaponNode(b.role, f, b.projectile.empty() ? f.projectile : b.projectile, k)}));
  bodyNode["layer"] = "Player";
  Json camera = Node("Camera", At(0, 12, -9),
                     Json::array({Json{{"type", "VirtualCamera"}, {"followOffset", At(0, 12, -9)}, {"damping", At(0.3, 0.3, 0.3)}}}));
  return Json{{"name", "Player_" + b.role}, {"children", Json::array({bodyNode, Json{{"prefab", kBar}, {"name", "HudUI_Player"}}, camera})}};
}

void GenerateBodies(const fs::path& file, const fs::path& roleClassesFile) {
  if (!fs::exists(file)) return;
  RoleClasses classes;
  if (!ReadRoleClasses(roleClassesFile, classes)) return;
  std::map<std::string, std::string> roleClass;
  for (const auto& [cls, roles] : classes)
    for (const std::string& r : roles) roleClass[r] = cls;
  static const char* kKinds[] = {"HydrantPlayer"};
  std::map<std::string, int> seen;
  for (const Row& r : ReadRows(file)) {
    const std::string where = file.string() + ":" + std::to_string(r.line);
    if (r.cols.size() < 6 || r.cols.size() > 7) {
      Error(where, "expected role, kind, weapon, plan, size, carried and an optional colour");
      continue;
    }
    Body b{r.cols[0], r.cols[1], r.cols[2], "", r.cols[3], 1, r.cols[5], r.cols.size() == 7 ? r.cols[6] : ""};
    // "family:projectile" names the projectile; a family alone takes its default.
    if (const size_t colon = b.weapon.find(':'); colon != std::string::npos) {
      b.projectile = b.weapon.substr(colon + 1);
      b.weapon = b.weapon.substr(0, colon);
      if (!fs::exists(contentDir / ("Prefabs/Weapon/Bullet/" + b.projectile + ".json"))) {
        Error(where, "no projectile Prefabs/Weapon/Bullet/" + b.projectile);
        continue;
      }
    }
    if (seen.count(b.role)) {
      Error(where, b.role + " already has a body on line " + std::to_string(seen[b.role]));
      continue;
    }
    seen[b.role] = r.line;
    bool kindKnown = false;
    for (const char* k : kKinds) kindKnown = kindKnown || b.kind == k;
    if (!kindKnown) {
      Error(where, "unknown body kind '" + b.kind + "'");
      continue;
    }
    if (!Families().count(b.weapon)) {
      Error(where, "unknown weapon family '" + b.weapon + "'");
      continue;
    }
    auto plan = BodyPlans().find(b.plan);
    if (plan == BodyPlans().end()) {
      Error(where, "unknown body plan '" + b.plan + "'");
      continue;
    }
    if (!Number(r.cols[4], b.size) || !(b.size > 0)) {
      Error(where, "size must be a number above 0");
      continue;
    }
    const CarriedWeapon* carried = nullptr;
    if (b.carried != "-") {
      auto w = CarriedWeapons().find(b.carried);
      if (w == CarriedWeapons().end()) {
        Error(where, "unknown carried weapon '" + b.carried + "'");
        continue;
      }
      carried = &w->second;
    }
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

}  // namespace

void GeneratePlayerContent(const fs::path& skinsFile, const fs::path& bodiesFile, const fs::path& roleClassesFile) {
  GenerateSkins(skinsFile);
  GenerateBodyControllers();
  GenerateBodies(bodiesFile, roleClassesFile);
}

}  // namespace contentgen
