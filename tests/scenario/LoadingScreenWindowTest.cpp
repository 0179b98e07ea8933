// In the window, the slime loading screen and its progress bar are on screen between the
// boot scene and the first real scene. Skipped where xvfb-run is not installed.
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadingScreenWindow, TheSlimeScreenWithItsBarShowsWhileTheFirstSceneLoads) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::Screenshot shot;
  std::string error;
  ASSERT_TRUE(testing_support::RunForScreenshot("", 1.2, shot, error)) << error;
  const int w = shot.width, h = shot.height;
  long bar = 0, background = 0;
  for (long i = 0; i < static_cast<long>(w) * h; ++i) {
    const unsigned char* p = shot.rgb.data() + i * 3;
    if (p[0] > 120 && p[0] < 165 && p[1] > 220 && p[2] > 85 && p[2] < 135) ++bar;             // the bar's fill
    if (p[0] > 20 && p[0] < 40 && p[1] > 48 && p[1] < 68 && p[2] > 32 && p[2] < 52) ++background;  // the screen
  }
  EXPECT_GT(background, w * h / 2) << "the loading screen does not cover the window";
  // At 1.2 s the bar is about 60 % full.
  EXPECT_GT(bar, 2000);
}

}  // namespace
