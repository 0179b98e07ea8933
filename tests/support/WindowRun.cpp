/*
 * Starts the game as a child process under a virtual display, has it write PNGs into the temp
 * folder and decodes them to RGB bytes. Both run functions follow one path: check the executable,
 * make a data folder, run a shell command, load the images, delete everything. A call for several
 * shots with just one time hands over to the single-shot function. Seen then tests a loaded shot
 * around a projected point, with a colour test such as LikeColour builds.
 */
#include "tests/support/WindowRun.h"

#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace testing_support {

namespace fs = std::filesystem;

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

fs::path GoolerExecutable() {
  if (const char* e = std::getenv("GOOLER_EXE")) return e;
  // Found from the running test binary, two folders up: /b/tests/unit gives /b/app/gooler.
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "gooler";
}

namespace {
// A save the run starts from, copied into its fresh folder.
void CopyStart(const fs::path& startData, const fs::path& dataDir) {
  if (!startData.empty()) fs::copy(startData, dataDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}
}  // namespace

std::string ReplayFrameArgument() {
  char frame[48];
  // 17 significant digits bring back the exact double, 0.016666666666666666, where std::to_string
  // would pass 0.016667. The leading space lets the result be appended to other arguments.
  std::snprintf(frame, sizeof frame, " --frame-seconds %.17g", 1.0 / 60.0);
  return frame;
}

// `arguments` goes into the shell command unquoted, so it can hold several options.
bool RunForScreenshot(const std::string& arguments, double atSeconds, Screenshot& out, std::string& error,
                      const fs::path& startData) {
  const fs::path exe = GoolerExecutable();
  if (!fs::exists(exe)) {
    error = "no executable at " + exe.string();
    return false;
  }
  static int runs = 0;
  // The process id keeps parallel test processes apart, the counter the runs within one process.
  const std::string tag = std::to_string(getpid()) + "_" + std::to_string(runs++);
  const fs::path dataDir = fs::temp_directory_path() / ("gooler_window_" + tag);
  const fs::path png = fs::temp_directory_path() / ("gooler_window_" + tag + ".png");
  fs::create_directories(dataDir);
  CopyStart(startData, dataDir);
  // A file left under the same name must not pass for this run's shot.
  fs::remove(png);
  // SDL's system libraries keep a few allocations to the end; they are not ours.
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" + exe.string() + "' --data-dir '" + dataDir.string() + "' " +
                          arguments + " --screenshot '" + png.string() + "' --at " + std::to_string(atSeconds) + " > /dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  bool ok = rc == 0;
  if (!ok) error = "exit " + std::to_string(rc) + ": " + cmd;
  if (ok) {
    int n = 0;
    // The final 3 forces three bytes per pixel whatever the file holds; `n` only receives the
    // file's own channel count.
    unsigned char* px = stbi_load(png.c_str(), &out.width, &out.height, &n, 3);
    if (!px) {
      ok = false;
      error = "not a PNG: " + png.string();
    } else {
      out.rgb.assign(px, px + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 3);
      stbi_image_free(px);
    }
  }
  fs::remove(png);
  fs::remove_all(dataDir);
  return ok;
}

bool RunForScreenshots(const std::string& arguments, const std::vector<double>& atSeconds, std::vector<Screenshot>& out,
                       std::string& error, const fs::path& startData) {
  out.clear();
  // A single shot is read from the plain file name, several from numbered ones, so one time takes
  // the other function.
  if (atSeconds.size() == 1) {
    out.resize(1);
    return RunForScreenshot(arguments, atSeconds.front(), out.front(), error, startData);
  }
  const fs::path exe = GoolerExecutable();
  if (!fs::exists(exe)) {
    error = "no executable at " + exe.string();
    return false;
  }
  static int runs = 0;
  // "_shots" keeps these names apart from RunForScreenshot's, whose counter also starts at 0.
  const std::string tag = std::to_string(getpid()) + "_shots" + std::to_string(runs++);
  const fs::path dataDir = fs::temp_directory_path() / ("gooler_window_" + tag);
  const fs::path png = fs::temp_directory_path() / ("gooler_window_" + tag + ".png");
  fs::create_directories(dataDir);
  CopyStart(startData, dataDir);
  std::string at;
  char buf[40];
  // Times {0.5, 2} become " 0.5 2", following --at as separate arguments.
  for (double t : atSeconds) {
    std::snprintf(buf, sizeof buf, " %.17g", t);
    at += buf;
  }
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a '" + exe.string() + "' --data-dir '" + dataDir.string() + "' " +
                          arguments + " --screenshot '" + png.string() + "' --at" + at + " > /dev/null 2>&1";
  const int rc = std::system(cmd.c_str());
  bool ok = rc == 0;
  if (!ok) error = "exit " + std::to_string(rc) + ": " + cmd;
  // Stops at the first unreadable image; the shots before it stay in `out` although the result is
  // false.
  for (size_t i = 0; ok && i < atSeconds.size(); ++i) {
    // The numbers start at 1: the first time's shot ends in "-1.png".
    const fs::path file = fs::temp_directory_path() / ("gooler_window_" + tag + "-" + std::to_string(i + 1) + ".png");
    Screenshot shot;
    int n = 0;
    unsigned char* px = stbi_load(file.c_str(), &shot.width, &shot.height, &n, 3);
    if (!px) {
      ok = false;
      error = "not a PNG: " + file.string();
      break;
    }
    shot.rgb.assign(px, px + static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 3);
    stbi_image_free(px);
    out.push_back(std::move(shot));
  }
  // Runs after a failure too; removing a file that was never written is no error.
  for (size_t i = 0; i < atSeconds.size(); ++i)
    fs::remove(fs::temp_directory_path() / ("gooler_window_" + tag + "-" + std::to_string(i + 1) + ".png"));
  fs::remove_all(dataDir);
  return ok;
}

// Scans a square of side 2r + 1: r = 2 around (10, 20) covers x 8 to 12 and y 18 to 22.
bool Seen(const Screenshot& s, const Spot& spot, int r) {
  const int cx = static_cast<int>(spot.screen.x), cy = static_cast<int>(spot.screen.y);
  for (int y = cy - r; y <= cy + r; ++y)
    for (int x = cx - r; x <= cx + r; ++x) {
      // At does no bounds check, so the part of the square outside the shot is skipped here.
      if (x < 0 || y < 0 || x >= s.width || y >= s.height) continue;
      const uint8_t* p = s.At(x, y);
      if (spot.looks(p[0], p[1], p[2])) return true;
    }
  return false;
}

// Only the order of the channels in `c` counts, not its brightness. For (0.9, 0.4, 0.1) red leads
// and blue is lowest, so pixel (200, 120, 90) passes with 110 and (120, 110, 100) fails with 20.
std::function<bool(int, int, int)> LikeColour(const engine::Color& c) {
  const float rgb[3] = {c.r, c.g, c.b};
  int lead = 0;
  for (int i = 1; i < 3; ++i)
    if (rgb[i] > rgb[lead]) lead = i;
  // Starts on a channel other than the lead, so the two differ even for a grey.
  int low = lead == 0 ? 1 : 0;
  for (int i = 0; i < 3; ++i)
    if (i != lead && rgb[i] < rgb[low]) low = i;
  // Captures the two indices by value, so the test can outlive `c`.
  return [lead, low](int r, int g, int b) {
    const int v[3] = {r, g, b};
    return v[lead] - v[low] > 35;
  };
}

}  // namespace testing_support
