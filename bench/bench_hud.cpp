// Heads-up display costs. A stage of 300 moving enemies with their bars and ground markers
// (100 bars re-shown each second) and 20 bodies with counting-down bars, against the same
// stage without any heads-up display: the difference is what the displays cost per
// headless frame (median and 99th percentile reported). Then a kept rich-text layout against
// one that changes each call, and the rendered demo scene under the window's renderer.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/props/PropHolder.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/EnemyRoot.h"
#include "game/framework/core/EventManager.h"
#include "game/ui/hud/world/HudUI.h"

#include "bench/BenchBudget.h"
#include "tests/support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Walks its object round a small circle.
struct Walker : engine::Component {
  // Centre of the circle. Only x and z are read, so the object stays at height 0 whatever y holds.
  engine::Vec3 home{0};
  float t = 0;
  void Update() override {
    t += world().time().deltaTime();
    // The radius is 1 and t is in radians, so one lap takes about 6.28 s.
    transform().SetPosition({home.x + std::cos(t), 0, home.z + std::sin(t)});
  }
};

// Adds nothing to the base actor but its search style. BuildStage puts one on each of the 20
// bodies so that they carry health values.
class Stand : public game::ActorBase {
 public:
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
};

// Health properties shared by the enemies and the bodies. OnEnable is called by hand, and last, so
// that it runs on the filled-in fields.
game::PropBase HpCurve() {
  game::PropBase p;
  p.propType = game::PropType::Hp;
  p.baseValue = 100;
  p.addValue = 0;
  p.maxLevel = 999;
  p.IsNormalSumFormula = true;
  p.OnEnable();
  return p;
}

// What BuildStage hands back to the timed loop. The bars are plain pointers to components living
// in the world, so they may be used only while that world exists; both lists stay empty when the
// stage is built without displays.
struct HudStage {
  std::vector<game::HudUI*> enemyBars, bodyBars;
  engine::Ref<game::EnemyContainer> container;
};

// Builds the same actors whether or not hud is set. The flag gates only the display prefabs and
// the bar lists, so the gap between the two runs can be put down to the displays. Anything new
// that is not a display belongs outside those conditions.
void BuildStage(engine::World& w, bool hud, HudStage& out) {
  w.CreateObject("EventManager")->AddComponent<game::EventManager>();
  auto* cam = w.CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  cam->transform().SetPositionAndRotation({0, 30, -30}, engine::math::Euler({45, 0, 0}));
  if (hud) w.Instantiate("UI/Prefabs/Hud/StageHud");
  engine::SceneObject* players = w.CreateObject("PlayerContainer");
  players->AddComponent<game::PlayerContainer>();
  engine::SceneObject* partGo = w.CreateObject("LevelPart");
  // Created inactive and switched on after its component is attached. The enemy and body roots
  // below follow the same order, so their children and properties are complete before they are
  // activated.
  engine::SceneObject* cgo = w.CreateObjectInactive("EnemyContainer", &partGo->transform());
  auto* container = cgo->AddComponent<game::EnemyContainer>();
  cgo->SetActive(true);
  out.container = container;
  for (int i = 0; i < 300; ++i) {
    engine::SceneObject* root = w.CreateObjectInactive("EnemyRoot", &cgo->transform());
    root->AddComponent<game::EnemyRoot>();
    if (hud) w.Instantiate("UI/Prefabs/Hud/HudUI_Enemy", &root->transform());
    engine::SceneObject* body = w.CreateObject("Body", &root->transform());
    body->AddComponent<game::PropHolder>()->PropList = {HpCurve()};
    auto* e = body->AddComponent<game::EnemyBase>();
    // Every third enemy, starting with the first, is a car: 100 cars and 200 soldiers.
    e->roleType = i % 3 ? game::RoleType::Soldier : game::RoleType::Car;
    // Rows of 20, spaced 3 apart. Enemy 45 is in column 5 of row 2, so its circle is centred on x
    // = -15, z = 6.
    body->AddComponent<Walker>()->home = {static_cast<float>(i % 20) * 3 - 30, 0, static_cast<float>(i / 20) * 3};
    if (hud) w.Instantiate("UI/Prefabs/Hud/IndicatorArrowTip", &body->transform());
    root->SetActive(true);
    // Bars are added in enemy order, one per enemy, and the timed loop indexes the first 100 of
    // them directly.
    if (hud) out.enemyBars.push_back(root->GetComponentInChildren<game::HudUI>());
  }
  for (int i = 0; i < 20; ++i) {
    engine::SceneObject* root = w.CreateObjectInactive("BodyRoot", &players->transform());
    if (hud) w.Instantiate("UI/Prefabs/Hud/HudUI_Player", &root->transform());
    engine::SceneObject* body = w.CreateObject("Body", &root->transform());
    body->AddComponent<game::PropHolder>()->PropList = {HpCurve()};
    auto* a = body->AddComponent<Stand>();
    a->SetMaxHp(100);
    // Set after the maximum, leaving the body at 80 of 100, a partly filled bar.
    a->SetCurrentHp(80);
    body->AddComponent<Walker>()->home = {static_cast<float>(i) * 3 - 30, 0, -4};
    root->SetActive(true);
    if (hud) out.bodyBars.push_back(root->GetComponentInChildren<game::HudUI>());
  }
}

// Runs once per argument, 0 or 1, and collects its own sample for each frame, because the median
// and 99th percentile cannot be had from the benchmark library's mean time.
void BM_HudFrame(benchmark::State& state) {
  const bool hud = state.range(0) != 0;
  engine::Log::SetConsole(false);
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  HudStage stage;
  tw->LoadScene("Bench", [&](engine::World& w, engine::Scene&) { BuildStage(w, hud, stage); });
  engine::World& world = tw->world();
  if (game::EnemyContainer* c = stage.container.Get()) c->Active();
  // Half a second of untimed frames, so that start-up work does not land in the samples.
  for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);

  std::vector<double> ms;
  // Room for 65,536 samples up front, so the list rarely has to grow while the benchmark's own
  // timer is running.
  ms.reserve(1 << 16);
  long frame = 0;
  double left = 30;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // These calls sit after t0, so their cost counts towards the frame. The group moves on by ten
    // bars each time: frame 0 takes bars 0 to 9, frame 54 takes 90 to 99, and frame 60 starts
    // again at 0.
    if (hud) {
      // 100 bars re-shown each second (a tenth of them every 6th frame), 20 countdowns.
      if (frame % 6 == 0)
        for (size_t i = static_cast<size_t>(frame / 6 % 10) * 10, n = i + 10; i < n; ++i) stage.enemyBars[i]->UpdateHealth(true);
      left -= 1.0 / 60;
      // Starting over below 1 keeps the countdown from reaching zero, so the bars go on counting
      // for as long as the benchmark runs.
      if (left < 1) left = 30;
      // Passes the fraction left and the seconds left: at 15 s that is 0.5 and 15.
      for (game::HudUI* b : stage.bodyBars) b->ShowTime(static_cast<float>(left / 30), static_cast<float>(left));
    }
    world.Frame(1.0 / 60);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++frame;
  }
  // Both figures below are picked by position, so the samples must be in ascending order first.
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) {
    state.counters["median_ms"] = ms[ms.size() / 2];
    // With 200 samples this picks index 198. The upper bound keeps the index inside the list.
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
  }
}
// 0: the stage alone; 1: with every display.
BENCHMARK(BM_HudFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2);

// Gives both layout benchmarks the same label, so they differ only in whether the text changes
// between calls.
engine::Text* RichText(engine::World& w) {
  auto* canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
  auto* o = w.CreateObject("Label", &canvas->transform());
  o->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 80});
  auto* t = o->AddComponent<engine::Text>();
  t->fontSize = 26;
  t->text = "Lv.<color=#FFD54F><b>12</b></color> <size=20>Boss</size> 3/10";
  return t;
}

void BM_TextLayout_RichUnchanged(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  engine::Text* t = RichText(world);
  // The first layout is done here, untimed, so the loop measures repeated calls on text that has
  // not changed.
  t->Glyphs();
  for (auto _ : state) benchmark::DoNotOptimize(t->Glyphs().size());
  bench::ReportBudget(state);
}
BENCHMARK(BM_TextLayout_RichUnchanged);

void BM_TextLayout_RichChangedEachCall(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  engine::Text* t = RichText(world);
  // The two strings have the same length and tags and differ only in their digits, so each call
  // lays out an equal amount of text.
  const std::string a = t->text, b = "Lv.<color=#FFD54F><b>13</b></color> <size=20>Boss</size> 4/10";
  bool flip = false;
  for (auto _ : state) {
    // The label starts with a and flip becomes true on the first pass, so b comes first and every
    // iteration really changes the text.
    t->text = (flip = !flip) ? b : a;
    benchmark::DoNotOptimize(t->Glyphs().size());
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_TextLayout_RichChangedEachCall);

// The demo scene drawn (world frame + drawing, waiting for the GPU). Needs a display (run
// under xvfb-run for the software renderer); skipped without one.
void BM_RenderedFrame_HudDemo(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::WindowHostOptions o;
  o.hidden = true;
  // With vsync on, a frame could wait for the display's refresh, and that wait would be measured
  // as drawing cost.
  o.vsync = false;
  std::string error;
  auto host = engine::WindowHost::Create(o, &error);
  if (!host) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  testing_support::GameHarness harness;
  auto tw = harness.NewRun();
  engine::World& world = tw->world();
  // Set before the scene loads, so that its widgets are laid out for the size that is actually
  // drawn.
  world.Service<engine::Screen>().SetSize(host->drawableWidth(), host->drawableHeight());
  tw->LoadScene("HudDemo");
  // One full frame and draw before timing, to keep first-use costs out of the results.
  world.Frame(1.0 / 60);
  host->RenderOnly(world);
  for (auto _ : state) {
    world.Frame(1.0 / 60);
    host->RenderOnly(world);
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_RenderedFrame_HudDemo)->Unit(benchmark::kMillisecond);

}  // namespace
