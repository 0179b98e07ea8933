// The outside defence arena in the window: its card choice open over the arena (three ally
// cards, the re-roll button), and its victory panel with the row's reward. The scene is shown
// from a content folder whose copy of it has the panel open from the start; everything else
// is the shipped content.
#include "tests/support/TempDir.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// `dir` mirrors the content folder by links, with CrazyStageOut changed by `edit`.
void Overlay(const std::string& dir, const std::function<void(nlohmann::ordered_json&)>& edit) {
  const char* env = std::getenv("GOOLER_CONTENT_DIR");
  // The environment variable wins when it is set and not empty; otherwise the path compiled in
  // under the same name is used.
  const fs::path content = env && *env ? env : GOOLER_CONTENT_DIR;
  // Scenes is left out because it has to be a real folder here: through a link, the scene written
  // below would land in the source content.
  for (const auto& e : fs::directory_iterator(content))
    if (e.path().filename() != "Scenes") fs::create_symlink(e.path(), fs::path(dir) / e.path().filename());
  fs::create_directories(fs::path(dir) / "Scenes");
  // The one edited scene gets no link for the same reason, as opening a link for writing truncates
  // the file it points to.
  for (const auto& e : fs::directory_iterator(content / "Scenes"))
    if (e.path().filename() != "CrazyStageOut.json") fs::create_symlink(e.path(), fs::path(dir) / "Scenes" / e.path().filename());
  std::ifstream in(content / "Scenes/CrazyStageOut.json");
  nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
  edit(scene);
  // The temporary stream closes at the end of this statement, so the scene is complete on disk
  // before a run reads it.
  std::ofstream(fs::path(dir) / "Scenes/CrazyStageOut.json") << scene.dump(1);
}

// Returns a pointer into the tree, so a change made through it ends up in the scene that Overlay
// writes; null when no direct child has the name.
nlohmann::ordered_json* Child(nlohmann::ordered_json& node, const std::string& name) {
  // On an object without "children" the lookup adds a null entry, over which the loop runs zero
  // times.
  for (auto& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

nlohmann::ordered_json* Common(nlohmann::ordered_json& scene) {
  for (auto& o : scene["objects"])
    if (o.value("name", "") == "Common") return &o;
  return nullptr;
}

long Count(const testing_support::Screenshot& shot, int r, int g, int b) {
  long n = 0;
  for (long i = 0; i < static_cast<long>(shot.width) * shot.height; ++i) {
    const uint8_t* p = shot.rgb.data() + i * 3;
    // A pixel counts when each channel is at most 13 away from the wanted one: for red 0x3F (63)
    // that is 50 to 76.
    n += std::abs(p[0] - r) < 14 && std::abs(p[1] - g) < 14 && std::abs(p[2] - b) < 14;
  }
  return n;
}

void Keep(const testing_support::Screenshot& shot, const char* name) {
  const char* dir = std::getenv("GOOLER_SHOTS");
  if (!dir) return;
  // The folder has to exist already, since opening the stream does not create it.
  std::ofstream f(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
  f << "P6\n" << shot.width << " " << shot.height << "\n255\n";
  f.write(reinterpret_cast<const char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
}

TEST(CrazyWindow, TheCardChoiceAndTheVictoryPanelOverTheArena) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string error;
  testing_support::Screenshot cards, win;
  {
    testing_support::TempDir dir;
    Overlay(dir.path(), [](nlohmann::ordered_json& scene) {
      // Each step is dereferenced at once, so the whole path from Common down to the panel must
      // exist in the scene.
      nlohmann::ordered_json* panel = Child(*Child(*Child(*Common(scene), "UIRoot"), "CanvasPanels"), "CardChoosePanel");
      (*panel)["active"] = true;
    });
    ASSERT_TRUE(testing_support::RunForScreenshot("--content '" + dir.path() + "' --scene CrazyStageOut", 1.5, cards, error)) << error;
  }
  Keep(cards, "crazy_cards");
  // Limits given as a share of this area scale with the shot: for 540 by 960, area / 40 is 12960
  // pixels. The titles use fixed pixel counts instead.
  const long area = static_cast<long>(cards.width) * cards.height;
  EXPECT_GT(Count(cards, 0x3F, 0x51, 0xB5), area / 40) << "three ally faces";
  EXPECT_GT(Count(cards, 0x00, 0x89, 0x7B), area / 400) << "the re-roll button";
  EXPECT_GT(Count(cards, 0xFF, 0xD5, 0x4F), 150) << "the title";
  {
    testing_support::TempDir dir;
    Overlay(dir.path(), [](nlohmann::ordered_json& scene) {
      nlohmann::ordered_json* panel = Child(*Child(*Child(*Common(scene), "UIRoot"), "CanvasPanels"), "CrazyStageSuccessPanel");
      (*panel)["active"] = true;
    });
    ASSERT_TRUE(testing_support::RunForScreenshot("--content '" + dir.path() + "' --scene CrazyStageOut", 1.5, win, error)) << error;
  }
  Keep(win, "crazy_victory");
  // The area still comes from the card shot, so these shares rely on both shots having one size.
  EXPECT_GT(Count(win, 0xF4, 0xF0, 0xE6), area / 10) << "the victory box";
  EXPECT_GT(Count(win, 0x4C, 0xAF, 0x50), area / 200) << "the continue button";
  EXPECT_GT(Count(win, 0x2E, 0x7D, 0x32), 300) << "the title";
}

}  // namespace
