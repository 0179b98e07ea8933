#pragma once
// The size of the screen in pixels. The window host keeps it up to date; headless worlds keep
// the portrait default the layouts are authored for.
#include "engine/core/World.h"

namespace engine {

class Screen : public WorldService {
 public:
  explicit Screen(World&) {}
  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  void SetSize(int width, int height) {
    width_ = width < 1 ? 1 : width;
    height_ = height < 1 ? 1 : height;
  }
  void SetDpi(float dpi) { dpi_ = dpi; }

 private:
  int width_ = 768;
  int height_ = 1280;
  float dpi_ = 160;
};

}  // namespace engine
