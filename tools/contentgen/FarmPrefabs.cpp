/*
 * Builds the farm's models as JSON trees and writes them together with the animator controllers
 * they name. GenerateFarmPrefabs loops over the levels and calls one builder each for slime,
 * dropping and egg; these share the small helpers for colours, rectangles, labels, particles and
 * buttons. The game components reach their parts through paths from the prefab's root, so a node
 * renamed in a helper must be renamed in those paths too. Nothing is kept between calls: each
 * prefab follows from its level alone.
 */
#include "tools/contentgen/FarmContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace contentgen {
namespace {

// Equals kMaxSlimeLevel in FarmContent.cpp. The two have to change together, or the tuning would
// name levels that have no prefab.
constexpr int kLevels = 20;

// One hue per level round the colour wheel, so neighbours differ at a glance.
std::string LevelColour(int level, float value = 0.92f) {
  // Each level turns the hue by 137.5 degrees, wrapped at 360: level 1 is at 0, 2 at 137.5, 3 at
  // 275 and 4 at 52.5. Dividing by 60 leaves the sector of the wheel in the whole part.
  const float h = std::fmod((level - 1) * 137.5f, 360.f) / 60.f;
  const float s = 0.65f, v = value;
  // The usual conversion from hue, saturation and value: c is the strongest channel's share, x the
  // middle one's, and m the floor added to all three. At value 0.92, c is 0.598 and m 0.322, so
  // level 1 comes out as 0.92, 0.322, 0.322.
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1)), m = v - c;
  float rgb[3] = {0, 0, 0};
  const int i = static_cast<int>(h);
  const float table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  // The remainder keeps the index inside the six rows.
  for (int k = 0; k < 3; ++k) rgb[k] = table[i % 6][k] + m;
  return Hex(rgb);
}

// Diameter of a level's body (metres): higher levels are a little larger.
double BodySize(int level) { return Round2(1.0 + 0.05 * level); }

// Both anchors sit at the parent's centre, so x and y are offsets from its middle and the size
// does not stretch with the parent.
Json Rect(double w, double h, double x, double y) {
  return Json{{"type", "RectTransform"},
              {"anchorMin", Json::array({0.5, 0.5})},
              {"anchorMax", Json::array({0.5, 0.5})},
              {"sizeDelta", Json::array({w, h})},
              {"anchoredPosition", Json::array({x, y})}};
}

// Takes no raycasts, so a label does not catch the press meant for the button under it. Text wider
// than its rectangle runs over the edge instead of wrapping.
Json Label(const std::string& text, int size, const std::string& colour) {
  return Json{{"type", "Text"},     {"text", text},
              {"fontSize", size},   {"color", colour},
              {"alignment", "MiddleCenter"}, {"raycastTarget", false},
              {"horizontalOverflow", "Overflow"}, {"fontStyle", "Bold"}};
}

// The active flag is written only to hide the node; a shown face leaves it out.
Json Emoji(const std::string& name, const std::string& face, bool shown) {
  Json n{{"name", name},
         {"components", Json::array({Rect(60, 60, 0, 0), Label(face, 40, "#303030")})}};
  if (!shown) n["active"] = false;
  return n;
}

// Slimes and droppings carry plain colliders without bodies: the pointer and the casts find
// them, and a farm full of them makes no pairs among themselves (only the sweeper's trigger
// hears the droppings).
Json SlimePrefab(int level) {
  // Nearly all measures below are fractions of this diameter, so the parts keep their proportions:
  // d is 1.05 at level 1, 1.5 at level 10 and 2 at level 20.
  const double d = BodySize(level);
  const std::string colour = LevelColour(level);
  Json eyes = Json::array();
  for (double x : {-0.17, 0.17}) eyes.push_back(Node("Eye", At(x * d, 0.62 * d, 0.42 * d), Shape("Sphere", "#1B1B1B"), Json::array(), At(0.16 * d, 0.2 * d, 0.1 * d)));
  // The second face has the same two eyes, smaller and closer together.
  Json small = Json::array();
  for (double x : {-0.12, 0.12}) small.push_back(Node("Eye", At(x * d, 0.6 * d, 0.44 * d), Shape("Sphere", "#1B1B1B"), Json::array(), At(0.08 * d, 0.08 * d, 0.06 * d)));
  // The slime starts with the small face shown and the big one hidden. The 0.7 scale shrinks just
  // what hangs under Model; the collider, the ring and the highlight are sized from the full d.
  Json model = Node("Model", At(0, 0, 0),
                    Json::array(),
                    Json::array({Node("Body", At(0, d / 2, 0), Shape("Sphere", colour), Json::array(), At(d, d * 0.85, d)),
                                 Inactive(Node("bigFace", At(0, 0, 0), Json::array(), eyes)),
                                 Node("smallFace", At(0, 0, 0), Json::array(), small)}),
                    At(0.7, 0.7, 0.7));
  // Starts in the same colour as normalTipMat below, which is handed to the component along with
  // this renderer.
  Json ring = Node("Ring", At(0, 0.02, 0), Shape("Cylinder", "#FFFFFF80"), Json::array(), At(d * 0.9, 0.01, d * 0.9));
  // Wider than the ring (1.15 against 0.9 of d) and 0.01 higher, so it shows round the ring's edge
  // and the two discs do not share a plane. Hidden at first.
  Json tip = Inactive(Node("MergeTip", At(0, 0.03, 0), Shape("Cylinder", "#FFEB3B"), Json::array(), At(d * 1.15, 0.01, d * 1.15)));
  // At scale 0.01 the 120 by 60 rectangle measures 1.2 by 0.6 in the world. It floats 0.45 above
  // the full diameter, so the number clears the body at every level.
  Json canvas{{"name", "Canvas"},
              {"position", At(0, d + 0.45, 0)},
              {"scale", At(0.01, 0.01, 0.01)},
              {"components", Json::array({Rect(120, 60, 0, 0), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, Json{{"type", "FaceCamera"}}})},
              {"children",
               Json::array({Json{{"name", "LevelRoot"},
                                 {"components", Json::array({Rect(120, 60, 0, 0), Json{{"type", "CanvasGroup"}}})},
                                 {"children", Json::array({Json{{"name", "Level"},
                                                                {"components", Json::array({Rect(120, 60, 0, 0),
                                                                                            Label(std::to_string(level), 48, "#FFFFFF")})}}})}},
                            Inactive(Json{{"name", "Emoji"},
                                          {"components", Json::array({Rect(80, 80, 0, 80),
                                                                      Json{{"type", "Image"}, {"color", "#FFFFFFE6"}, {"raycastTarget", false}},
                                                                      Json{{"type", "Animator"}, {"controller", "Animators/MergeGame/Emoji"}},
                                                                      Json{{"type", "AnimationEventCallback"}}})},
                                          {"children", Json::array({Json{{"name", "Happy"},
                                                                         {"components", Json::array({Rect(80, 80, 0, 0)})},
                                                                         {"children", Json::array({Emoji("Smile", ":)", true), Emoji("Grin", ":D", false),
                                                                                                   Emoji("Love", "<3", false)})}}})}})})}};
  // The component's paths name nodes built above and must follow any change there. The agent's
  // radius stops at 0.42, the obstacle's does not: both are 0.42 at level 1, but at level 20 the
  // obstacle has 0.8. The same nodes serve as switch and content, as with Happy, which holds the
  // three faces and is itself referenced as their root.
  Json slime{{"name", "MergeSlime" + std::to_string(level)},
             {"layer", "Player"},
             {"components",
              Json::array({Json{{"type", "SphereCollider"}, {"radius", Round2(d / 2)}, {"center", At(0, d / 2, 0)}},
                           // The walking member of an automatic pair merges within 1.1 of its partner's
                           // centre, and agents keep a radius apart: big slimes squeeze closer than they
                           // look, or their pairs could never meet.
                           Json{{"type", "NavMeshAgent"}, {"speed", 0.5}, {"radius", Round2(std::min(d * 0.4, 0.42))}, {"height", 1}, {"angularSpeed", 360}},
                           Json{{"type", "NavMeshObstacle"}, {"radius", Round2(d * 0.4)}},
                           Json{{"type", "MergeSlime"},
                                {"mergeLevel", level},
                                {"bigFace", Ref("Model/bigFace")},
                                {"smallFace", Ref("Model/smallFace")},
                                {"canvasGo", Ref("Canvas")},
                                {"modelTrans", Ref("Model")},
                                {"normalTipMat", Json{{"color", "#FFFFFF80"}}},
                                {"mergeTipMat", Json{{"color", "#4CAF50"}}},
                                {"tipRenderer", Ref("Ring")},
                                {"levelTmp", Ref("Canvas/LevelRoot/Level")},
                                {"levelRootCanvasGroup", Ref("Canvas/LevelRoot")},
                                {"emojiAnimator", Ref("Canvas/Emoji")},
                                {"happyEmojiList", Json::array({Ref("Canvas/Emoji/Happy/Smile"), Ref("Canvas/Emoji/Happy/Grin"),
                                                                Ref("Canvas/Emoji/Happy/Love")})},
                                {"happyEmojiRootGo", Ref("Canvas/Emoji/Happy")},
                                {"mergeTipGo", Ref("MergeTip")}}})},
             {"children", Json::array({model, ring, tip, canvas})}};
  return slime;
}

// Coins gold, diamonds blue, cards violet, as the counters show them.
const char* ResColour(int level) { return level < 10 ? "#FFC107" : level <= 15 ? "#29B6F6" : "#AB47BC"; }

// The pile's colour shows what the dropping pays, by the same limits as SlimeRow in
// FarmContent.cpp: below 10, up to 15, and above. A change to the limits there has to be made in
// ResColour as well. The top takes the level's own hue, darkened to value 0.7.
Json ShitPrefab(int level) {
  // Runs from 0.36 at level 1 to 0.55 at level 20. The collider's radius is 0.8 of this while the
  // pile's is half of it, so the pointer finds the dropping a little beyond its visible edge.
  const double s = Round2(0.35 + 0.01 * level);
  return Json{{"name", "SlimeShit" + std::to_string(level)},
              {"layer", 19},
              {"components", Json::array({Json{{"type", "SphereCollider"}, {"radius", Round2(s * 0.8)}, {"center", At(0, s / 2, 0)}},
                                          Json{{"type", "AudioSource"}, {"clip", "Audio/slime/shit_drop"}, {"playOnAwake", false}},
                                          Json{{"type", "SlimeShit"}}})},
              {"children", Json::array({Node("Pile", At(0, s * 0.3, 0), Shape("Sphere", ResColour(level)), Json::array(), At(s, s * 0.6, s)),
                                        Node("Top", At(0, s * 0.65, 0), Shape("Sphere", LevelColour(level, 0.7f)), Json::array(),
                                             At(s * 0.5, s * 0.4, s * 0.5))})}};
}

// A one-shot effect that plays as soon as it is created and destroys itself when finished.
// Emission runs for 0.4 seconds at three times count per second, 1.2 times count in all, and
// particles live 0.6 seconds, so none dies before emission ends and the cap is reached: a count of
// 40 would emit 48 and stops at 40.
Json Burst(const std::string& name, const std::string& colour, int count, double size) {
  return Json{{"name", name},
              {"components", Json::array({Json{{"type", "ParticleSystem"}, {"duration", 0.4}, {"looping", false}, {"playOnAwake", true},
                                               {"startLifetime", 0.6}, {"startSpeed", 3}, {"startSize", size}, {"startColor", colour},
                                               {"maxParticles", count}, {"rateOverTime", count * 3}, {"shape", "Sphere"},
                                               {"shapeRadius", 0.3}, {"stopAction", "Destroy"}}})}};
}

Json Sparkles(const std::string& name, const std::string& colour, int rate, double speed) {
  return Json{{"name", name},
              {"position", At(0, 0.5, 0)},
              {"components", Json::array({Json{{"type", "ParticleSystem"}, {"looping", true}, {"playOnAwake", false}, {"startLifetime", 0.8},
                                               {"startSpeed", speed}, {"startSize", 0.12}, {"startColor", colour}, {"rateOverTime", rate},
                                               {"maxParticles", rate * 2}, {"shape", "Sphere"}, {"shapeRadius", 0.4}}})}};
}

// The message is the name of the method that a click calls, so it has to match the receiving
// component exactly. The label is the first child and the rectangle the first component;
// SpeedUpPop relies on both positions.
Json PopButton(const std::string& name, const std::string& colour, const std::string& label, const std::string& message, double y,
               bool shown = true) {
  Json b{{"name", name},
         {"components", Json::array({Rect(170, 44, 0, y), Json{{"type", "Image"}, {"color", colour}, {"raycastTarget", true}},
                                     Json{{"type", "Button"}, {"onClick", Json::array({Json{{"target", Ref("")}, {"message", message}}})}}})},
         {"children", Json::array({Json{{"name", "Label"}, {"components", Json::array({Rect(170, 44, 0, 0), Label(label, 26, "#FFFFFF")})}}})}};
  if (!shown) b["active"] = false;
  return b;
}

// The speed-up pop-up beside the egg: free, cards (with the price) or an advertisement.
Json SpeedUpPop(const std::string& name, double x) {
  // The free, card and video buttons share one spot, y -14, so only one of them can be read at a
  // time. The extra button sits below them and starts hidden.
  Json card = PopButton("CardBtn", "#8E24AA", "Cards -30m", "OnCardSpeedUpClick", -14);
  // Appended after the label and named Price, the name the egg's price references end in. The text
  // 21 agrees with FastHatchCardPrice in FarmContent.cpp.
  card["children"].push_back(Json{{"name", "Price"}, {"components", Json::array({Rect(60, 40, 60, 0), Label("21", 26, "#FFEB3B")})}});
  // Reaches into what PopButton built: first child, first component, x position. It moves the
  // label 20 to the left to make room for the price at 60, and would hit the wrong node if
  // PopButton changed its order.
  card["children"][0]["components"][0]["anchoredPosition"][0] = -20;
  // The pop-up grows on its own node; the canvas inside keeps its pixel scale.
  Json panel{{"name", "Panel"},
              {"scale", At(0.006, 0.006, 0.006)},
              {"components", Json::array({Rect(190, 150, 0, 0), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}, {"sortingOrder", 5}},
                                          Json{{"type", "FaceCamera"}},
                                          Json{{"type", "Image"}, {"color", "#263238E6"}, {"raycastTarget", true}}})},
              {"children", Json::array({Json{{"name", "Title"}, {"components", Json::array({Rect(190, 40, 0, 50), Label("Speed up", 28, "#FFFFFF")})}},
                                        PopButton("FreeBtn", "#43A047", "Free -30m", "OnFreeSpeedUpClick", -14),
                                        card,
                                        PopButton("AdBtn", "#F4511E", "Video -30m", "OnSpeedUpClick", -14),
                                        PopButton("MoreBtn", "#546E7A", "More", "OnSpeedUpClick", -60, false)})}};
  // Starts inactive, 1.3 above the egg's origin and x to the side. At scale 0.006 the 190 by 150
  // panel measures 1.14 by 0.9 in the world.
  return Json{{"name", name}, {"active", false}, {"position", At(x, 1.3, 0)}, {"children", Json::array({panel})}};
}

// An egg of a level: an ovoid in the level's colour with paler spots, its ring and highlight,
// a label, a countdown, sparkles for slow, fast and done, and the speed-up pop-ups on both
// sides (the left one for eggs right of the centre line).
Json EggPrefab(int level) {
  // An egg keeps the same size at every level, so the measures below are plain numbers; only its
  // name, colours, label and eggLevel vary.
  const std::string colour = LevelColour(level);
  // The same hue at full value, used for the level number; the spots have a fixed colour.
  const std::string pale = LevelColour(level, 1.0f);
  Json spots = Json::array();
  for (const auto& p : {std::array<double, 3>{0.18, 0.55, 0.2}, {-0.16, 0.4, 0.22}, {0.02, 0.72, -0.22}})
    spots.push_back(Node("Spot", At(p[0], p[1], p[2]), Shape("Sphere", "#FFFFFFB0"), Json::array(), At(0.16, 0.16, 0.1)));
  // The shell is 0.88 high around a centre at 0.45, so its lowest point is 0.01 above the ground.
  Json model = Node("Model", At(0, 0, 0), Json::array(),
                    Json::array({Node("Shell", At(0, 0.45, 0), Shape("Sphere", colour), Json::array(), At(0.66, 0.88, 0.66)),
                                 Node("Spots", At(0, 0, 0), Json::array(), spots)}));
  // The countdown's background sits on Time and its digits on the child Text. Hiding Time
  // therefore hides both, and it starts hidden; the egg component gets Time as the thing to switch
  // and Text as the thing to write.
  Json label{{"name", "Label"},
              {"scale", At(0.0065, 0.0065, 0.0065)},
              {"components", Json::array({Rect(160, 90, 0, 0), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, Json{{"type", "FaceCamera"}}})},
              {"children", Json::array({Json{{"name", "Level"}, {"components", Json::array({Rect(80, 40, 0, 22), Label(std::to_string(level), 34, pale)})}},
                                        Json{{"name", "Time"},
                                             {"active", false},
                                             {"components", Json::array({Rect(150, 36, 0, -18), Json{{"type", "Image"}, {"color", "#000000A0"}, {"raycastTarget", false}}})},
                                             {"children", Json::array({Json{{"name", "Text"}, {"components", Json::array({Rect(150, 36, 0, 0), Label("0:00:00", 28, "#FFFFFF")})}}})}}})}};
  // Despite its name this is a plain parent that holds the height. The Canvas component and its
  // small scale are on Label inside it, so scaling this node leaves the label's own pixel scale
  // alone.
  Json canvas{{"name", "Canvas"}, {"position", At(0, 1.15, 0)}, {"children", Json::array({label})}};
  // Both pop-ups come from SpeedUpPop and have the same inner nodes, so each left and right
  // reference differs only in its first path element. A button renamed there has to be renamed
  // here for both sides.
  return Json{{"name", "Egg" + std::to_string(level)},
              {"components",
               Json::array({Json{{"type", "SphereCollider"}, {"radius", 0.42}, {"center", At(0, 0.45, 0)}},
                            Json{{"type", "NavMeshObstacle"}, {"radius", 0.35}},
                            Json{{"type", "Animator"}, {"controller", "Animators/MergeGame/Egg"}},
                            Json{{"type", "SlimeEgg"},
                                 {"eggLevel", level},
                                 {"levelTmp", Ref("Canvas/Label/Level")},
                                 {"hatchingTimeTmp", Ref("Canvas/Label/Time/Text")},
                                 {"hatchingTimeGo", Ref("Canvas/Label/Time")},
                                 {"canvasGo", Ref("Canvas")},
                                 {"modelTrans", Ref("Model")},
                                 {"normalTipMat", Json{{"color", "#FFFFFF80"}}},
                                 {"mergeTipMat", Json{{"color", "#4CAF50"}}},
                                 {"tipRenderer", Ref("Ring")},
                                 {"mergeTipGo", Ref("MergeTip")},
                                 {"hatchingSlow", Ref("HatchingSlow")},
                                 {"hatchingFast", Ref("HatchingFast")},
                                 {"hatched", Ref("Hatched")},
                                 {"speedUpLeftPopGo", Ref("PopLeft")},
                                 {"speedUpRightPopGo", Ref("PopRight")},
                                 {"speedUpBtn", Ref("PopLeft/Panel/AdBtn")},
                                 {"speedUpRightBtn", Ref("PopRight/Panel/AdBtn")},
                                 {"cardSpeedUpBtn", Ref("PopLeft/Panel/CardBtn")},
                                 {"cardSpeedUpRightBtn", Ref("PopRight/Panel/CardBtn")},
                                 {"freeSpeedUpBtn", Ref("PopLeft/Panel/FreeBtn")},
                                 {"freeSpeedUpRightBtn", Ref("PopRight/Panel/FreeBtn")},
                                 {"hiddenBtn", Ref("PopLeft/Panel/MoreBtn")},
                                 {"hiddenRightBtn", Ref("PopRight/Panel/MoreBtn")},
                                 {"cardPriceText", Ref("PopLeft/Panel/CardBtn/Price")},
                                 {"cardPriceRightText", Ref("PopRight/Panel/CardBtn/Price")}}})},
              {"children", Json::array({model,
                                        Node("Ring", At(0, 0.02, 0), Shape("Cylinder", "#FFFFFF80"), Json::array(), At(0.9, 0.01, 0.9)),
                                        Inactive(Node("MergeTip", At(0, 0.03, 0), Shape("Cylinder", "#FFEB3B"), Json::array(), At(1.1, 0.01, 1.1))),
                                        canvas, Sparkles("HatchingSlow", "#FFFFFFC0", 4, 0.3), Sparkles("HatchingFast", "#FFEB3B", 30, 1.5),
                                        Sparkles("Hatched", "#FFD54F", 12, 0.8), SpeedUpPop("PopLeft", -1.7), SpeedUpPop("PopRight", 1.7)})}};
}

}  // namespace

// The files carry the level in their names, and the controller paths written here are the ones
// that the slime and egg prefabs refer to.
void GenerateFarmPrefabs() {
  // Eggs are made for all 20 levels too, although the egg list in FarmContent.cpp ends at 19.
  for (int l = 1; l <= kLevels; ++l) {
    Emit("Prefabs/AllItem/MergeGame/MergeSlime" + std::to_string(l) + ".json", SlimePrefab(l).dump(1) + "\n");
    Emit("Prefabs/AllItem/MergeGame/SlimeShit" + std::to_string(l) + ".json", ShitPrefab(l).dump(1) + "\n");
    Emit("Prefabs/AllItem/MergeGame/Egg/Egg" + std::to_string(l) + ".json", EggPrefab(l).dump(1) + "\n");
  }
  Emit("Effect/Prefabs/mergeboom.json", Burst("mergeboom", "#FFF176", 40, 0.35).dump(1) + "\n");
  Emit("Effect/Prefabs/SlimeShitBoom.json", Burst("SlimeShitBoom", "#FFFFFFCC", 16, 0.2).dump(1) + "\n");
  // The Hide trigger works from any state and its clip raises DisableSelf; the event component
  // sits beside the animator on the Emoji node. No transition leads back, so Show is entered only
  // as the default state.
  const Json emoji{
      {"parameters", Json::array({Json{{"name", "Hide"}, {"type", "trigger"}}})},
      {"layers", Json::array({Json{{"name", "Base"},
                                   {"defaultState", "Show"},
                                   {"states", Json::array({Json{{"name", "Show"}, {"length", 1.0}, {"loop", true}},
                                                           Json{{"name", "Hide"}, {"length", 0.25},
                                                                {"events", Json::array({Json{{"time", 1.0}, {"name", "DisableSelf"}}})}}})},
                                   {"transitions", Json::array({Json{{"from", "Any"}, {"to", "Hide"}, {"conditions", Json::array({Json{{"param", "Hide"}}})}}})}}})}};
  Emit("Animators/MergeGame/Emoji.json", emoji.dump(1) + "\n");
  // One condition on a bool parameter: "if" holds while it is set, "ifNot" while it is clear.
  auto is = [](const char* p, bool on) { return Json{{"param", p}, {"op", on ? "if" : "ifNot"}}; };
  // Hatched can be reached from each of the other states, so an egg that is already done goes
  // there straight from Idle. FastHatching is entered only from Hatching, so a hurried egg needs
  // both flags set, and it drops back when its own flag clears. Nothing leads out of Hatched or
  // back to Idle.
  const Json egg{
      {"parameters", Json::array({Json{{"name", "Hatching"}, {"type", "bool"}, {"default", false}},
                                  Json{{"name", "FastHatching"}, {"type", "bool"}, {"default", false}},
                                  Json{{"name", "Hatched"}, {"type", "bool"}, {"default", false}}})},
      {"layers", Json::array({Json{{"name", "Base"},
                                   {"defaultState", "Idle"},
                                   {"states", Json::array({Json{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
                                                           Json{{"name", "Hatching"}, {"length", 1.0}, {"loop", true}},
                                                           Json{{"name", "FastHatching"}, {"length", 0.2}, {"loop", true}},
                                                           Json{{"name", "Hatched"}, {"length", 0.6}, {"loop", true}}})},
                                   {"transitions", Json::array({Json{{"from", "Idle"}, {"to", "Hatched"}, {"conditions", Json::array({is("Hatched", true)})}},
                                                                Json{{"from", "Hatching"}, {"to", "Hatched"}, {"conditions", Json::array({is("Hatched", true)})}},
                                                                Json{{"from", "FastHatching"}, {"to", "Hatched"}, {"conditions", Json::array({is("Hatched", true)})}},
                                                                Json{{"from", "Hatching"}, {"to", "FastHatching"}, {"conditions", Json::array({is("FastHatching", true)})}},
                                                                Json{{"from", "FastHatching"}, {"to", "Hatching"}, {"conditions", Json::array({is("FastHatching", false)})}},
                                                                Json{{"from", "Idle"}, {"to", "Hatching"}, {"conditions", Json::array({is("Hatching", true)})}}})}}})}};
  Emit("Animators/MergeGame/Egg.json", egg.dump(1) + "\n");
  // The farm building's house: a hop when a slime is bought.
  const Json house{
      {"parameters", Json::array({Json{{"name", "Buy"}, {"type", "trigger"}}})},
      {"layers", Json::array({Json{{"name", "Base"},
                                   {"defaultState", "Idle"},
                                   {"states", Json::array({Json{{"name", "Idle"}, {"length", 1.0}, {"loop", true}},
                                                           Json{{"name", "Buy"}, {"length", 0.5}}})},
                                   {"transitions", Json::array({Json{{"from", "Any"}, {"to", "Buy"}, {"conditions", Json::array({Json{{"param", "Buy"}}})}},
                                                                Json{{"from", "Buy"}, {"to", "Idle"}, {"exitTime", 1.0}}})}}})}};
  // Buy returns to Idle at exit time 1.0 without a condition, so one trigger gives one hop of half
  // a second and the house comes to rest by itself.
  Emit("Animators/MergeGame/House.json", house.dump(1) + "\n");
  // The lesson's hand: a tap, or a press held along the slide.
  const Json hand{{"parameters", Json::array()},
                  {"layers", Json::array({Json{{"name", "Base"},
                                               {"defaultState", "Touch"},
                                               {"states", Json::array({Json{{"name", "Touch"}, {"length", 0.8}, {"loop", true}},
                                                                       Json{{"name", "Drag"}, {"length", 2.0}, {"loop", true}}})}}})}};
  // There are no parameters and no transitions: Touch plays by default, and Drag has to be started
  // by its state name.
  Emit("Animators/MergeGame/GuideHand.json", hand.dump(1) + "\n");
}

}  // namespace contentgen
