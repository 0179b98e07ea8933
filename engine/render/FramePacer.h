#pragma once
// Paces the window's frames to the target frame rate: after each frame is presented, how
// long to wait before the next one starts. Frames keep to a schedule, so that small
// oversleeps do not add up (60 frames a second stay 600 in 10 s). A frame that already took
// its share of the period (a display that waits for its refresh, or a slow frame) is not
// held back, and the schedule starts again from it, so vsync and the pacer never fight and
// a stall is not followed by a burst of catch-up frames.
//
//   FramePacer pacer;
//   pacer.SetTarget(world.time().targetFrameRate());
//   Present();  Sleep(pacer.Wait(Now()));
namespace engine {

class FramePacer {
 public:
  // Frames a second; 0 or less: no pacing at all.
  void SetTarget(int framesPerSecond);
  // Called when a frame has been presented, at `now` seconds on a monotonic clock: the
  // seconds to wait before the next frame starts.
  double Wait(double now);

  // The share of the period a frame may take and still be held to the schedule.
  static constexpr double kShare = 0.95;

 private:
  double period_ = 0;
  double scheduled_ = 0;   // when the current frame was due to start
  double frameStart_ = 0;  // when it did
  bool anchored_ = false;
};

}  // namespace engine
