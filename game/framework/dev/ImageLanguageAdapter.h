#pragma once
// Shows another sprite on its image when the language is Chinese.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"

#include <string>

namespace game {

class ImageLanguageAdapter : public engine::Component {
 public:
  std::string chineseSprite;
  engine::Ref<engine::Image> image;
  void Awake() override;
  static void Fields(engine::FieldList<ImageLanguageAdapter>& f) { f.Field("chineseSprite", &ImageLanguageAdapter::chineseSprite); }
};

}  // namespace game
