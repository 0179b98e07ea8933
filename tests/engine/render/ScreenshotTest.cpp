// Runs the game under a virtual X display and checks what the renderer drew. Skipped where
// xvfb-run is not installed.
#include "engine/core/AppPaths.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Walks PATH entry by entry, skipping empty ones, and stops after the piece that has no colon
// behind it. An unset PATH counts as not found.
bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string p = path;
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return false;
}

fs::path GoolerExecutable() {
  // The environment variable wins, for builds laid out differently.
  if (const char* e = std::getenv("GOOLER_EXE")) return e;
  // Tests live in <build>/tests, the game in <build>/app.
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "gooler";
}

struct Counts {
  long yellowTop = 0, red = 0, green = 0, blue = 0, distinct = 0;
};

TEST(Screenshot, DemoSceneShowsColouredShapesAndItsLabel) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
  fs::path exe = GoolerExecutable();
  ASSERT_TRUE(fs::exists(exe)) << exe;
  // The process id keeps test runs that overlap from sharing a picture.
  fs::path out = fs::temp_directory_path() / ("gooler_shot_" + std::to_string(getpid()) + ".png");
  // A file left by an earlier run must not pass as the result of this one.
  fs::remove(out);
  // SDL's system libraries keep a few allocations to the end; they are not ours.
  std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" + exe.string() + "' --scene RenderDemo --screenshot '" +
                    out.string() + "' --at 1 --log error --data-dir '" + engine::AppPaths::DataDirectory() + "' > /dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << cmd;
  int w = 0, h = 0, n = 0;
  // The final 3 asks for RGB whatever the PNG holds, so the pixel stride below is 3 and not n.
  unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "not a PNG: " << out;
  Counts c;
  std::vector<bool> seen(1 << 15);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
      int r = p[0], g = p[1], b = p[2];
      // Keeps the top five bits of each channel, which gives 32768 possible keys and makes
      // near-equal shades count once. Pure yellow (255, 255, 0) becomes 31 * 1024 + 31 * 32 =
      // 32736.
      int key = (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3);
      if (!seen[static_cast<size_t>(key)]) {
        seen[static_cast<size_t>(key)] = true;
        ++c.distinct;
      }
      // At a height of 960 this looks at rows 0 to 191. The colour limits are loose so that
      // blended edges do not decide the result.
      if (r > 200 && g > 200 && b < 90 && y < h / 5) ++c.yellowTop;  // the label's glyphs
      if (r > 150 && g < 70 && b < 70) ++c.red;
      if (g > 140 && r < 90 && b < 110) ++c.green;
      if (b > 150 && r < 90 && g < 130) ++c.blue;
    }
  stbi_image_free(px);
  fs::remove(out);
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  EXPECT_GT(c.distinct, 40) << "the frame looks blank";
  EXPECT_GT(c.yellowTop, 400) << "the label's pixels are missing";
  EXPECT_GT(c.red, 2000);
  EXPECT_GT(c.green, 2000);
  EXPECT_GT(c.blue, 2000);
}

}  // namespace
