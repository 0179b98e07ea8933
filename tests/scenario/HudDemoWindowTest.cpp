// The heads-up demo in the window: what the renderer drew agrees with the widget tree laid
// out headless at the same size (texts have glyph pixels, fills their colour up to their
// amount, enemy bars above their actors). Skipped where xvfb-run is not installed.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/enemies/EnemyBase.h"
#include "game/ui/hud/world/HudUI.h"
#include "tests/support/GameHarness.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using testing_support::Screenshot;

bool Near(const uint8_t* p, engine::Color c, int tolerance = 40) {
  return std::abs(p[0] - static_cast<int>(c.r * 255)) <= tolerance && std::abs(p[1] - static_cast<int>(c.g * 255)) <= tolerance &&
         std::abs(p[2] - static_cast<int>(c.b * 255)) <= tolerance;
}

// Pixels inside `r` (screen pixels, from the bottom-left) that pass `test`.
template <class F>
int Count(const Screenshot& s, engine::Rect r, F test) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(s.height, static_cast<int>(r.y + r.height)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(s.width, static_cast<int>(r.x + r.width)); ++x) n += test(s.At(x, y));
  return n;
}

// The share of the middle row of `r` that has the colour `c`.
float FilledShare(const Screenshot& s, engine::Rect r, engine::Color c) {
  const int y = static_cast<int>(r.y + r.height * 0.5f);
  int hits = 0, total = 0;
  for (int x = static_cast<int>(std::ceil(r.x)); x < static_cast<int>(r.x + r.width); ++x, ++total)
    hits += x >= 0 && x < s.width && Near(s.At(x, y), c, 30);
  return total ? static_cast<float>(hits) / static_cast<float>(total) : 0;
}

TEST(HudDemoWindow, WhatIsDrawnMatchesTheWidgetsLaidOutHeadless) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  Screenshot shot;
  std::string error;
  ASSERT_TRUE(testing_support::RunForScreenshot("--scene HudDemo", 1.0, shot, error)) << error;

  // Not blank: a screen of many colours.
  std::set<int> colours;
  for (size_t i = 0; i < shot.rgb.size(); i += 3 * 37) colours.insert((shot.rgb[i] >> 3) << 10 | (shot.rgb[i + 1] >> 3) << 5 | shot.rgb[i + 2] >> 3);
  EXPECT_GT(colours.size(), 40u);

  // The same scene headless, at the window's size.
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  engine::World& w = tw->world();
  w.Service<engine::Screen>().SetSize(shot.width, shot.height);
  tw->LoadScene("HudDemo");
  tw->Step(60);
  w.Service<engine::UiSystem>().Layout();

  auto rectOf = [&](const char* path) {
    engine::SceneObject* o = w.Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
  };
  for (const char* text : {"StageHud/KillPanel/Number", "StageHud/StageProgress/LevelName", "StageHud/ControlPanel/TimeFill/Time",
                           "StageHud/HpBarControl/BossRoot/BossText", "StageHud/CollectSlimeUI/Total"}) {
    SCOPED_TRACE(text);
    ASSERT_FALSE(w.Find(text)->GetComponent<engine::Text>()->text.empty());
    const engine::Color ink = w.Find(text)->GetComponent<engine::Text>()->color;
    EXPECT_GT(Count(shot, rectOf(text), [&](const uint8_t* p) { return Near(p, ink, 60); }), 20);
  }
  for (const char* fill : {"StageHud/HpBarControl/BossRoot/Fill", "StageHud/ControlPanel/TimeFill"}) {
    SCOPED_TRACE(fill);
    const auto* img = w.Find(fill)->GetComponent<engine::Image>();
    EXPECT_NEAR(FilledShare(shot, rectOf(fill), img->color), img->fillAmount, 0.06f);
  }

  // Each shown enemy bar: above its actor on screen, red up to its fill.
  engine::Camera* cam = engine::Camera::Main(w);
  ASSERT_NE(cam, nullptr);
  int checked = 0;
  for (game::HudUI* bar : w.FindObjectsOfType<game::HudUI>()) {
    if (bar->_userType != game::UserType::Enemy || !bar->hpRootGo->activeInHierarchy() || bar->hpCanvasGroup->alpha < 1) continue;
    const engine::Vec3 foot = cam->WorldToScreenPoint(bar->followTrans->position());
    const engine::Rect r = bar->mHpFillImage->rectTransform()->screenRect();
    EXPECT_GT(r.y, foot.y);
    EXPECT_NEAR(r.center().x, foot.x, r.width * 0.5f);
    EXPECT_NEAR(FilledShare(shot, r, bar->mHpFillImage->color), bar->mHpFillImage->fillAmount, 0.12f) << bar->followTrans->object().name();
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

}  // namespace
