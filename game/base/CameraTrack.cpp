/*
 * Play, Stop and the tween callbacks all end in Finish, which acts only while `playing` is set, so
 * a flight announces its end once.
 */
#include "game/base/CameraTrack.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

static const bool kCameraTrackReg = engine::RegisterComponent<CameraTrack>("CameraTrack");

void CameraTrack::Play() {
  engine::Transform& t = transform();
  engine::Tween::KillTarget(&t);
  object().SetActive(true);
  // Set before the empty check, as Finish would otherwise return without announcing anything.
  playing = true;
  if (points.empty()) {
    Finish();
    return;
  }
  t.SetPosition(points.front());
  if (points.size() == 1 || duration <= 0) {
    // With no path to fly, the camera waits at the first point: duration 3 waits 3 s, -2 waits 0.
    engine::Tween::DelayedCall(std::max(duration, 0.f), [this] { Finish(); }, engine::TweenClock::Scaled)
        .SetTarget(&t);
    return;
  }
  engine::Tween::Path(&t, points, duration).SetEase(engine::Ease::InOutSine).SetTarget(&t).OnComplete([this] {
    Finish();
  });
}

void CameraTrack::Stop() {
  if (!playing) return;
  engine::Tween::KillTarget(&transform());
  Finish();
}

void CameraTrack::Finish() {
  if (!playing) return;
  // Cleared before the callbacks, so a listener that calls Play starts a new flight with its flag
  // intact.
  playing = false;
  stopped.Invoke();
  engine::InvokeCalls(Ended);
}

}  // namespace game
