#pragma once
// Runs the game executable in a window under a virtual X display and reads the screenshot
// it wrote. Tests that use it skip themselves where xvfb-run is not installed.
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

bool HaveXvfb();
// The gooler executable of this build (or $GOOLER_EXE).
std::filesystem::path GoolerExecutable();

struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // rows from the top
  // The pixel at x, y counted from the bottom-left, as screen points are.
  const uint8_t* At(int x, int yFromBottom) const {
    return &rgb[(static_cast<size_t>(height - 1 - yFromBottom) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
  }
};

// Starts the game (fresh data folder, holding a copy of `startData`'s files when given) with
// `arguments`, takes its screenshot at `atSeconds` and loads it; false (with `error` set) when
// the run or the image failed.
bool RunForScreenshot(const std::string& arguments, double atSeconds, Screenshot& out, std::string& error,
                      const std::filesystem::path& startData = {});
// The same with a shot at each of `atSeconds` (one run), in that order.
bool RunForScreenshots(const std::string& arguments, const std::vector<double>& atSeconds, std::vector<Screenshot>& out,
                       std::string& error, const std::filesystem::path& startData = {});

// " --frame-seconds 1/60": a replay of touches recorded headless must step the same frames,
// not the measured ones, or a loaded machine plays it differently.
std::string ReplayFrameArgument();

// Where something must show in a shot: a screen point the headless world projects it to, and
// what its pixels look like.
struct Spot {
  std::string what;
  engine::Vec3 screen;  // x, y from the bottom left
  std::function<bool(int, int, int)> looks;
};

// Whether a projected point (x, y from the bottom left, z its depth) falls in front of the
// camera and within a shot of that size.
inline bool OnScreen(const engine::Vec3& p, int width, int height) {
  return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x < width && p.y < height;
}
// Whether any pixel within `r` of the spot looks right.
bool Seen(const Screenshot& s, const Spot& spot, int r);
// The same hue family as `c`: its strongest channel leads, by a margin.
std::function<bool(int, int, int)> LikeColour(const engine::Color& c);

}  // namespace testing_support
