// The hub's Crazy widgets in the window: touches of headless hub visits are replayed by the
// game under a virtual display from the same save, with a screenshot at each step, each
// checked for its colours. The game's trusted clock is the machine's, so the defence windows
// are put around the moment the test runs (in a content folder whose configuration differs
// only in them); the headless visit reads the same moment. Both start from the boot, where
// the game fixes its trusted clock. Skipped where xvfb-run is not
// installed, and in the last minutes before midnight.
#include "engine/camera/Screen.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Screenshot;

std::string Hm(int minutes) {
  const int m = minutes % 60;
  return std::to_string(minutes / 60) + (m < 10 ? ":0" : ":") + std::to_string(m);
}

// The shipped content with Config/GameConfig's windows replaced by `windows`.
void Overlay(const std::string& dir, const nlohmann::ordered_json& windows) {
  const char* env = std::getenv("GOOLER_CONTENT_DIR");
  const fs::path content = env && *env ? env : GOOLER_CONTENT_DIR;
  for (const auto& e : fs::directory_iterator(content))
    if (e.path().filename() != "Config") fs::create_symlink(e.path(), fs::path(dir) / e.path().filename());
  fs::create_directories(fs::path(dir) / "Config");
  for (const auto& e : fs::directory_iterator(content / "Config"))
    if (e.path().filename() != "GameConfig.json") fs::create_symlink(e.path(), fs::path(dir) / "Config" / e.path().filename());
  std::ifstream in(content / "Config/GameConfig.json");
  nlohmann::ordered_json config = nlohmann::ordered_json::parse(in);
  config["timeRangeList"] = windows;
  std::ofstream(fs::path(dir) / "Config/GameConfig.json") << config.dump(1);
}

double Share(const Screenshot& s, const std::function<bool(int, int, int)>& match) {
  long n = 0;
  const long total = static_cast<long>(s.width) * s.height;
  for (long i = 0; i < total; ++i) n += match(s.rgb[i * 3], s.rgb[i * 3 + 1], s.rgb[i * 3 + 2]);
  return static_cast<double>(n) / static_cast<double>(total);
}
std::function<bool(int, int, int)> Colour(int hex, int tolerance = 10) {
  const int R = hex >> 16, G = (hex >> 8) & 0xFF, B = hex & 0xFF;
  return [=](int r, int g, int b) { return std::abs(r - R) <= tolerance && std::abs(g - G) <= tolerance && std::abs(b - B) <= tolerance; };
}
bool Fire(int r, int g, int b) { return r > 170 && g > 40 && g < 130 && b < 70; }

void Keep(const Screenshot& shot, const std::string& name) {
  const char* dir = std::getenv("GOOLER_SHOTS");
  if (!dir) return;
  std::ofstream f(std::string(dir) + "/" + name + ".ppm", std::ios::binary);
  f << "P6\n" << shot.width << " " << shot.height << "\n255\n";
  f.write(reinterpret_cast<const char*>(shot.rgb.data()), static_cast<std::streamsize>(shot.rgb.size()));
}

struct Visit {
  std::vector<double> at;
  std::string script;
};

// A headless visit of the hub from a save with `hp` city hit points, at the machine's moment
// `now`; `play` drives it and notes its shot times. The save is left in `saveDir`.
Visit Record(const std::string& content, const std::string& saveDir, int64_t now, int hp,
             const std::function<void(testing_support::TestWorld&, testing_support::UiDriver&, std::vector<double>&)>& play) {
  {
    auto save = engine::PrefsStore::OpenFile((fs::path(saveDir) / "prefs.sqlite").string());
    save->SetInt(game::PrefsKeys::Process_FinishLearning, 1);
    save->SetInt(game::PrefsKeys::Process_FinishMainBaseCG, 1);
    save->SetInt(game::PrefsKeys::Process_FinishShowAllStage, 1);
    save->SetInt("StageLevel", 10);
    save->SetInt("Status_CrazyStage", 3);
    save->SetInt(game::PrefsKeys::CITY_HP_KEY, hp);
    save->SetString(game::PrefsKeys::UNLOCK_CRAZYMODE_TIME, engine::DateTime::FormatStamp(engine::DateTime::AddSeconds(now, -7 * 86400)));
    save->SetString(game::PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME, engine::DateTime::FormatStamp(now));
    save->Save();
  }
  fs::copy(saveDir, saveDir + ".run", fs::copy_options::recursive);
  testing_support::GameHarness game;
  game.device().SetUtcNow(engine::DateTime::AddSeconds(now, 0));
  auto store = engine::PrefsStore::OpenFile((fs::path(saveDir + ".run") / "prefs.sqlite").string());
  engine::Prefs::SetStore(store.get());
  testing_support::TestWorldOptions options;
  options.contentDir = content;
  Visit visit;
  // The configuration is read once per process: this visit's windows are the overlay's.
  game::GameConfig::ResetInstance();
  {
    auto run = game.NewRun(options);
    (*run)->Service<engine::Screen>().SetSize(540, 960);
    testing_support::InputRecorder touches(run->world());
    // From the boot, as the game fixes its trusted clock there.
    run->LoadScene("Application");
    run->Step();
    game::DateUtils::oldStartupTime = now - game.device().UptimeMilliseconds() * engine::DateTime::kTicksPerMillisecond;
    EXPECT_TRUE(run->StepUntil([&] { return (*run)->scenes().activeSceneName() == "Mainbase" && !game::LoadingScene::Loading(); }, 60 * 20));
    testing_support::UiDriver ui(*run);
    play(*run, ui, visit.at);
    visit.script = touches.Script();
  }
  game::GameConfig::ResetInstance();
  engine::Prefs::SetStore(&game.store());
  fs::remove_all(saveDir + ".run");
  return visit;
}

TEST(CrazyHubWindow, TheWidgetThePanelsTheDaysWindowsAndTheRuinInTheWindow) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  // The machine's local moment, as the game will read it.
  const int64_t now = engine::Device::Current().LocalNowTicks();
  const engine::DateFields f = engine::DateTime::Fields(now);
  const int minute = f.hour * 60 + f.minute;
  if (minute < 5 || minute > 23 * 60 + 50) GTEST_SKIP() << "too close to midnight for a window around now";
  // One window open around now, two others the day still has room for.
  nlohmann::ordered_json windows = nlohmann::ordered_json::array();
  auto add = [&](int from, int to) { windows.push_back({{"startTime", Hm(from)}, {"endTime", Hm(to)}}); };
  const int open0 = std::max(0, minute - 60), open1 = std::min(23 * 60 + 59, minute + 60);
  if (minute > 300) {
    add(minute - 300, minute - 240), add(minute - 200, minute - 150), add(open0, open1);
  } else {
    add(open0, open1), add(minute + 90, minute + 120), add(minute + 150, minute + 180);
  }
  testing_support::TempDir contentDir;
  Overlay(contentDir.path(), windows);
  testing_support::TempDir saves;
  const std::string saveA = saves.File("ready"), saveB = saves.File("city");
  fs::create_directories(saveA);
  fs::create_directories(saveB);
  auto clock = [](testing_support::TestWorld& run) { return run->time().unscaledTime(); };

  // A: the open window opens the outside defence by itself; later, the ready widget with its
  // three pips, then the day's windows.
  Visit a = Record(contentDir.path(), saveA, now, 3, [&](testing_support::TestWorld& run, testing_support::UiDriver& ui, std::vector<double>& at) {
    run.StepSeconds(1.5);
    at.push_back(clock(run));
    ui.Click("CrazyHub/CrazyStageMainPanel/Wait");
    run.StepSeconds(1);
    at.push_back(clock(run));
    ui.Click("CrazyHub/DefenceBtn");
    run.StepSeconds(1);
    at.push_back(clock(run));
  });
  // B: no hit points: the city's defence opens by itself; given up, the ruin and its countdown.
  Visit b = Record(contentDir.path(), saveB, now, 0, [&](testing_support::TestWorld& run, testing_support::UiDriver& ui, std::vector<double>& at) {
    run.StepSeconds(1.5);
    at.push_back(clock(run));
    ui.Click("CrazyHub/CrazyStageMainPanel/FinalReadyLayout/GiveUp");
    run.StepSeconds(1.5);
    at.push_back(clock(run));
  });

  auto replay = [&](const Visit& v, const std::string& save, std::vector<Screenshot>& shots) {
    const std::string script = saves.File(fs::path(save).filename().string() + ".input");
    std::ofstream(script) << v.script;
    std::string error;
    EXPECT_TRUE(testing_support::RunForScreenshots("--content '" + contentDir.path() + "' --scene Application --input '" + script +
                                                       "'" + testing_support::ReplayFrameArgument(),
                                                   v.at, shots, error, save))
        << error;
    return shots.size() == v.at.size();
  };
  std::vector<Screenshot> shotsA, shotsB;
  ASSERT_TRUE(replay(a, saveA, shotsA));
  ASSERT_TRUE(replay(b, saveB, shotsB));
  const char* names[] = {"crazy_outside_panel", "crazy_ready_widget", "crazy_day_windows"};
  for (size_t i = 0; i < shotsA.size(); ++i) Keep(shotsA[i], names[i]);
  Keep(shotsB[0], "crazy_city_panel");
  Keep(shotsB[1], "crazy_ruin");

  EXPECT_GT(Share(shotsA[0], Colour(0x1B3A24)), 0.15) << "the outside defence's layout";
  EXPECT_GT(Share(shotsA[0], Colour(0x43A047)), 0.01) << "its play button";
  EXPECT_GT(Share(shotsA[1], Colour(0x2E7D32)), 0.01) << "the ready widget";
  EXPECT_GT(Share(shotsA[1], Colour(0xE53935)), 0.003) << "three hit-point pips";
  EXPECT_LT(Share(shotsA[1], Colour(0x1B3A24)), 0.01) << "the panel is closed";
  EXPECT_GT(Share(shotsA[2], Colour(0x263238)), 0.1) << "the day's windows";
  EXPECT_GT(Share(shotsA[2], Colour(0x66BB6A)), 0.003) << "the open window's mark";
  EXPECT_GT(Share(shotsB[0], Colour(0x3A1818)), 0.15) << "the city's defence layout";
  EXPECT_GT(Share(shotsB[0], Colour(0xFF6F00)), 0.01) << "its advertisement play button";
  EXPECT_GT(Share(shotsB[1], Colour(0x6D1B1B)), 0.01) << "the broken city's widget";
  EXPECT_GT(Share(shotsB[1], Fire), 0.0005) << "the ruin's fires";
  EXPECT_LT(Share(shotsB[1], Colour(0x3A1818)), 0.01) << "the panel is closed";
}

}  // namespace
