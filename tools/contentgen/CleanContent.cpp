#include "tools/contentgen/CleanContent.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace contentgen {

namespace {

constexpr int kStages = 20;
constexpr int kFloorLayer = 6, kRubbishLayer = 8, kObstacleLayer = 9;
// The hole's radius at goal levels 0..3.
constexpr double kHoleRadius[] = {1.3, 1.9, 2.5, 3.1};
constexpr double kGoalDepth = 60;

struct Kind {
  const char* name;
  const char* mesh;
  const char* colour;
  double sx, sy, sz;  // size, m
  int score;          // placed pieces' worth
};
const Kind kKinds[] = {
    {"Box", "Box", "#A1887F", 0.7, 0.7, 0.7, 1},
    {"Can", "Cylinder", "#90A4AE", 0.5, 0.4, 0.5, 1},
    {"Ball", "Sphere", "#C5E1A5", 0.7, 0.7, 0.7, 2},
    {"Bag", "Box", "#546E7A", 1.0, 0.5, 0.8, 3},
};
constexpr const char* kPatterns[] = {"Sphere", "Cube", "Plane", "Line"};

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

std::string List(int a, int b, int c, int d) {
  std::ostringstream s;
  s << a << "," << b << "," << c << "," << d;
  return s.str();
}

// A rubbish piece: layer 8, one body, one collider, the push strength and the pull.
Json PiecePrefab(const Kind& k, bool scored) {
  Json collider;
  if (std::string(k.mesh) == "Sphere") collider = {{"type", "SphereCollider"}, {"radius", 0.5}};
  else if (std::string(k.mesh) == "Cylinder") collider = {{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2}};
  else collider = {{"type", "BoxCollider"}, {"size", At(1, 1, 1)}};
  Json components = Shape(k.mesh, k.colour);
  // Heavy enough that the Clean robot's press (300 N a step) cannot drive a piece through the
  // floor's triangles: a light piece there sinks in a second and is lost below the floor. A
  // ball pushed along stops within a few metres instead of rolling off the floor.
  components.push_back(Json{{"type", "Rigidbody"}, {"mass", 40}, {"drag", 0.3}, {"angularDrag", 2}});
  components.push_back(collider);
  components.push_back(Json{{"type", "Rubbish"}, {"AddForce", 10}, {"DropForce", 100}});
  if (scored) components.push_back(Json{{"type", "RaceScore"}, {"Score", k.score}});
  Json n = Node(std::string(scored ? "Piece_" : "Rubbish_") + k.name, At(0, 0, 0), components, Json::array(), At(k.sx, k.sy, k.sz));
  n["layer"] = kRubbishLayer;
  return n;
}

struct Spot {
  double x, z;
};

struct Stage {
  bool sweeping = false;
  int n = 1;
  double R = 9;           // floor half-size
  bool round = false;
  Spot hole{0, 0}, robot{0, 0};
  std::vector<Spot> taken;  // spots kept clear of new props: x, z and radius in `radii`
  std::vector<double> radii;
};

bool Free(const Stage& s, double x, double z, double r) {
  const double edge = s.R - r - 0.8;
  if (s.round ? std::hypot(x, z) > edge : (std::fabs(x) > edge || std::fabs(z) > edge)) return false;
  if (std::hypot(x - s.hole.x, z - s.hole.z) < kHoleRadius[3] + r + 0.8) return false;
  for (size_t i = 0; i < s.taken.size(); ++i)
    if (std::hypot(x - s.taken[i].x, z - s.taken[i].z) < s.radii[i] + r) return false;
  return true;
}

bool Place(Stage& s, Lcg& rng, double r, Spot& out) {
  for (int tries = 0; tries < 200; ++tries) {
    const double x = rng.Range(-s.R, s.R), z = rng.Range(-s.R, s.R);
    if (!Free(s, x, z, r)) continue;
    out = {x, z};
    s.taken.push_back(out);
    s.radii.push_back(r);
    return true;
  }
  return false;
}

Json Robot(const Stage& s, const std::string& colour) {
  const bool push = s.sweeping;
  Json components = Json::array();
  // Plan mode sets the robot's velocity and turn outright: heavy, it drives a piece ahead
  // instead of being held up by it. Push mode turns by torque against the floor and stays light.
  components.push_back(Json{{"type", "Rigidbody"}, {"mass", push ? 4 : 400}, {"constraints", (1 << 4) | (1 << 6)}});
  // Push mode turns by torque while it is driven down onto the floor: a flat bottom's corners
  // drag on the floor unevenly and twist it off its heading. It stands on a small foot under
  // its middle, the box just clear of the floor, so the floor only holds it up.
  if (push) components.push_back(Json{{"type", "BoxCollider"}, {"center", At(0, 0.625, 0)}, {"size", At(1.6, 0.75, 1.6)}});
  else components.push_back(Json{{"type", "BoxCollider"}, {"center", At(0, 0.5, 0)}, {"size", At(1.6, 1, 1.6)}});
  Json robot = {{"type", "PlayerClearRubbish"},
                {"MoveSpeed", push ? 8 : 7},
                {"RotateSpeed", 10},
                {"DropHight", push},
                {"tran_Canvas", Ref("Robot/Gauge")},
                {"img_Fill", Ref("Robot/Gauge/Canvas/Back/Fill")},
                {"go_collider", Ref("Robot/FallCollider")},
                {"an_Robot", Ref("Robot")},
                {"PushEndTime", 0.5},
                {"maxAngularVelocity", push ? 6 : 1},
                {"lostAngularVelocity", push ? 8 : 1}};
  if (push) {
    robot["rig_push"] = Ref("Robot/Pusher");
    robot["tran_collider"] = Ref("Robot/PushPoint");
  }
  components.push_back(robot);
  components.push_back(Json{{"type", "Animator"}, {"controller", "Animators/Stage/CleanRobot"}});
  if (push) {
    // The stroke: the pusher's point shoots ahead and comes back.
    components.push_back(Json{{"type", "AnimatorStateMove"}, {"state", "Shot"}, {"target", Ref("Robot/PushPoint")}, {"localPosition", At(0, 0.4, 2.2)}, {"seconds", 0.15}});
    components.push_back(Json{{"type", "AnimatorStateMove"}, {"state", "End"}, {"target", Ref("Robot/PushPoint")}, {"localPosition", At(0, 0.4, 1.05)}, {"seconds", 0.2}});
  }
  Json children = Json::array();
  children.push_back(Node("Body", At(0, 0.5, 0), Shape("Box", colour), Json::array(), At(1.6, 1, 1.6)));
  children.push_back(Node("Top", At(0, 1.1, -0.2), Shape("Cylinder", "#ECEFF1"), Json::array(), At(0.7, 0.1, 0.7)));
  children.push_back(Node("Eye", At(0, 0.7, 0.81), Shape("Box", "#212121"), Json::array(), At(1.0, 0.25, 0.04)));
  // Push mode sweeps the pieces just ahead; plan mode presses down those beneath it.
  children.push_back(Node("Sweep", At(0, 0, 0),
                          Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true},
                                            {"center", push ? At(0, 0.5, 1.7) : At(0, 0.5, 0)},
                                            {"size", push ? At(1.9, 1, 1.6) : At(2.4, 1.2, 2.4)}}})));
  if (push) children.push_back(Node("Foot", At(0, 0, 0), Json::array({Json{{"type", "SphereCollider"}, {"center", At(0, 0.4, 0)}, {"radius", 0.4}}})));
  Json fall = Node("FallCollider", At(0, 0.5, 0), Json::array({Json{{"type", "SphereCollider"}, {"radius", 0.9}}}));
  fall["active"] = false;
  children.push_back(fall);
  if (push) {
    children.push_back(Node("PushPoint", At(0, 0.4, 1.05)));
    children.push_back(Node("Pusher", At(0, 0.4, 1.05),
                            Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                         Json{{"type", "BoxCollider"}, {"size", At(1.8, 0.6, 0.25)}}}),
                            Json::array({Node("Plate", At(0, 0, 0), Shape("Box", "#FFCA28"), Json::array(), At(1.8, 0.6, 0.25))})));
  }
  // The gauge: a small world canvas over the robot (its root's scale is the gauge size).
  Json canvas = {{"name", "Canvas"},
                 {"position", At(0, 2.4, 0)},
                 {"rotation", At(60, 0, 0)},
                 {"scale", At(0.01, 0.01, 0.01)},
                 {"components", Json::array({Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0.5, 0.5})}, {"anchorMax", Json::array({0.5, 0.5})},
                                                   {"sizeDelta", Json::array({180, 30})}, {"anchoredPosition", Json::array({0, 2.4})}},
                                              Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}})},
                 {"children", Json::array({Json{{"name", "Back"},
                                                {"components", Json::array({Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0.5, 0.5})}, {"anchorMax", Json::array({0.5, 0.5})}, {"sizeDelta", Json::array({180, 30})}},
                                                                            Json{{"type", "Image"}, {"color", "#263238"}, {"raycastTarget", false}}})},
                                                {"children", Json::array({Json{{"name", "Fill"},
                                                                               {"components", Json::array({Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0.5, 0.5})}, {"anchorMax", Json::array({0.5, 0.5})}, {"sizeDelta", Json::array({172, 22})}},
                                                                                                           Json{{"type", "Image"}, {"color", "#FFD54F"}, {"raycastTarget", false},
                                                                                                                {"imageType", "Filled"}, {"fillMethod", "Horizontal"},
                                                                                                                {"fillOrigin", 0}, {"fillAmount", 0.0}}})}}})}}})}};
  children.push_back(Node("Gauge", At(0, 0, 0), Json::array(), Json::array({canvas})));
  Json n = Node("Robot", At(R2(s.robot.x), 0, R2(s.robot.z)), components, children);
  return n;
}

Json Girl(const Spot& at) {
  Json components = Json::array({Json{{"type", "Rigidbody"}, {"mass", 1}, {"constraints", (1 << 4) | (1 << 5) | (1 << 6)}},
                                 Json{{"type", "CapsuleCollider"}, {"center", At(0, 0.8, 0)}, {"radius", 0.3}, {"height", 1.6}},
                                 Json{{"type", "Animator"}, {"controller", "Animators/Stage/CleanGirl"}},
                                 Json{{"type", "CleanGirl"},
                                      {"an_Girl", Ref("Girl")},
                                      {"rig", Ref("Girl")},
                                      {"tran_Center", Ref("Floor")},
                                      {"tranPlayer", Ref("Robot")},
                                      {"dazeTime", Json::array({1.0, 2.5})},
                                      {"moveTime", Json::array({1.5, 3.0})}}});
  Json children = Json::array({Node("Dress", At(0, 0.55, 0), Shape("Cylinder", "#F06292"), Json::array(), At(0.6, 0.45, 0.6)),
                               Node("Head", At(0, 1.35, 0), Shape("Sphere", "#FFE0B2"), Json::array(), At(0.42, 0.42, 0.42)),
                               Node("Hair", At(0, 1.45, -0.08), Shape("Sphere", "#6D4C41"), Json::array(), At(0.46, 0.36, 0.4))});
  return Node("Girl", At(R2(at.x), 0.02, R2(at.z)), components, children);
}

Json StagePrefab(Stage& s, Lcg& rng, int& total) {
  const std::string name = std::string(s.sweeping ? "Sweeping_" : "Clean_") + std::to_string(s.n);
  const std::string floorColour = s.sweeping ? "#B0BEC5" : "#CFD8DC";
  Json children = Json::array();

  // The floor and its hole, at the origin.
  Json datas = Json::array();
  for (double r : kHoleRadius) datas.push_back(Json{{"innerRadius", r}, {"innerTarget", r}});
  Json floor = Node("Floor", At(0, 0, 0),
                    Json::array({Json{{"type", "MeshFilter"}, {"mesh", "Custom"}},
                                 Json{{"type", "MeshRenderer"}, {"material", Json{{"color", floorColour}}}},
                                 Json{{"type", "MeshCollider"}},
                                 Json{{"type", "Ring"},
                                      {"landShape", s.round ? "round" : "Square"},
                                      {"radius", R2(s.R)},
                                      {"ringDatas", datas},
                                      {"innerRadius", 1},
                                      {"segments", 50},
                                      {"meshFilter", Ref("Floor")},
                                      {"meshCollider", Ref("Floor")},
                                      {"tran_Target", Ref("Floor/Hole")}}}),
                    Json::array({Node("Hole", At(R2(s.hole.x), 0, R2(s.hole.z)), Json::array(),
                                      Json::array({Node("Pit", At(0, -0.06, 0), Shape("Cylinder", "#101010"), Json::array(), At(2, 0.02, 2))}))}));
  floor["layer"] = kFloorLayer;
  // A skirt under the floor's edge, so it reads as a platform.
  floor["children"].push_back(Node("Skirt", At(0, -0.7, 0), Shape(s.round ? "Cylinder" : "Box", "#546E7A"), Json::array(),
                                   s.round ? At(R2(2 * s.R - 0.1), 0.3, R2(2 * s.R - 0.1)) : At(R2(2 * s.R - 0.1), 0.6, R2(2 * s.R - 0.1))));
  children.push_back(floor);

  // Placed pieces, then the spawners.
  Json placed = Json::array();
  const int pieces = 6 + s.n / 2;
  for (int i = 0; i < pieces; ++i) {
    Spot at;
    if (!Place(s, rng, 0.7, at)) break;
    const Kind& k = kKinds[static_cast<size_t>(i) % 4];
    total += k.score;
    placed.push_back(Json{{"prefab", std::string("Prefabs/Clean/Piece_") + k.name},
                          {"name", std::string("Piece_") + k.name},
                          {"position", At(R2(at.x), 0.6, R2(at.z))},
                          {"rotation", At(0, R2(rng.Range(0, 360)), 0)}});
  }
  children.push_back(Node("Rubbishs", At(0, 0, 0), Json::array(), placed));
  const int spawners = 2 + s.n / 5;
  for (int i = 0; i < spawners; ++i) {
    const double radius = R2(1.5 + 0.25 * (i % 4));
    Spot at;
    if (!Place(s, rng, radius + 0.5, at)) break;
    const std::string pattern = kPatterns[(i + s.n) % 4];
    const int count = 4 + s.n / 3;
    total += count;
    Json list = Json::array();
    for (const Kind& k : kKinds) list.push_back(std::string("Prefabs/Clean/Rubbish_") + k.name);
    // The spawned pieces land on the floor: spheres and cubes start high enough.
    const double y = pattern == "Sphere" || pattern == "Cube" ? radius + 0.6 : 0.6;
    Json spawner = Node("Spawner_" + pattern, At(R2(at.x), R2(y), R2(at.z)),
                        Json::array({Json{{"type", "RubbishCreater"}, {"i_Count", count}, {"f_Radius", radius}, {"createrRandom", pattern}, {"lis_Rubbishs", list}}}));
    spawner["rotation"] = At(0, R2(rng.Range(0, 90)), 0);
    children.push_back(spawner);
  }

  // Obstacles end a push and turn the girl back.
  const int obstacles = 2 + s.n / 6;
  for (int i = 0; i < obstacles; ++i) {
    Spot at;
    if (!Place(s, rng, 1.0, at)) break;
    Json o = Node("Obstacle", At(R2(at.x), 0.6, R2(at.z)), Json::array({Json{{"type", "BoxCollider"}, {"size", At(1, 1, 1)}}}),
                  Json::array({Node("Mesh", At(0, 0, 0), Shape("Box", "#C62828"), Json::array(), At(1, 1, 1))}), At(1.2, 1.2, 1.2));
    o["layer"] = kObstacleLayer;
    children.push_back(o);
  }
  Spot girl;
  if (Place(s, rng, 0.8, girl)) children.push_back(Girl(girl));
  children.push_back(Robot(s, s.sweeping ? "#FB8C00" : "#26A69A"));

  // The goal: from just under the hole to 60 below, wider than the widest hole, so that no
  // piece pulled down through the hole can step over it.
  const double goalSize = 2 * kHoleRadius[3] + 1;
  const int winScore = static_cast<int>(std::floor(total * 0.85));
  children.push_back(Node("Goal", At(R2(s.hole.x), -0.5, R2(s.hole.z)),
                          Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", At(0, -kGoalDepth / 2, 0)}, {"size", At(goalSize, kGoalDepth, goalSize)}},
                                       Json{{"type", "ClearRubbishControl"},
                                            {"i_WinScore", winScore},
                                            {"i_TipsHight", 5},
                                            {"go_Rubbishs", Ref("Rubbishs")},
                                            {"tran_ring", Ref("Floor/Hole")}},
                                       Json{{"type", "FeedbackPlayer"}, {"textSize", 1.2}, {"textRise", 2.5}, {"textDuration", 1.0}}})));

  // The camera looks down at the robot from behind; each goal level moves it 10 farther.
  children.push_back(Node("CameraRig", At(R2(s.robot.x), 15, R2(s.robot.z - 9)),
                          Json::array({Json{{"type", "VirtualCamera"},
                                            {"priority", 20},
                                            {"follow", Ref("Robot")},
                                            {"body", "Framing"},
                                            {"aim", "None"},
                                            {"cameraDistance", 20},
                                            {"damping", At(0.4, 0.4, 0.4)}}})));
  children.back()["rotation"] = At(58, 0, 0);
  return Node(name, At(0, 0, 0), Json::array(), children);
}

// The scene around a stage: the driver (whose stage is built below it), the stick, the two
// panels and the home button.
Json ScenePrefab(bool sweeping) {
  const std::string ui = "Common/UIRoot/CanvasUI/";
  Json objects = Json::array();
  objects.push_back(Json{{"name", "Main Camera"},
                         {"tag", "MainCamera"},
                         {"position", At(0, 18, -20)},
                         {"rotation", At(58, 0, 0)},
                         {"components", Json::array({Json{{"type", "Camera"}, {"backgroundColor", sweeping ? "#2E3B4E" : "#263238"}}, Json{{"type", "AudioListener"}}})}});
  objects.push_back(Json{{"name", "EventManager"}, {"components", Json::array({Json{{"type", "EventManager"}}})}});
  objects.push_back(Json{{"name", "CleanStageGenerator"},
                         {"components", Json::array({Json{{"type", "CleanStageGenerator"},
                                                          {"cleanType", sweeping ? "Sweeping" : "Clean"},
                                                          {"cleansweepingTitlePanel", Ref(ui + "CleansweepingTitlePanel")},
                                                          {"cleansweepingPanel", Ref(ui + "CleansweepingPanel")}}})}});
  objects.push_back(Json{{"prefab", "UI/Prefabs/JoystickCanvas"},
                         {"name", "JoystickCanvas"},
                         {"overrides", Json{{"TouchArea", Json::array({Json{{"type", "JoystickControl"}, {"IsStickBgMove", true}}})}}}});
  auto rect = [](Json amin, Json amax, Json size, Json pos) {
    return Json{{"type", "RectTransform"}, {"anchorMin", amin}, {"anchorMax", amax}, {"sizeDelta", size}, {"anchoredPosition", pos}};
  };
  Json home = {{"name", "HomeBtn"},
               {"components", Json::array({rect({1, 1}, {1, 1}, {96, 96}, {-70, -200}), Json{{"type", "Image"}, {"color", "#455A64"}, {"raycastTarget", true}},
                                           Json{{"type", "Button"}}, Json{{"type", "HomeBtn"}}})},
               {"children", Json::array({Json{{"name", "Label"},
                                              {"components", Json::array({rect({0.5, 0.5}, {0.5, 0.5}, {96, 96}, {0, 0}),
                                                                          Json{{"type", "Text"}, {"text", "Home"}, {"fontSize", 26}, {"color", "#FFFFFF"},
                                                                               {"alignment", "MiddleCenter"}, {"raycastTarget", false}}})}}})}};
  Json canvasUi = {{"name", "CanvasUI"},
                   {"components", Json::array({Json{{"type", "Canvas"}, {"sortingOrder", 5}}, Json{{"type", "PanelManager"}}})},
                   {"children", Json::array({Json{{"prefab", "UI/Prefabs/Clean/CleansweepingTitlePanel"}, {"name", "CleansweepingTitlePanel"}}, home,
                                             Json{{"prefab", "UI/Prefabs/Clean/CleansweepingPanel"}, {"name", "CleansweepingPanel"}}})}};
  objects.push_back(Json{{"name", "Common"},
                         {"children", Json::array({Json{{"name", "UIRoot"}, {"children", Json::array({canvasUi})}},
                                                   Json{{"name", "CanvasTop"}, {"components", Json::array({Json{{"type", "Canvas"}, {"sortingOrder", 10}}})}}})}});
  return Json{{"objects", objects}};
}

}  // namespace

void GenerateCleanContent() {
  for (const Kind& k : kKinds) {
    Emit(std::string("Prefabs/Clean/Rubbish_") + k.name + ".json", PiecePrefab(k, false).dump(1) + "\n");
    Emit(std::string("Prefabs/Clean/Piece_") + k.name + ".json", PiecePrefab(k, true).dump(1) + "\n");
  }
  std::string table =
      "# The cleaning rows, written by tools/contentgen (CleanContent.cpp): do not edit by hand.\n"
      "# key\tpath\tprefab\tcoin\tdiamond\n";
  for (bool sweeping : {false, true}) {
    const std::string variant = sweeping ? "Sweeping" : "Clean";
    for (int n = 1; n <= kStages; ++n) {
      Lcg rng(static_cast<uint64_t>(n + (sweeping ? 100 : 0)));
      Stage s;
      s.sweeping = sweeping;
      s.n = n;
      s.R = 9 + (n - 1) * 0.25;
      s.round = (n % 2 == 0) != sweeping;
      s.hole = {R2(rng.Range(-2, 2)), R2(rng.Range(1, 3))};
      s.robot = {0, R2(-s.R * 0.55)};
      s.taken.push_back(s.robot);
      s.radii.push_back(2.2);
      int total = 0;
      Emit("Prefabs/Clean/" + variant + "_" + std::to_string(n) + ".json", StagePrefab(s, rng, total).dump(1) + "\n");
      const int coin = 30 + 10 * n, diamond = 1 + n / 4;
      std::ostringstream row;
      row << variant << n << "\tPrefabs/Clean/\t" << variant << "_" << n << "\t" << List(coin, 2 * coin, 3 * coin, 4 * coin) << "\t"
          << List(diamond, 2 * diamond, 3 * diamond, 4 * diamond) << "\n";
      table += row.str();
    }
  }
  Emit("Tables/Source/CleanStageTemplate.tsv", table);
  Emit("Scenes/ClearRubbish.json", ScenePrefab(false).dump(1) + "\n");
  Emit("Scenes/PushRubbish.json", ScenePrefab(true).dump(1) + "\n");
}

}  // namespace contentgen
