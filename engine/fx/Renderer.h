#pragma once
// What every drawn thing shares: an on/off switch and its own material values (colour,
// emission colour and named floats such as "_Alpha", which multiplies the colour's alpha).
#include "engine/core/FieldRegistry.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct MaterialValues {
  Color color = Color::White();
  Color emissionColor = Color::Black();
  std::vector<std::pair<std::string, float>> floats;

  // "_Color" (or "_BaseColor") and "_EmissionColor" name the two colours; other names answer
  // false.
  bool SetColor(std::string_view name, const Color& c);
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const;
  // The colour as drawn: alpha multiplied by "_Alpha" when set.
  Color drawColor() const;

  static void Fields(FieldList<MaterialValues>& f);
};

class Renderer : public Component {
 public:
  MaterialValues material;
  bool castShadows = true;

  template <class T>
  static void Fields(FieldList<T>& f) {
    f.Field("material", &Renderer::material).Field("castShadows", &Renderer::castShadows);
  }
};

}  // namespace engine
