/*
 * Owns the engine world of a test and drives it by explicit frames. Before the world is built, the
 * data folder is moved to a temporary one and the console is set as the options ask; the other
 * stepping methods come down to World::Frame with a chosen length.
 */
#include "tests/support/TestWorld.h"

#include "engine/core/AppPaths.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testing_support {

namespace {
// Tests never write into the player's data folder: every test process gets a fresh folder of
// its own, removed when the process ends.
void UseTemporaryDataDirectory() {
  // Made once per process, however many worlds are built.
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "gooler-test-XXXXXX").string();
    std::string d = mkdtemp(tmpl.data()) ? tmpl : std::string("gooler-test-data");
    // Static, so the exit handler, which can capture nothing, can still reach the path.
    static const std::string keep = d;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(keep, ec);
    });
    return d;
  }();
  // A folder a test has chosen itself is left alone.
  if (!engine::AppPaths::IsSet() || engine::AppPaths::DataDirectory() == engine::AppPaths::DefaultDataDirectory())
    engine::AppPaths::SetDataDirectory(dir);
}
// Before any test runs, including those that never build a world.
const bool kTemporaryDataDirectory = (UseTemporaryDataDirectory(), true);
}  // namespace

TestWorld::TestWorld(TestWorldOptions options) : frameSeconds_(options.frameSeconds) {
  UseTemporaryDataDirectory();
  engine::Log::SetConsole(!options.quietConsole);
  engine::WorldOptions wo;
  wo.contentDir = options.contentDir;
  wo.seed = options.seed;
  world_ = std::make_unique<engine::World>(wo);
}

TestWorld::~TestWorld() {
  // The world ends first, so what it logs on the way out still follows the quiet setting.
  world_.reset();
  engine::Log::SetConsole(true);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Frame(frameSeconds_);
}

void TestWorld::StepFrame(double seconds) { world_->Frame(seconds); }

void TestWorld::StepSeconds(double seconds) {
  // At 1/60 s, 0.02 s is 1.2 frames and runs one; 0.005 s runs none.
  int frames = static_cast<int>(std::llround(seconds / frameSeconds_));
  Step(frames);
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
  // Checked before each step, so a condition that already holds costs no frame, and once more
  // after the last.
  for (int i = 0; i < maxFrames; ++i) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

void TestWorld::LoadScene(const std::string& name) { world_->scenes().LoadScene(name); }

void TestWorld::LoadScene(const std::string& name, engine::SceneManager::Builder builder) {
  world_->scenes().Register(name, std::move(builder));
  world_->scenes().LoadScene(name);
}

}  // namespace testing_support
