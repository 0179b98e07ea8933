#pragma once
// What the desktop shows while a simulated advertisement runs: a full-screen card saying
// "Advertisement" with the seconds left, on its own overlay canvas above everything else
// (the object "AdvertisementOverlay", kept across scene loads). It swallows pointer
// presses, as a real advertisement would. The countdown also goes to the log.
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace game {

class AdvertisementOverlay {
 public:
  static constexpr const char* kObjectName = "AdvertisementOverlay";

  // `kind`: "Rewarded", "Interstitial" or "StaticInterstitial". Without a world only the log
  // shows it.
  void Show(engine::World* world, const std::string& kind, const std::string& tag, double seconds);
  void SetSecondsLeft(double seconds);
  void Hide();

  bool visible() const { return visible_; }
  // The whole seconds shown now (rounded up).
  int shownSeconds() const { return shown_; }
  const std::string& title() const { return title_; }

 private:
  void Build(engine::World& world, const std::string& kind);

  bool visible_ = false;
  int shown_ = -1;
  std::string title_ = "Advertisement";
  engine::Ref<engine::SceneObject> root_;
  engine::Ref<engine::Text> count_;
};

}  // namespace game
