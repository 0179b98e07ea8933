// The city's upgrade panel and kill bar, the two hosts the hub's trigger canvas holds (see
// TowerContent.h).
#include "tools/contentgen/TowerContent.h"

namespace contentgen {

namespace {

// Each entry is a row's node name and also its gradesType value. kLineNames is matched by index,
// and GenerateTowerPanels counts to a literal 5, so a new line must be added in all three places.
constexpr const char* kLines[] = {"Bullet", "TowerA", "TowerB", "TowerC", "TowerD"};
constexpr const char* kLineNames[] = {"AMMO", "TOWER A", "TOWER B", "TOWER C", "TOWER D"};
// Used for the sign's node name and for the reference to it. Both put "@" in front, and they must
// stay equal or go_levelmaxTips points at nothing.
constexpr const char* kLevelMaxKey = "MainEnemyUpgradeUI:LevelMax";
constexpr double kRowW = 700, kRowH = 104;

Json V2(double x, double y) { return Json::array({x, y}); }

// Both anchors sit on the same point, so sizeDelta is the plain width and height, and (x, y) runs
// from that point of the parent to the centre of this rectangle. The default anchor is the
// parent's centre.
Json Rt(double w, double h, double x, double y, double ax = 0.5, double ay = 0.5) {
  return Json{{"type", "RectTransform"}, {"anchorMin", V2(ax, ay)}, {"anchorMax", V2(ax, ay)}, {"pivot", V2(0.5, 0.5)},
              {"sizeDelta", V2(w, h)},   {"anchoredPosition", V2(x, y)}};
}

// The RectTransform goes in as the first component, ahead of those passed in. A node without
// children gets no "children" key at all.
Json W(const std::string& name, Json rt, Json comps = Json::array(), Json children = Json::array()) {
  Json c = Json::array({std::move(rt)});
  for (auto& x : comps) c.push_back(std::move(x));
  Json n{{"name", name}, {"components", std::move(c)}};
  if (!children.empty()) n["children"] = std::move(children);
  return n;
}

Json Img(const std::string& colour, bool raycast = false) { return Json{{"type", "Image"}, {"color", colour}, {"raycastTarget", raycast}}; }

Json TextC(const std::string& text, int size, const std::string& colour = "#FFFFFF", const std::string& align = "MiddleCenter") {
  return Json{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", colour}, {"alignment", align},
              {"raycastTarget", false}, {"fontStyle", "Bold"}, {"horizontalOverflow", "Overflow"}};
}

Json Label(const std::string& name, const std::string& text, double w, double h, double x, double y, int size,
           const std::string& colour = "#FFFFFF", const std::string& align = "MiddleCenter") {
  return W(name, Rt(w, h, x, y), Json::array({TextC(text, size, colour, align)}));
}

// A button with its price text under `priceName` and a mark for what it costs.
Json BuyButton(const std::string& name, const std::string& priceName, const std::string& colour, const std::string& mark,
               const std::string& markColour, bool active) {
  // All four buttons made here, and BtnMaxLevel too, have the same size and the same place at x
  // 235. They cover each other, so only one of them should be active at a time; at the start that
  // is BuyBtn.
  Json n = W(name, Rt(190, 72, 235, 0), Json::array({Img(colour, true), Json{{"type", "Button"}}}),
             Json::array({W("Mark", Rt(36, 36, -62, 0), Json::array({Img(markColour)}), Json::array({Label("Text", mark, 36, 36, 0, 0, 20, "#202020")})),
                          Label(priceName, "0", 120, 60, 22, 0, 30)}));
  // The key is written only to switch a node off; without it the node counts as active.
  if (!active) n["active"] = false;
  return n;
}

// Builds row i in two halves that must agree: the item component, which refers to nodes by path,
// and the child nodes with those names further down. Renaming a child means changing its path as
// well.
Json LineRow(int i) {
  const std::string line = kLines[i];
  // Paths start below the host's root, so they begin with the panel node that GenerateTowerPanels
  // names "MainEnemyUpgradeUI".
  const std::string self = "MainEnemyUpgradeUI/" + line;
  Json stars = Json::array();
  Json starRefs = Json::array();
  // Ten slots 22 wide with their centres from -99 to -99 + 9 * 22 = 99, so they span -110 to 110
  // and exactly fill the 220 wide StarLevel node.
  for (int s = 0; s < 10; ++s) {
    const std::string point = "LevelUPpoint." + std::to_string(s);
    stars.push_back(W(point, Rt(22, 22, -99 + s * 22, 0), Json::array({Img("#00000060")}),
                      Json::array({W("Icon_Star", Rt(18, 18, 0, 0), Json::array({Img("#FFD54F")}))})));
    // The list holds the inner star and not its dark backing, so hiding a star leaves its empty
    // slot in view.
    starRefs.push_back(Ref(self + "/StarLevel/" + point + "/Icon_Star"));
  }
  // A single burst that waits to be started, since it neither loops nor plays on awake. 0.3 s at
  // 120 a second gives about 36 particles, which stays under the limit of 40.
  Json particles{{"type", "ParticleSystem"}, {"looping", false},     {"playOnAwake", false}, {"duration", 0.3},
                 {"startLifetime", 0.6},     {"startSpeed", 3},      {"startSize", 0.15},    {"startColor", "#FFE082"},
                 {"maxParticles", 40},       {"rateOverTime", 120},  {"shape", "Sphere"},    {"shapeRadius", 0.2}};
  Json item{{"type", "MainEnemyUPgradesItem"},
            {"gradesType", line},
            {"tx_level", Ref(self + "/tx_level")},
            {"btn_BuyBtn", Ref(self + "/BuyBtn")},
            {"tx_pricea", Ref(self + "/BuyBtn/price")},
            {"btn_Cantbuy", Ref(self + "/Cantbuy")},
            {"tx_priceb", Ref(self + "/Cantbuy/price")},
            {"ps_levelup", Ref(self + "/LevelUP_once")},
            {"btn_BuyBtnCard", Ref(self + "/BuyBtnCard")},
            {"tx_price_card_a", Ref(self + "/BuyBtnCard/price_card_a")},
            {"btn_CantbuyCard", Ref(self + "/CantbuyCard")},
            {"tx_price_card_b", Ref(self + "/CantbuyCard/price_card_b")},
            {"btn_BtnMaxLevel", Ref(self + "/BtnMaxLevel")},
            {"go_mask", Ref(self + "/mask")},
            {"itemIcon", Ref(self + "/itemIcon")},
            {"go_levelmaxTips", Ref(self + "/@" + std::string(kLevelMaxKey))},
            {"go_StarLevel", Ref(self + "/StarLevel")},
            {"lis_Stars", starRefs}};
  Json maxBtn = W("BtnMaxLevel", Rt(190, 72, 235, 0), Json::array({Img("#B08A2E", true), Json{{"type", "Button"}}}),
                  Json::array({Label("Text", "MAX", 180, 60, 0, 0, 30)}));
  maxBtn["active"] = false;
  Json maxSign = W("@" + std::string(kLevelMaxKey), Rt(240, 30, -10, -22), Json::array({TextC("LEVEL MAX", 24, "#FFD54F")}));
  maxSign["active"] = false;
  // As large as the row and taking raycasts. It is the last child in the row, so when active it is
  // drawn over the buttons and catches the clicks meant for them.
  Json mask = W("mask", Rt(kRowW, kRowH, 0, 0), Json::array({Img("#101018D0", true)}),
                Json::array({Label("Text", "LOCKED", 300, 60, 0, 0, 34, "#BDBDBD")}));
  mask["active"] = false;
  Json levelUp = W("LevelUP_once", Rt(10, 10, -300, 0), Json::array({particles}));
  // Rows step down by 110 from 220 to 220 - 4 * 110 = -220. With a row height of 104 this leaves a
  // gap of 6 between neighbours.
  return W(line, Rt(kRowW, kRowH, 0, 220 - i * 110), Json::array({Img("#2A3550E0"), item}),
           Json::array({W("itemIcon", Rt(84, 84, -298, 0), Json::array({Img("#FFFFFF")})),
                        Label("Name", kLineNames[i], 220, 34, -125, 24, 26, "#FFFFFF", "MiddleLeft"),
                        Label("tx_level", "LEVEL 1", 220, 34, -125, -2, 24, "#B3E5FC", "MiddleLeft"),
                        W("StarLevel", Rt(220, 24, -10, -30), Json::array(), stars), maxSign,
                        BuyButton("BuyBtn", "price", "#2E9E4F", "$", "#FFD54F", true),
                        BuyButton("Cantbuy", "price", "#616161", "$", "#FFD54F", false),
                        BuyButton("BuyBtnCard", "price_card_a", "#7E57C2", "C", "#80DEEA", false),
                        BuyButton("CantbuyCard", "price_card_b", "#616161", "C", "#80DEEA", false), maxBtn, levelUp, mask}));
}

}  // namespace

// Both prefabs have the same form: an active host with the animator and the trigger component, and
// one child with all the visible parts that starts inactive. The component refers to that child by
// name, so the host can be present in the scene while nothing shows.
void GenerateTowerPanels() {
  Json rows = Json::array({Label("Title", "CITY DEFENCE", 400, 50, 0, 282, 34, "#FFD54F")});
  for (int i = 0; i < 5; ++i) rows.push_back(LineRow(i));
  Json panel = W("MainEnemyUpgradeUI", Rt(740, 620, 0, 0), Json::array({Img("#141B2DE8", true), Json{{"type", "MainEnemyUpgradeUI"}}}), rows);
  panel["active"] = false;
  // Anchored to the middle of the parent's bottom edge. The centre is 340 up and half the height
  // is 310, so the panel's lower edge is 30 above that edge.
  Json host{{"name", "MainEnemyUpgradeUITriggerUI"},
            {"components", Json::array({Rt(740, 620, 0, 340, 0.5, 0),
                                        Json{{"type", "Animator"}, {"controller", "Animators/UI/MainEnemyTriggerUI"}},
                                        Json{{"type", "MainEnemyUpgradeUITriggerUI"}, {"animator", Ref("")}, {"mainEnemyUpgradeUIGo", Ref("MainEnemyUpgradeUI")}}})},
            {"children", Json::array({panel})}};
  Emit("UI/Prefabs/MainBase/MainEnemyUpgradeUITriggerUI.json", host.dump(1) + "\n");

  // Has the size of Back and lies centred on it. With a horizontal fill from origin 0 the bar
  // grows from the left, and an amount of 0 makes it start empty.
  Json fill = W("Fill", Rt(500, 30, 0, 0),
                Json::array({Json{{"type", "Image"}, {"color", "#E53935"}, {"raycastTarget", false}, {"imageType", "Filled"},
                                  {"fillMethod", "Horizontal"}, {"fillOrigin", 0}, {"fillAmount", 0}}}));
  Json bar = W("Bar", Rt(520, 90, 0, 0), Json::array({Img("#000000A0")}),
               Json::array({Label("Title", "BATCH", 300, 36, 0, 26, 26, "#FFFFFF"),
                            W("Back", Rt(500, 30, 0, -14), Json::array({Img("#424242")}), Json::array({fill}))}));
  bar["active"] = false;
  // Anchored to the middle of the parent's top edge. The centre is 160 down and half the height is
  // 45, so the bar's upper edge is 115 below that edge.
  Json slider{{"name", "MainEnemySliderUITriggerUI"},
              {"components", Json::array({Rt(520, 90, 0, -160, 0.5, 1),
                                          Json{{"type", "Animator"}, {"controller", "Animators/UI/MainEnemyTriggerUI"}},
                                          Json{{"type", "MainEnemySliderUITriggerUI"}, {"animator", Ref("")}, {"go_Fill", Ref("Bar")},
                                               {"img_Fill", Ref("Bar/Back/Fill")}}})},
              {"children", Json::array({bar})}};
  Emit("UI/Prefabs/MainBase/MainEnemySliderUITriggerUI.json", slider.dump(1) + "\n");
}

}  // namespace contentgen
