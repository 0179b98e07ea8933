#pragma once
// Something a widget draws: a colour, and whether it catches the pointer.
#include "engine/core/FieldRegistry.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // A multiplier on the colour that interactive widgets set (pressed, disabled looks).
  const Color& tint() const { return tint_; }
  void SetTint(const Color& c) { tint_ = c; }
  Color drawColor() const { return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a}; }

  RectTransform* rectTransform() const;
  Canvas* canvas() const;

  void Awake() override;

  template <class T>
  static void Fields(FieldList<T>& f) {
    f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  }

 private:
  Color tint_ = Color::White();
};

}  // namespace engine
