/*
 * Builds the whole merge farm scene as one JSON tree and passes it, as text, to Emit. The small
 * helpers make component and widget objects, larger ones such as Nest and BuildingLooks assemble
 * them into subtrees, and GenerateMergeScene joins those into the list of root objects. Objects
 * point at each other only through Ref and a slash-separated path of names, so renaming or moving
 * an object means changing each Ref that spells its path. Parents take copies of the subtrees they
 * are given, so a subtree has to be complete before it is placed in its parent. World objects are
 * measured in scene units and canvas widgets in canvas units, with a small scale on the world
 * canvases joining the two.
 */
#include "tools/contentgen/FarmContent.h"

#include <array>
#include <vector>
#include <string>

namespace contentgen {
namespace {

// The nav surface, the ground collider, the floor and the fences are all sized from this value,
// but nest, path and decoration positions are plain numbers, and so are the x positions and widths
// of the back fences. Changing it alone would leave those behind.
constexpr double kHalf = 5;  // the fenced square runs from -5 to 5 on x and z

// Both anchors get the same point, so the rectangle has a fixed size of w by h and x, y is its
// offset from that point of the parent. The default is the parent's centre; {0, 1} is the top left
// corner, from which a negative y goes down, and {0.5, 0} is the middle of the bottom edge.
Json Rect(double w, double h, double x, double y, Json anchor = Json::array({0.5, 0.5})) {
  return Json{{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor},
              {"sizeDelta", Json::array({w, h})}, {"anchoredPosition", Json::array({x, y})}};
}

// Anchors at opposite corners make the rectangle stretch with its parent, and the zero sizeDelta
// then means no margin rather than no size. Canvas roots and the guide's root use it.
Json Full() {
  return Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0, 0})}, {"anchorMax", Json::array({1, 1})},
              {"sizeDelta", Json::array({0, 0})}, {"anchoredPosition", Json::array({0, 0})}};
}

// Text never takes presses, so a label on top of a button leaves the press to the button's image.
// Overflow lets a string wider than its rectangle run past the edge instead of wrapping, which
// matters for numbers that grow.
Json Text(const std::string& text, int size, const std::string& colour = "#FFFFFF") {
  return Json{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", colour}, {"alignment", "MiddleCenter"},
              {"raycastTarget", false}, {"horizontalOverflow", "Overflow"}, {"fontStyle", "Bold"}};
}

// Pass true for catches where the image is the press area of a button or has to stop a press, and
// false for icons and backdrops, which would otherwise swallow presses meant for what lies under
// them.
Json Img(const std::string& colour, bool catches) {
  return Json{{"type", "Image"}, {"color", colour}, {"raycastTarget", catches}};
}

// Components and children are taken by value and moved in. With no children the key is left out
// altogether, so code that later indexes "children" on a widget must know that it was given some.
Json Widget(const std::string& name, Json components, Json children = Json::array()) {
  Json n{{"name", name}, {"components", std::move(components)}};
  if (!children.empty()) n["children"] = std::move(children);
  return n;
}

Json LabelChild(const std::string& text, double w, double h, int size) {
  return Widget("Label", Json::array({Rect(w, h, 0, 0), Text(text, size)}));
}

// The name is used twice, for the object and inside the Ref to its number, so a counter works only
// as a direct child of MergeUI/Canvas. The x of 0 is provisional: GenerateMergeScene moves the
// counters in from the left edge once the canvas is built. Icon and number share the 190 width,
// the icon from -85 to -45 and the number from -35 to 85.
Json Counter(const std::string& name, const std::string& type, const std::string& colour, const std::string& mark, double y) {
  const std::string base = "MergeUI/Canvas/" + name;
  return Widget(name,
                Json::array({Rect(190, 50, 0, y, Json::array({0, 1})), Img("#00000080", false),
                             Json{{"type", "ResUI"}, {"resType", type}, {"mNumberText", Ref(base + "/Number")}}}),
                Json::array({Widget("Icon", Json::array({Rect(40, 40, -65, 0), Img(colour, false)}),
                                    Json::array({Widget("Label", Json::array({Rect(40, 40, 0, 0), Text(mark, 22, "#202020")}))})),
                             Widget("Number", Json::array({Rect(120, 44, 25, 0), Text("0", 30)}))}));
}

// Points are numbered from 1 in the order given, and that order is the route. The path node sits
// at its parent's origin, so the coordinates are in the parent's space. isLoop is false because
// these routes are walked once from the first point to the last.
Json PathNode(const std::string& name, std::initializer_list<std::array<double, 3>> points) {
  Json children = Json::array();
  int i = 0;
  for (const auto& p : points) children.push_back(Node("Point" + std::to_string(++i), At(p[0], p[1], p[2])));
  Json n = Node(name, At(0, 0, 0), Json::array({Json{{"type", "PatrolPath"}, {"isLoop", false}}}), children);
  return n;
}

// Takes the centre and the footprint. A height of 0.6 centred at y 0.3 puts the foot of the fence
// on the ground at y 0.
Json Fence(const std::string& name, double x, double z, double sx, double sz) {
  return Node(name, At(x, 0.3, z), Shape("Box", "#8D6E63"), Json::array(), At(sx, 0.6, sz));
}

// The nests sit in a gentle arc on a shelf in front of the fence, nest 1 on the left, all
// within the view of a phone held upright.
constexpr int kNests = 8;
std::array<double, 2> NestAt(int n) {
  // Eight nests leave seven gaps over a width of 7, so they stand 1 apart: nest 1 at x -3.5, nest
  // 4 at -0.5, nest 8 at 3.5. The square of x / 3.5 bends the row, bringing the outer nests to z
  // -5.7 while nest 4 stays at about -5.99. n counts from 1.
  const double x = -3.5 + (n - 1) * 7.0 / (kNests - 1);
  return {Round2(x), Round2(-6.0 + 0.3 * (x / 3.5) * (x / 3.5))};
}

// A world canvas sits at its rectangle's place: a plain node carries it where it belongs.
Json WorldLabel(const std::string& name, const std::string& text, int size, Json position, double w = 120, double h = 50) {
  // The scale of 0.01 turns canvas units into scene units, so the default 120 by 50 rectangle is
  // 1.2 by 0.5 in the world. The position belongs on the outer node, as the canvas has a rectangle
  // of its own.
  Json canvas{{"name", "Canvas"},
              {"scale", At(0.01, 0.01, 0.01)},
              {"components", Json::array({Rect(w, h, 0, 0), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, Json{{"type", "FaceCamera"}}})},
              {"children", Json::array({Widget("Text", Json::array({Rect(w, h, 0, 0), Text(text, size)}))})}};
  // The canvas is the node's child, so a Ref to the text has to go through name/Canvas/Text.
  return Json{{"name", name}, {"position", std::move(position)}, {"children", Json::array({canvas})}};
}

// One nest: a straw bowl with its number, a lock and its unlock pop-up while locked, the
// place of its egg and the path its slime walks out along into the farm. The solid collider
// on "Obstacle" takes drops (and presses), the lower trigger on "Collect" answers a dragged
// egg.
Json Nest(int n) {
  // Everything below is placed relative to the nest except the walk-out path, which needs these
  // two values in scene coordinates.
  const auto [x, z] = NestAt(n);
  // Each Ref inside the nest starts from this path. It holds only while the nests hang under
  // MergeControl/EggRoot and keep the names nest1, nest2 and so on.
  const std::string self = "MergeControl/EggRoot/nest" + std::to_string(n);
  // Cover and padlock share one parent, so lockRootGo can show or hide both through a single
  // object.
  Json lock = Node("Lock", At(0, 0, 0), Json::array(),
                   Json::array({Node("Cover", At(0, 0.3, 0), Shape("Box", "#455A64"), Json::array(), At(0.85, 0.3, 0.85)),
                                Node("Padlock", At(0, 0.6, 0), Shape("Sphere", "#FFC107"), Json::array(), At(0.3, 0.3, 0.2))}));
  // At a scale of 0.007 the 200 by 120 panel measures 1.4 by 0.84 in the world. Its sortingOrder
  // of 5 draws it over the nest's number, whose canvas sets none. The button finds its nest
  // through Ref(self) and sends it OnBuyClick, so that name must match a method on the nest's
  // component. The price text starts at "0", while the nest holds the real price in cardPrice and
  // a Ref to this text.
  Json panel = Json{{"name", "Panel"},
                  {"scale", At(0.007, 0.007, 0.007)},
                  {"components", Json::array({Rect(200, 120, 0, 0), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}, {"sortingOrder", 5}},
                                              Json{{"type", "FaceCamera"}}, Img("#263238E6", true)})},
                  {"children", Json::array({Widget("Title", Json::array({Rect(200, 40, 0, 32), Text("Unlock nest", 26)})),
                                            Widget("BuyBtn",
                                                   Json::array({Rect(170, 48, 0, -22), Img("#8E24AA", true),
                                                                Json{{"type", "Button"}, {"onClick", Json::array({Json{{"target", Ref(self)}, {"message", "OnBuyClick"}}})}}}),
                                                   Json::array({Widget("Card", Json::array({Rect(30, 30, -50, 0), Img("#AB47BC", false)})),
                                                                Widget("Price", Json::array({Rect(100, 44, 20, 0), Text("0", 30)}))}))})}};
  // Starts inactive and floats 1.3 above the nest. The plain node carries the position, while the
  // panel below it carries the canvas and its scale.
  Json buy = Json{{"name", "BuyPop"}, {"active", false}, {"position", At(0, 1.3, 0.3)}, {"children", Json::array({panel})}};
  // Out of the nest, over the fence and into the farm.
  Json out = PathNode("OutPath", {{x, 0, z + 0.6}, {x * 0.8, 0, -4.2}, {x * 0.5, 0, -2.6}});
  out["position"] = At(0, 0, 0);
  // The solid box is 0.9 wide and nests stand 1 apart, which leaves 0.1 between neighbours so that
  // a drop hits one nest only. The trigger fills the lower 0.3 of the same space. cardPrice rises
  // by 25 a nest, from 0 for nest 1 and 25 for nest 2 to 175 for nest 8. "_out" is not scene data:
  // it carries the path back to the caller, which has to remove it before the nest is written out.
  return Json{{"name", "nest" + std::to_string(n)},
              {"layer", "Obstacle"},
              {"position", At(x, 0, z)},
              {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", At(0.9, 0.5, 0.9)}, {"center", At(0, 0.25, 0)}},
                                          Json{{"type", "SlimeNest"},
                                               {"nestNo", n},
                                               {"cardPrice", 25 * (n - 1)},
                                               {"HatchPlaceGo", Ref(self + "/Place")},
                                               {"OutPath", Ref("MergeControl/NestPaths/OutPath" + std::to_string(n))},
                                               {"lockRootGo", Ref(self + "/Lock")},
                                               {"buyPopGo", Ref(self + "/BuyPop")},
                                               {"priceText", Ref(self + "/BuyPop/Panel/BuyBtn/Price")},
                                               {"normalTipMat", Json{{"color", "#FFFFFF80"}}},
                                               {"mergeTipMat", Json{{"color", "#4CAF50"}}},
                                               {"tipRenderer", Ref(self + "/Ring")},
                                               {"mergeTipGo", Ref(self + "/MergeTip")}}})},
              {"children", Json::array({Json{{"name", "Trigger"}, {"layer", 19},
                                             {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(0.8, 0.3, 0.8)},
                                                                              {"center", At(0, 0.15, 0)}}})}},
                                        Node("Bowl", At(0, 0.07, 0), Shape("Cylinder", "#8D6E63"), Json::array(), At(0.88, 0.07, 0.88)),
                                        Node("Straw", At(0, 0.15, 0), Shape("Cylinder", "#FBC02D"), Json::array(), At(0.7, 0.04, 0.7)),
                                        Node("Ring", At(0, 0.01, 0), Shape("Cylinder", "#FFFFFF80"), Json::array(), At(0.98, 0.005, 0.98)),
                                        Inactive(Node("MergeTip", At(0, 0.02, 0), Shape("Cylinder", "#FFEB3B"), Json::array(), At(1.08, 0.005, 1.08))),
                                        WorldLabel("Number", std::to_string(n), 30, At(0, 0.25, -0.6), 60, 44), Node("Place", At(0, 0.15, 0)), lock, buy})},
              {"_out", out}};
}

// The farm building in its five looks, each with the "house" that hops when a slime is
// bought: a hut, a cottage, a barn, a silo farm and a golden hall.
Json BuildingLooks(double scale) {
  // The row order is mesh, colour, centre, then size, all at scale 1. The initialisers are
  // positional, so reordering the fields would silently change the shapes.
  struct Part { const char* mesh; const char* colour; double x, y, z, sx, sy, sz; };
  // Offsets are centres, so a part's bottom is y minus half its height for a box. The hut's walls
  // are 1 high around 0.5 and end at y 1, where its 0.2 high roof around 1.1 begins. The barn's
  // white door is centred at z -0.76 and 0.02 thick, which lays it against the front wall at -0.75
  // on the camera's side.
  const std::vector<std::vector<Part>> looks = {
      {{"Box", "#A1887F", 0, 0.5, 0, 1.2, 1.0, 1.2}, {"Box", "#6D4C41", 0, 1.1, 0, 1.4, 0.2, 1.4}},
      {{"Box", "#FFB74D", 0, 0.6, 0, 1.5, 1.2, 1.3}, {"Box", "#D84315", 0, 1.3, 0, 1.7, 0.25, 1.5}, {"Cylinder", "#5D4037", 0.5, 1.6, 0.3, 0.2, 0.35, 0.2}},
      {{"Box", "#4DB6AC", 0, 0.75, 0, 1.7, 1.5, 1.5}, {"Box", "#00695C", 0, 1.65, 0, 1.9, 0.3, 1.7}, {"Box", "#FFFFFF", 0, 0.45, -0.76, 0.6, 0.9, 0.02}},
      {{"Box", "#9575CD", -0.3, 0.7, 0, 1.4, 1.4, 1.5}, {"Cylinder", "#B39DDB", 0.75, 1.1, 0.1, 0.8, 1.1, 0.8}, {"Sphere", "#512DA8", 0.75, 2.2, 0.1, 0.8, 0.5, 0.8}},
      {{"Box", "#FFD54F", 0, 0.9, 0, 2.0, 1.8, 1.7}, {"Sphere", "#FFA000", 0, 1.9, 0, 1.4, 0.9, 1.4}, {"Cylinder", "#FFF8E1", -0.8, 1.2, -0.7, 0.25, 1.2, 0.25},
       {"Cylinder", "#FFF8E1", 0.8, 1.2, -0.7, 0.25, 1.2, 0.25}}};
  Json out = Json::array();
  for (size_t i = 0; i < looks.size(); ++i) {
    Json parts = Json::array();
    // Parts are named after their mesh, so two boxes in one look share a name. That does no harm
    // because no Ref reaches below the Look nodes.
    for (const Part& p : looks[i])
      parts.push_back(Node(p.mesh, At(p.x * scale, p.y * scale, p.z * scale), Shape(p.mesh, p.colour), Json::array(),
                           At(p.sx * scale, p.sy * scale, p.sz * scale)));
    // The Animator sits on a node that holds all the parts, so the building hops as one piece and
    // its Look parent stays still.
    Json house = Node("house", At(0, 0, 0), Json::array({Json{{"type", "Animator"}, {"controller", "Animators/MergeGame/House"}}}), parts);
    Json look = Node("Look" + std::to_string(i + 1), At(0, 0, 0), Json::array(), Json::array({house}));
    // Only Look1 starts visible. All five stand on the same spot, so a second active look would be
    // drawn through the first.
    if (i > 0) look = Inactive(look);
    out.push_back(look);
  }
  return out;
}

// The key serves both as the first text and as the adapter's lookup key, so the raw key is what
// shows if nothing replaces it. The hint starts inactive, and its backdrop takes no presses, which
// keeps the controls under it usable.
Json Hint(const std::string& name, const std::string& key, double y) {
  return Json{{"name", name},
              {"active", false},
              {"components", Json::array({Rect(480, 70, 0, y), Img("#000000A0", false)})},
              {"children", Json::array({Widget("Text", Json::array({Rect(460, 70, 0, 0), Text(key, 30, "#FFF59D"),
                                                                    Json{{"type", "TextLanguageAdapter"}, {"key", key}}}))})}};
}

// The type string is at once the object's name, the component's type and part of every Ref, so the
// three can't differ. OFF and AUTO occupy the same rectangle and only OFF starts active; whatever
// switches the state has to toggle both. The time text starts empty and sits just under the 96
// high button, its top at -50 against the button's edge at -48.
Json AutomationBtn(const std::string& type, const std::string& label, const std::string& colour, double y) {
  const std::string base = "MergeUI/Canvas/" + type;
  return Widget(type,
                Json::array({Rect(96, 96, 70, y, Json::array({0, 1})), Img(colour, true), Json{{"type", "Button"}},
                             Json{{"type", type}, {"TimeTxt", Ref(base + "/Time")}, {"notActiveGo", Ref(base + "/Off")},
                                  {"activeGo", Ref(base + "/On")}, {"btn", Ref(base)}}}),
                Json::array({LabelChild(label, 96, 60, 22),
                             Json{{"name", "Off"}, {"components", Json::array({Rect(80, 24, 0, -30), Text("OFF", 20, "#B0BEC5")})}},
                             Json{{"name", "On"}, {"active", false}, {"components", Json::array({Rect(80, 24, 0, -30), Text("AUTO", 20, "#76FF03")})}},
                             Json{{"name", "Time"}, {"components", Json::array({Rect(96, 24, 0, -62), Text("", 18)})}}}));
}

}  // namespace

// Subtrees are built first as locals and then listed in their parents. The root order is not what
// links them, as all links go by path: MergeControl refers to MergeUI and to the panels, which are
// added after it.
void GenerateMergeScene() {
  Json objects = Json::array();
  // Pitched down by 58 degrees from a height of 13.5, the view's centre meets the ground near z
  // -0.8, since 13.5 / tan 58 is about 8.4. That keeps the nest shelf in front and the pedestal
  // and building behind on either side of it.
  objects.push_back(Json{{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", At(0, 13.5, -9.2)}, {"rotation", At(58, 0, 0)},
                         {"components", Json::array({Json{{"type", "Camera"}, {"backgroundColor", "#9CCC65"}}, Json{{"type", "AudioListener"}}})}});
  objects.push_back(Json{{"name", "EventManager"}, {"components", Json::array({Json{{"type", "EventManager"}}})}});
  // The walkable area is 9 by 9, half a unit in from each fence line. Points beyond 4.5, such as
  // the starts of the walk-in and walk-out paths, lie outside it.
  objects.push_back(Json{{"name", "NavSurface"},
                         {"components", Json::array({Json{{"type", "NavMeshSurface"}, {"agentRadius", 0.3}, {"center", At(0, 0, 0)},
                                                          {"size", At(2 * kHalf - 1, 1, 2 * kHalf - 1)}}})}});
  // The collider is 1 high around y -0.5, so its top is exactly y 0, the level on which the other
  // heights rely. The floor is lifted by 0.5 to lie on that top. Dividing by 10 allows for a plane
  // mesh that is 10 units wide at scale 1, giving a scale of 1 here.
  objects.push_back(Json{{"name", "Ground"}, {"layer", "Ground"}, {"position", At(0, -0.5, 0)},
                         {"components", Json::array({Json{{"type", "BoxCollider"}, {"size", At(2 * kHalf, 1, 2 * kHalf)}},
                                                     Json{{"type", "NavMeshSource"}, {"area", 0}}})},
                         {"children", Json::array({Node("Floor", At(0, 0.5, 0), Shape("Plane", "#7CB342"), Json::array(),
                                                        At(2 * kHalf / 10, 1, 2 * kHalf / 10))})}});
  // The fences: the two gaps at the back are where new slimes walk in.
  objects.push_back(Node("Fences", At(0, 0, 0), Json::array(),
                         Json::array({Fence("Left", -kHalf, 0, 0.3, 2 * kHalf), Fence("Right", kHalf, 0, 0.3, 2 * kHalf),
                                      Fence("Front", 0, -kHalf, 2 * kHalf, 0.3), Fence("BackLeft", -3.4, kHalf, 3.2, 0.3),
                                      Fence("BackMid", 0, kHalf, 1.2, 0.3), Fence("BackRight", 3.4, kHalf, 3.2, 0.3)})));

  // A cylinder mesh is 2 high at scale 1, so a y scale of 0.4 reaches 0.4 above the centre. The
  // stand point below uses that height; change both together or the slime on show will float or
  // sink.
  Json pedestal = Node("Pedestal", At(-3.4, 0, 6.4), Shape("Cylinder", "#B0BEC5"), Json::array(), At(1.6, 0.4, 1.6));
  Json stand = Node("ShowSlimeStandPoint", At(-3.4, 0.4, 6.4));
  // The trigger is a child on its own layer and, at 1.4, a little wider than the 1.2 bin, so a
  // slime dropped near the rim still counts as over it. From x 3.8 it reaches 4.5, the edge of the
  // nav surface.
  Json dustbin = Node("MergeDustbin", At(3.8, 0, -3.8), Json::array({Json{{"type", "MergeDustbin"}}}),
                      Json::array({Node("Bin", At(0, 0.5, 0), Shape("Cylinder", "#546E7A"), Json::array(), At(1.2, 0.5, 1.2)),
                                   Node("Lid", At(0, 1.02, 0), Shape("Cylinder", "#263238"), Json::array(), At(1.3, 0.04, 1.3)),
                                   Json{{"name", "dustbinTrigger"}, {"layer", "Enemy"}, {"position", At(0, 0.5, 0)},
                                        {"components", Json::array({Json{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", At(1.4, 1, 1.4)}}})}}}));
  // The agent moves the sweeper, so its body is kinematic and without gravity; physics would
  // otherwise pull against the agent. The body is still needed for its trigger to report contacts
  // with plain colliders. A higher avoidancePriority number means less important, so at 90 it
  // gives way to agents with lower numbers. Dust loops but doesn't play on its own: it waits for
  // the component that holds it as workingEffect.
  Json sweep = Json{{"name", "MergeSweep"}, {"position", At(3.8, 0, 3.8)},
                    {"components", Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                                Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.6}, {"center", At(0, 0.3, 0)}},
                                                Json{{"type", "NavMeshAgent"}, {"speed", 3}, {"radius", 0.4}, {"height", 0.6},
                                                     {"stoppingDistance", 0.1}, {"avoidancePriority", 90}},
                                                Json{{"type", "MergeSweep"}, {"workingEffect", Ref("MergeControl/MergeSweep/Dust")}}})},
                    {"children", Json::array({Node("Body", At(0, 0.2, 0), Shape("Cylinder", "#ECEFF1"), Json::array(), At(0.9, 0.2, 0.9)),
                                              Node("Eye", At(0, 0.42, 0.3), Shape("Sphere", "#00E5FF"), Json::array(), At(0.2, 0.1, 0.1)),
                                              Json{{"name", "Dust"}, {"components", Json::array({Json{{"type", "ParticleSystem"}, {"looping", true},
                                                   {"playOnAwake", false}, {"startLifetime", 0.5}, {"startSpeed", 1}, {"startSize", 0.15},
                                                   {"startColor", "#D7CCC8B0"}, {"rateOverTime", 20}, {"maxParticles", 30}}})}}})}};
  // Both roots stay at the origin so that nest positions and path points can be read as scene
  // coordinates. They have to be filled before MergeControl is built, because its child list
  // copies them.
  Json eggRoot = Node("EggRoot", At(0, 0, 0));
  Json nestPaths = Node("NestPaths", At(0, 0, 0));
  for (int n = 1; n <= kNests; ++n) {
    Json nest = Nest(n);
    // This is a copy, so it outlives the erase on the next line. Without the erase the helper key
    // would end up in the scene file.
    Json out = nest["_out"];
    nest.erase("_out");
    // The nest's OutPath Ref already spells this name. The path hangs under NestPaths and not
    // under the nest, whose own position would otherwise be added to the points a second time.
    out["name"] = "OutPath" + std::to_string(n);
    nestPaths["children"].push_back(out);
    eggRoot["children"].push_back(nest);
  }
  // The footprint runs from z -6.6 to -5.2 and from x -4.2 to 4.2. That holds every nest, the
  // outermost reaching 3.95, and stops short of the front fence, whose face is at -5.15.
  Json shelf = Node("NestShelf", At(0, 0, -5.9), Shape("Box", "#6D4C41"), Json::array(), At(8.4, 0.04, 1.4));
  // Most of the component's fields are Refs to objects built further down, so their paths must be
  // kept in step by hand. BornPath1 and BornPath2 cross the back fence line at x -1.2 and 1.2, the
  // middles of its gaps from -1.8 to -0.6 and from 0.6 to 1.8. NameCanvas has no FaceCamera; its
  // rotation of 58 repeats the camera's pitch and has to follow it. BuyEffect emits 80 a second
  // for 0.5 seconds, which is 40 particles, just its maximum.
  Json control{{"name", "MergeControl"},
               {"components",
                Json::array({Json{{"type", "MergeControl"},
                                  {"buySlimeBtn", Ref("MergeUI/Canvas/BuySlimeBtn")},
                                  {"buyLevelUpBtn", Ref("MergeUI/Canvas/BuySlimeBtn/LevelUp")},
                                  {"buyLevelDownBtn", Ref("MergeUI/Canvas/BuySlimeBtn/LevelDown")},
                                  {"buySlimeIcon", Ref("MergeUI/Canvas/BuySlimeBtn/Icon")},
                                  {"buySlimeDiamondText", Ref("MergeUI/Canvas/BuySlimeBtn/Price")},
                                  {"buyLevelText", Ref("MergeUI/Canvas/BuySlimeBtn/Level")},
                                  {"skinBtn", Ref("MergeUI/Canvas/SkinBtn")},
                                  {"skinNewGo", Ref("MergeUI/Canvas/SkinBtn/New")},
                                  {"slimeRoot", Ref("MergeControl/SlimeRoot")},
                                  {"eggRootGo", Ref("MergeControl/EggRoot")},
                                  {"bornPath", Json::array({Ref("MergeControl/BornPath1"), Ref("MergeControl/BornPath2")})},
                                  {"surface", Ref("NavSurface")},
                                  {"showSlimeStandPoint", Ref("MergeControl/ShowSlimeStandPoint")},
                                  {"skillPoint", Ref("MergeControl/SkillPoint")},
                                  {"slimeNameTMP", Ref("MergeControl/NameCanvas/Name")},
                                  {"newSkinPanel", Ref("NewSkinPanel/Canvas")},
                                  {"skinPanel", Ref("SkinPanel/Canvas")},
                                  {"eggChangePanel", Ref("EggChangePanel/Canvas")},
                                  {"recyclePanel", Ref("SlimeRecyclePanel/Canvas")},
                                  {"HomeBtnRedDot", Ref("MergeUI/Canvas/HomeBtn/RedDot")},
                                  {"mergeGuide", Ref("MergeGuideUI/Canvas/MergeGuide")},
                                  {"BuyNewSlimeEffect", Ref("MergeControl/BuyEffect")}}})},
               {"children",
                Json::array({Node("SlimeRoot", At(0, 0, 0)), Node("ShitRoot", At(0, 0, 0)), eggRoot, nestPaths, shelf,
                             Inactive(Node("EggArrow", At(NestAt(1)[0], 2.2, NestAt(1)[1]), Json::array(),
                                           Json::array({Node("Shaft", At(0, 0.35, 0), Shape("Cylinder", "#FF1744"), Json::array(), At(0.16, 0.35, 0.16)),
                                                        Node("Head", At(0, -0.1, 0), Shape("Sphere", "#FF1744"), Json::array(), At(0.45, 0.45, 0.45))}))),
                             Node("FarmBuilding", At(3.4, 0, 6.7), Json::array({Json{{"type", "MergeBuildingLevel"},
                                  {"buildingList", Json::array({Ref("MergeControl/FarmBuilding/Look1"), Ref("MergeControl/FarmBuilding/Look2"),
                                                                Ref("MergeControl/FarmBuilding/Look3"), Ref("MergeControl/FarmBuilding/Look4"),
                                                                Ref("MergeControl/FarmBuilding/Look5")})}}}),
                                  BuildingLooks(1.0)),
                             PathNode("BornPath1", {{-1.2, 0, 7.5}, {-1.2, 0, 5}, {-0.8, 0, 2.5}}),
                             PathNode("BornPath2", {{1.2, 0, 7.5}, {1.2, 0, 5}, {0.8, 0, 2.5}}), pedestal, stand,
                             Node("SkillPoint", At(-2.2, 0.3, 6.6), Json::array(), Json::array(), At(0.4, 0.4, 0.4)),
                             Json{{"name", "NameCanvas"}, {"position", At(-3.4, 2.2, 6.4)}, {"rotation", At(58, 0, 0)}, {"scale", At(0.012, 0.012, 0.012)},
                                  {"components", Json::array({Rect(300, 60, 0, 0), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}})},
                                  {"children", Json::array({Widget("Name", Json::array({Rect(300, 60, 0, 0), Text("", 40)}))})}},
                             Json{{"name", "BuyEffect"}, {"position", At(0, 0.5, 3)},
                                  {"components", Json::array({Json{{"type", "ParticleSystem"}, {"looping", false}, {"playOnAwake", false},
                                                                   {"duration", 0.5}, {"startLifetime", 0.7}, {"startSpeed", 4}, {"startSize", 0.3},
                                                                   {"startColor", "#80DEEA"}, {"rateOverTime", 80}, {"maxParticles", 40}}})}},
                             dustbin, sweep})}};
  objects.push_back(control);
  objects.push_back(Json{{"name", "LootControl"}, {"components", Json::array({Json{{"type", "LootControl"}}})}});

  // Buying is wired in the data: the button sends BuyNewSlime to MergeControl. The two arrows have
  // no onClick and are handed to MergeControl as Refs instead. They are children of the button but
  // lie outside it, from 120 to 180 on either side against a half width of 110, so a press on an
  // arrow doesn't land on the buy area.
  Json buy = Widget("BuySlimeBtn",
                    Json::array({Rect(220, 130, 0, 110, Json::array({0.5, 0})), Img("#26A69A", true),
                                 Json{{"type", "Button"}, {"onClick", Json::array({Json{{"target", Ref("MergeControl")}, {"message", "BuyNewSlime"}}})}}}),
                    Json::array({Widget("Icon", Json::array({Rect(56, 56, -60, 18), Json{{"type", "Image"}, {"color", "#FFFFFF"}, {"raycastTarget", false}}})),
                                 Widget("Level", Json::array({Rect(100, 40, 30, 30), Text("Lv.1", 28)})),
                                 Widget("Diamond", Json::array({Rect(30, 30, -30, -32), Img("#29B6F6", false)})),
                                 Widget("Price", Json::array({Rect(120, 40, 30, -32), Text("50", 30)})),
                                 Widget("LevelDown", Json::array({Rect(60, 60, -150, 0), Img("#00897B", true), Json{{"type", "Button"}}}),
                                        Json::array({LabelChild("<", 60, 60, 36)})),
                                 Widget("LevelUp", Json::array({Rect(60, 60, 150, 0), Img("#00897B", true), Json{{"type", "Button"}}}),
                                        Json::array({LabelChild(">", 60, 60, 36)}))}));
  // Anchored to the top right corner, hence the negative x: the 96 wide button ends 22 from the
  // edge. RedDot starts hidden, and MergeControl holds a Ref to it.
  Json home = Widget("HomeBtn", Json::array({Rect(96, 96, -70, -200, Json::array({1, 1})), Img("#455A64", true), Json{{"type", "Button"}}, Json{{"type", "HomeBtn"}}}),
                     Json::array({LabelChild("Home", 96, 96, 24),
                                  Json{{"name", "RedDot"}, {"active", false},
                                       {"components", Json::array({Rect(24, 24, 40, 40), Img("#F44336", false)})}}}));
  Json skin = Widget("SkinBtn", Json::array({Rect(96, 96, 70, -300, Json::array({0, 1})), Img("#7E57C2", true), Json{{"type", "Button"}}}),
                     Json::array({LabelChild("Skin", 96, 96, 24),
                                  Json{{"name", "New"}, {"active", false}, {"components", Json::array({Rect(40, 24, 36, 40), Img("#FFEB3B", false)})}}}));
  // The three counters must stay first in the child list, because the loop below finds them by
  // index and not by name. The Refs built in Counter and AutomationBtn count on this canvas being
  // called Canvas under MergeUI.
  Json canvas = Json{{"name", "Canvas"},
                     {"components", Json::array({Full(), Json{{"type", "Canvas"}, {"sortingOrder", 10}, {"referenceResolution", Json::array({768, 1280})}}})},
                     {"children", Json::array({Counter("CoinRes", "Coin", "#FFC107", "$", -60), Counter("DiamondRes", "Diamond", "#29B6F6", "D", -120),
                                               Counter("CardRes", "Card", "#AB47BC", "C", -180), home, skin, buy,
                                               AutomationBtn("AutoCollectBtn", "Sweep", "#00838F", -410), AutomationBtn("AutoMergeBtn", "Merge", "#C2185B", -520),
                                               Widget("Title", Json::array({Rect(400, 60, 0, -60, Json::array({0.5, 1})), Text("Slime Farm", 44)}))})}};
  // Counters sit at the left edge.
  for (int i = 0; i < 3; ++i) canvas["children"][i]["components"][0]["anchoredPosition"][0] = 110;
  objects.push_back(Json{{"name", "MergeUI"}, {"children", Json::array({canvas})}});
  // The lesson's hints and hand, over the farm's own buttons.
  Json hand = Json{{"name", "Hand"},
                   {"components", Json::array({Rect(70, 70, 0, 0), Img("#FFFFFFE6", false),
                                               Json{{"type", "Animator"}, {"controller", "Animators/MergeGame/GuideHand"}},
                                               Json{{"type", "MergeGuideHand"}, {"slimeRoot", Ref("MergeControl/SlimeRoot")},
                                                    {"eggRoot", Ref("MergeControl/EggRoot")}}})},
                   {"children", Json::array({Widget("Finger", Json::array({Rect(22, 44, -8, 34), Img("#FFCCBC", false)})),
                                             Widget("Tip", Json::array({Rect(20, 20, -8, 58), Img("#FF7043", false)}))})}};
  const std::string g = "MergeGuideUI/Canvas/MergeGuide";
  // The root has a full rectangle but no image, so it blocks nothing on the farm. Hints that share
  // a height also share a place, so two of them active together would print over each other. The
  // hand comes last among the children and is therefore drawn over the hints. The egg arrow is the
  // one guide part that lives in the world, under MergeControl.
  Json guide = Json{{"name", "MergeGuide"},
                    {"components", Json::array({Full(), Json{{"type", "MergeGuide"}, {"touchGuideGo", Ref(g + "/TouchGuide")},
                                                             {"dragGuideGo", Ref(g + "/DragGuide")}, {"collectGuideGo", Ref(g + "/CollectGuide")},
                                                             {"eggGuideGo", Ref(g + "/EggGuide")}, {"collectEggGuideGo", Ref(g + "/CollectEggGuide")},
                                                             {"eggArrowGo", Ref("MergeControl/EggArrow")}, {"guideHand", Ref(g + "/Hand")}}})},
                    {"children", Json::array({Hint("TouchGuide", "MergeGuide:Touch", 250), Hint("DragGuide", "MergeGuide:Drag", 250),
                                              Hint("CollectGuide", "MergeGuide:Collect", 250), Hint("EggGuide", "MergeGuide:Egg", -150),
                                              Hint("CollectEggGuide", "MergeGuide:CollectEgg", -150), hand})}};
  // A sortingOrder of 20 against MergeUI's 10 keeps the lesson on top. The reference resolution is
  // the same as there, so both canvases scale alike and hints keep their place relative to the
  // buttons.
  objects.push_back(Json{{"name", "MergeGuideUI"},
                         {"children", Json::array({Json{{"name", "Canvas"},
                                                        {"components", Json::array({Full(), Json{{"type", "Canvas"}, {"sortingOrder", 20},
                                                                                                 {"referenceResolution", Json::array({768, 1280})}}})},
                                                        {"children", Json::array({guide})}}})}});
  // Each name is both the root object's name and the prefab's file name. MergeControl's Refs add
  // "/Canvas" to these names, a child that has to come from the prefab, as the scene itself gives
  // none.
  for (const char* p : {"SkinPanel", "NewSkinPanel", "EggChangePanel", "SlimeRecyclePanel"})
    objects.push_back(Json{{"name", p}, {"prefab", std::string("UI/Prefabs/Screens/") + p}});
  // Emit is called once, after the list is complete, so objects added below this line would be
  // lost. dump(1) indents by one space a level, which keeps the file readable in a diff.
  Emit("Scenes/MergeScene.json", Json{{"objects", objects}}.dump(1) + "\n");
}

}  // namespace contentgen
