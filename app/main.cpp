// gooler: the game's executable. It opens the game window; with --headless it runs the same
// frame loop without a window, printing each scene it enters and the frame count at exit.
#include "engine/core/AppPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/WindowHost.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/app/GameApplication.h"
#include "game/framework/bridge/ZPApplication.h"
#include "game/framework/bridge/ZPApplicationImp.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <vector>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define GOOLER_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GOOLER_LEAK_CHECKED 1
#endif
#endif

#if GOOLER_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>

// The system's D-Bus library and the OpenGL driver keep allocations to the end of the
// process, which the leak checker would report at the end of every window run: not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\nleak:_dri.so\nleak:libLLVM\n"; }

// The driver is unloaded before the leak check runs, which then cannot tell whose a leak
// is: every library loaded once the window is up stays to the end.
static void KeepLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}
#else
static void KeepLoadedLibraries() {}
#endif

// Developer check of the desktop phone side: asks for a rewarded advertisement once the first
// scene is up (the application object is made when the scene has none).
static void RequestRewardedAd(engine::World& world) {
  if (!game::ZPApplication::Find()) world.CreateObject("Application")->AddComponent<game::ZPApplicationImp>();
  game::AdManager::Instance()->ShowIncentivizedAd("FreeRes", [](bool) {
    std::printf("rewarded advertisement: completed\n");
    std::fflush(stdout);
  });
}

int main(int argc, char** argv) {
  CLI::App app{"Gooler: a slime hero that swallows enemies and fights on inside them."};
  bool headless = false;
  long frames = -1;
  double seconds = -1;
  std::string scene = "Application";
  std::string dataDir;
  std::string contentDir;
  uint64_t seed = 1;
  std::string logLevel = "warning";
  app.add_flag("--headless", headless, "Run without a window");
  app.add_option("--frames", frames, "Stop after this many frames");
  app.add_option("--seconds", seconds, "Stop after this many seconds of game time (headless: simulated)");
  app.add_option("--scene", scene, "First scene to load")->capture_default_str();
  app.add_option("--data-dir", dataDir, "Folder for saves and logs (default $XDG_DATA_HOME/gooler)");
  app.add_option("--content", contentDir, "Content folder (default: the one the build was made from)");
  app.add_option("--seed", seed, "Seed of the run's random generator")->capture_default_str();
  std::string screenshot;
  std::vector<double> screenshotAt{1};
  std::string inputFile;
  double frameSeconds = 0;
  app.add_option("--screenshot", screenshot, "Write a PNG of the frame at --at seconds and exit (needs a display)");
  app.add_option("--at", screenshotAt,
                 "Seconds of game time before the screenshot; with several, FILE-1.png, FILE-2.png, ...")
      ->capture_default_str();
  app.add_option("--frame-seconds", frameSeconds, "Window: every frame this long instead of measured (replays)");
  app.add_option("--input", inputFile, "Replay input commands from a script file");
  bool rewardedAd = false;
  app.add_flag("--rewarded-ad", rewardedAd, "Developer check: show a simulated rewarded advertisement at start");
  app.add_option("--log", logLevel, "Console log level: info, warning, error, off")
      ->check(CLI::IsMember({"info", "warning", "error", "off"}))
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);

  // The game switches the log off at start-up unless the developer asked for it.
  game::GameApplication::KeepEngineLog(app.count("--log") > 0);
  if (logLevel == "off") engine::Log::SetConsole(false);
  else engine::Log::SetConsoleLevel(logLevel == "info" ? engine::LogLevel::Info
                                    : logLevel == "error" ? engine::LogLevel::Error
                                                          : engine::LogLevel::Warning);
  engine::AppPaths::SetDataDirectory(dataDir.empty() ? engine::AppPaths::DefaultDataDirectory() : dataDir);

  if (headless && !screenshot.empty()) {
    std::fprintf(stderr, "gooler: --screenshot needs the window; drop --headless\n");
    return 2;
  }

  engine::WorldOptions wo;
  wo.contentDir = contentDir;
  wo.seed = seed;
  engine::World world(wo);
  world.scenes().sceneLoaded.push_back([](engine::Scene& s, engine::LoadSceneMode) {
    std::printf("scene: %s\n", s.name().c_str());
    std::fflush(stdout);
  });
  if (!world.scenes().Exists(scene)) {
    std::fprintf(stderr, "gooler: no scene named '%s'\n", scene.c_str());
    return 1;
  }
  if (!inputFile.empty()) {
    std::vector<engine::TimedInputCommand> commands;
    if (!engine::InputScript::LoadFile(inputFile, commands)) {
      std::fprintf(stderr, "gooler: cannot read the input script '%s'\n", inputFile.c_str());
      return 1;
    }
    world.Service<engine::Input>().Schedule(commands);
  }

  if (!headless) {
    engine::WindowHostOptions ho;
    ho.screenshotFile = screenshot;
    if (screenshotAt.size() == 1) ho.screenshotAt = screenshotAt.front();
    else ho.screenshotTimes = screenshotAt;
    ho.fixedFrameSeconds = frameSeconds;
    ho.maxFrames = frames;
    ho.maxSeconds = seconds;
    std::string error;
    auto host = engine::WindowHost::Create(ho, &error);
    if (!host) {
      std::fprintf(stderr, "gooler: cannot open the window (%s); run with --headless\n", error.c_str());
      return 2;
    }
    KeepLoadedLibraries();
    world.scenes().LoadScene(scene);
    if (rewardedAd) RequestRewardedAd(world);
    int code = host->Run(world);
    std::printf("frames: %llu\n", static_cast<unsigned long long>(world.time().frameCount()));
    std::fflush(stdout);  // before anything at exit can end the process
    return code;
  }

  world.scenes().LoadScene(scene);
  if (rewardedAd) RequestRewardedAd(world);

  const double frame = 1.0 / 60.0;
  long total = frames >= 0 ? frames : seconds >= 0 ? std::lround(seconds / frame) : 600;
  for (long i = 0; i < total; ++i) world.Frame(frame);
  std::printf("frames: %llu\n", static_cast<unsigned long long>(world.time().frameCount()));
  std::fflush(stdout);
  return 0;
}
