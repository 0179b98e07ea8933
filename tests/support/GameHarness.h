#pragma once
// A fresh install of the game for one test: its own data folder and preferences store, a
// device whose clocks the test sets (offline, so the time-server query is never made), the
// recording phone side in every world it makes, and the engine log kept on. Several runs
// ("restarts") over the same store are worlds made one after the other.
//
//   GameHarness game;
//   game.device().SetLocalNow(2024, 3, 1, 9);
//   auto run = game.NewRun();
//   run->LoadScene("Application");
//   run->StepSeconds(10);
//   game.backend()->CallsOf("AnalyticsCustom");
#include "engine/prefs/PrefsStore.h"
#include "game/framework/bridge/RecordingPlatformBackend.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/FakeTransport.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class GameHarness {
 public:
  GameHarness();
  ~GameHarness();
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  FakeDevice& device() { return device_; }
  FakeTransport& transport() { return transport_; }
  engine::PrefsStore& store() { return *store_; }
  // The save store as the game keeps it, in "prefs.sqlite" of the data folder (for storage
  // faults), instead of in memory.
  void UseFileStore();
  const TempDir& dataDir() const { return dataDir_; }

  // A new world, as a new launch of the game would see it: the save store read afresh,
  // a new recording backend (backend()) installed. The previous run's world should be
  // gone first.
  std::unique_ptr<TestWorld> NewRun(TestWorldOptions options = {});
  const std::shared_ptr<game::RecordingPlatformBackend>& backend() const { return backend_; }

  // (event, pair text) of every analytics event sent through the bridge so far in this run.
  std::vector<std::pair<std::string, std::string>> AnalyticsSent() const;

 private:
  TempDir dataDir_;
  std::string previousDataDir_;
  FakeDevice device_;
  FakeTransport transport_;
  std::unique_ptr<engine::PrefsStore> store_;
  std::shared_ptr<game::RecordingPlatformBackend> backend_;
};

}  // namespace testing_support
