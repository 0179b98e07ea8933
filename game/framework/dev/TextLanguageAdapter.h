#pragma once
// Puts the StringTemplate text of `key` (default: the object's name) on its text when it
// starts.
#include "engine/core/FieldRegistry.h"

#include <string>

namespace game {

class TextLanguageAdapter : public engine::Component {
 public:
  std::string key;
  void Start() override;
  static void Fields(engine::FieldList<TextLanguageAdapter>& f) { f.Field("key", &TextLanguageAdapter::key); }
};

}  // namespace game
