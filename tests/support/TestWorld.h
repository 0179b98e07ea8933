#pragma once
// The headless world for tests: build a scene from content or in code, step exact frames or
// seconds at a chosen frame length, read state. Nothing sleeps and nothing opens a window.
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"

#include <functional>
#include <memory>
#include <string>

namespace testing_support {

struct TestWorldOptions {
  double frameSeconds = 1.0 / 60.0;
  uint64_t seed = 1;
  std::string contentDir;  // empty: the repository's content/
  bool quietConsole = true;
};

class TestWorld {
 public:
  explicit TestWorld(TestWorldOptions options = {});
  ~TestWorld();

  engine::World& world() { return *world_; }
  engine::World* operator->() { return world_.get(); }
  LogCapture& log() { return log_; }

  double frameSeconds() const { return frameSeconds_; }
  void SetFrameSeconds(double s) { frameSeconds_ = s; }

  // Runs `frames` frames of the current frame length.
  void Step(int frames = 1);
  // Runs one frame of exactly `seconds` of real time.
  void StepFrame(double seconds);
  // Runs whole frames until `seconds` of real time have passed (rounded to frames).
  void StepSeconds(double seconds);
  // Steps until `condition` holds or `maxFrames` ran; answers whether it held.
  bool StepUntil(const std::function<bool()>& condition, int maxFrames = 10000);

  // Loads a scene (registered or from content) at once.
  void LoadScene(const std::string& name);
  // Registers a scene built by code and loads it.
  void LoadScene(const std::string& name, engine::SceneManager::Builder builder);

  engine::SceneObject* Create(const std::string& name, engine::Transform* parent = nullptr) {
    return world_->CreateObject(name, parent);
  }

 private:
  LogCapture log_;
  std::unique_ptr<engine::World> world_;
  double frameSeconds_;
};

}  // namespace testing_support
