/*
 * Holds the shared base of drawn widgets, the data bindings of Image and UiModelView, and the
 * sprite store they draw from. Sprites are looked up by path: Find answers from its cache, or else
 * loads the file once and remembers success or failure. Generated images enter the same cache
 * under a path, so a lookup cannot tell them from files. The store owns every image and hands out
 * plain pointers.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/UiModelView.h"

#include <stb_image.h>

#include <cstring>

namespace engine {


// Drawing needs a rectangle, so one is added when the object has none.
void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) object().AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const {
  auto* rt = rectTransform();
  return rt ? rt->rootCanvas() : nullptr;
}

// --- Image -----------------------------------------------------------------------------------

bool EnumText<ImageType>::Parse(std::string_view s, ImageType& v) {
  if (s == "Simple") v = ImageType::Simple;
  else if (s == "Sliced") v = ImageType::Sliced;
  else if (s == "Tiled") v = ImageType::Tiled;
  else if (s == "Filled") v = ImageType::Filled;
  else return false;
  return true;
}
std::string EnumText<ImageType>::Name(ImageType v) {
  const char* n[] = {"Simple", "Sliced", "Tiled", "Filled"};
  // The mask keeps the index inside the four names, whatever value the enum holds.
  return n[static_cast<int>(v) & 3];
}
// The index found is cast straight to the enum, so this list must keep the enum's order, as must
// the one in Name.
bool EnumText<FillMethod>::Parse(std::string_view s, FillMethod& v) {
  const char* n[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
  for (int i = 0; i < 5; ++i)
    if (s == n[i]) {
      v = static_cast<FillMethod>(i);
      return true;
    }
  return false;
}
std::string EnumText<FillMethod>::Name(FillMethod v) {
  const char* n[] = {"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
  return n[static_cast<int>(v) % 5];
}

// The base class lists its fields first, so an Image also takes the common Graphic ones from data.
void Image::Fields(FieldList<Image>& f) {
  Graphic::Fields(f);
  f.Field("sprite", &Image::sprite)
      .Field("imageType", &Image::type)  // "type" names the component in data
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
}
static const bool kImageReg = RegisterComponent<Image>("Image");

// Values outside 0 to 1 are clamped: 1.3 becomes 1.
void Image::SetFillAmount(float f) { fillAmount = math::Clamp01(f); }

// Sets one rectangle unit per image pixel, axis 0 being the width and 1 the height. With no
// sprite, or one that cannot be loaded, the size stays as it was.
void Image::SetNativeSize() {
  auto* rt = rectTransform();
  if (!rt || sprite.empty()) return;
  const SpriteImage* img = world().Service<Sprites>().Find(sprite);
  if (!img) return;
  rt->SetSizeWithCurrentAnchors(0, static_cast<float>(img->width));
  rt->SetSizeWithCurrentAnchors(1, static_cast<float>(img->height));
}

void UiModelView::Fields(FieldList<UiModelView>& f) {
  Graphic::Fields(f);
  f.Field("previewCamera", &UiModelView::previewCamera);
}
static const bool kModelViewReg = RegisterComponent<UiModelView>("UiModelView");

// --- Sprites ---------------------------------------------------------------------------------

const SpriteImage* Sprites::Find(const std::string& path) {
  if (auto it = images_.find(path); it != images_.end()) return it->second.get();
  // A path that failed once is not tried again, which spares a disk lookup on each later call.
  if (missing_.count(path)) return nullptr;
  std::string file;
  // A path that fails this check leaves `file` empty and is reported as not found.
  if (Resources::IsSafePath(path)) {
    // The name with ".png" added is tried first, then the path as given, so data may leave out the
    // extension.
    file = world_.resources().ResolveFile(path + ".png");
    if (file.empty()) file = world_.resources().ResolveFile(path);
  }
  if (!file.empty()) {
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels converts any source to RGBA, so the buffer is w * h * 4 bytes even for
    // a grey image.
    if (unsigned char* px = stbi_load(file.c_str(), &w, &h, &n, 4)) {
      auto img = std::make_unique<SpriteImage>();
      img->width = w;
      img->height = h;
      img->rgba.assign(px, px + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
      // The counter is shared by all sprites, so an image that replaces another under the same
      // path carries a new version.
      img->version = ++version_;
      stbi_image_free(px);
      return (images_[path] = std::move(img)).get();
    }
    Log::ErrorOnce("sprite:" + path, "sprite '" + path + "' is not a readable image (" + file + ")");
  } else {
    Log::ErrorOnce("sprite:" + path, "sprite '" + path + "' not found; drawn as a flat rectangle");
  }
  missing_[path] = true;
  return nullptr;
}

// Loads the image as a side effect, and logs an error when it is missing.
bool Sprites::Exists(const std::string& path) { return Find(path) != nullptr; }

// The buffer must hold exactly 4 bytes per pixel, 1024 for 16x16; anything else is logged and the
// store is left unchanged.
void Sprites::AddGenerated(const std::string& path, int width, int height, std::vector<uint8_t> rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error("generated sprite '{}' has {} bytes for {}x{} pixels", path, rgba.size(), width, height);
    return;
  }
  auto img = std::make_unique<SpriteImage>();
  img->width = width;
  img->height = height;
  img->rgba = std::move(rgba);
  img->version = ++version_;
  // Replacing an image frees the old one, so a pointer that Find gave out earlier for this path
  // must not be kept across this call.
  images_[path] = std::move(img);
  // An earlier failed lookup no longer matters once the path has an image.
  missing_.erase(path);
}

// Draws a filled square with a darker rim, one sixteenth of the size wide but at least 1 pixel: 4
// for size 64, 1 for size 16.
void Sprites::AddGeneratedIcon(const std::string& path, int size, Color fill) {
  if (size < 2) size = 2;
  std::vector<uint8_t> px(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  int border = std::max(1, size / 16);
  // Adding 0.5 rounds to the nearest step: 0.5 becomes 128. The clamp keeps the cast in byte
  // range.
  auto to8 = [](float v) { return static_cast<uint8_t>(math::Clamp01(v) * 255.0f + 0.5f); };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      bool edge = x < border || y < border || x >= size - border || y >= size - border;
      // The rim darkens colour only, so a full channel drops from 255 to 153 while alpha stays
      // even.
      float k = edge ? 0.6f : 1.0f;
      uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
      p[0] = to8(fill.r * k);
      p[1] = to8(fill.g * k);
      p[2] = to8(fill.b * k);
      p[3] = to8(fill.a);
    }
  AddGenerated(path, size, size, std::move(px));
}

}  // namespace engine
