#pragma once
// A sprite (by resource path) tinted by a colour; simple, sliced or filled.
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType : uint8_t { Simple, Sliced, Tiled, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
template <> struct EnumText<ImageType> { static bool Parse(std::string_view, ImageType&); static std::string Name(ImageType); };
template <> struct EnumText<FillMethod> { static bool Parse(std::string_view, FillMethod&); static std::string Name(FillMethod); };

class Image : public Graphic {
 public:
  std::string sprite;  // resource path; empty draws a plain coloured rectangle
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the corner or edge it
  // starts from (0 bottom, 1 right/left..., as the sprite editor numbers them).
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void SetSprite(std::string path) { sprite = std::move(path); }
  void SetFillAmount(float f);
  // Sizes the rectangle to the sprite's pixels; a missing sprite keeps the size (logged once).
  void SetNativeSize();

  static void Fields(FieldList<Image>& f);
};

}  // namespace engine
