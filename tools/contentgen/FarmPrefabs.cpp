#include "tools/contentgen/FarmContent.h"

#include <cmath>
#include <string>

namespace contentgen {
namespace {

constexpr int kLevels = 20;

// One hue per level round the colour wheel, so neighbours differ at a glance.
std::string LevelColour(int level, float value = 0.92f) {
  const float h = std::fmod((level - 1) * 137.5f, 360.f) / 60.f;
  const float s = 0.65f, v = value;
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(h, 2.f) - 1)), m = v - c;
  float rgb[3] = {0, 0, 0};
  const int i = static_cast<int>(h);
  const float table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  for (int k = 0; k < 3; ++k) rgb[k] = table[i % 6][k] + m;
  return Hex(rgb);
}

// Diameter of a level's body (metres): higher levels are a little larger.
double BodySize(int level) { return Round2(1.0 + 0.05 * level); }

Json Rect(double w, double h, double x, double y) {
  return Json{{"type", "RectTransform"},
              {"anchorMin", Json::array({0.5, 0.5})},
              {"anchorMax", Json::array({0.5, 0.5})},
              {"sizeDelta", Json::array({w, h})},
              {"anchoredPosition", Json::array({x, y})}};
}

Json Label(const std::string& text, int size, const std::string& colour) {
  return Json{{"type", "Text"},     {"text", text},
              {"fontSize", size},   {"color", colour},
              {"alignment", "MiddleCenter"}, {"raycastTarget", false},
              {"horizontalOverflow", "Overflow"}, {"fontStyle", "Bold"}};
}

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
  const double d = BodySize(level);
  const std::string colour = LevelColour(level);
  Json eyes = Json::array();
  for (double x : {-0.17, 0.17}) eyes.push_back(Node("Eye", At(x * d, 0.62 * d, 0.42 * d), Shape("Sphere", "#1B1B1B"), Json::array(), At(0.16 * d, 0.2 * d, 0.1 * d)));
  Json small = Json::array();
  for (double x : {-0.12, 0.12}) small.push_back(Node("Eye", At(x * d, 0.6 * d, 0.44 * d), Shape("Sphere", "#1B1B1B"), Json::array(), At(0.08 * d, 0.08 * d, 0.06 * d)));
  Json model = Node("Model", At(0, 0, 0),
                    Json::array(),
                    Json::array({Node("Body", At(0, d / 2, 0), Shape("Sphere", colour), Json::array(), At(d, d * 0.85, d)),
                                 Inactive(Node("bigFace", At(0, 0, 0), Json::array(), eyes)),
                                 Node("smallFace", At(0, 0, 0), Json::array(), small)}),
                    At(0.7, 0.7, 0.7));
  Json ring = Node("Ring", At(0, 0.02, 0), Shape("Cylinder", "#FFFFFF80"), Json::array(), At(d * 0.9, 0.01, d * 0.9));
  Json tip = Inactive(Node("MergeTip", At(0, 0.03, 0), Shape("Cylinder", "#FFEB3B"), Json::array(), At(d * 1.15, 0.01, d * 1.15)));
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
  Json slime{{"name", "MergeSlime" + std::to_string(level)},
             {"layer", "Player"},
             {"components",
              Json::array({Json{{"type", "SphereCollider"}, {"radius", Round2(d / 2)}, {"center", At(0, d / 2, 0)}},
                           Json{{"type", "NavMeshAgent"}, {"speed", 0.5}, {"radius", Round2(d * 0.4)}, {"height", 1}, {"angularSpeed", 360}},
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

Json ShitPrefab(int level) {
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

Json Burst(const std::string& name, const std::string& colour, int count, double size) {
  return Json{{"name", name},
              {"components", Json::array({Json{{"type", "ParticleSystem"}, {"duration", 0.4}, {"looping", false}, {"playOnAwake", true},
                                               {"startLifetime", 0.6}, {"startSpeed", 3}, {"startSize", size}, {"startColor", colour},
                                               {"maxParticles", count}, {"rateOverTime", count * 3}, {"shape", "Sphere"},
                                               {"shapeRadius", 0.3}, {"stopAction", "Destroy"}}})}};
}

}  // namespace

void GenerateFarmPrefabs() {
  for (int l = 1; l <= kLevels; ++l) {
    Emit("Prefabs/AllItem/MergeGame/MergeSlime" + std::to_string(l) + ".json", SlimePrefab(l).dump(1) + "\n");
    Emit("Prefabs/AllItem/MergeGame/SlimeShit" + std::to_string(l) + ".json", ShitPrefab(l).dump(1) + "\n");
  }
  Emit("Effect/Prefabs/mergeboom.json", Burst("mergeboom", "#FFF176", 40, 0.35).dump(1) + "\n");
  Emit("Effect/Prefabs/SlimeShitBoom.json", Burst("SlimeShitBoom", "#FFFFFFCC", 16, 0.2).dump(1) + "\n");
  const Json emoji{
      {"parameters", Json::array({Json{{"name", "Hide"}, {"type", "trigger"}}})},
      {"layers", Json::array({Json{{"name", "Base"},
                                   {"defaultState", "Show"},
                                   {"states", Json::array({Json{{"name", "Show"}, {"length", 1.0}, {"loop", true}},
                                                           Json{{"name", "Hide"}, {"length", 0.25},
                                                                {"events", Json::array({Json{{"time", 1.0}, {"name", "DisableSelf"}}})}}})},
                                   {"transitions", Json::array({Json{{"from", "Any"}, {"to", "Hide"}, {"conditions", Json::array({Json{{"param", "Hide"}}})}}})}}})}};
  Emit("Animators/MergeGame/Emoji.json", emoji.dump(1) + "\n");
}

}  // namespace contentgen
