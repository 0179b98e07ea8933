// One rendered frame (world frame + drawing, waiting for the GPU) of 300 shapes and 200
// widgets, reported beside the 16.7 ms budget. Needs a display (run under xvfb-run for the
// software renderer); skipped without one.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

namespace {

// Builds one fixed scene that two benchmarks share: the first times the world frame together with
// drawing it, the second the world frame alone. Comparing them shows how much of a frame goes into
// drawing. The scene has a camera, a field of coloured shapes and a canvas whose grid lays out the
// widgets. Both benchmarks set the screen size before their first frame, which runs untimed, so
// that the widgets are laid out for that size before measuring starts.
void BuildScene(engine::World& w) {
  auto* cam = w.CreateObject("Main Camera");
  cam->transform().SetPosition({0, 18, -30});
  cam->transform().SetEulerAngles({30, 0, 0});
  cam->AddComponent<engine::Camera>();
  const engine::PrimitiveType kinds[] = {engine::PrimitiveType::Box, engine::PrimitiveType::Sphere, engine::PrimitiveType::Capsule,
                                         engine::PrimitiveType::Cylinder};
  for (int i = 0; i < 300; ++i) {
    auto* o = w.CreateObject("Shape");
    // Fifteen rows of 20 shapes, 2 apart. Shape 47 is in column 7 of row 2, so it stands at x =
    // -5, z = 4.
    o->transform().SetPosition({static_cast<float>(i % 20) * 2.0f - 19, 0.5f, static_cast<float>(i / 20) * 2.0f});
    // The four kinds take turns, giving 75 shapes of each.
    o->AddComponent<engine::MeshFilter>()->mesh = kinds[i % 4];
    // Red rises and blue falls with the index, so no two shapes have the same material colour.
    o->AddComponent<engine::MeshRenderer>()->material.color = {0.2f + 0.003f * static_cast<float>(i), 0.5f, 0.8f - 0.002f * static_cast<float>(i), 1};
  }
  auto* canvas = w.CreateObject("Canvas")->AddComponent<engine::Canvas>();
  auto* grid = w.CreateObject("Grid", &canvas->transform());
  auto* rt = grid->AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with no extra size stretch the grid over the whole canvas. The
  // labels use the same setting to fill their cells.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  auto* g = grid->AddComponent<engine::GridLayoutGroup>();
  g->cellSize = {70, 50};
  g->spacing = {4, 4};
  // Each cell holds an image and a text label, so 100 cells make the 200 widgets.
  for (int i = 0; i < 100; ++i) {
    auto* cell = w.CreateObject("Cell", &grid->transform());
    auto* img = cell->AddComponent<engine::Image>();
    img->color = {0.1f, 0.1f, 0.1f, 0.6f};
    if (i % 10 == 0) img->sprite = "UI/Bench/missing_icon";  // the named flat rectangle
    auto* label = w.CreateObject("Label", &cell->transform());
    auto* lrt = label->AddComponent<engine::RectTransform>();
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 1};
    lrt->sizeDelta = {0, 0};
    auto* t = label->AddComponent<engine::Text>();
    t->text = "Lv." + std::to_string(i);
    t->fontSize = 22;
    t->alignment = engine::TextAnchor::MiddleCenter;
  }
}

void BM_RenderedFrame_300Shapes200Widgets(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::WindowHostOptions o;
  o.hidden = true;
  // Keeps the wait for a display refresh out of the measured time.
  o.vsync = false;
  std::string error;
  auto host = engine::WindowHost::Create(o, &error);
  // Without a display there is no host, and the benchmark is reported as skipped, along with the
  // host's error text, before a scene is built.
  if (!host) {
    state.SkipWithError(("no display: " + error).c_str());
    return;
  }
  engine::World world;
  world.scenes().Register("Bench", [](engine::World& w, engine::Scene&) { BuildScene(w); });
  world.scenes().LoadScene("Bench");
  world.Service<engine::Screen>().SetSize(host->drawableWidth(), host->drawableHeight());
  world.Frame(1.0 / 60);
  // Drawn once before the loop, so that work done only for the first draw is not measured.
  host->RenderOnly(world);
  for (auto _ : state) {
    world.Frame(1.0 / 60);
    host->RenderOnly(world);
  }
  auto& st = host->renderer().stats();
  state.counters["meshes"] = st.meshes;
  state.counters["widgets"] = st.graphics;
  state.counters["draw_calls"] = st.drawCalls;
  bench::ReportBudget(state);
  // Names the graphics interface in use beside the result, since timings from the two are not
  // directly comparable.
  state.SetLabel(host->isGles() ? "GLES" : "GL core");
}
// Wall time: most of a software-rendered frame is spent on the rasteriser's threads.
BENCHMARK(BM_RenderedFrame_300Shapes200Widgets)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same scene's world frame alone (widget layout included), no display needed.
void BM_WorldFrame_300Shapes200Widgets(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  world.scenes().Register("Bench", [](engine::World& w, engine::Scene&) { BuildScene(w); });
  world.scenes().LoadScene("Bench");
  // There is no window to take a size from here, so a fixed portrait size is set by hand.
  world.Service<engine::Screen>().SetSize(540, 960);
  world.Frame(1.0 / 60);
  for (auto _ : state) world.Frame(1.0 / 60);
  bench::ReportBudget(state);
}
BENCHMARK(BM_WorldFrame_300Shapes200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
