// The small interface components: content size, language adapters.
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/dev/CalculateContentSize.h"
#include "game/framework/dev/ImageLanguageAdapter.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/dev/TextLanguageAdapter.h"

namespace game {

static const bool kCalculateContentSizeReg = engine::RegisterComponent<CalculateContentSize>("CalculateContentSize");
static const bool kImageLanguageAdapterReg = engine::RegisterComponent<ImageLanguageAdapter>("ImageLanguageAdapter");
static const bool kTextLanguageAdapterReg = engine::RegisterComponent<TextLanguageAdapter>("TextLanguageAdapter");

void CalculateContentSize::Calculate() {
  engine::RectTransform* self = _rectTransform.Get();
  // The rectangle is looked up once and kept for later calls.
  if (!self) _rectTransform = self = object().GetComponent<engine::RectTransform>();
  if (!self) return;
  float height = 0, last = 0;
  // Inactive children and those without a rectangle add nothing, and the last one counted sets the
  // margin: heights 100, 80 and 60 give 240 + 30 = 270. With no counted child the height becomes
  // 0.
  for (engine::Transform* child : transform().children()) {
    if (!child->object().activeSelf()) continue;
    auto* rt = child->object().GetComponent<engine::RectTransform>();
    if (!rt) continue;
    last = rt->size().y;
    height += last;
  }
  self->SetSizeWithCurrentAnchors(1, height + last / 2);
}

void ImageLanguageAdapter::Awake() {
  image = object().GetComponent<engine::Image>();
  // Only the exact string "chinese" swaps the sprite; for another language the image keeps the one
  // it has.
  if (engine::Image* img = image.Get(); img && QuindleUtils::GetLanguage() == "chinese") img->SetSprite(chineseSprite);
}

void TextLanguageAdapter::Start() {
  const std::string& k = key.empty() ? object().name() : key;
  const StringTemplate* row = StringTemplate::Tem(k);
  // A key without a table row leaves the widget's existing text in place and logs the key, so a
  // missing entry shows up in the log.
  if (!row) {
    engine::Log::Warn("{} key error", k);
    return;
  }
  // The world-space text and the rich text are one widget here.
  if (auto* text = object().GetComponent<engine::Text>()) text->SetText(row->text);
  else engine::Log::Warn("{}没有文本控件.请检查", object().name());
}

}  // namespace game
