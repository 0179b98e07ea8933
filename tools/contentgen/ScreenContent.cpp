/*
 * Builds the user interface prefabs as JSON trees and writes them out, together with a simple
 * preview model for each role it finds. GenerateScreens reads four source files, works out how
 * many property rows, skin buttons and skill slots they call for, and passes those counts to one
 * builder function per screen. The builders nest small widget helpers, nearly all of which end in
 * W, and Screen wraps the result in a canvas with its preview stages beside it. Components find
 * their widgets through path strings counted from the prefab root, so a node's name, its place in
 * the tree and the paths that mention it have to change together.
 */
#include "tools/contentgen/ScreenContent.h"

#include "tools/contentgen/BodyPlans.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace contentgen {

namespace {

// ---- widgets ---------------------------------------------------------------------------------

constexpr int kUiModelMask = 1 << 14;  // the "UIModel" layer

Json V2(double x, double y) { return Json::array({x, y}); }

// Both anchors are the same point, so w and h are the widget's real size and x, y is the offset of
// its pivot from that point. The defaults measure from the parent's centre. With 0.5, 1, 0.5, 1
// the widget hangs from the middle of the parent's top edge, and a y of -80 means 80 below it.
Json Rt(double w, double h, double x, double y, double ax = 0.5, double ay = 0.5, double px = 0.5, double py = 0.5) {
  return Json{{"type", "RectTransform"}, {"anchorMin", V2(ax, ay)}, {"anchorMax", V2(ax, ay)}, {"pivot", V2(px, py)},
              {"sizeDelta", V2(w, h)},   {"anchoredPosition", V2(x, y)}};
}
// Anchors on opposite corners with a zero size difference make the widget as large as its parent,
// whatever size that is.
Json Stretch() {
  return Json{{"type", "RectTransform"}, {"anchorMin", V2(0, 0)}, {"anchorMax", V2(1, 1)}, {"sizeDelta", V2(0, 0)}, {"anchoredPosition", V2(0, 0)}};
}

// The RectTransform goes in as the first component and the caller's components follow in their
// order. Both comps and children must be arrays, since comps is walked item by item. A node
// without children gets no "children" key at all.
Json W(const std::string& name, Json rt, Json comps = Json::array(), Json children = Json::array()) {
  Json c = Json::array({std::move(rt)});
  for (auto& x : comps) c.push_back(std::move(x));
  Json n{{"name", name}, {"components", std::move(c)}};
  if (!children.empty()) n["children"] = std::move(children);
  return n;
}

// Images ignore presses unless asked, so that decoration lying over a button does not swallow its
// clicks. An empty sprite name leaves the key out instead of writing an empty path.
Json ImageC(const std::string& color, bool raycast = false, const std::string& sprite = "") {
  Json j{{"type", "Image"}, {"color", color}, {"raycastTarget", raycast}};
  if (!sprite.empty()) j["sprite"] = sprite;
  return j;
}

// Text never takes a press. Btn depends on this, because its label is as large as the button and
// would otherwise cover it.
Json TextC(const std::string& text, int size, const std::string& color, const std::string& align, bool bold) {
  Json j{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"color", color}, {"alignment", align}, {"raycastTarget", false}};
  if (bold) j["fontStyle"] = "Bold";
  return j;
}

// Placed from the parent's centre only; a text that hangs from a corner is built from W, Rt and
// TextC instead, as the headings of the card screen's class block are.
Json Label(const std::string& name, const std::string& text, double w, double h, double x, double y, int size,
           const std::string& color = "#FFFFFF", const std::string& align = "MiddleCenter", bool bold = false) {
  return W(name, Rt(w, h, x, y), Json::array({TextC(text, size, color, align, bold)}));
}

// The background image comes before the extra components. Pass raycast as true when one of them is
// a Button or a ScrollRect, as the image is what catches the press or the drag.
Json Box(const std::string& name, double w, double h, double x, double y, const std::string& color, Json children = Json::array(),
         Json comps = Json::array(), bool raycast = false) {
  Json c = Json::array({ImageC(color, raycast)});
  for (auto& x : comps) c.push_back(std::move(x));
  return W(name, Rt(w, h, x, y), std::move(c), std::move(children));
}

Json Icon(const std::string& name, double w, double h, double x, double y, const std::string& sprite) {
  return W(name, Rt(w, h, x, y), Json::array({ImageC("#FFFFFF", false, sprite)}));
}

// One entry of a button's click list: the node at the target path receives the named message.
Json Call(const std::string& target, const std::string& message) { return Json{{"target", Ref(target)}, {"message", message}}; }

// Without calls the button has no "onClick" key. Such buttons are mostly handed to a component by
// reference, as CardUI gets its backButton, so that the component can react to them.
Json ButtonC(Json calls = Json::array()) {
  Json b{{"type", "Button"}};
  if (!calls.empty()) b["onClick"] = std::move(calls);
  return b;
}

// The label is the first child and extraChildren follow it, so they are drawn over the text. The
// background takes presses, which makes the whole w by h area clickable.
Json Btn(const std::string& name, const std::string& text, double w, double h, double x, double y, const std::string& color,
         Json calls = Json::array(), Json extraChildren = Json::array(), int fontSize = 28) {
  Json children = Json::array({Label("Text", text, w, h, 0, 0, fontSize, "#FFFFFF", "MiddleCenter", true)});
  for (auto& c : extraChildren) children.push_back(std::move(c));
  return Box(name, w, h, x, y, color, std::move(children), Json::array({ButtonC(std::move(calls))}), true);
}

// Prefixes the folder of the screen controllers. A controller from another folder, such as FlyTip,
// has to be written out as a full component.
Json Anim(const std::string& controller) { return Json{{"type", "Animator"}, {"controller", "Animators/UI/Screens/" + controller}}; }

Json Off(Json node) { return Inactive(std::move(node)); }

// A price line: a resource icon and its number.
Json PriceLine(const std::string& name, const std::string& icon, double x, double y, Json textNode) {
  // The line is 220 wide and its icon covers x -105 to -65, so the text must begin to the right of
  // that: a text 130 wide at x 25 covers -40 to 90. The text node keeps the name the caller gave
  // it, and references need both names, as in "Bottom/Money/moneyText".
  return W(name, Rt(220, 48, x, y), Json::array(), Json::array({Icon("Icon", 40, 40, -85, 0, icon), std::move(textNode)}));
}

constexpr const char* kCoinIcon = "UI/Texture/UITexture/card/icon_money";
constexpr const char* kDiamondIcon = "UI/Texture/UITexture/card/icon_diamond";
constexpr const char* kCardIcon = "UI/Texture/UITexture/card/icon_card";

// The 3D stage of a preview: its camera and the model root, away from the world on the
// "UIModel" layer; `x` keeps the stages of different screens out of each other's view.
Json Stage(const std::string& name, double x) {
  // The camera stands 5 in front of the model root at height 1.2 and looks along +z. With a 40
  // degree vertical view it sees about 5 * tan(20), or 1.8, up and down at the model's distance,
  // so roughly from y -0.6 to 3.0. The mask limits it to the preview layer, which keeps the game
  // world out of the picture.
  Json camera{{"name", "Camera"}, {"position", Json::array({0, 1.2, -5})}, {"rotation", Json::array({0, 0, 0})},
              {"components", Json::array({Json{{"type", "Camera"}, {"cullingMask", kUiModelMask}, {"fieldOfView", 40}}})}};
  // The root and the effect node carry the layer the camera is limited to. Anything meant to show
  // in the preview has to be on that layer too.
  Json root{{"name", "ModelRoot"}, {"layer", "UIModel"}, {"rotation", Json::array({0, 200, 0})}};
  Json effect{{"name", "Effect"}, {"layer", "UIModel"}, {"position", Json::array({0, 1, 0})}};
  // The stage starts inactive, so its camera does no work until the preview is opened.
  // UIModelControl holds a reference to the stage for this, set in Preview.
  return Json{{"name", name}, {"active", false}, {"position", Json::array({x, 0, 0})}, {"children", Json::array({camera, root, effect})}};
}

// The stage argument is the bare name of a Stage passed to the same Screen call. Stages sit beside
// the canvas, so their paths start at the prefab root: "UpgradeStage" gives "UpgradeStage/Camera",
// with no "Canvas/" in front. A name that differs between the two leaves the view without camera
// and model root.
Json Preview(const std::string& name, double w, double h, double x, double y, const std::string& stage) {
  return Off(W(name, Rt(w, h, x, y),
               Json::array({Json{{"type", "UiModelView"}, {"color", "#00000000"}, {"previewCamera", Ref(stage + "/Camera")}},
                            Json{{"type", "UIModelControl"}, {"modelRootGo", Ref(stage + "/ModelRoot")}, {"previewStage", Ref(stage)}}})));
}

// A screen: a full-screen canvas holding the screen's component and its widgets, plus the
// stages of its previews beside it.
Json Screen(const std::string& name, Json comps, Json children, Json stages = Json::array(), bool active = false, int order = 20) {
  // The screen's own components sit on the canvas node, and widget paths therefore start with
  // "Canvas/". Offsets are in units of a 768 by 1280 layout, so from the centre the visible area
  // runs to 384 sideways and 640 up and down. A canvas with a higher order covers one with a lower
  // order: full screens use 20, the level-up panel 15 and the small prompts 12.
  Json c = Json::array({Json{{"type", "Canvas"}, {"sortingOrder", order}, {"referenceResolution", V2(768, 1280)}}});
  for (auto& x : comps) c.push_back(std::move(x));
  Json canvas = W("Canvas", Stretch(), std::move(c), std::move(children));
  // Only the canvas is switched off; the prefab root stays active, and the stages beside it have
  // an active flag of their own.
  if (!active) canvas["active"] = false;
  Json rootChildren = Json::array({canvas});
  for (auto& s : stages) rootChildren.push_back(std::move(s));
  return Json{{"name", name}, {"children", std::move(rootChildren)}};
}

void EmitPrefab(const std::string& rel, const Json& prefab) { Emit(rel + ".json", prefab.dump(1) + "\n"); }

// ---- pieces --------------------------------------------------------------------------------

// A property row: icon, name, value and gain.
Json PropRow(const std::string& path, int i, double y) {
  // Row names count from 1 while i counts from 0. The path must be the node the row is put under,
  // because the row's component refers to its own icon and texts by full path.
  const std::string name = "PropItem" + std::to_string(i + 1);
  const std::string p = path + "/" + name;
  return W(name, Rt(600, 72, 0, y),
           Json::array({ImageC("#FFFFFF18"), Anim("PropItem"),
                        Json{{"type", "PropItem"},
                             {"propIcon", Ref(p + "/Icon")},
                             {"propNameText", Ref(p + "/Name")},
                             {"propNumber", Ref(p + "/Number")},
                             {"propAddNumber", Ref(p + "/Add")}}}),
           Json::array({Icon("Icon", 56, 56, -260, 0, ""), Label("Name", "", 220, 56, -110, 0, 28, "#FFFFFF", "MiddleLeft"),
                        Label("Number", "0", 150, 56, 100, 0, 30, "#FFFFFF", "MiddleRight", true),
                        Label("Add", "", 110, 56, 240, 0, 28, "#7CFC6A", "MiddleLeft", true)}));
}

// Returns the rows and appends a reference to each of them to refs, in the same order. The caller
// must add the rows directly under path and may use refs only after this call. Rows are 72 high at
// a pitch of 84, leaving gaps of 12: a top of -60 puts the first three at -60, -144 and -228.
Json PropRows(const std::string& path, int rows, double top, Json& refs) {
  Json out = Json::array();
  for (int i = 0; i < rows; ++i) {
    out.push_back(PropRow(path, i, top - 84.0 * i));
    refs.push_back(Ref(path + "/PropItem" + std::to_string(i + 1)));
  }
  return out;
}

// The role preview popup (the slime screen's body kinds, and on its own).
Json RoleShowOnlyNode(const std::string& path, const std::string& stage) {
  // The node's name is fixed, so path has to end in "/RoleShowOnly" and be the place where the
  // caller mounts it. The caller also supplies the stage. The dark backdrop fills the screen and
  // takes presses, so nothing behind the popup reacts while it is open.
  return Off(W("RoleShowOnly", Stretch(),
               Json::array({ImageC("#000000B0", true), Anim("Screen"),
                            Json{{"type", "RoleShowOnly"},
                                 {"uiModelControl", Ref(path + "/Panel/Preview")},
                                 {"okButton", Ref(path + "/Panel/OK")},
                                 {"nameText", Ref(path + "/Panel/Name")}}}),
               Json::array({Box("Panel", 560, 640, 0, 0, "#2E3F55",
                                Json::array({Preview("Preview", 420, 420, 0, 60, stage), Label("Name", "", 480, 50, 0, -190, 32),
                                             Btn("OK", "OK", 220, 80, 0, -260, "#3CA55C")}))})));
}

// ---- screens -------------------------------------------------------------------------------

Json CardScreen(int propRows) {
  // The role classes are not known to this builder. It writes a single class block, and inside it
  // a single role tile, both inactive, and gives CardUI and RoleClassItem references to them next
  // to the containers Scroll/Content and Types. References inside the two templates are full paths
  // to the place they have in this prefab.
  const std::string tpl = "Canvas/RoleClassItem";
  const std::string icon = tpl + "/RoleTypeItemGo";
  // Unlike the locks of the skin and slime icons, this Lock is a button as large as the tile.
  // While it is active it takes the press before the tile's own button does and sends
  // OnLockedClick to the tile.
  Json iconTpl = Off(Box("RoleTypeItemGo", 150, 208, 0, 0, "#41597A",
                         Json::array({Icon("ItemImage", 120, 120, 0, 28, ""), Label("ItemName", "", 150, 36, 0, -72, 22),
                                      Off(Btn("Lock", "LOCK", 150, 208, 0, 0, "#000000A0",
                                              Json::array({Call(icon, "OnLockedClick")}), Json::array(), 26)),
                                      Off(Box("New", 64, 30, 46, 86, "#E03A3A", Json::array({Label("Text", "NEW", 64, 30, 0, 0, 20)})))}),
                         Json::array({ButtonC(),
                                      Json{{"type", "RoleTypeItem"},
                                           {"ItemImage", Ref(icon + "/ItemImage")},
                                           {"ItemName", Ref(icon + "/ItemName")},
                                           {"mLockGo", Ref(icon + "/Lock")},
                                           {"mNewGo", Ref(icon + "/New")},
                                           {"PropButton", Ref(icon)}}}),
                         true));
  // The bar hangs from the top of the 500 high class block: it starts at -378, is 122 high and so
  // ends at -500, the block's lower edge. The green and the grey Upgrade button fill the same
  // rectangle and both are written active; RoleClassItem holds references to both and decides
  // which one shows.
  Json bottom = W("Bottom", Rt(700, 122, 0, -378, 0.5, 1, 0.5, 1), Json::array({ImageC("#00000040")}),
                  Json::array({PriceLine("Money", kCoinIcon, -230, 0, Label("moneyText", "0", 130, 44, 25, 0, 28, "#FFFFFF", "MiddleLeft")),
                               PriceLine("Diamond", kDiamondIcon, -30, 0, Label("diamondText", "0", 130, 44, 25, 0, 28, "#FFFFFF", "MiddleLeft")),
                               Btn("upgradeBtn", "Upgrade", 200, 84, 230, 0, "#3CA55C"),
                               Btn("notEnoughBtn", "Upgrade", 200, 84, 230, 0, "#7A7A7A"),
                               Off(Label("LevelUpEffect", "LEVEL UP!", 200, 40, 230, 70, 26, "#FFE45C", "MiddleCenter", true))}));
  // Four cells of 150 and three gaps of 20 make 660, exactly the width of Types, so a change to
  // one of these numbers needs the others changed as well. One row is 208 high and fits the 220 of
  // Types; two rows need 436, more than the space above the bottom bar.
  Json grid{{"type", "GridLayoutGroup"}, {"cellSize", V2(150, 208)}, {"spacing", V2(20, 20)},
            {"constraint", "FixedColumnCount"}, {"constraintCount", 4}};
  Json block = Off(W("RoleClassItem", Rt(700, 500, 0, 0, 0.5, 1, 0.5, 1),
                     Json::array({ImageC("#2E3F55"),
                                  Json{{"type", "RoleClassItem"},
                                       {"RoleTypeItemGo", Ref(icon)},
                                       {"OneTypeContentTrans", Ref(tpl + "/Types")},
                                       {"RoleClassName", Ref(tpl + "/RoleClassName")},
                                       {"LevelText", Ref(tpl + "/LevelText")},
                                       {"UnlockNumberText", Ref(tpl + "/UnlockNumberText")},
                                       {"diamondText", Ref(tpl + "/Bottom/Diamond/diamondText")},
                                       {"moneyText", Ref(tpl + "/Bottom/Money/moneyText")},
                                       {"upgradeBtn", Ref(tpl + "/Bottom/upgradeBtn")},
                                       {"notEnoughBtn", Ref(tpl + "/Bottom/notEnoughBtn")},
                                       {"bottomRectTrans", Ref(tpl + "/Bottom")},
                                       {"LevelUpEffect", Ref(tpl + "/Bottom/LevelUpEffect")}}}),
                     Json::array({W("RoleClassName", Rt(300, 50, 20, -16, 0, 1, 0, 1), Json::array({TextC("", 32, "#FFFFFF", "MiddleLeft", true)})),
                                  W("LevelText", Rt(140, 50, 340, -16, 0, 1, 0, 1), Json::array({TextC("Lv.1", 30, "#FFE45C", "MiddleLeft", true)})),
                                  W("UnlockNumberText", Rt(150, 50, -20, -16, 1, 1, 1, 1), Json::array({TextC("0/0", 30, "#FFFFFF", "MiddleRight", false)})),
                                  W("Types", Rt(660, 220, 0, -80, 0.5, 1, 0.5, 1), Json::array({grid})), iconTpl, bottom})));
  const std::string up = "Canvas/UpgradeUI";
  Json rowRefs = Json::array();
  // This must run before the UpgradeUI component is built below, since that copies rowRefs as it
  // stands. The panel has room for four rows: the fourth is centred at -312 and ends at -348, just
  // above the Back button, whose top edge is at -362.
  Json rows = PropRows(up + "/Panel", propRows, -60, rowRefs);
  Json panelChildren = Json::array({Preview("Preview", 360, 320, 0, 250, "UpgradeStage"), Label("modelName", "", 400, 44, 0, 60, 30),
                                    Label("levelText", "Lv.1", 160, 44, 0, 20, 30, "#FFE45C", "MiddleCenter", true),
                                    Btn("BackButton", "Back", 200, 76, -150, -400, "#5A6B80"), Btn("CloseButton", "X", 70, 70, 270, 400, "#C0392B"),
                                    Btn("LeftArrow", "<", 70, 90, -270, 250, "#41597A"), Btn("RightArrow", ">", 70, 90, 270, 250, "#41597A")});
  for (auto& r : rows) panelChildren.push_back(std::move(r));
  // A full-screen layer that takes presses, so the list behind it cannot be scrolled or tapped. It
  // is the last child of the canvas, which draws it over everything else there.
  Json upgrade = Off(W("UpgradeUI", Stretch(),
                       Json::array({ImageC("#000000B0", true),
                                    Json{{"type", "UpgradeUI"},
                                         {"PropItems", rowRefs},
                                         {"BackButton", Ref(up + "/Panel/BackButton")},
                                         {"CloseButton", Ref(up + "/Panel/CloseButton")},
                                         {"leftArrowButton", Ref(up + "/Panel/LeftArrow")},
                                         {"rightArrowButton", Ref(up + "/Panel/RightArrow")},
                                         {"modelName", Ref(up + "/Panel/modelName")},
                                         {"levelText", Ref(up + "/Panel/levelText")},
                                         {"UIModelControl", Ref(up + "/Panel/Preview")}}}),
                       Json::array({Box("Panel", 660, 900, 0, 0, "#2E3F55", panelChildren)})));
  // Spans y -555 to 475, below the title. The mask clips tiles that scroll out, and the background
  // takes presses so that a drag can also begin between the blocks. Content is pinned by its top
  // edge, so added height extends it downwards.
  Json scroll = Box("Scroll", 720, 1030, 0, -40, "#00000040",
                    Json::array({W("Content", Rt(700, 100, 0, 0, 0.5, 1, 0.5, 1))}),
                    Json::array({Json{{"type", "RectMask2D"}},
                                 Json{{"type", "ScrollRect"}, {"content", Ref("Canvas/Scroll/Content")}, {"horizontal", false}, {"vertical", true}}}),
                    true);
  // The preview stages stand 20 apart along x, from 1000 here to 1120 for the role preview screen.
  // A new stage needs an x of its own, or its camera will also see another screen's model.
  return Screen("CardUI",
                Json::array({ImageC("#1E2A3A", true), Anim("Screen"),
                             Json{{"type", "CardUI"},
                                  {"ScrollContentRectTrans", Ref("Canvas/Scroll/Content")},
                                  {"RoleClassItem", Ref(tpl)},
                                  {"backButton", Ref("Canvas/backButton")},
                                  {"upgradeUI", Ref(up)}}}),
                Json::array({Label("Title", "Allies", 400, 60, 0, 570, 44, "#FFFFFF", "MiddleCenter", true), scroll, block,
                             Btn("backButton", "Back", 160, 70, -280, 570, "#5A6B80"), upgrade}),
                Json::array({Stage("UpgradeStage", 1000)}));
}

// A body kind on the slime screen's strip and the slime level that opens it. The role serves as
// node name, reference path and RoleType at once, so it may appear only once in the strip.
struct SlimeIcon {
  std::string role;
  int level;
};

Json SlimeScreen(int propRows, int maxLevel) {
  const std::string c = "Canvas";
  Json rowRefs = Json::array();
  Json children = Json::array({Label("Title", "Slime", 400, 60, 0, 570, 44, "#FFFFFF", "MiddleCenter", true),
                               Label("CurrentLevelText", "Lv.1", 200, 70, -150, 440, 44, "#FFFFFF", "MiddleCenter", true),
                               Label("Arrow", ">>", 80, 70, 0, 440, 40, "#FFE45C"),
                               Label("NextLevelText", "Lv.2", 200, 70, 150, 440, 44, "#7CFC6A", "MiddleCenter", true),
                               Btn("backButton", "Back", 160, 70, -280, 570, "#5A6B80"),
                               Off(Label("BackFinger", "TAP", 100, 50, -280, 500, 30, "#FFE45C", "MiddleCenter", true))});
  // Fills rowRefs, which the SlimeUI component below copies, so the rows have to be made first.
  // From 320 downwards four rows fit: the fourth is centred at 68 and ends at 32, above the
  // strip's top edge at 20.
  for (auto& r : PropRows(c, propRows, 320, rowRefs)) children.push_back(std::move(r));
  // The strip: milestones every few levels, and the body kinds they open.
  Json strip = Json::array();
  // The last milestone is the highest level. It must differ from the four before it, or two nodes
  // would share a name and their references would be ambiguous; GenerateScreens passes at least
  // 20. The five entries land at x -280, -140, 0, 140 and 280.
  const std::vector<int> milestones = {1, 5, 10, 15, maxLevel};
  for (size_t i = 0; i < milestones.size(); ++i) {
    const std::string name = "Milestone" + std::to_string(milestones[i]);
    const std::string p = c + "/Strip/" + name;
    // LockGo and LockAnimator point at the same node. Its Animator is written disabled, so the
    // lock lies still over the level until something enables the animation.
    strip.push_back(W(name, Rt(120, 60, -280 + 140.0 * static_cast<double>(i), 60), Json::array({ImageC("#41597A"),
                        Json{{"type", "SlimeLevelHolder"}, {"_level", milestones[i]}, {"LockGo", Ref(p + "/Lock")}, {"LockAnimator", Ref(p + "/Lock")}}}),
                      Json::array({Label("Level", "Lv." + std::to_string(milestones[i]), 120, 60, 0, 0, 26),
                                   Box("Lock", 120, 60, 0, 0, "#000000A0", Json::array({Label("Text", "LOCK", 120, 60, 0, 0, 22)}),
                                       Json::array({Json{{"type", "Animator"}, {"controller", "Animators/UI/Screens/MilestoneLock"}, {"enabled", false}},
                                                    Json{{"type", "AnimationEventCallback"}}}))})));
  }
  // Five entries, like the milestones, so that both rows share the same columns. The columns are
  // computed from the index: a sixth icon would be centred at 420, beyond the strip's half width
  // of 360.
  const std::vector<SlimeIcon> icons = {{"MeleeSoldier", 2}, {"Soldier", 4}, {"Car", 6}, {"Hydrant", 8}, {"Tank", 12}};
  for (size_t i = 0; i < icons.size(); ++i) {
    const std::string p = c + "/Strip/" + icons[i].role;
    // The Lock box covers the icon but takes no presses, so a locked icon still passes a tap on to
    // the button of SlimeRoleTypeItem.
    strip.push_back(Box(icons[i].role, 110, 110, -280 + 140.0 * static_cast<double>(i), -40, "#2E3F55",
                        Json::array({Icon("ItemImage", 100, 100, 0, 0, ""), Label("Level", "Lv." + std::to_string(icons[i].level), 110, 30, 0, -70, 22),
                                     Box("Lock", 110, 110, 0, 0, "#000000B0", Json::array({Label("Text", "LOCK", 110, 40, 0, 0, 22)}))}),
                        Json::array({ButtonC(), Anim("SlimeRoleIcon"),
                                     Json{{"type", "SlimeRoleTypeItem"},
                                          {"ItemImage", Ref(p + "/ItemImage")},
                                          {"mLockGo", Ref(p + "/Lock")},
                                          {"RoleType", icons[i].role},
                                          {"PropButton", Ref(p)},
                                          {"_unlockLevel", icons[i].level}}}),
                        true));
  }
  children.push_back(W("Strip", Rt(720, 240, 0, -100), Json::array({ImageC("#00000040")}), strip));
  // The two Upgrade buttons share one rectangle, as on the card screen, and SlimeUI holds both.
  // The Learning labels are hints that start hidden and are reached through learningGoList, in
  // that order.
  children.push_back(W("UpdateGo", Rt(720, 200, 0, -400), Json::array(),
                       Json::array({PriceLine("Money", kCoinIcon, -220, 40, Label("moneyText", "0", 150, 44, 30, 0, 30, "#FFFFFF", "MiddleLeft")),
                                    PriceLine("Diamond", kDiamondIcon, -220, -20, Label("diamondText", "0", 150, 44, 30, 0, 30, "#FFFFFF", "MiddleLeft")),
                                    Btn("upgradeBtn", "Upgrade", 260, 100, 160, 10, "#3CA55C"),
                                    Btn("notEnoughBtn", "Upgrade", 260, 100, 160, 10, "#7A7A7A"),
                                    Off(Label("Learning1", "TAP HERE", 200, 40, 160, 90, 28, "#FFE45C", "MiddleCenter", true)),
                                    Off(Label("Learning2", "^", 60, 40, 160, -70, 36, "#FFE45C"))})));
  children.push_back(Off(Label("UpgradeEffect", "LEVEL UP!", 300, 60, 0, 520, 40, "#FFE45C", "MiddleCenter", true)));
  // Added last so that the popup is drawn over the whole screen. Its stage name must match the
  // "ShowStage" given to Screen below.
  children.push_back(RoleShowOnlyNode(c + "/RoleShowOnly", "ShowStage"));
  return Screen("SlimeUI",
                Json::array({ImageC("#1E2A3A", true), Anim("SlimeScreen"),
                             Json{{"type", "SlimeUI"},
                                  {"PropItems", rowRefs},
                                  {"CurrentLevelText", Ref(c + "/CurrentLevelText")},
                                  {"NextLevelText", Ref(c + "/NextLevelText")},
                                  {"backButton", Ref(c + "/backButton")},
                                  {"RoleShowOnly", Ref(c + "/RoleShowOnly")},
                                  {"mUpgradeEffectGo", Ref(c + "/UpgradeEffect")},
                                  {"learningGoList", Json::array({Ref(c + "/UpdateGo/Learning1"), Ref(c + "/UpdateGo/Learning2")})},
                                  {"backFingerGo", Ref(c + "/BackFinger")},
                                  {"diamondText", Ref(c + "/UpdateGo/Diamond/diamondText")},
                                  {"moneyText", Ref(c + "/UpdateGo/Money/moneyText")},
                                  {"upgradeBtn", Ref(c + "/UpdateGo/upgradeBtn")},
                                  {"notEnoughBtn", Ref(c + "/UpdateGo/notEnoughBtn")},
                                  {"UpdateGo", Ref(c + "/UpdateGo")}}}),
                children, Json::array({Stage("ShowStage", 1020)}));
}

// The path must be the full path of this button, its name included. With number false the level
// label is left out along with its reference, so the component never points at a node that does
// not exist. The Lock overlay takes no presses; a tap on a locked skin still reaches the button.
Json SkinButton(const std::string& path, const std::string& name, double x, double y, bool number) {
  Json children = Json::array({Icon("Icon", 90, 90, 0, 6, "")});
  if (number) children.push_back(Label("Number", "", 100, 30, 0, -44, 22, "#FFFFFF", "MiddleCenter", true));
  children.push_back(Off(Box("Lock", 110, 110, 0, 0, "#000000B0", Json::array({Label("Text", "LOCK", 110, 40, 0, 0, 22)}))));
  children.push_back(Off(Box("Selected", 110, 24, 0, 60, "#3CA55C", Json::array({Label("Text", "ON", 110, 24, 0, 0, 18, "#FFFFFF", "MiddleCenter", true)}))));
  Json item{{"type", "SkinItem"}, {"skinIcon", Ref(path + "/Icon")}, {"lockGo", Ref(path + "/Lock")}, {"selectedGo", Ref(path + "/Selected")}};
  if (number) item["skinLevelNumber"] = Ref(path + "/Number");
  return Box(name, 110, 110, x, y, "#41597A", children, Json::array({ButtonC(), item}), true);
}

// The slot has no component of its own and SkinPanel receives only a reference to its root. The
// child names icon, skillName, level and lockMask are thus the only handle on its parts, and
// renaming one cuts it off without an error here. The mask starts visible, which shows a slot as
// locked.
Json SkillSlot(const std::string& name, double x, double y) {
  return Box(name, 130, 170, x, y, "#2E3F55",
             Json::array({Icon("icon", 80, 80, 0, 36, ""), Label("skillName", "", 136, 40, 0, -24, 18),
                          Label("level", "", 136, 40, 0, -60, 18, "#FFE45C"),
                          Box("lockMask", 130, 170, 0, 0, "#000000A0")}));
}

Json SkinScreen(int levels, int skills) {
  const std::string c = "Canvas";
  Json children = Json::array({Label("Title", "Skins", 400, 60, 0, 570, 44, "#FFFFFF", "MiddleCenter", true),
                               Btn("backButton", "Back", 160, 70, -280, 570, "#5A6B80")});
  Json items = Json::array(), specials = Json::array(), slots = Json::array();
  for (int i = 0; i < levels; ++i) {
    const std::string name = "Skin" + std::to_string(i + 1);
    // Five buttons to a row, 130 apart both ways. Index 7 is column 2 of row 1, so Skin8 stands at
    // x 0, y 310.
    children.push_back(SkinButton(c + "/" + name, name, -260 + 130.0 * (i % 5), 440 - 130.0 * (i / 5), true));
    items.push_back(Ref(c + "/" + name));
  }
  // Division rounded up: 20 levels use 4 rows and 21 would use 5. The special skins go one row
  // lower with an extra gap of 20, which for 20 levels puts them at y -100. The skills heading
  // further down has a fixed place, so 20 levels is as far as the skin rows can grow without
  // moving it.
  const int rowsUsed = (levels + 4) / 5;
  for (int i = 0; i < 4; ++i) {
    // Special skins are numbered from 101 to keep their names apart from the level skins, which
    // count from 1. Their row is centred on its own, at x -195, -65, 65 and 195.
    const std::string name = "Skin" + std::to_string(101 + i);
    children.push_back(SkinButton(c + "/" + name, name, -195 + 130.0 * i, 440 - 130.0 * rowsUsed - 20, false));
    specials.push_back(Ref(c + "/" + name));
  }
  children.push_back(Label("SkillTitle", "Skills", 300, 44, 0, -250, 32, "#FFFFFF", "MiddleCenter", true));
  for (int k = 0; k < skills; ++k) {
    const std::string name = "Skill" + std::to_string(k + 1);
    // Five slots to a row again; index 6 gives x -140, y -560. A third row would lie wholly below
    // the 1280 high layout, so the grid holds ten skills.
    children.push_back(SkillSlot(name, -280 + 140.0 * (k % 5), -370 - 190.0 * (k / 5)));
    slots.push_back(Ref(c + "/" + name));
  }
  return Screen("SkinPanel",
                Json::array({ImageC("#1E2A3A", true), Anim("SkinScreen"),
                             Json{{"type", "SkinPanel"}, {"backButton", Ref(c + "/backButton")}, {"skinItems", items}, {"specialSkinItems", specials}, {"skillItems", slots}}}),
                children);
}

Json SkillItemPrefab() {
  // A stand-alone prefab without a canvas, so it has to be placed under one. As with the skin
  // screen's slots, its parts carry no references and are known only by their names, and the NEW
  // badge starts hidden.
  return W("skillItem", Rt(150, 180, 0, 0),
           Json::array({ImageC("#2E3F55")}),
           Json::array({Icon("icon", 80, 80, 0, 40, ""), Label("skillName", "", 150, 44, 0, -22, 20),
                        Label("level", "", 150, 44, 0, -60, 20, "#FFE45C"),
                        Off(Box("new", 60, 28, 44, 78, "#E03A3A", Json::array({Label("Text", "NEW", 60, 28, 0, 0, 18)})))}));
}

Json NewSkinScreen() {
  const std::string c = "Canvas";
  // Written without children and given to NewSkinPanel as skillRootGo. The layout group centres
  // whatever is put under it, so the items need no positions of their own.
  Json skills = W("Skills", Rt(640, 190, 0, -170),
                  Json::array({Json{{"type", "HorizontalLayoutGroup"}, {"spacing", 16}, {"childAlignment", "MiddleCenter"}}}));
  // The canvas image is black at B0, that is 176 of 255 or about 69 percent, so the screen below
  // stays visible. Because it takes presses, that screen cannot be operated meanwhile. The egg,
  // selling and unlock dialogs use the same backdrop.
  return Screen("NewSkinPanel",
                Json::array({ImageC("#000000B0", true), Anim("Screen"),
                             Json{{"type", "NewSkinPanel"},
                                  {"slimeName", Ref(c + "/Bg/slimeName")},
                                  {"uIModelControl", Ref(c + "/Bg/Preview")},
                                  {"skillRootGo", Ref(c + "/Bg/Skills")},
                                  {"getBtn", Ref(c + "/Bg/getBtn")},
                                  {"bgRect", Ref(c + "/Bg")}}}),
                Json::array({Box("Bg", 680, 900, 0, 0, "#2E3F55",
                                 Json::array({Label("Title", "New Slime!", 500, 56, 0, 390, 40, "#FFE45C", "MiddleCenter", true),
                                              Label("slimeName", "", 500, 50, 0, 330, 34), Preview("Preview", 420, 360, 0, 110, "SlimeStage"), skills,
                                              Btn("getBtn", "Get", 240, 90, 0, -370, "#3CA55C")}))}),
                Json::array({Stage("SlimeStage", 1040)}));
}

Json EggChangeScreen() {
  const std::string c = "Canvas";
  // The old level stands left of the arrow and the new one right of it. The "Lv.1" texts only fill
  // the space until EggChangePanel writes the real levels through its two references.
  return Screen("EggChangePanel",
                Json::array({ImageC("#000000B0", true),
                             Json{{"type", "EggChangePanel"},
                                  {"yesBtn", Ref(c + "/Panel/yesBtn")},
                                  {"noBtn", Ref(c + "/Panel/noBtn")},
                                  {"uiEggModelControl", Ref(c + "/Panel/Preview")},
                                  {"oldLvText", Ref(c + "/Panel/oldLvText")},
                                  {"newLvText", Ref(c + "/Panel/newLvText")}}}),
                Json::array({Box("Panel", 640, 640, 0, 0, "#2E3F55",
                                 Json::array({Label("Question", "Swap the egg?", 560, 56, 0, 260, 36, "#FFFFFF", "MiddleCenter", true),
                                              Preview("Preview", 560, 300, 0, 60, "EggStage"),
                                              Label("oldLvText", "Lv.1", 180, 50, -150, -120, 32, "#FFFFFF", "MiddleCenter", true),
                                              Label("Arrow", ">>", 80, 50, 0, -120, 32, "#FFE45C"),
                                              Label("newLvText", "Lv.1", 180, 50, 150, -120, 32, "#7CFC6A", "MiddleCenter", true),
                                              Btn("noBtn", "No", 200, 84, -130, -240, "#C0392B"), Btn("yesBtn", "Yes", 200, 84, 130, -240, "#3CA55C")}))}),
                Json::array({Stage("EggStage", 1060)}));
}

Json RecycleScreen() {
  const std::string c = "Canvas";
  // The price line is named "Price" here and not after its resource, hence the path
  // Panel/Price/diamondText. This dialog shows an icon instead of a model, so it has no stage.
  return Screen("SlimeRecyclePanel",
                Json::array({ImageC("#000000B0", true),
                             Json{{"type", "SlimeRecyclePanel"},
                                  {"yesBtn", Ref(c + "/Panel/yesBtn")},
                                  {"noBtn", Ref(c + "/Panel/noBtn")},
                                  {"slimeLevel", Ref(c + "/Panel/slimeLevel")},
                                  {"slimeIcon", Ref(c + "/Panel/slimeIcon")},
                                  {"diamondText", Ref(c + "/Panel/Price/diamondText")}}}),
                Json::array({Box("Panel", 600, 560, 0, 0, "#2E3F55",
                                 Json::array({Label("Question", "Sell this slime?", 520, 56, 0, 220, 36, "#FFFFFF", "MiddleCenter", true),
                                              Icon("slimeIcon", 150, 150, 0, 70, ""), Label("slimeLevel", "Lv.1", 200, 50, 0, -30, 32, "#FFFFFF", "MiddleCenter", true),
                                              PriceLine("Price", kDiamondIcon, 0, -100, Label("diamondText", "0", 150, 44, 30, 0, 32, "#FFFFFF", "MiddleLeft")),
                                              Btn("noBtn", "No", 200, 84, -130, -200, "#C0392B"), Btn("yesBtn", "Yes", 200, 84, 130, -200, "#3CA55C")}))}));
}

Json ShopScreen() {
  const std::string c = "Canvas";
  const std::string e = c + "/shopRoleItem";
  // The template for one role on sale. Its selected, locked, owned, price, buy and new parts are
  // all written inactive, so the prefab shows no state until ShopRoleItem turns some of them on.
  // Unlock and PriceRoot stand at the same height and are meant as alternatives. buyBtn lies over
  // the tile's own button and takes the press within its area.
  Json entry = Off(Box("shopRoleItem", 220, 300, 0, 0, "#41597A",
                       Json::array({Off(Box("Selected", 220, 12, 0, 144, "#FFE45C")), Icon("itemImage", 130, 130, 0, 62, ""),
                                    Label("itemName", "", 210, 36, 0, -22, 24, "#FFFFFF", "MiddleCenter", true),
                                    Off(Box("Lock", 40, 40, 80, 120, "#000000C0", Json::array({Label("Text", "L", 40, 40, 0, 0, 22)}))),
                                    Off(Label("Unlock", "OWNED", 210, 36, 0, -66, 24, "#7CFC6A", "MiddleCenter", true)),
                                    Off(W("PriceRoot", Rt(210, 40, 0, -66), Json::array(),
                                          Json::array({Icon("Icon", 34, 34, -50, 0, kCardIcon), Label("priceText", "0", 130, 40, 30, 0, 26, "#FFFFFF", "MiddleLeft", true)}))),
                                    Off(W("Buy", Rt(200, 50, 0, -116), Json::array(), Json::array({Btn("buyBtn", "Buy", 200, 50, 0, 0, "#3CA55C")}))),
                                    Off(Box("New", 60, 28, -70, 126, "#E03A3A", Json::array({Label("Text", "NEW", 60, 28, 0, 0, 18)})))}),
                       Json::array({ButtonC(),
                                    Json{{"type", "ShopRoleItem"},
                                         {"selectedGo", Ref(e + "/Selected")},
                                         {"lockGo", Ref(e + "/Lock")},
                                         {"unlockGo", Ref(e + "/Unlock")},
                                         {"priceRootGo", Ref(e + "/PriceRoot")},
                                         {"buyGo", Ref(e + "/Buy")},
                                         {"buyBtn", Ref(e + "/Buy/buyBtn")},
                                         {"bgBtn", Ref(e)},
                                         {"priceText", Ref(e + "/PriceRoot/priceText")},
                                         {"itemName", Ref(e + "/itemName")},
                                         {"itemImage", Ref(e + "/itemImage")},
                                         {"newGo", Ref(e + "/New")}}}),
                       true));
  const std::string l = c + "/lockedRoleItem";
  // Has the same 220 by 300 size as the role entry, which is also the cell size of the grid below,
  // so both kinds can share the list. Its button is the tile itself, hence the reference to its
  // own path.
  Json locked = Off(Box("lockedRoleItem", 220, 300, 0, 0, "#2A3444", Json::array({Label("Text", "?", 220, 120, 0, 30, 80, "#5A6B80", "MiddleCenter", true),
                                                                                 Label("Soon", "Coming soon", 210, 36, 0, -70, 22, "#8899AA")}),
                        Json::array({ButtonC(), Json{{"type", "ShopUnlockItem"}, {"bgBtn", Ref(l)}}}), true));
  // Three cells of 220 and two gaps of 20 make 700, the width of Content.
  Json grid{{"type", "GridLayoutGroup"}, {"cellSize", V2(220, 300)}, {"spacing", V2(20, 20)}, {"constraint", "FixedColumnCount"}, {"constraintCount", 3}};
  Json list = Box("Scroll", 720, 640, 0, -250, "#00000040", Json::array({W("Content", Rt(700, 900, 0, -150, 0.5, 1, 0.5, 1), Json::array({grid}))}),
                  Json::array({Json{{"type", "RectMask2D"}}, Json{{"type", "ScrollRect"}, {"content", Ref(c + "/Scroll/Content")}, {"horizontal", false}, {"vertical", true}}}),
                  true);
  // The mModelIconGo reference leaves the canvas and points at the effect node inside the preview
  // stage. Renaming the stage therefore affects this line as well as the Preview and Stage calls
  // below.
  return Screen("ShopUI",
                Json::array({ImageC("#1E2A3A", true), Anim("Screen"),
                             Json{{"type", "ShopUI"},
                                  {"shopRoleItem", Ref(e)},
                                  {"lockedRoleItem", Ref(l)},
                                  {"backButton", Ref(c + "/backButton")},
                                  {"ScrollContentRectTrans", Ref(c + "/Scroll/Content")},
                                  {"chooseItemName", Ref(c + "/chooseItemName")},
                                  {"chooseItemDesc", Ref(c + "/chooseItemDesc")},
                                  {"mModelIconGo", Ref("ShopStage/Effect")},
                                  {"_uiModelControl", Ref(c + "/Preview")}}}),
                Json::array({Label("Title", "Role Shop", 400, 60, 0, 570, 44, "#FFFFFF", "MiddleCenter", true),
                             Btn("backButton", "Back", 160, 70, -280, 570, "#5A6B80"), Preview("Preview", 400, 300, 0, 360, "ShopStage"),
                             Label("chooseItemName", "", 600, 50, 0, 180, 36, "#FFE45C", "MiddleCenter", true),
                             Label("chooseItemDesc", "", 640, 60, 0, 130, 24, "#FFFFFF"), list, entry, locked}),
                Json::array({Stage("ShopStage", 1080)}));
}

Json PropButton(const std::string& path, const std::string& type, const std::string& title, const std::string& icon, double x) {
  // The property type is also the node's name and part of each path, so two buttons in one panel
  // cannot have the same type.
  const std::string p = path + "/" + type;
  // The tip starts hidden and floats above the button: its lower edge is at y 110, while the
  // button ends at 75. It is the button's last child, so it is drawn over the rest.
  Json tip = Off(W("PropUpTip", Rt(260, 80, 0, 150), Json::array({ImageC("#000000A0"), Json{{"type", "Animator"}, {"controller", "Animators/UI/FlyTip"}},
                                                                   Json{{"type", "AnimationEventCallback"}}}),
                   Json::array({Label("PropUpTip:name", "", 250, 36, 0, 18, 24), Label("value", "", 250, 36, 0, -20, 28, "#7CFC6A", "MiddleCenter", true)})));
  // Mask darkens the button without taking presses, so a tap still gets through to it. The red dot
  // is 24 wide and centred at 108, 63, which tucks it exactly into the upper right corner of the
  // 240 by 150 button.
  return Box(type, 240, 150, x, 0, "#2E3F55",
             Json::array({Icon("Icon", 60, 60, -80, 30, icon), Label("Name", title, 140, 36, 30, 40, 26, "#FFFFFF", "MiddleLeft", true),
                          Label("levelText", "Lv.1", 140, 34, 30, 6, 24, "#FFE45C", "MiddleLeft"),
                          PriceLine("Price", kCoinIcon, 0, -42, Label("priceText", "0", 150, 40, 30, 0, 26, "#FFFFFF", "MiddleLeft", true)),
                          Off(Box("Mask", 240, 150, 0, 0, "#00000080")), Off(Box("RedDot", 24, 24, 108, 63, "#E03A3A")), tip}),
             Json::array({ButtonC(), Anim("PropLevelBtn"),
                          Json{{"type", "PropLevelBtn"},
                               {"levelText", Ref(p + "/levelText")},
                               {"priceText", Ref(p + "/Price/priceText")},
                               {"propType", type},
                               {"propUpTipGo", Ref(p + "/PropUpTip")},
                               {"maskGo", Ref(p + "/Mask")},
                               {"redDotGo", Ref(p + "/RedDot")}}}),
             true);
}

Json PropPanelScreen() {
  const std::string p = "Canvas/PropLevelUpPanel";
  // PropLevelUpPanel is written without references, so the names of the buttons and of Guide must
  // stay as they are for it to find them. Buttons 240 wide at x -135 and 135 leave a gap of 30
  // between them.
  Json panel = W("PropLevelUpPanel", Rt(560, 200, 0, -380), Json::array({Json{{"type", "CanvasGroup"}}, Anim("PropLevelUpPanel"), Json{{"type", "PropLevelUpPanel"}}}),
                 Json::array({PropButton(p, "DamageBonus", "Attack", "UI/Texture/UITexture/upgrade/upgrade/icon_attribute/DamageBonus", -135),
                              PropButton(p, "Hp", "Max HP", "UI/Texture/UITexture/upgrade/upgrade/icon_attribute/Hp", 135),
                              Off(Label("Guide", "TAP TO POWER UP", 400, 40, 0, 120, 28, "#FFE45C", "MiddleCenter", true))}));
  // The component sits on the panel and not on the canvas, which is why the canvas gets none. The
  // canvas starts active, and order 15 keeps it above the prompts but below the full screens.
  return Screen("PropLevelUpPanel", Json::array(), Json::array({panel}), Json::array(), true, 15);
}

Json UnlockNewRoleScreen() {
  const std::string c = "Canvas";
  return Screen("UnlockNewRoleUI",
                Json::array({ImageC("#000000B0", true), Anim("UnlockNewRole"),
                             Json{{"type", "UnlockNewRoleUI"},
                                  {"uiModelControl", Ref(c + "/Panel/Preview")},
                                  {"okButton", Ref(c + "/Panel/OK")},
                                  {"nameText", Ref(c + "/Panel/Name")}}}),
                Json::array({Box("Panel", 600, 700, 0, 0, "#2E3F55",
                                 Json::array({Label("Title", "New body unlocked!", 540, 56, 0, 300, 36, "#FFE45C", "MiddleCenter", true),
                                              Preview("Preview", 440, 420, 0, 40, "UnlockStage"), Label("Name", "", 500, 50, 0, -200, 32),
                                              Btn("OK", "OK", 220, 84, 0, -290, "#3CA55C")}))}),
                Json::array({Stage("UnlockStage", 1100)}));
}

Json RoleShowOnlyScreen() {
  // The canvas and the popup inside it are both written inactive, so both have to be switched on
  // before it shows. The stage has the same name as the slime screen's but stands at 1120 instead
  // of 1020, so the two do not meet.
  return Screen("RoleShowOnly", Json::array(), Json::array({RoleShowOnlyNode("Canvas/RoleShowOnly", "ShowStage")}), Json::array({Stage("ShowStage", 1120)}),
                false);
}

Json CheckCanUpdateMark(bool heroHall) {
  // Both variants keep the same inner node name, so one animator path serves them. They differ in
  // the prefab's name and in the IsHeroHall flag.
  Json mark = W("CheckCanUpdate", Rt(60, 60, 0, 0),
                Json::array({ImageC("#E03A3A"), Json{{"type", "CanvasGroup"}}, Anim("CanUpdateMark"),
                             Json{{"type", "CheckCanUpdate"}, {"IsHeroHall", heroHall}, {"animator", Ref("Canvas/CheckCanUpdate")}}}),
                Json::array({Label("Text", "!", 60, 60, 0, 0, 44, "#FFFFFF", "MiddleCenter", true)}));
  return Screen(heroHall ? "CheckCanUpdateHero" : "CheckCanUpdateAlly", Json::array(), Json::array({mark}), Json::array(), true, 12);
}

Json UpgradeTriggerScreen() {
  // The prompt has no references either and sits in a canvas that starts active, so showing and
  // hiding it is left to its own component and the CanvasGroup.
  Json prompt = W("UpgradeTriggerUI", Rt(300, 90, 0, -200), Json::array({ImageC("#000000A0"), Json{{"type", "CanvasGroup"}}, Anim("TriggerPrompt"), Json{{"type", "UpgradeTriggerUI"}}}),
                  Json::array({Label("Text", "Upgrade", 300, 90, 0, 0, 36, "#FFE45C", "MiddleCenter", true)}));
  return Screen("UpgradeTriggerUI", Json::array(), Json::array({prompt}), Json::array(), true, 12);
}

// A role's preview model: a body of its class's colour and a head, with the "buy" state.
Json ShowModel(const std::string& role, const std::string& colour) {
  // ParseColor fills rgb, which Shade needs to derive the head's colour from the body's. The
  // factor of 1.3 sets the head apart from a body of the same hue.
  float rgb[3];
  ParseColor(colour, rgb);
  Json body = Node("Body", At(0, 0.8, 0), Shape("Capsule", colour), Json::array(), At(0.9, 0.8, 0.9));
  Json head = Node("Head", At(0, 1.85, 0), Shape("Sphere", Shade(rgb, 1.3f)), Json::array(), At(0.7, 0.7, 0.7));
  Json eye = Node("Eye", At(0, 1.9, -0.3), Shape("Sphere", "#1A1A1A"), Json::array(), At(0.18, 0.18, 0.1));
  Json n = Node("Show_" + role, At(0, 0, 0), Json::array({Json{{"type", "Animator"}, {"controller", "Animators/UI/Screens/ShowItem"}}}),
                Json::array({body, head, eye}));
  // The stage cameras are limited to this layer, so the model needs it to appear in a preview.
  n["layer"] = "UIModel";
  return n;
}

// Returns false after reporting the problem, and out then keeps its old value: a parse error is
// thrown before the assignment takes place. Catching it here lets the caller stop in an orderly
// way instead of ending the program.
bool ReadJson(const fs::path& file, Json& out) {
  std::string text;
  if (!ReadFile(file, text)) {
    Error(file.string(), "cannot read");
    return false;
  }
  try {
    out = Json::parse(text);
  } catch (const std::exception& e) {
    Error(file.string(), e.what());
    return false;
  }
  return true;
}

}  // namespace

// Call this with the four source files; it returns nothing and reports problems through Error. The
// counts are worked out first, as the builders take them as arguments, then the screens are
// written and finally the preview models.
void GenerateScreens(const fs::path& classConfig, const fs::path& roleInfo, const fs::path& propCollect, const fs::path& slimeLevels) {
  RoleClasses classes;
  Json roles, props;
  // Reading stops at the first of the three files that fails, and no prefab is written in that
  // case. The slime level file is handled more leniently further down.
  if (!ReadRoleClasses(classConfig, classes) || !ReadJson(roleInfo, roles) || !ReadJson(propCollect, props)) return;

  // Rows for the longest property list of a player role.
  std::map<std::string, int> perRole;
  // Counts the properties of each role; an entry without a UserType counts as a player's. If one
  // role has 3 and another 5, the screens get 5 rows, enough for either. With no entries at all
  // one row remains.
  for (const auto& p : props.value("props", Json::array()))
    if (p.value("UserType", std::string("Player")) == "Player") ++perRole[p.value("RoleType", std::string())];
  int propRows = 1;
  for (const auto& [role, n] : perRole) propRows = std::max(propRows, n);

  // A skin per slime level, a skill slot per distinct skill.
  int levels = 0;
  std::set<std::string> skills;
  // The level is counted before the column check, so a row with fewer than three columns still
  // gets its skin button and merely adds no skills.
  for (const Row& r : ReadRows(slimeLevels)) {
    ++levels;
    if (r.cols.size() < 3) continue;
    // The third column is a comma-separated list. Empty pieces are dropped and the set removes
    // repeats, so "a,b" and "b,c" make three slots. Blanks are not trimmed here: "a, b" would
    // yield " b" as a skill different from "b".
    std::stringstream in(r.cols[2]);
    for (std::string s; std::getline(in, s, ',');)
      if (!s.empty()) skills.insert(s);
  }
  // Reported, but the work goes on: the skin screen is then written without level skins and the
  // slime screen with 20 as its top level.
  if (levels == 0) Error(slimeLevels.string(), "no slime levels");

  EmitPrefab("UI/Prefabs/Screens/CardUI", CardScreen(propRows));
  // The lower bound of 20 keeps the last milestone apart from the fixed ones: 12 levels give 20,
  // and 25 give 25. The skin screen below gets the true count, as it makes one button per level.
  EmitPrefab("UI/Prefabs/Screens/SlimeUI", SlimeScreen(propRows, std::max(levels, 20)));
  EmitPrefab("UI/Prefabs/Screens/SkinPanel", SkinScreen(levels, static_cast<int>(skills.size())));
  EmitPrefab("UI/Prefabs/Screens/NewSkinPanel", NewSkinScreen());
  EmitPrefab("UI/Prefabs/Screens/EggChangePanel", EggChangeScreen());
  EmitPrefab("UI/Prefabs/Screens/SlimeRecyclePanel", RecycleScreen());
  EmitPrefab("UI/Prefabs/Screens/ShopUI", ShopScreen());
  EmitPrefab("UI/Prefabs/Screens/PropLevelUpPanel", PropPanelScreen());
  EmitPrefab("UI/Prefabs/Screens/UnlockNewRoleUI", UnlockNewRoleScreen());
  EmitPrefab("UI/Prefabs/Screens/RoleShowOnly", RoleShowOnlyScreen());
  EmitPrefab("UI/Prefabs/Screens/CheckCanUpdateHero", CheckCanUpdateMark(true));
  EmitPrefab("UI/Prefabs/Screens/CheckCanUpdateAlly", CheckCanUpdateMark(false));
  EmitPrefab("UI/Prefabs/Screens/UpgradeTriggerUI", UpgradeTriggerScreen());
  EmitPrefab("UI/Prefabs/MergeCanvas/skillItem", SkillItemPrefab());

  // Preview models: every role of the role classes in its class's colour, every special role
  // in a colour of its own.
  const auto& colours = ClassColours();
  // Remembers the roles already written. A role listed in two classes keeps the colour of the
  // class visited first, and the special roles below skip what the classes have covered.
  std::set<std::string> made;
  for (const auto& [cls, list] : classes) {
    // A class without a colour of its own falls back to grey, so its roles still get a model.
    auto it = colours.find(cls);
    const std::string colour = it == colours.end() ? "#B0B0B0" : it->second;
    for (const std::string& role : list)
      if (made.insert(role).second) EmitPrefab("Prefabs/AllItem/UIShowItem/Show_" + role, ShowModel(role, colour));
  }
  static const char* kSpecialColours[] = {"#E0C040", "#E060A0", "#60C0E0", "#A0E060", "#C080F0", "#F08040"};
  // Counts only the special roles that are written, since k advances inside the guarded statement.
  // The seventh starts again with the first colour, and the 6 must match the length of the list
  // above. Colours follow the order of the file, so a special role inserted early shifts the
  // colours of those after it.
  int k = 0;
  for (const auto& info : roles.value("RoleInfos", Json::array())) {
    const std::string role = info.value("roleType", std::string());
    // The flag is tested before the insert, so an ordinary role is not recorded in the set. A
    // special role that also belongs to a class keeps its class model and uses up no special
    // colour.
    if (info.value("specialRole", false) && made.insert(role).second)
      EmitPrefab("Prefabs/AllItem/UIShowItem/Show_" + role, ShowModel(role, kSpecialColours[k++ % 6]));
  }
}

}  // namespace contentgen
