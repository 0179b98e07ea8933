#pragma once
// What the desktop shows while a simulated advertisement runs: a full-screen
// "Advertisement" card with the seconds left. Until the widget layer is part of the build
// it is a countdown in the log (one line a second).
#include <string>

namespace game {

class AdvertisementOverlay {
 public:
  // `kind`: "Rewarded", "Interstitial" or "StaticInterstitial".
  void Show(const std::string& kind, const std::string& tag, double seconds);
  void SetSecondsLeft(double seconds);
  void Hide();

  bool visible() const { return visible_; }
  // The whole seconds shown now (rounded up).
  int shownSeconds() const { return shown_; }
  const std::string& title() const { return title_; }

 private:
  bool visible_ = false;
  int shown_ = -1;
  std::string title_;
};

}  // namespace game
