#pragma once
// The game window: an SDL2 window with a GL context, which turns device events into input
// commands (the mouse is touch 0, fingers follow; keys for developer aids), feeds real frame
// time into the world, draws each frame with the renderer and, in debug builds, a developer
// overlay (frame time, time scale, scene). Escape or closing the window quits. Frames keep
// to the world's target frame rate (vsync where the driver gives it, else a wait to the next
// frame's time); a screenshot run steps as fast as it can.
#include "engine/render/GlRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

struct WindowHostOptions {
  int width = 540;
  int height = 960;
  std::string title = "Gooler";
  bool hidden = false;  // an invisible window (benchmarks)
  bool vsync = true;
  // When set: the frame at or after `screenshotAt` seconds of unscaled time is written here
  // as a PNG, and Run() returns.
  std::string screenshotFile;
  double screenshotAt = 0;
  // Several moments instead of `screenshotAt`: the Nth shot goes to the file name with "-N"
  // before its extension ("hub.png" -> "hub-1.png"), and Run() returns after the last.
  std::vector<double> screenshotTimes;
  // Above 0, every frame is this long instead of the measured time (replays of a headless run).
  double fixedFrameSeconds = 0;
  long maxFrames = -1;
  double maxSeconds = -1;
};

class WindowHost {
 public:
  // nullptr (with `error`) when no window or GL context can be made (no display).
  static std::unique_ptr<WindowHost> Create(const WindowHostOptions& options, std::string* error);
  ~WindowHost();

  // Runs frames until quit, a limit or the screenshot. Answers the process exit code.
  int Run(World& world);
  // One frame of `dt` seconds: events, the world's frame, drawing, presenting. False once
  // the player asked to quit.
  bool Step(World& world, double dt);
  // Draws the world without stepping it and waits until the GPU is done (benchmarks).
  void RenderOnly(World& world);

  GlRenderer& renderer();
  int drawableWidth() const;
  int drawableHeight() const;
  bool isGles() const;
  // Seconds on a monotonic clock.
  static double Now();

 private:
  WindowHost();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
