/*
 * Keeps the card's state and logs the countdown only when its whole second changes.
 */
#include "game/framework/AdvertisementOverlay.h"

#include "engine/core/Log.h"

#include <cmath>

namespace game {

void AdvertisementOverlay::Show(const std::string& kind, const std::string& tag, double seconds) {
  visible_ = true;
  title_ = "Advertisement";
  // No count is below 0, so -1 makes the first SetSecondsLeft log.
  shown_ = -1;
  engine::Log::Info("{} ({} \"{}\")", title_, kind, tag);
  SetSecondsLeft(seconds);
}

void AdvertisementOverlay::SetSecondsLeft(double seconds) {
  if (!visible_) return;
  // Rounding up shows 5 for 4.2 s and 0 only when time is up.
  int whole = static_cast<int>(std::ceil(seconds < 0 ? 0 : seconds));
  if (whole == shown_) return;
  shown_ = whole;
  engine::Log::Info("{}: {} s", title_, whole);
}

void AdvertisementOverlay::Hide() {
  if (!visible_) return;
  visible_ = false;
  engine::Log::Info("{}: closed", title_);
}

}  // namespace game
