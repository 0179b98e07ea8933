/*
 * Builds small widget trees, drives them with simulated touches and stepped frames, and compares
 * click counts, positions and event logs with values worked out by hand. Widget and AddButton hang
 * the objects on one shared canvas, and the driver finds them by their path from the root, so
 * names and parents are part of each test. Changes to size or layout settings show up after a
 * frame has run, which is why tests step before reading rectangles. Y grows upwards, on the screen
 * as in local positions.
 */
#include "engine/camera/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Vec2;

struct UiFixture : ::testing::Test {
  testing_support::TestWorld tw;
  // Takes tw by reference at construction, so it must stay declared after it.
  testing_support::UiDriver ui{tw};
  engine::Canvas* canvas = nullptr;

  void SetUp() override {
    auto* common = tw.Create("Common");
    // The extra parent is why widget paths begin with "Common/CanvasTop".
    canvas = tw.Create("CanvasTop", &common->transform())->AddComponent<engine::Canvas>();
  }
  // A null parent means the canvas itself. Later siblings are drawn above earlier ones, so the
  // order of the calls decides which widget a touch meets first.
  engine::SceneObject* Widget(const char* name, engine::SceneObject* parent, Vec2 pos, Vec2 size) {
    auto* o = tw.Create(name, &(parent ? parent : &canvas->object())->transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    // This is the real size while both anchors coincide. Once a test spreads the anchors it
    // becomes the difference from the parent's extent, which may be negative.
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(pos);
    return o;
  }
  engine::Button* AddButton(const char* name, engine::SceneObject* parent, Vec2 pos, Vec2 size, int* clicks) {
    auto* o = Widget(name, parent, pos, size);
    o->AddComponent<engine::Image>();
    auto* b = o->AddComponent<engine::Button>();
    // Keeps the raw pointer, so the counter has to outlive the last click on the button.
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
};

TEST_F(UiFixture, PressGoesToTheTopmostInteractableWidgetAndNotThroughBlockingGroups) {
  int under = 0, top = 0, ok = 0;
  AddButton("Under", nullptr, {0, 0}, {200, 100}, &under);
  // Top spans x = 334 to 534 and Under 284 to 484, so they overlap at the centre, 384, and Under
  // alone is hit at 294.
  auto* topButton = AddButton("Top", nullptr, {50, 0}, {200, 100}, &top);
  auto* dialog = Widget("Dialog", nullptr, {0, 300}, {400, 300});
  AddButton("OK", dialog, {0, -50}, {120, 60}, &ok);

  ui.Click("Common/CanvasTop/Under");  // the centre of Under is covered by Top
  EXPECT_EQ(top, 1);
  EXPECT_EQ(under, 0);
  ui.TouchDown(0, {384 - 90, 640});  // a part of Under that Top does not cover
  ui.TouchUp(0, {384 - 90, 640});
  EXPECT_EQ(under, 1);
  ui.Click("Common/CanvasTop/Dialog/OK");
  EXPECT_EQ(ok, 1);

  // A full-screen panel with a canvas group blocks everything below it...
  auto* blocker = Widget("Blocker", nullptr, {0, 0}, {768, 1280});
  blocker->AddComponent<engine::Image>()->color = engine::Color(0, 0, 0, 0.5f);
  auto* group = blocker->AddComponent<engine::CanvasGroup>();
  ui.Click("Common/CanvasTop/Top");
  ui.Click("Common/CanvasTop/Dialog/OK");
  EXPECT_EQ(top, 1);
  EXPECT_EQ(ok, 1);
  // ...until it stops blocking raycasts.
  group->blocksRaycasts = false;
  ui.Click("Common/CanvasTop/Top");
  EXPECT_EQ(top, 2);

  // A group that is not interactable keeps its buttons from clicking but still catches the
  // pointer: the button below does not click either.
  auto* g2 = topButton->object().AddComponent<engine::CanvasGroup>();
  g2->interactable = false;
  ui.Click("Common/CanvasTop/Top");
  EXPECT_EQ(top, 2);
  EXPECT_EQ(under, 1);
  EXPECT_FALSE(topButton->IsInteractable());

  // An inactive button is not there at all.
  topButton->object().SetActive(false);
  ui.Click("Common/CanvasTop/Under");
  EXPECT_EQ(under, 2);
}

TEST_F(UiFixture, DragPastTheThresholdCancelsThePress) {
  int clicks = 0;
  auto* b = AddButton("OK", nullptr, {0, 0}, {200, 200}, &clicks);
  // The pointer moves yet stays within the threshold, so the release still counts.
  ui.Drag("Common/CanvasTop/OK", {6, 0});  // below the 10 px threshold: still a click
  EXPECT_EQ(clicks, 1);

  Vec2 c = ui.Center("Common/CanvasTop/OK");
  ui.TouchDown(0, c);
  EXPECT_TRUE(b->isPressed());
  EXPECT_TRUE(tw->Service<engine::UiSystem>().IsPointerOverWidget(0));
  // Moving 30 px crosses the threshold while staying inside the 200 px button, so it is the
  // distance that cancels the press and not leaving the widget.
  ui.TouchMove(0, c + Vec2(0, 30));
  ui.TouchMove(0, c);  // back over the button: the press stays cancelled
  ui.TouchUp(0, c);
  EXPECT_EQ(clicks, 1);

  // Releasing somewhere else never clicks.
  ui.TouchDown(0, c);
  // The button covers x = 284 to 484, so this release is far outside it.
  ui.TouchUp(0, {10, 10});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(UiFixture, DraggingInsideAScrollViewScrollsInsteadOfClicking) {
  auto* view = Widget("View", nullptr, {0, 0}, {300, 300});
  view->AddComponent<engine::Image>();
  view->AddComponent<engine::RectMask2D>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  auto* content = Widget("Content", view, {0, 0}, {300, 900});
  auto* crt = content->GetComponent<engine::RectTransform>();
  // Anchored and pivoted at the top centre, the content has y = 0 when its top meets the top of
  // the view, and y then reads as the distance scrolled.
  crt->anchorMin = crt->anchorMax = crt->pivot = Vec2(0.5f, 1);
  // Set again because the anchors it is measured from have just moved.
  crt->SetAnchoredPosition({0, 0});
  scroll->content = crt;
  scroll->horizontal = false;
  scroll->movementType = engine::ScrollMovementType::Clamped;
  // Without inertia the content stops with the finger, so the exact positions below hold.
  scroll->inertia = false;
  int clicks = 0;
  auto* item = AddButton("Item", content, {0, -100}, {200, 80}, &clicks);
  // Moves the anchor to the top of the content, so the item's centre lies 100 below it and the
  // item covers 60 to 140, in view at the start.
  item->object().GetComponent<engine::RectTransform>()->anchorMin = Vec2(0.5f, 1);
  item->object().GetComponent<engine::RectTransform>()->anchorMax = Vec2(0.5f, 1);

  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4);  // showing the top
  // The whole 200 reaches the content, with nothing lost to the drag threshold. The range is 900 -
  // 300 = 600, so the normalized position falls from 1 to 1 - 200 / 600, about 0.667.
  ui.Drag("Common/CanvasTop/View/Content/Item", {0, 200});
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(crt->anchoredPosition().y, 200, 1e-3);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 200.0f / 600.0f, 1e-4);
  // 200 + 2000 is cut to the range of 600. The view then shows 600 to 900 of the content, far past
  // the item at 60 to 140.
  ui.Drag("Common/CanvasTop/View", {0, 2000});  // clamped at the bottom end
  EXPECT_NEAR(crt->anchoredPosition().y, 600, 1e-3);
  // Clipped away: the item is outside the viewport now and cannot be hit.
  EXPECT_EQ(tw->Service<engine::UiSystem>().Raycast(ui.Center("Common/CanvasTop/View/Content/Item")), nullptr);
}

TEST_F(UiFixture, ElasticScrollSpringsBackAndInertiaCarriesOn) {
  auto* view = Widget("View", nullptr, {0, 0}, {300, 300});
  view->AddComponent<engine::Image>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  auto* content = Widget("Content", view, {0, 0}, {300, 900});
  auto* crt = content->GetComponent<engine::RectTransform>();
  crt->anchorMin = crt->anchorMax = crt->pivot = Vec2(0.5f, 1);
  crt->SetAnchoredPosition({0, 0});
  scroll->content = crt;
  scroll->horizontal = false;
  // Off for the first half, so the return to 0 comes from the spring alone.
  scroll->inertia = false;
  // The movement type is left at its default, which gives way past the end but by less than the
  // finger moved.
  ui.Drag("Common/CanvasTop/View", {0, -100});  // pulling the top down past its end
  EXPECT_LT(crt->anchoredPosition().y, -10);
  EXPECT_GT(crt->anchoredPosition().y, -100);  // it resists
  tw.StepSeconds(0.5);
  EXPECT_NEAR(crt->anchoredPosition().y, 0, 1e-3);

  scroll->inertia = true;
  ui.Drag("Common/CanvasTop/View", {0, 100}, 2);
  // Read straight after the release, so the growth measured below happened with no finger down.
  float released = crt->anchoredPosition().y;
  tw.Step(10);
  EXPECT_GT(crt->anchoredPosition().y, released + 5);  // still moving after the finger left
  EXPECT_LE(crt->anchoredPosition().y, 600 + 1e-3);
}

TEST_F(UiFixture, LayoutGroupsPlaceChildrenAsComputedByHand) {
  struct Case {
    const char* name;
    // In the flexible grid, 350 less padding leaves 330; three cells of 100 with two gaps of 10
    // take 320, so the fourth wraps to y = 10 + 100 + 10 = 120. The cells are 100 wide although
    // the children ask for 0.
    int kind;  // 0 horizontal, 1 vertical, 2 grid
    Vec2 size;
    // The first two values are the horizontal sides, the last two the vertical ones: {10, 10, 5,
    // 5} puts the first child at 10, 5.
    engine::RectOffset padding;
    float spacing;
    // For the centred row, 100 + 10 + 100 = 210 leaves 290 of 500, so it starts at 145 and the
    // second child at 255. Across the row, (100 - 50) / 2 = 25.
    engine::TextAnchor align;
    // Control lets the group set the child's size, expand shares out the spare room. Expanded
    // without control, children of 100 and 50 in 400 leave 250, so the slots are 225 and 175; each
    // child is centred in its slot, at 62.5 and at 225 + 62.5 = 287.5.
    bool control, expand;
    std::vector<Vec2> children;
    std::vector<engine::Rect> want;  // x, y of the top-left from the group's top-left, w, h
  };
  using A = engine::TextAnchor;
  const std::vector<Case> cases = {
      {"row, no expand", 0, {500, 100}, {10, 10, 5, 5}, 20, A::UpperLeft, false, false,
       {{100, 50}, {50, 80}}, {{10, 5, 100, 50}, {130, 5, 50, 80}}},
      {"row centred", 0, {500, 100}, {0, 0, 0, 0}, 10, A::MiddleCenter, false, false,
       {{100, 50}, {100, 50}}, {{145, 25, 100, 50}, {255, 25, 100, 50}}},
      {"row, controlled and expanded", 0, {400, 100}, {0, 0, 0, 0}, 0, A::UpperLeft, true, true,
       {{100, 50}, {100, 50}}, {{0, 0, 200, 100}, {200, 0, 200, 100}}},
      {"row, expanded slots", 0, {400, 100}, {0, 0, 0, 0}, 0, A::UpperCenter, false, true,
       {{100, 50}, {50, 50}}, {{62.5f, 0, 100, 50}, {287.5f, 0, 50, 50}}},
      {"column", 1, {200, 500}, {5, 5, 10, 10}, 15, A::UpperRight, false, false,
       {{100, 40}, {150, 60}}, {{95, 10, 100, 40}, {45, 65, 150, 60}}},
      {"column bottom", 1, {200, 500}, {0, 0, 0, 0}, 0, A::LowerLeft, false, false,
       {{100, 100}, {100, 100}}, {{0, 300, 100, 100}, {0, 400, 100, 100}}},
      {"grid flexible", 2, {350, 400}, {10, 10, 10, 10}, 10, A::UpperLeft, false, false,
       {{0, 0}, {0, 0}, {0, 0}, {0, 0}}, {{10, 10, 100, 100}, {120, 10, 100, 100}, {230, 10, 100, 100}, {10, 120, 100, 100}}},
  };
  int n = 0;
  for (const Case& c : cases) {
    auto* g = Widget(("G" + std::to_string(n++)).c_str(), nullptr, {0, 0}, c.size);
    auto* grt = g->GetComponent<engine::RectTransform>();
    engine::LayoutGroup* group = nullptr;
    if (c.kind == 2) {
      auto* grid = g->AddComponent<engine::GridLayoutGroup>();
      grid->spacing = {c.spacing, c.spacing};
      group = grid;
    } else {
      // The row and column groups share this base, so one block of settings serves both; the grid
      // has its own two-way spacing.
      engine::HorizontalOrVerticalLayoutGroup* hv = nullptr;
      if (c.kind == 0) hv = g->AddComponent<engine::HorizontalLayoutGroup>();
      else hv = g->AddComponent<engine::VerticalLayoutGroup>();
      hv->spacing = c.spacing;
      hv->childControlWidth = hv->childControlHeight = c.control;
      hv->childForceExpandWidth = hv->childForceExpandHeight = c.expand;
      group = hv;
    }
    group->padding = c.padding;
    group->childAlignment = c.align;
    std::vector<engine::RectTransform*> kids;
    for (size_t i = 0; i < c.children.size(); ++i)
      kids.push_back(Widget("C", g, {0, 0}, c.children[i])->GetComponent<engine::RectTransform>());
    tw.Step();
    // The rectangle's y is its lower edge, so the top is y plus height.
    Vec2 groupTopLeft(grt->rect().x, grt->rect().y + grt->rect().height);
    for (size_t i = 0; i < kids.size(); ++i) {
      engine::Rect r = kids[i]->rect();
      Vec2 lp(kids[i]->transform().localPosition());
      // The child's local position is where its pivot sits; adding the rectangle's left and top
      // edges gives its top-left corner, then taken relative to the group's.
      Vec2 tl = lp + Vec2(r.x, r.y + r.height) - groupTopLeft;
      EXPECT_NEAR(tl.x, c.want[i].x, 1e-3) << c.name << " child " << i;
      // The table counts downwards from the top while local y grows upwards, hence the sign.
      EXPECT_NEAR(-tl.y, c.want[i].y, 1e-3) << c.name << " child " << i;
      EXPECT_NEAR(r.width, c.want[i].width, 1e-3) << c.name << " child " << i;
      EXPECT_NEAR(r.height, c.want[i].height, 1e-3) << c.name << " child " << i;
    }
    // Each group sits at the same spot on the canvas, so the finished one is switched off before
    // the next is built.
    g->SetActive(false);
  }
}

TEST_F(UiFixture, ContentSizeFitterWrapsARowAndText) {
  auto* row = Widget("Row", nullptr, {0, 0}, {10, 10});
  auto* h = row->AddComponent<engine::HorizontalLayoutGroup>();
  h->spacing = 5;
  h->padding = {4, 4, 2, 2};
  auto* fit = row->AddComponent<engine::ContentSizeFitter>();
  fit->horizontalFit = engine::FitMode::PreferredSize;
  fit->verticalFit = engine::FitMode::PreferredSize;
  Widget("A", row, {0, 0}, {30, 20});
  Widget("B", row, {0, 0}, {40, 10});
  tw.Step();
  // Widths add up along the row with padding and spacing, 83 in all; the height takes the taller
  // child, 20, plus padding, 24 in all. The 10 x 10 given at creation is overwritten.
  EXPECT_EQ(row->GetComponent<engine::RectTransform>()->size(), Vec2(4 + 30 + 5 + 40 + 4, 2 + 20 + 2));

  auto* label = Widget("Label", nullptr, {0, -300}, {50, 50});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "Hello <b>world</b>";
  auto* lf = label->AddComponent<engine::ContentSizeFitter>();
  lf->horizontalFit = engine::FitMode::PreferredSize;
  tw.Step();
  float one = label->GetComponent<engine::RectTransform>()->size().x;
  // Writing the text is enough: the next frame measures it again and widens the label.
  text->text = "Hello <b>world</b> and more";
  tw.Step();
  EXPECT_GT(label->GetComponent<engine::RectTransform>()->size().x, one + 50);
}

// A laid-out tree settles, then one change is made; the next frame must place every widget
// the change moves, however deep. Panel stretches over the canvas (768 x 1280) less 68 x 80;
// Box hangs from Panel's top-right corner; Dot sits 5 units in from Box's lower-left corner.
TEST_F(UiFixture, SettledLayoutFollowsEveryChangeThatMovesAWidget) {
  using engine::RectTransform;
  struct Tree {
    engine::SceneObject *box, *dot, *other;
    RectTransform *prt, *brt;
  };
  using Change = std::function<void(Tree&, testing_support::TestWorld&)>;
  struct Case {
    const char* name;
    Change change;
    // The panel is 700 x 1200 around its centre, so its top-right corner, where the box hangs, is
    // 350, 600. The box's pivot is its own top-right corner, so its lower-left is -100, -50 and
    // the dot lies at -95, -45.
    Vec2 box, dot;  // local positions after the change
  };
  // Widening the inset to 168 leaves a 600 wide panel, so the box moves to 300. Anchoring the
  // panel to the left half gives 384 - 68 = 316, half of which is 158. On the shorter screen (640
  // - 80) / 2 = 280.
  const std::vector<Case> cases = {
      {"nothing", [](Tree&, auto&) {}, {350, 600}, {-95, -45}},
      {"box size written directly", [](Tree& t, auto&) { t.brt->sizeDelta = {200, 50}; }, {350, 600}, {-195, -45}},
      {"box pivot written directly", [](Tree& t, auto&) { t.brt->pivot = {0, 0}; }, {350, 600}, {5, 5}},
      {"panel resized by setter", [](Tree& t, auto&) { t.prt->SetSizeDelta({-168, -80}); }, {300, 600}, {-95, -45}},
      {"panel anchor written directly", [](Tree& t, auto&) { t.prt->anchorMax = {0.5f, 1}; }, {158, 600}, {-95, -45}},
      {"box moved, then panel resized",
       [](Tree& t, auto&) {
         // Moves the box 10 beyond the corner through the plain transform. The offset must survive
         // the resize: 300 + 10 = 310.
         t.box->transform().SetLocalPosition({360, 600, 0});
         t.prt->SetSizeDelta({-168, -80});
       },
       {310, 600}, {-95, -45}},
      {"box re-parented", [](Tree& t, auto&) { t.box->transform().SetParent(&t.other->transform(), false); }, {150, 150}, {-95, -45}},
      {"dot hidden while box grows, then shown",
       [](Tree& t, testing_support::TestWorld& w) {
         // The box grows during a frame in which the dot is inactive, so the dot has to catch up
         // when shown again.
         t.dot->SetActive(false);
         t.brt->sizeDelta = {200, 50};
         w.Step();
         t.dot->SetActive(true);
       },
       {350, 600}, {-195, -45}},
      {"screen half as tall", [](Tree&, testing_support::TestWorld& w) { w->Service<engine::Screen>().SetSize(768, 640); }, {350, 280}, {-95, -45}},
  };
  for (const Case& c : cases) {
    Tree t{};
    // Negative because the anchors set just below stretch the panel over the canvas, and the size
    // is then what is taken off.
    auto* panel = Widget("Panel", nullptr, {0, 0}, {-68, -80});
    t.prt = panel->GetComponent<RectTransform>();
    t.prt->anchorMin = {0, 0};
    t.prt->anchorMax = {1, 1};
    t.box = Widget("Box", panel, {0, 0}, {100, 50});
    t.brt = t.box->GetComponent<RectTransform>();
    t.brt->anchorMin = t.brt->anchorMax = t.brt->pivot = {1, 1};
    t.dot = Widget("Dot", t.box, {5, 5}, {10, 10});
    auto* drt = t.dot->GetComponent<RectTransform>();
    drt->anchorMin = drt->anchorMax = {0, 0};
    t.other = Widget("Other", nullptr, {0, 0}, {300, 300});
    // Several quiet frames first, so that the change meets a settled layout with nothing left to
    // do from the building.
    tw.Step(3);
    c.change(t, tw);
    // A single frame must be enough for the change to reach both the box and the dot inside it.
    tw.Step();
    EXPECT_EQ(Vec2(t.box->transform().localPosition()), c.box) << c.name;
    EXPECT_EQ(Vec2(t.dot->transform().localPosition()), c.dot) << c.name;
    panel->SetActive(false);
    // Needs its own call, since it is not under the panel; in one case the box has moved here.
    t.other->SetActive(false);
    // Undoes the case that halves the screen, so the next tree starts from the same canvas.
    tw->Service<engine::Screen>().SetSize(768, 1280);
  }
}

TEST(RichText, TagsBecomeRunsAndBadTagsStayText) {
  // Closing tags leave no empty runs, and the inner size ends with its own tag. The unknown tag
  // comes back as text, no longer bold because the bold tag was closed before it.
  auto runs = engine::ParseRichText("a<color=#FF0000>red<size=20>big</size></color><b>bold</b><x>", engine::Color::White(), 10, false, true);
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].text, "red");
  EXPECT_EQ(runs[1].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(runs[2].text, "big");
  EXPECT_EQ(runs[2].size, 20);
  EXPECT_EQ(runs[3].text, "bold");
  EXPECT_TRUE(runs[3].bold);
  EXPECT_EQ(runs[4].text, "<x>");
  EXPECT_FALSE(runs[4].bold);
  // The last argument switches tag reading off, so the markup stays in one run.
  auto plain = engine::ParseRichText("<b>x</b>", engine::Color::White(), 10, false, false);
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].text, "<b>x</b>");
}

// A stick-like handler: down, drag and up with positions converted into its own rectangle.
struct Stick : engine::Component, engine::IPointerDownHandler, engine::IDragHandler, engine::IPointerUpHandler {
  std::vector<std::string> log;
  Vec2 local{0};
  void Note(const char* what, engine::PointerEventData& e) {
    // Converts from screen pixels before logging, so entries are in canvas units whatever the
    // scale. The casts then drop the fraction towards zero.
    GetComponent<engine::RectTransform>()->ScreenToLocal(e.position, local);
    log.push_back(std::string(what) + " " + std::to_string(static_cast<int>(local.x)) + "," + std::to_string(static_cast<int>(local.y)));
  }
  void OnPointerDown(engine::PointerEventData& e) override { Note("down", e); }
  void OnDrag(engine::PointerEventData& e) override { Note("drag", e); }
  void OnPointerUp(engine::PointerEventData& e) override { Note("up", e); }
};

TEST_F(UiFixture, StickGetsLocalPositionsOnAScaledCanvasAndTouchesAreSeparatePointers) {
  tw->Service<engine::Screen>().SetSize(384, 640);  // half the reference: scale 0.5
  auto* area = Widget("Area", nullptr, {0, 0}, {768, 1280});
  area->AddComponent<engine::Image>();
  auto* stick = area->AddComponent<Stick>();
  int clicks = 0;
  // Created after the area and so above it: a touch here goes to the button and leaves no entry in
  // the stick's log.
  AddButton("Fire", nullptr, {300, 500}, {100, 100}, &clicks);  // above the area

  ui.TouchDown(0, {192, 320});        // the centre
  // Pressed while the first finger is still held. Its press and release must neither end the
  // stick's drag nor be lost themselves.
  ui.TouchDown(1, ui.Center("Common/CanvasTop/Fire"));
  ui.TouchMove(0, {192 + 50, 320});   // 50 px = 100 canvas units
  ui.TouchUp(1, ui.Center("Common/CanvasTop/Fire"));
  // The release point differs from the last move, so a drag is logged before the up. 25 px down at
  // scale 0.5 are 50 units, hence -50.
  ui.TouchUp(0, {192 + 50, 320 - 25});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(stick->log, (std::vector<std::string>{"down 0,0", "drag 100,0", "drag 100,-50", "up 100,-50"}));
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
}

TEST_F(UiFixture, ToggleNotifiesOnlyOnChangeAndDataBoundCallsReachHandlers) {
  auto* o = Widget("Sound", nullptr, {0, 0}, {100, 100});
  o->AddComponent<engine::Image>();
  auto* t = o->AddComponent<engine::Toggle>();
  std::vector<bool> seen;
  t->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
  // The toggle starts on, so this writes the value it already has and must not notify.
  t->SetIsOn(true);  // already on
  ui.Click("Common/CanvasTop/Sound");
  t->SetIsOn(true);
  t->SetIsOnWithoutNotify(false);
  // The click turned it off and the next call on again. The silent change to false at the end
  // leaves no entry.
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));

  struct Panel : engine::Component {
    int opened = 0;
    // Registers the handler under a name, which is how the button's call, holding just an object
    // and a string, finds it.
    void Awake() override { RegisterMessage("OnSettingClick", [this](const engine::MessageArg&) { ++opened; }); }
  };
  auto* panel = tw.Create("Panel")->AddComponent<Panel>();
  int clicks = 0;
  auto* b = AddButton("Settings", nullptr, {0, 300}, {100, 100}, &clicks);
  // This call and the listener added by AddButton both run on the same click, so each counter ends
  // at 1.
  b->onClickCalls.push_back({&panel->object(), "OnSettingClick"});
  ui.Click("Common/CanvasTop/Settings");
  EXPECT_EQ(panel->opened, 1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
