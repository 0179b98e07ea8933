#pragma once
// A headless world for the interface: the shipped content (prefabs, tables), an in-memory
// store, a fake device whose trusted clock the test sets, a scene with the top canvas and the
// event bus, and helpers to build widgets and count what the buttons play.
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/data/AnalyticsSink.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameData.h"
#include "game/data/GameDataLinks.h"
#include "game/data/TemplateLanguage.h"
#include "game/framework/DateUtils.h"
#include "game/framework/EventManager.h"
#include "game/framework/RecordingPlatformBackend.h"
#include "game/framework/Sound2D.h"
#include "game/framework/ZPApplicationAndroidImp.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace ui_test {

class UiFixture : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::InMemory();
  testing_support::FakeDevice device;
  game::AnalyticsSink analytics;
  std::shared_ptr<game::RecordingPlatformBackend> backend = std::make_shared<game::RecordingPlatformBackend>();
  std::unique_ptr<testing_support::TestWorld> tw;
  std::unique_ptr<testing_support::UiDriver> ui;

  void SetUp() override {
    engine::Prefs::SetStore(store.get());
    Reset();
    game::AnalyticsSink::SetCurrent(&analytics);
    tw = std::make_unique<testing_support::TestWorld>();
    ui = std::make_unique<testing_support::UiDriver>(*tw);
    SetTrustedNow(At(2024, 5, 1, 10, 0));
  }
  void TearDown() override {
    ui.reset();
    tw.reset();
    Reset();
    game::AnalyticsSink::SetCurrent(nullptr);
    engine::Prefs::SetStore(nullptr);
  }
  static void Reset() {
    game::GameData::ResetInstance();
    game::GameDataLinks::Reset();
    game::ConfigManager::Reset();
    game::TemplateLanguage::Set("english");
  }

  engine::World& world() { return tw->world(); }

  // A scene with "Common/CanvasTop" (a full-screen overlay canvas) and the event bus; `extra`
  // adds to it. The application object (on the recording phone side) comes first when asked.
  void LoadScene(const std::string& name, std::function<void(engine::World&, engine::SceneObject& canvas)> extra = {},
                 bool withApp = false) {
    if (withApp) {
      game::ZPApplicationAndroidImp::SetBackend(world(), backend);
      world().CreateObject("Application")->AddComponent<game::ZPApplicationAndroidImp>();
    }
    tw->LoadScene(name, [extra](engine::World& w, engine::Scene&) {
      w.CreateObject("EventManager")->AddComponent<game::EventManager>();
      engine::SceneObject* common = w.CreateObject("Common");
      engine::SceneObject* canvas = w.CreateObject("CanvasTop", &common->transform());
      canvas->AddComponent<engine::RectTransform>();
      canvas->AddComponent<engine::Canvas>();
      if (extra) extra(w, *canvas);
    });
    world().Service<engine::UiSystem>().Layout();
  }

  // A widget with a rectangle (and an image that catches the pointer) under `parent`.
  static engine::SceneObject* Widget(engine::World& w, const std::string& name, engine::Transform* parent, engine::Vec2 size = {200, 100},
                                     engine::Vec2 pos = {0, 0}) {
    engine::SceneObject* o = w.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    o->AddComponent<engine::Image>();
    return o;
  }

  // Effects played so far: the next effect id, minus one, minus the probes before.
  int EffectsPlayed() {
    int id = game::Sound2D::PlayEffect("Audio/probe");
    int n = id - 1 - probes_;
    ++probes_;
    return n;
  }

  static int64_t At(int y, int mo, int d, int h, int mi, int s = 0) { return *engine::DateTime::Ticks(y, mo, d, h, mi, s); }
  void SetTrustedNow(int64_t ticks) {
    game::DateUtils::oldStartupTime = ticks - device.UptimeMilliseconds() * engine::DateTime::kTicksPerMillisecond;
  }
  // Moves the trusted clock (the uptime) by `seconds` without stepping frames.
  void AdvanceTrusted(double seconds) { device.AdvanceSeconds(seconds); }

  const game::AnalyticsSink::Event* LastEvent(const std::string& name) const {
    for (auto it = analytics.events().rbegin(); it != analytics.events().rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : analytics.events()) n += e.name == name;
    return n;
  }

 private:
  int probes_ = 0;
};

}  // namespace ui_test
