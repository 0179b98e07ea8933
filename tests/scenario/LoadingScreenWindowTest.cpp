// In the window, the slime loading screen and its progress bar are on screen between the
// boot scene and the first real scene. Skipped where xvfb-run is not installed.
#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

fs::path GoolerExecutable() {
  if (const char* e = std::getenv("GOOLER_EXE")) return e;
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "gooler";
}

TEST(LoadingScreenWindow, TheSlimeScreenWithItsBarShowsWhileTheFirstSceneLoads) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path exe = GoolerExecutable();
  ASSERT_TRUE(fs::exists(exe)) << exe;
  const std::string tag = std::to_string(getpid());
  const fs::path dataDir = fs::temp_directory_path() / ("gooler_boot_" + tag);
  const fs::path out = fs::temp_directory_path() / ("gooler_boot_" + tag + ".png");
  fs::create_directories(dataDir);
  fs::remove(out);
  // SDL's system libraries keep a few allocations to the end; they are not ours.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" + exe.string() + "' --data-dir '" +
                          dataDir.string() + "' --screenshot '" + out.string() + "' --at 1.2 > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(out.c_str(), &w, &h, &n, 3);
  ASSERT_NE(px, nullptr) << "not a PNG: " << out;
  long bar = 0, background = 0;
  for (long i = 0; i < static_cast<long>(w) * h; ++i) {
    const unsigned char* p = px + i * 3;
    if (p[0] > 120 && p[0] < 165 && p[1] > 220 && p[2] > 85 && p[2] < 135) ++bar;             // the bar's fill
    if (p[0] > 20 && p[0] < 40 && p[1] > 48 && p[1] < 68 && p[2] > 32 && p[2] < 52) ++background;  // the screen
  }
  stbi_image_free(px);
  fs::remove(out);
  fs::remove_all(dataDir);
  EXPECT_GT(background, w * h / 2) << "the loading screen does not cover the window";
  // At 1.2 s the bar is about 60 % full.
  EXPECT_GT(bar, 2000);
}

}  // namespace
