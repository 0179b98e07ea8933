/*
 * Gives screens null-tolerant setters and turns numbers into text. The setters skip an empty
 * handle, so callers need no checks. PropText picks between the number formats, which round in
 * double before printing.
 */
#include "game/ui/screens/ScreenUtils.h"

#include "engine/core/Log.h"
#include "game/data/tables/StringTemplate.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game::screens {

void SetOn(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

bool IsOn(const engine::Ref<engine::SceneObject>& go) {
  engine::SceneObject* o = go.Get();
  // Asks for the object's own switch, which can be on under a parent that is off.
  return o && o->activeSelf();
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  // An equal text is not set again, so screens can refresh freely.
  if (engine::Text* t = text.Get(); t && t->text != value) t->SetText(std::move(value));
}

void SetColor(const engine::Ref<engine::Text>& text, const engine::Color& c) {
  if (engine::Text* t = text.Get()) t->color = c;
}

void SetSprite(const engine::Ref<engine::Image>& image, std::string path) {
  if (engine::Image* i = image.Get()) i->SetSprite(std::move(path));
}

void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> click) {
  engine::Button* b = button.Get();
  if (!b) return;
  // Without this, binding a button twice would run two actions per click.
  b->onClick.RemoveAllListeners();
  b->onClick.AddListener(std::move(click));
}

std::string Tr(std::string_view key) {
  if (const StringTemplate* row = StringTemplate::Tem(key)) return row->text;
  engine::Log::Error("Screens: no text for the key \"{}\"", key);
  return std::string(key);
}

std::string Format0(std::string format, std::string_view value) {
  // The search resumes behind the inserted value, so a value that itself contains "{0}" cannot
  // loop forever. "{0}/{0}" with "7" becomes "7/{0}", then "7/7".
  for (size_t at = format.find("{0}"); at != std::string::npos; at = format.find("{0}", at + value.size()))
    format.replace(at, 3, value);
  return format;
}

std::string FixedText(float value, int decimals) {
  // Any count other than 0 or 1 rounds to hundredths.
  const double scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
  // std::round rounds half away from zero; the float is widened first so 0.125 stays 0.125.
  const double r = std::round(static_cast<double>(value) * scale) / scale;
  char buf[48];
  // Rounding happens above because printf would turn 2.25 into "2.2", while this gives "2.3".
  // Comparing with 0 also catches negative zero: -0.04 with one decimal prints "0.0", not "-0.0".
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r == 0 ? 0.0 : r);
  return buf;
}

std::string PercentText(float value, int decimals) {
  const double scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 100;
  // Scaled to percent before rounding, so the decimals are those of the percentage: 0.3333 gives
  // 333.3, then 333, then "33.3%".
  double r = std::round(static_cast<double>(value) * 100.0 * scale) / scale;
  // Replaces a negative zero, which compares equal to 0 but would print a minus sign.
  if (r == 0) r = 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.*f%%", decimals, r);
  return buf;
}

std::string PlainText(float value) {
  char buf[48];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string PropText(float value, PropConfig::ShowFormat format) {
  switch (format) {
    case PropConfig::ShowFormat::f_int: return FixedText(value, 0);
    case PropConfig::ShowFormat::f_float1: return FixedText(value, 1);
    case PropConfig::ShowFormat::f_float2: return FixedText(value, 2);
    case PropConfig::ShowFormat::f_percent: return PercentText(value, 1);
  }
  // Reached only by a format value outside the cases above.
  return PlainText(value);
}

std::string RoleIconPath(RoleType type) { return "UI/Texture/UITexture/card/icon_in/" + EnumName(type); }

}  // namespace game::screens
