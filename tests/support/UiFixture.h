#pragma once
// A headless run of the game for the interface: a fresh install (GameHarness: in-memory
// store, fake device, recording phone side), booted in a scene of its own so that the
// application object and the game manager exist, then a scene per test with the top canvas
// and the event bus; helpers to build widgets, set the trusted clock, read the analytics
// sent through the bridge and count what the buttons play.
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/app/GameApplication.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/Sound2D.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TestWorld.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ui_test {

class UiFixture : public ::testing::Test {
 protected:
  testing_support::GameHarness harness;
  std::unique_ptr<testing_support::TestWorld> tw;
  std::unique_ptr<testing_support::UiDriver> ui;

  // Stored values the boot should find.
  virtual void BeforeBoot() {}

  void SetUp() override {
    harness.device().SetLocalNow(2024, 5, 1, 10, 0);
    BeforeBoot();
    tw = harness.NewRun();
    ui = std::make_unique<testing_support::UiDriver>(*tw);
    tw->LoadScene("Boot", [](engine::World& w, engine::Scene&) { w.CreateObject("App")->AddComponent<game::GameApplication>(); });
    tw->Step();
    SetTrustedNow(At(2024, 5, 1, 10, 0));
    sentBefore_ = harness.AnalyticsSent().size();
  }
  void TearDown() override {
    ui.reset();
    tw.reset();
  }

  engine::World& world() { return tw->world(); }
  game::GameManager& gm() { return *game::GameManager::Instance(); }
  game::RecordingPlatformBackend& backend() { return *harness.backend(); }

  // A scene with "Common/CanvasTop" (a full-screen overlay canvas) and the event bus; `extra`
  // adds to it.
  void LoadScene(const std::string& name, std::function<void(engine::World&, engine::SceneObject& canvas)> extra = {}) {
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
    game::DateUtils::oldStartupTime = ticks - harness.device().UptimeMilliseconds() * engine::DateTime::kTicksPerMillisecond;
  }
  // Moves the trusted clock (the device's uptime) by `seconds` without stepping frames.
  void AdvanceTrusted(double seconds) { harness.device().AdvanceSeconds(seconds); }

  // (event, parameters as the bridge's pair text) sent since the test's scene was set up.
  std::vector<std::pair<std::string, std::string>> Sent() const {
    auto all = harness.AnalyticsSent();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(sentBefore_, all.size())), all.end()};
  }
  void ForgetSent() { sentBefore_ = harness.AnalyticsSent().size(); }
  int EventCount(const std::string& name) const {
    int n = 0;
    for (const auto& e : Sent()) n += e.first == name;
    return n;
  }
  // The pair text of the last `name` event ("" when none), without the play stamps.
  std::string LastParams(const std::string& name) const {
    auto sent = Sent();
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->first == name) {
        std::string p = it->second;
        if (auto at = p.find(",time,"); at != std::string::npos) p.erase(at);
        else if (p.rfind("time,", 0) == 0) p.clear();
        return p;
      }
    return "";
  }

 private:
  int probes_ = 0;
  size_t sentBefore_ = 0;
};

}  // namespace ui_test
