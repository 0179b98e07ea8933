/*
 * Turns the skin table into material files and the hero prefab, then starts generation of the body
 * controllers and bodies from the other two input files. Rows are checked and sorted into ordinary
 * and special skins first, and the prefab is built only if that check passes. The builder
 * functions each return a Json subtree, which HeroPrefab nests under one body node. Components
 * point at other nodes by path strings such as "Gooler/Slime/Blob", so renaming or moving a node
 * means changing the paths that name it as well.
 */
#include "tools/contentgen/PlayerContent.h"

#include "tools/contentgen/BodyContent.h"
#include "tools/contentgen/BodyPlans.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace contentgen {

namespace {


// A flat ring on the local XZ plane, 1 across (its width a fraction of that).
Json Ring(double width, const Json& material) {
  // Each segment adds an outer and an inner vertex, so outer ones sit at even indices and inner
  // ones at odd, 96 in all. The outer radius is fixed at 0.5, so callers size the ring through the
  // node's scale, which scales the band width too.
  constexpr int kSegments = 48;
  Json vertices = Json::array(), indices = Json::array();
  const double outer = 0.5, inner = 0.5 - width;
  for (int i = 0; i < kSegments; ++i) {
    const double a = 2 * std::numbers::pi * i / kSegments;
    // Rounding to four decimals removes floating-point residue: at i = 12 the angle is a quarter
    // turn and the cosine comes out near 6e-17, which becomes 0.
    const double c = std::round(std::cos(a) * 10000) / 10000, s = std::round(std::sin(a) * 10000) / 10000;
    vertices.push_back(Json::array({c * outer, 0, s * outer}));
    vertices.push_back(Json::array({c * inner, 0, s * inner}));
    // The modulo closes the ring. For i = 47, o0 is 94 and i0 is 95, while o1 wraps from 96 to 0
    // and i1 becomes 1, joining the last segment to the first pair of vertices.
    const int o0 = 2 * i, i0 = o0 + 1, o1 = (2 * i + 2) % (2 * kSegments), i1 = o1 + 1;
    // Two triangles make the quad between neighbouring spokes, sharing the edge from i0 to o1.
    for (int k : {o0, o1, i0, i0, o1, i1}) indices.push_back(k);
  }
  return Json::array({Json{{"type", "MeshFilter"}, {"mesh", "Custom"}, {"vertices", vertices}, {"indices", indices}},
                      Json{{"type", "MeshRenderer"}, {"material", material}}});
}

// --- skins --------------------------------------------------------------------------------

struct Skin {
  // Becomes part of file names and of the "Item_" node names, so it has to be unique. ReadSkins
  // ensures this by demanding consecutive numbers.
  std::string number;  // "1".. or "V1".."V4"
  // The colours are #RRGGBB text. For an ordinary skin, accessory is "-" for none or the kind of
  // item to wear; for a special skin the same column picks the whole model.
  std::string colour, emission, accessory, accessoryColour;
};

// An accessory on top of the slime (the slime's top is at about y 1.3).
Json Accessory(const std::string& name, const std::string& kind, const std::string& colour) {
  const Json m = Material(colour, "");
  // Builds one coloured piece of the accessory. The rotation key is written only when a rotation
  // is passed, so unrotated pieces leave it out.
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
      // Spaces the points 72 degrees apart on a circle of radius 0.3 and turns each by the
      // negative angle, so a box keeps the same side towards the centre. Point2, for instance,
      // lands at x 0.093, z 0.285 with a turn of -72.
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
    // The ring is 1 across before scaling, so 0.8 gives a halo of radius 0.4 with a band about
    // 0.096 wide.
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
      // Unlike the crown, the petals circle in the XY plane, so the flower faces forward. They sit
      // 0.12 from the heart; Petal1 is at x 0.42, y 1.25.
      const double a = 2 * std::numbers::pi * i / 5;
      parts.push_back(part("Petal" + std::to_string(i + 1), "Sphere",
                           At(0.3 + std::round(std::cos(a) * 120) / 1000, 1.25 + std::round(std::sin(a) * 120) / 1000, 0.27),
                           At(0.12, 0.12, 0.04)));
    }
  } else {  // mask
    // Only "mask" arrives here: ReadSkins rejects unknown names and HeroPrefab skips "-". A new
    // kind needs its own branch above, or it would be drawn as a mask.
    parts.push_back(part("Band", "Box", At(0, 0.95, 0.52), At(0.9, 0.22, 0.05)));
  }
  // The group node sits at the origin, so the part positions above are already in the slime's own
  // space. It starts inactive, as several skins' items share one slime.
  return Inactive(Node(name, At(0, 0, 0), Json::array(), parts));
}

// Eyes on the front of a slime of the given height.
Json Eyes(double height) {
  const Json black = Material("#1B1B1B", "");
  Json eyes = Json::array();
  // The height only moves the eyes up or down; their spacing, depth and size are fixed. A height
  // of 1.1 puts them at y 0.682.
  for (double x : {-0.2, 0.2})
    eyes.push_back(Node(x < 0 ? "EyeL" : "EyeR", At(x, height * 0.62, 0.52), Mesh("Sphere", black), Json::array(), At(0.14, 0.2, 0.1)));
  return eyes;
}

// A special skin's model: its own animator and renderer ("Blob").
Json SpecialModel(int k, const Skin& s) {
  // The accessory colour is used for the robot's antenna, the crown and the ears. The ghost has no
  // extra part, so its value has no visible effect there.
  const Json body = Material(s.colour, s.emission);
  const Json extra = Material(s.accessoryColour, "");
  Json children = Json::array();
  // Whichever branch runs must add a node called "Blob", because HeroPrefab points the skin's
  // renderer at that path.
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
  // k counts from 1 and must match the "Vip" paths that HeroPrefab writes into the SlimeSkin
  // component.
  return Inactive(Node("Vip" + std::to_string(k), At(0, 0, 0), comps, children));
}

// Two legs that step on their own: hips on the slime, limbs stretched to foot targets.
void AddLegs(Json& slimeChildren, const std::string& bodyPath) {
  const Json dark = Material("#2E7D32", "");
  // The sign of side mirrors the x positions: the left hip is at -0.3 and the right one at 0.3,
  // with the feet further out at 0.5 either way.
  for (int side : {-1, 1}) {
    const std::string s = side < 0 ? "L" : "R";
    slimeChildren.push_back(Node("Hip" + s, At(0.3 * side, 0.45, 0)));
    slimeChildren.push_back(Node("Leg" + s, At(0.3 * side, 0.25, 0), Mesh("Capsule", dark), Json::array(), At(0.15, 0.2, 0.15)));
    Json foot = Node("Foot" + s, At(0.5 * side, 0, 0),
                     Json::array({Json{{"type", "FootTarget"}, {"centerTarget", Ref(bodyPath)}, {"maxRadius", 0.45},
                                       {"nextDistance", 1.2}, {"stepHeight", 0.3}, {"stepLength", 0.8}, {"oneStepTime", 0.15}}}));
    foot["rotation"] = At(0, 0, side < 0 ? 90 : -90);
    // The paths below assume that the list being filled ends up as the children of a node named
    // "Slime" directly under the body. Adding the legs to another parent would leave root, target
    // and limb pointing nowhere.
    const std::string slime = bodyPath + "/Slime/";
    // The foot is a child of its rig, hence the extra "Rig" step in the target path, while hip and
    // leg are direct children of the slime. The rig is written with weight 0.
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
  // Both line points start at the origin, so the line has no length as written. The two markers
  // are its children, so they can show only while the line itself is active, and each has its own
  // inactive flag besides.
  Json line = Inactive(Node("Line", At(0, 0.5, 0),
                            Json::array({Json{{"type", "LineRenderer"}, {"useWorldSpace", false},
                                              {"positions", Json::array({At(0, 0, 0), At(0, 0, 0)})}, {"startWidth", 0.18},
                                              {"endWidth", 0.08}, {"startColor", "#FFFFFFE6"}, {"endColor", "#FFE066E6"}}}),
                            Json::array({enable, disable})));
  // These paths repeat the node names used above and the "SwallowTip" name given on return; they
  // have to change together.
  const std::string tip = body + "/SwallowTip/";
  Json component = {{"type", "SwallowTip"},           {"mCircleTrans", Ref(tip + "Circle")},
                    {"_gloobPlayer", Ref(body)},      {"followTrans", Ref(body)},
                    {"swallowLine", Ref(tip + "Line")}, {"enableTarget", Ref(tip + "Line/EnableTarget")},
                    {"disableTarget", Ref(tip + "Line/DisableTarget")}};
  return Node("SwallowTip", At(0, 0.01, 0), Json::array({component}), Json::array({circle, line}));
}

// Needs at least one ordinary skin, because front() on an empty list is undefined; ReadSkins
// guarantees that. The first skin supplies the default look of the slime and the figure on the
// tower.
Json HeroPrefab(const std::vector<Skin>& ordinary, const std::vector<Skin>& special) {
  const std::string body = "Gooler";
  // Paths start at the body's name, since the body is a direct child of the prefab root.
  const std::string slime = body + "/Slime";
  const Skin& first = ordinary.front();

  Json slimeChildren = Json::array();
  slimeChildren.push_back(Node("Blob", At(0, 0.65, 0), Mesh("Sphere", Material(first.colour, first.emission)), Json::array(), At(1.3, 1.1, 1.3)));
  for (auto& e : Eyes(1.1)) slimeChildren.push_back(e);
  // Entry k belongs to skin k + 1; skins without an accessory keep an empty entry.
  Json itemSkins = Json::array();
  // With skin 1 set to "-" and skin 2 to "hat", itemSkins becomes null followed by a reference to
  // Gooler/Slime/Item_2, and only one accessory node is created.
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
  // The index is shifted by one so that the first special skin becomes Vip1, in line with its V1
  // number in the table.
  for (size_t k = 0; k < special.size(); ++k) bodyChildren.push_back(SpecialModel(static_cast<int>(k) + 1, special[k]));
  const Json stone = Material("#B0A48A", "");
  // This tower has its own child called "Slime". It doesn't clash with the real one because its
  // path runs through "Tower".
  bodyChildren.push_back(Inactive(Node("Tower", At(0, 0, 0), Json::array(),
                                       Json::array({Node("Column", At(0, 1.2, 0), Mesh("Cylinder", stone), Json::array(), At(1.2, 1.2, 1.2)),
                                                    Node("Roof", At(0, 2.7, 0), Mesh("Box", Material("#8D4B3A", "")), Json::array(), At(1.6, 0.5, 1.6)),
                                                    Node("Slime", At(0, 3.2, 0), Mesh("Sphere", Material(first.colour, "")), Json::array(), At(0.7, 0.6, 0.7))}))));
  bodyChildren.push_back(Inactive(Node("TowerRange", At(0, 0.02, 0), Ring(0.04, Material("#7FD3FF", "#1E5B7A")))));
  // A rate of 200 per second over 0.3 seconds gives 60 particles, exactly the maxParticles limit,
  // so raising either the rate or the duration calls for a higher limit too.
  bodyChildren.push_back(Inactive(Node("TowerEffect", At(0, 0, 0),
                                       Json::array({Json{{"type", "ParticleSystem"}, {"duration", 0.3}, {"looping", false}, {"playOnAwake", true},
                                                         {"startLifetime", 0.8}, {"startSpeed", 4}, {"startSize", 0.35},
                                                         {"startColor", "#FFF3B0E0"}, {"maxParticles", 60}, {"rateOverTime", 200},
                                                         {"shape", "Sphere"}, {"shapeRadius", 0.6}}}))));
  bodyChildren.push_back(SwallowTipNode(body));
  bodyChildren.push_back(Node("SwallowSound", At(0, 0, 0), Json::array({Json{{"type", "AudioSource"}, {"clip", "Audio/eat"}, {"playOnAwake", false}}})));
  // Loops and is given no clip here, unlike the swallow sound above.
  bodyChildren.push_back(Node("MoveSound", At(0, 0, 0), Json::array({Json{{"type", "AudioSource"}, {"loop", true}, {"playOnAwake", false}}})));

  Json vipGo = Json::object(), vipRenderer = Json::object();
  Json skin = {{"type", "SlimeSkin"}, {"renderer", Ref(slime + "/Blob")}, {"itemSkins", itemSkins}, {"slimeGo", Ref(slime)}};
  // Counts from 1 because the number goes straight into the field names: the first pass writes
  // vipSkin1Go for Gooler/Vip1 and vipSkin1Renderer for its Blob.
  for (size_t k = 1; k <= special.size(); ++k) {
    skin["vipSkin" + std::to_string(k) + "Go"] = Ref(body + "/Vip" + std::to_string(k));
    skin["vipSkin" + std::to_string(k) + "Renderer"] = Ref(body + "/Vip" + std::to_string(k) + "/Blob");
  }
  skin["SkinTower"] = Ref(body + "/Tower");
  skin["TowerEffect"] = Ref(body + "/TowerEffect");
  skin["tran_EffectSkinTower"] = Ref(body + "/TowerRange");

  // The capsule is centred at 0.65 with height 1.3, so it runs from y 0 to 1.3 and the body's
  // origin is at its foot. Gravity is off and rotation frozen.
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

  // The hub's carried-ammunition counter (it switches itself off outside the hub).
  Json ammo{{"prefab", "UI/Prefabs/Hud/HudUIAmmo"},
            {"name", "HudUIAmmo"},
            {"overrides", Json{{"", Json::array({Json{{"type", "HudUIAmmo"}, {"followTrans", Ref(body)}}})}}}};
  // The body, its status bar, the ammunition counter and the camera are siblings under the root,
  // so the bar and counter aren't children of the body they belong to.
  Json root = {{"name", "Player_Gooler"},
               {"children", Json::array({bodyNode, Json{{"prefab", kPlayerBar}, {"name", "HudUI_Player"}}, ammo, PlayerCamera()})}};
  return root;
}

// Fills both lists and returns true only with at least one ordinary skin and exactly four special
// ones. A missing file returns false without reporting an error. A bad row is reported and left
// out, and reading goes on so that one run can show several mistakes.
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
    // rgb is scratch space; only whether the text parses matters here. The accessory colour may
    // hold anything when the accessory is "-", since nothing is drawn with it.
    if (!ParseColor(s.colour, rgb) || !ParseColor(s.emission, rgb) || (s.accessory != "-" && !ParseColor(s.accessoryColour, rgb))) {
      Error(where, "colours are #RRGGBB");
      continue;
    }
    // An empty number counts as ordinary and is then turned down by the numbering check.
    const bool isSpecial = !s.number.empty() && s.number[0] == 'V';
    std::vector<Skin>& list = isSpecial ? special : ordinary;
    // The expected number comes from the rows accepted so far in the same list, so the two kinds
    // may be interleaved. With two special skins stored, the next must be V3. A rejected row
    // doesn't advance the count: if row 2 has a bad colour, row 3 is reported as well because 2 is
    // still expected.
    if (s.number != (isSpecial ? "V" : "") + std::to_string(list.size() + 1)) {
      Error(where, "skins are numbered 1, 2, ... and V1, V2, ... in order; expected " + std::string(isSpecial ? "V" : "") +
                       std::to_string(list.size() + 1));
      continue;
    }
    // Keep these lists in step with the branches in Accessory and SpecialModel. Both end in a
    // catch-all, so a name added only here would be drawn as a mask or a cat.
    static const char* kAccessories[] = {"-", "hat", "crown", "horns", "bow", "antenna", "halo", "cap", "leaf", "flower", "mask"};
    static const char* kSpecials[] = {"king", "ghost", "robot", "cat"};
    bool known = false;
    // Each list counts only for its own kind of skin, so a "hat" on a special skin is refused, and
    // so is "-", as a special skin must name a model.
    for (const char* a : kAccessories) known = known || (!isSpecial && s.accessory == a);
    for (const char* a : kSpecials) known = known || (isSpecial && s.accessory == a);
    if (!known) {
      Error(where, "unknown " + std::string(isSpecial ? "special model" : "accessory") + " '" + s.accessory + "'");
      continue;
    }
    list.push_back(s);
  }
  if (ordinary.empty()) Error(file.string(), "no ordinary skin");
  // HeroPrefab and GenerateSkins loop over whatever size they get, so the fixed count of four is
  // enforced only here and in the return value.
  if (special.size() != 4) Error(file.string(), "needs the four special skins V1..V4");
  return !ordinary.empty() && special.size() == 4;
}

void GenerateSkins(const fs::path& file) {
  std::vector<Skin> ordinary, special;
  // Stops before anything is emitted, so a failed check produces neither skin materials nor a hero
  // prefab.
  if (!ReadSkins(file, ordinary, special)) return;
  for (const Skin& s : ordinary) {
    // The same text goes to both folders, so an ordinary skin looks alike in each. Skin 3, for
    // example, gives Skin_3.json twice.
    const std::string m = Material(s.colour, s.emission).dump(1) + "\n";
    Emit("Materials/Slime/Skin_" + s.number + ".json", m);
    Emit("Materials/Slave/Skin_" + s.number + ".json", m);
  }
  // Special skins get a file in the Slave folder only; their hero materials are written inside the
  // prefab by SpecialModel. Position gives the number, which the order check in ReadSkins makes
  // equal to the one in the table.
  for (size_t k = 0; k < special.size(); ++k)
    Emit("Materials/Slave/Vip_" + std::to_string(k + 1) + ".json", Material(special[k].colour, special[k].emission).dump(1) + "\n");
  Emit("Prefabs/AllItem/Player/Player_Gooler.json", HeroPrefab(ordinary, special).dump(1) + "\n");
}

}  // namespace

// The steps don't depend on a result from GenerateSkins: if the skin table is missing or rejected,
// the controllers and bodies are still generated.
void GeneratePlayerContent(const fs::path& skinsFile, const fs::path& bodiesFile, const fs::path& roleClassesFile) {
  GenerateSkins(skinsFile);
  GenerateBodyControllers();
  GenerateBodies(bodiesFile, roleClassesFile);
}

}  // namespace contentgen
