/*
 * Replaces the global allocation operators with counting ones, builds two canvases full of layout
 * groups, images and tagged texts, and runs the per-frame UI work sixty times. A warm-up pass
 * comes first, so buffers that grow on first use are filled before the counter is read. After that
 * the counter must not move.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations, to show that layout, pointer hit tests and kept text layouts allocate nothing per
// frame. The replaced operators pair malloc with free; g++ cannot see that through the
// inlining and warns about a mismatch that is not there.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because operator new may run on several threads. It is constant-initialised, so
// allocations made by static constructors before main find it ready.
std::atomic<long> gAllocs{0};
}
void* operator new(std::size_t n) {
  ++gAllocs;
  // A request for zero bytes asks for one, since malloc(0) may return null and that would be taken
  // for running out of memory.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// Reports failure by returning null instead of throwing, as the nothrow form must.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  ++gAllocs;
  return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(UiFrame, LayoutRaycastsAndUnchangedTextsAllocateNothingOnceWarm) {
  testing_support::TestWorld tw;
  for (int c = 0; c < 2; ++c) {
    auto* canvas = tw.Create(c ? "Top" : "Bottom")->AddComponent<engine::Canvas>();
    canvas->sortingOrder = c;
    auto* row = tw.Create("Row", &canvas->object().transform());
    row->AddComponent<engine::RectTransform>()->sizeDelta = {700, 100};
    row->AddComponent<engine::HorizontalLayoutGroup>()->spacing = 4;
    auto* grid = tw.Create("Grid", &canvas->object().transform());
    grid->AddComponent<engine::RectTransform>()->sizeDelta = {400, 400};
    grid->AddComponent<engine::GridLayoutGroup>();
    for (int i = 0; i < 6; ++i)
      for (auto* parent : {row, grid}) {
        auto* o = tw.Create("Cell", &parent->transform());
        o->AddComponent<engine::RectTransform>()->sizeDelta = {80, 80};
        o->AddComponent<engine::Image>();
      }
    for (int i = 0; i < 4; ++i) {
      auto* o = tw.Create("Label", &canvas->object().transform());
      o->AddComponent<engine::RectTransform>()->sizeDelta = {200, 60};
      // Gives "Lv.12 boss" to "Lv.15 boss" with the number coloured, so the tag parser has work to
      // do if a layout is not kept.
      o->AddComponent<engine::Text>()->text = "Lv.<color=#FF0000>" + std::to_string(i + 12) + "</color> boss";
    }
  }

  auto& ui = tw->Service<engine::UiSystem>();
  tw.Step();
  ui.Layout();
  ASSERT_NE(ui.Raycast({384, 640}), nullptr);
  ASSERT_EQ(ui.RootCanvasesInDrawOrder().size(), 2u);
  std::vector<engine::Text*> texts;
  // Each call adds to the same vector: four labels from each of two canvases give the 8 checked
  // next.
  for (engine::Canvas* c : ui.RootCanvasesInDrawOrder()) c->object().GetComponentsInChildren(texts);
  ASSERT_EQ(texts.size(), 8u);
  size_t glyphs = 0;
  // Part of the warm-up: it makes every text lay itself out before counting starts.
  for (engine::Text* t : texts) glyphs += t->Glyphs().size();
  ASSERT_GT(glyphs, 0u);

  const long before = gAllocs.load();
  // Adding up the results shows that the loop really found widgets and glyphs.
  int hits = 0;
  for (int i = 0; i < 60; ++i) {
    ui.Layout();
    // Twelve points across the middle of the canvas, x = 0 to 704 in steps of 64.
    for (float x = 0; x < 768; x += 64) hits += ui.Raycast({x, 640}) != nullptr;
    hits += static_cast<int>(ui.RootCanvasesInDrawOrder().size());
    // An unchanged text, even one with tags, is neither parsed nor laid out again.
    for (engine::Text* t : texts) hits += static_cast<int>(t->Glyphs().size());
  }
  EXPECT_EQ(gAllocs.load() - before, 0);
  EXPECT_GT(hits, 0);
}

}  // namespace
