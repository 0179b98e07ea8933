/*
 * Swaps the process-wide data directory, preference store and device for private ones, builds a
 * world over them, and restores or clears the globals afterwards. SetUp stops short of the
 * application, so a test can script backend results before CreateApp and then feed phone callbacks
 * through Answer. NewWorld may run again mid-test: the store and backend outlive the world, so
 * saved data carries over.
 */
#pragma once
// A headless world with the application object on a recording phone side, an in-memory
// store, a fake device and an event bus in the loaded scene.
#include "engine/core/AppPaths.h"
#include "engine/core/Resources.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/bridge/RecordingPlatformBackend.h"
#include "game/framework/bridge/ZPApplicationImp.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace bridge_test {

class BridgeFixture : public ::testing::Test {
 protected:
  testing_support::TempDir dataDir;
  // Read during construction, before SetUp redirects the directory, so TearDown can put it back.
  std::string previousDataDir = engine::AppPaths::DataDirectory();
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::InMemory();
  testing_support::FakeDevice device;
  std::unique_ptr<testing_support::TestWorld> tw;
  std::shared_ptr<game::RecordingPlatformBackend> backend = std::make_shared<game::RecordingPlatformBackend>();
  game::ZPApplicationImp* app = nullptr;

  void SetUp() override {
    engine::AppPaths::SetDataDirectory(dataDir.path());
    engine::Prefs::SetStore(store.get());
    game::ConfigManager::Reset();
    game::GameData::ResetInstance();
    backend->SetResult("IsIncentivizedAdAvailableForTag", true);
    backend->SetResult("IsInterstitialAdAvailableForTag", true);
    NewWorld();
  }
  void TearDown() override {
    // The world goes first, while the store and directory its objects may use are still in place.
    tw.reset();
    game::ConfigManager::Reset();
    game::GameData::ResetInstance();
    game::GameDataLinks::Reset();
    engine::Prefs::SetStore(nullptr);
    engine::AppPaths::SetDataDirectory(previousDataDir);
  }

  // A fresh world over the same store (a restart of the game).
  void NewWorld() {
    // Ends the old world before the new one is built; the assignment alone would overlap them.
    // `app` pointed into the old one, so call CreateApp again before Answer.
    tw.reset();
    tw = std::make_unique<testing_support::TestWorld>();
    (*tw)->resources().AddText("Tables/StringTemplate", "Tip:AD%^%No video is ready, try again later");
    (*tw)->resources().AddText("Tables/SoundTemplate", "Click%^%Audio/Button2%^%0.5%^%0.8%^%False");
    tw->LoadScene("Stage", [](engine::World& w, engine::Scene&) {
      w.CreateObject("EventManager")->AddComponent<game::EventManager>();
    });
  }
  void CreateApp() {
    // Tied to the world first, so the backend is in place when the component is added.
    game::ZPApplicationAndroidImp::SetBackend(tw->world(), backend);
    app = tw->world().CreateObject("Application")->AddComponent<game::ZPApplicationImp>();
  }
  // A callback from the phone side, delivered at once.
  void Answer(const std::string& method, const std::string& arg = {}) {
    backend->SendCallback(method, arg);
    app->DeliverBridgeCallbacks();
  }
  engine::World& world() { return tw->world(); }
};

}  // namespace bridge_test
