#pragma once
// A scripted camera shot of the hub (the opening and the overview of the stages): a virtual
// camera on this object flies through `points` in `duration` scaled seconds, looking at
// `lookAt` when set, and says when it is over. Its object stays inactive until played.
//
//   track->stopped.AddListener([this] { EnablePlayerControl(); });
//   track->Play();
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace game {

class CameraTrack : public engine::Component {
 public:
  std::vector<engine::Vec3> points;  // world positions, first to last
  float duration = 4;                // scaled seconds
  bool playing = false;

  engine::UiEvent<> stopped;
  // What the scene asks for when the flight is over (after `stopped`), e.g. a gate's show.
  std::vector<engine::UiCall> Ended;

  // Activates the object and starts the flight from the first point.
  void Play();
  // Ends the flight at once (the end is still announced).
  void Stop();

  static void Fields(engine::FieldList<CameraTrack>& f) {
    f.Field("points", &CameraTrack::points).Field("duration", &CameraTrack::duration).Field("Ended", &CameraTrack::Ended);
  }

 private:
  void Finish();
};

}  // namespace game
