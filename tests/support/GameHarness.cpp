/*
 * Sets up the process-wide state a game run reads (data folder, preferences store, shared save
 * data) and puts it back at the end. The constructor prepares that state, UseFileStore may swap
 * the store, and each NewRun then makes a world with its own recording backend, which
 * AnalyticsSent reads.
 */
#include "tests/support/GameHarness.h"

#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameApplication.h"
#include "game/framework/bridge/ZPApplicationAndroidImp.h"

namespace testing_support {

GameHarness::GameHarness() : previousDataDir_(engine::AppPaths::DataDirectory()) {
  engine::AppPaths::SetDataDirectory(dataDir_.path());
  device_.SetPersistentDataPath(dataDir_.path());
  store_ = engine::PrefsStore::InMemory();
  engine::Prefs::SetStore(store_.get());
  game::GameData::ResetInstance();
  game::GameApplication::KeepEngineLog(true);
}

// The save data and the Prefs pointer are let go here, before the members holding the store and
// folder are destroyed.
GameHarness::~GameHarness() {
  game::GameData::ResetInstance();
  engine::Prefs::SetStore(nullptr);
  engine::AppPaths::SetDataDirectory(previousDataDir_);
  engine::Log::SetEnabled(true);
}

void GameHarness::UseFileStore() {
  engine::Prefs::SetStore(nullptr);
  store_.reset();  // closed before it opens again, as between two launches
  store_ = engine::PrefsStore::OpenFile(dataDir_.File("prefs.sqlite"));
  engine::Prefs::SetStore(store_.get());
}

std::unique_ptr<TestWorld> GameHarness::NewRun(TestWorldOptions options) {
  // The store stays, but the shared save data is dropped, so values pass between runs only through
  // the store.
  game::GameData::ResetInstance();
  auto run = std::make_unique<TestWorld>(options);
  backend_ = std::make_shared<game::RecordingPlatformBackend>();
  game::ZPApplicationAndroidImp::SetBackend(run->world(), backend_);
  return run;
}

std::vector<std::pair<std::string, std::string>> GameHarness::AnalyticsSent() const {
  std::vector<std::pair<std::string, std::string>> out;
  // Before the first NewRun there is no backend, and the list is empty.
  if (!backend_) return out;
  for (const auto& call : backend_->CallsOf("AnalyticsCustom")) {
    std::string name = call.args.size() > 0 ? game::BridgeValueText(call.args[0]) : "";
    std::string pairs = call.args.size() > 1 ? game::BridgeValueText(call.args[1]) : "";
    out.emplace_back(std::move(name), std::move(pairs));
  }
  return out;
}

}  // namespace testing_support
