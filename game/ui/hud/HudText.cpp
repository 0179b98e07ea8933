/*
 * Formats numbers into stack buffers and hands views of them to a text widget, skipping a null
 * widget.
 */
#include "game/ui/hud/HudText.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace game {

void SetTextNumber(engine::Text* text, int n) {
  if (!text) return;
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, n);
  text->SetText(std::string_view(buf, static_cast<size_t>(r.ptr - buf)));
}

void SetTextFraction(engine::Text* text, int a, int b) {
  if (!text) return;
  // An int takes at most 11 characters, so a fraction needs at most 23.
  char buf[32];
  char* p = std::to_chars(buf, buf + 15, a).ptr;
  *p++ = '/';
  p = std::to_chars(p, buf + sizeof buf, b).ptr;
  text->SetText(std::string_view(buf, static_cast<size_t>(p - buf)));
}

float HealthRatio(float hp, float maxHp) {
  // Written negated so that a NaN maximum also gives 0.
  if (!(maxHp > 0)) return 0;
  return std::clamp(hp / maxHp, 0.0f, 1.0f);
}

}  // namespace game
