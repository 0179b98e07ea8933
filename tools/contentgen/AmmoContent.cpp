/*
 * Builds the JSON nodes of an ammunition supply: a depot with trigger zones, a flying box template
 * and a reload robot, plus the fields that tie other components to them. The pieces find each
 * other by path strings passed to Ref, so a node's name is also part of an address: renaming
 * Points, RobotPoint, Reload or Text means changing the Ref calls that spell it. The functions
 * return new nodes, except the two Add functions, which write into the component they are given.
 */
#include "tools/contentgen/AmmoContent.h"

#include "tools/contentgen/BodyPlans.h"

#include <cmath>

namespace contentgen {

namespace {

// The depot stands inside the defence's combat ring, so the hero's counter shows there.
constexpr double kDepotX = 14.2, kDepotZ = 5.2, kDepotRadius = 1.2;
constexpr double kParkX = 14.4, kParkZ = 10.6;

Json Calls(const std::string& target, const std::string& message) {
  return Json::array({Json{{"target", Ref(target)}, {"message", message}}});
}

Json Zone(int layer, const std::string& on, const std::string& off) { return FeedZone(layer, "", on, off); }

// Both anchors sit at the parent's centre, so sizeDelta is the plain width and height, and x and y
// are offsets from that centre.
Json Rect(double w, double h, double x = 0, double y = 0) {
  return Json{{"type", "RectTransform"}, {"anchorMin", Json::array({0.5, 0.5})}, {"anchorMax", Json::array({0.5, 0.5})},
              {"sizeDelta", Json::array({w, h})}, {"anchoredPosition", Json::array({x, y})}};
}

// Height over progress: half a sine, 0 at both ends, so a box comes down onto its receiver.
Json ArcCurve() {
  // Thirteen keys, one per twelfth of the way: key 1 is (0.083, 0.259), key 3 (0.25, 0.707) and
  // key 6 the top at (0.5, 1). The two ends are set to 0 outright instead of relying on the sine
  // of a rounded pi.
  Json keys = Json::array();
  constexpr int kSteps = 12;
  for (int i = 0; i <= kSteps; ++i) {
    const double p = static_cast<double>(i) / kSteps;
    keys.push_back(Json{{"time", Round3(p)}, {"value", i == 0 || i == kSteps ? 0.0 : Round3(std::sin(M_PI * p))}});
  }
  return Json{{"keys", keys}};
}

}  // namespace

// Sizes are in canvas units and the node is scaled by 0.01, so a width of 140 becomes 1.4 in the
// world and the plate's 50 becomes 0.5. The plate comes before the text among the children so that
// the text draws over it. The text child must keep the name "Text", because ReloadRobot refers to
// its time label by that path.
Json WorldLabel(const std::string& name, Json at, const std::string& text, const std::string& back, const std::string& colour,
                double width) {
  Json label = Json{{"name", "Text"},
                    {"components", Json::array({Rect(width, 44), Json{{"type", "Text"}, {"text", text}, {"fontSize", 30},
                                                                    {"color", colour}, {"alignment", "MiddleCenter"},
                                                                    {"raycastTarget", false}, {"horizontalOverflow", "Overflow"},
                                                                    {"fontStyle", "Bold"}}})}};
  Json plate = Json{{"name", "Back"}, {"components", Json::array({Rect(width, 50), Json{{"type", "Image"}, {"color", back}, {"raycastTarget", false}}})}};
  Json n = Node(name, std::move(at),
                Json::array({Rect(width, 50), Json{{"type", "Canvas"}, {"renderMode", "WorldSpace"}}, Json{{"type", "FaceCamera"}}}),
                Json::array({plate, label}), At(0.01, 0.01, 0.01));
  return n;
}

Json AmmoDepot() {
  Json crates = Json::array();
  // Two stacks of crates at the back of the pad, a box point on top of each.
  for (int side = 0; side < 2; ++side) {
    // Side 0 makes Crate0 and Crate1, side 1 makes Crate2 and Crate3. The lower crate is 0.5 high
    // around 0.25 and the upper 0.4 high around 0.7, so the stack meets at 0.5 and ends at 0.9. P0
    // and P1 below repeat the same x and z at height 1.1, just above it; move them with the
    // crates.
    const double x = side == 0 ? -0.45 : 0.45;
    crates.push_back(Node("Crate" + std::to_string(side * 2), At(x, 0.25, -0.6), Shape("Box", "#6B8E23"), Json::array(), At(0.7, 0.5, 0.6)));
    crates.push_back(Node("Crate" + std::to_string(side * 2 + 1), At(x, 0.7, -0.6), Shape("Box", "#7FA035"), Json::array(), At(0.6, 0.4, 0.5)));
  }
  // The pad's width is twice kDepotRadius, 2.4, so the visible disc matches the reach of the
  // trigger sphere below.
  Json children = Json::array({Node("Pad", At(0, 0.02, 0), Shape("Cylinder", "#F2B23380"), Json::array(),
                                    At(kDepotRadius * 2, 0.02, kDepotRadius * 2)),
                               Node("Points", At(0, 0, 0), Json::array(),
                                    Json::array({Node("P0", At(-0.45, 1.1, -0.6)), Node("P1", At(0.45, 1.1, -0.6))})),
                               Node("RobotPoint", At(0, 0, 0.35)), WorldLabel("Sign", At(0, 2.0, -0.6), "AMMO", "#1E1E24D9", "#F2B233", 140)});
  for (Json& c : crates) children.push_back(c);
  return Node("AmmoDepot", At(kDepotX, 0, kDepotZ),
              Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", kDepotRadius}}, Json{{"type", "MainBaseArmorzone"}},
                           Zone(kPlayerLayer, "OnTriggeredArmorzone", "OnTriggerOffArmorzone"),
                           Zone(kReloadBotLayer, "OnTriggeredArmorzoneBOT", "OnTriggerOffArmorzoneBOT")}),
              children);
}

Json AmmoBoxTemplate() {
  // Two equal keys make a constant curve: 15 at the start, the end and between.
  Json speed{{"keys", Json::array({Json{{"time", 0}, {"value", 15}}, Json{{"time", 1}, {"value", 15}}})}};
  // The template is inactive so that it does not act as a box itself. The band is 0.34 wide
  // against the crate's 0.32, standing out 0.01 on each side so that their faces do not coincide.
  return Inactive(Node("AmmoBox", At(0, 0, 0),
                       Json::array({Json{{"type", "FlyAmmoBox"}, {"_curve", ArcCurve()}, {"_curveSpeed", speed}, {"b_Speed", 1},
                                         {"b_CurrentSpeed", 1}, {"f_DieMaxHight", 2.5}}}),
                       Json::array({Node("Crate", At(0, 0, 0), Shape("Box", "#C8A040"), Json::array(), At(0.32, 0.24, 0.32)),
                                    Node("Band", At(0, 0, 0), Shape("Box", "#5A3A12"), Json::array(), At(0.34, 0.06, 0.34))})));
}

Json ReloadRobot() {
  // Must match the nesting built at the end: a node Robot inside a node Reload.
  const std::string self = "Reload/Robot";
  Json model = Node("Model", At(0, 0, 0), Json::array(),
                    Json::array({Node("Body", At(0, 0.55, 0), Shape("Box", "#3D7BD9"), Json::array(), At(0.8, 0.7, 0.7)),
                                 Node("Head", At(0, 1.12, 0), Shape("Sphere", "#9EC5FF"), Json::array(), At(0.5, 0.45, 0.5)),
                                 Node("Eye", At(0, 1.15, 0.22), Shape("Box", "#FFEB3B"), Json::array(), At(0.3, 0.08, 0.06)),
                                 Node("Tray", At(0, 0.95, -0.1), Shape("Box", "#F2B233"), Json::array(), At(0.7, 0.08, 0.5)),
                                 Node("WheelL", At(-0.42, 0.15, 0), Shape("Cylinder", "#222222"), Json::array(), At(0.3, 0.08, 0.3)),
                                 Node("WheelR", At(0.42, 0.15, 0), Shape("Cylinder", "#222222"), Json::array(), At(0.3, 0.08, 0.3))}));
  Json sphere = [](const std::string& name, double r) {
    return Node(name, At(0, 0, 0), Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", r}}}));
  }("Restart", 1.5);
  // The inner sphere lies within the body, out of the hero's reach: one restart per visit.
  Json inner = Node("RestartNear", At(0, 0, 0), Json::array({Json{{"type", "SphereCollider"}, {"isTrigger", true}, {"radius", 0.4}}}));
  Json ads = WorldLabel("Ads", At(0, 2.0, 0), "RESTART", "#F2B233E6", "#1E1E24", 170);
  Json wait = Node("Wait", At(0, 0.02, 0), Shape("Cylinder", "#F2B23360"), Json::array(), At(2.2, 0.02, 2.2));
  Json time = Inactive(WorldLabel("Time", At(0, 2.6, 0), "20:00", "#1E1E24D9", "#9EC5FF", 150));
  // The capsule's centre is at half its height, 0.7 of 1.4, so its foot rests on the ground, and
  // the agent repeats its radius and height. The agent starts disabled, so something must enable
  // it before the robot can navigate. An i_WorkTime of 1200 seconds is the 20:00 the time label
  // starts with.
  Json robot = Node("Robot", At(0, 0, 0),
                    Json::array({Json{{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}},
                                 Json{{"type", "CapsuleCollider"}, {"center", At(0, 0.7, 0)}, {"radius", 0.45}, {"height", 1.4}},
                                 Json{{"type", "NavMeshAgent"}, {"enabled", false}, {"radius", 0.45}, {"height", 1.4}, {"speed", 3.5},
                                      {"acceleration", 12}, {"angularSpeed", 360}, {"stoppingDistance", 0.5}},
                                 Json{{"type", "MainSceneReload"},
                                      {"NavMesh", Ref(self)},
                                      {"rig", Ref(self)},
                                      {"hudUIAmmo", Ref("Reload/HudUIAmmo")},
                                      {"tran_AmmoDepot", Ref("AmmoDepot/RobotPoint")},
                                      {"tran_StartPoint", Ref("Reload")},
                                      {"i_WorkTime", 1200},
                                      {"i_MaxAmmoCount", 10},
                                      {"go_ads", Ref(self + "/Ads")},
                                      {"go_wait", Ref(self + "/Wait")},
                                      {"go_time", Ref(self + "/Time")},
                                      {"tx_time", Ref(self + "/Time/Text")},
                                      {"sCollider", Ref(self + "/Restart")},
                                      {"sCollider2", Ref(self + "/RestartNear")}},
                                 Json{{"type", "BaseTriggerNew"}, {"Triggered", Json::array({Json{{"target", Ref(self)}, {"message", "AdsTime"}}})}}}),
                    Json::array({model, sphere, inner, ads, wait, time}));
  // Named here but numbered in the depot's second zone: that zone answers the robot only while
  // ReloadBot is layer kReloadBotLayer.
  robot["layer"] = "ReloadBot";
  Json hud{{"prefab", "UI/Prefabs/Hud/HudUIAmmo"},
           {"name", "HudUIAmmo"},
           {"overrides", Json{{"", Json::array({Json{{"type", "HudUIAmmo"}, {"followTrans", Ref(self)}}})}}}};
  // Parked facing the hub's camera.
  Json park = Node("Reload", At(kParkX, 0, kParkZ), Json::array(), Json::array({robot, hud}));
  // The robot moves inside this fixed node, which lets tran_StartPoint name it as the place to
  // return to. The counter is the robot's sibling and follows it by reference.
  return park;
}

Json FeedZone(int layer, const std::string& towerPath, const std::string& on, const std::string& off) {
  // The layer number is written as it is, 8 for the hero and not 1 << 8.
  return Json{{"type", "AmmoTrigger"}, {"layerMask", layer}, {"Triggered", Calls(towerPath, on)}, {"TriggerOff", Calls(towerPath, off)}};
}

void AddFeedingFields(Json& c) {
  c["ammoBoxModel"] = Ref("AmmoBox");
  c["i_OneAmmoAdd"] = 10;
  c["f_AmmoInterval"] = 0.2;
}

void AddDepotFields(Json& c) {
  c["f_AmmoInterval"] = 0.2;
  c["ammoBoxModel"] = Ref("AmmoBox");
  // These paths name the two points AmmoDepot places over its crate stacks.
  c["lis_AmmoBox"] = Json::array({Ref("AmmoDepot/Points/P0"), Ref("AmmoDepot/Points/P1")});
}

}  // namespace contentgen
