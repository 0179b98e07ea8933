// The screens demo in the window, each screen opened by an input script on its button: the
// screen is drawn (not blank), its named texts have glyph pixels where the widget tree laid
// out headless puts them, and the preview shows its model's colour. Skipped where xvfb-run
// is not installed.
#include "engine/camera/Screen.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/ui/screens/ScreensDemo.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

namespace {

using testing_support::Screenshot;

// The channels of c run from 0 to 1 and are scaled to bytes by truncation, so 0.5 becomes 127 and
// a tolerance of 60 accepts 67 to 187, both ends included. Each of the three channels must pass by
// itself; alpha is not compared.
bool Near(const uint8_t* p, engine::Color c, int tolerance) {
  return std::abs(p[0] - static_cast<int>(c.r * 255)) <= tolerance && std::abs(p[1] - static_cast<int>(c.g * 255)) <= tolerance &&
         std::abs(p[2] - static_cast<int>(c.b * 255)) <= tolerance;
}

// The rectangle is clipped to the image before any pixel is read, so one that is empty or wholly
// outside gives 0. Edges are truncated and the far one is left out: x 10.6 with width 5 covers
// columns 10 to 14.
template <class F>
int Count(const Screenshot& s, engine::Rect r, F test) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(s.height, static_cast<int>(r.y + r.height)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(s.width, static_cast<int>(r.x + r.width)); ++x) n += test(s.At(x, y));
  return n;
}

struct ScreenCase {
  const char* button;
  const char* screen;  // the demo's name for it
  std::vector<std::string> texts;
  std::string preview;  // a preview widget whose model must show, or ""
};

TEST(ScreensDemoWindow, EachScreenOpensByItsButtonAndDrawsItsTextsAndModel) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const std::vector<ScreenCase> cases = {
      {"OpenCard", "Card", {"CardUI/Canvas/Title", "CardUI/Canvas/Scroll/Content/Melee/LevelText", "CardUI/Canvas/Scroll/Content/Melee/RoleClassName"}, ""},
      {"OpenUpgrade", "Upgrade", {"CardUI/Canvas/UpgradeUI/Panel/levelText", "CardUI/Canvas/UpgradeUI/Panel/PropItem1/Number"}, "CardUI/Canvas/UpgradeUI/Panel/Preview"},
      {"OpenSlime", "Slime", {"SlimeUI/Canvas/CurrentLevelText", "SlimeUI/Canvas/NextLevelText", "SlimeUI/Canvas/UpdateGo/Money/moneyText"}, ""},
      {"OpenSkin", "Skin", {"SkinPanel/Canvas/Title", "SkinPanel/Canvas/Skill1/level"}, ""},
      {"OpenShop", "Shop", {"ShopUI/Canvas/chooseItemName", "ShopUI/Canvas/Title"}, "ShopUI/Canvas/Preview"},
      {"OpenRecycle", "Recycle", {"SlimeRecyclePanel/Canvas/Panel/Price/diamondText", "SlimeRecyclePanel/Canvas/Panel/slimeLevel"}, ""},
      {"OpenEgg", "Egg", {"EggChangePanel/Canvas/Panel/oldLvText", "EggChangePanel/Canvas/Panel/newLvText"}, ""},
      {"OpenUnlock", "Unlock", {"UnlockNewRoleUI/Canvas/Panel/Title"}, "UnlockNewRoleUI/Canvas/Panel/Preview"},
      {"OpenProps", "Props", {"PropLevelUpPanel/Canvas/PropLevelUpPanel/Hp/levelText", "PropLevelUpPanel/Canvas/PropLevelUpPanel/Hp/Price/priceText"}, ""},
  };
  testing_support::TempDir dir;
  for (const ScreenCase& c : cases) {
    // ASSERT failures below leave the whole test, so later screens are not tried; EXPECT failures
    // let the loop go on.
    SCOPED_TRACE(c.button);
    // Headless at the window's size first: where the button is, and where things are drawn.
    testing_support::GameHarness harness;
    auto tw = harness.NewRun();
    engine::World& w = tw->world();
    // Set before the scene loads, so that button centres and text rectangles come out in the same
    // pixels as the window's picture, whose width is checked against 540 below.
    w.Service<engine::Screen>().SetSize(540, 960);
    tw->LoadScene("ScreensDemo");
    tw->Step(2);
    testing_support::UiDriver ui(*tw);
    const engine::Vec2 at = ui.Center(std::string("DemoButtons/") + c.button);
    const std::string script = dir.File(std::string(c.button) + ".txt");
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the window run reads it.
    std::ofstream(script) << "0.5 down 0 " << at.x << " " << at.y << "\n0.6 up 0 " << at.x << " " << at.y << "\n";
    // The same press in the headless world, so that both runs have the same screen open when they
    // are compared.
    ui.Click(std::string("DemoButtons/") + c.button);
    // Matches the window's timing: its finger lifts at 0.6 s and the picture is taken at 1.8 s,
    // 1.2 s later.
    tw->StepSeconds(1.2);
    w.Service<engine::UiSystem>().Layout();

    Screenshot shot;
    std::string error;
    ASSERT_TRUE(testing_support::RunForScreenshot("--scene ScreensDemo --input " + script, 1.8, shot, error)) << error;
    ASSERT_EQ(shot.width, 540);
    std::set<int> colours;
    // Samples one pixel in 37 and packs the top five bits of each channel into one key, so slight
    // shading differences do not count as new colours: 255, 128, 0 gives 31744 + 512 = 32256. A
    // picture of one flat colour would yield a single key.
    for (size_t i = 0; i < shot.rgb.size(); i += 3 * 37) colours.insert((shot.rgb[i] >> 3) << 10 | (shot.rgb[i + 1] >> 3) << 5 | shot.rgb[i + 2] >> 3);
    EXPECT_GT(colours.size(), 8u);

    for (const std::string& path : c.texts) {
      SCOPED_TRACE(path);
      engine::SceneObject* o = w.Find(path);
      ASSERT_NE(o, nullptr);
      auto* text = o->GetComponent<engine::Text>();
      // An empty text draws no glyphs, so the pixel count below would have nothing to find.
      ASSERT_FALSE(text->text.empty());
      const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
      EXPECT_GT(Count(shot, r, [&](const uint8_t* p) { return Near(p, text->color, 60); }), 15);
    }
    if (!c.preview.empty()) {
      engine::SceneObject* view = w.Find(c.preview);
      ASSERT_NE(view, nullptr);
      // The shown model's body colour, lit: within a wide tolerance of its material.
      engine::MeshRenderer* body = nullptr;
      // The name alone is not enough: the object must also be active and on the UIModel layer. If
      // several match, the last one found is used.
      for (engine::MeshRenderer* m : w.FindObjectsOfType<engine::MeshRenderer>())
        if (m->object().name() == "Body" && m->object().activeInHierarchy() && m->object().layer() == engine::Layers::NameToLayer("UIModel")) body = m;
      ASSERT_NE(body, nullptr);
      const engine::Rect r = view->GetComponent<engine::RectTransform>()->screenRect();
      EXPECT_GT(Count(shot, r, [&](const uint8_t* p) { return Near(p, body->material.color, 70); }), 200);
    }
  }
}

}  // namespace
