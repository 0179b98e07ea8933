// Heads-up display costs: a rich text's kept layout against one that changes every frame.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "bench/BenchBudget.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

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
  t->Glyphs();
  for (auto _ : state) benchmark::DoNotOptimize(t->Glyphs().size());
  bench::ReportBudget(state);
}
BENCHMARK(BM_TextLayout_RichUnchanged);

void BM_TextLayout_RichChangedEachCall(benchmark::State& state) {
  engine::Log::SetConsole(false);
  engine::World world;
  engine::Text* t = RichText(world);
  const std::string a = t->text, b = "Lv.<color=#FFD54F><b>13</b></color> <size=20>Boss</size> 4/10";
  bool flip = false;
  for (auto _ : state) {
    t->text = (flip = !flip) ? b : a;
    benchmark::DoNotOptimize(t->Glyphs().size());
  }
  bench::ReportBudget(state);
}
BENCHMARK(BM_TextLayout_RichChangedEachCall);

}  // namespace
