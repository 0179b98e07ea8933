#include "tests/support/TestWorld.h"

#include <cmath>

namespace testing_support {

TestWorld::TestWorld(TestWorldOptions options) : frameSeconds_(options.frameSeconds) {
  engine::Log::SetConsole(!options.quietConsole);
  engine::WorldOptions wo;
  wo.contentDir = options.contentDir;
  wo.seed = options.seed;
  world_ = std::make_unique<engine::World>(wo);
}

TestWorld::~TestWorld() {
  world_.reset();
  engine::Log::SetConsole(true);
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) world_->Frame(frameSeconds_);
}

void TestWorld::StepFrame(double seconds) { world_->Frame(seconds); }

void TestWorld::StepSeconds(double seconds) {
  int frames = static_cast<int>(std::llround(seconds / frameSeconds_));
  Step(frames);
}

bool TestWorld::StepUntil(const std::function<bool()>& condition, int maxFrames) {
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
