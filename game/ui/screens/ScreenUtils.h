#pragma once
// Small helpers the upgrade, skin, shop and property screens share: showing objects through
// handles that may be empty, texts and colours, button listeners, texts of the string table,
// and the culture-invariant number formats of the property rows.
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/config/PropConfig.h"
#include "game/data/types/GameConstant.h"

#include <functional>
#include <string>
#include <string_view>

namespace game::screens {

void SetOn(const engine::Ref<engine::SceneObject>& go, bool on);
bool IsOn(const engine::Ref<engine::SceneObject>& go);
void SetText(const engine::Ref<engine::Text>& text, std::string value);
void SetColor(const engine::Ref<engine::Text>& text, const engine::Color& c);
void SetSprite(const engine::Ref<engine::Image>& image, std::string path);
// Replaces the button's code listeners with `click` (a screen binds its buttons once).
void OnClick(const engine::Ref<engine::Button>& button, std::function<void()> click);

// The string table's text of `key`; the key itself (logged) when the table has no row.
std::string Tr(std::string_view key);
// Every "{0}" of `format` replaced by `value`.
std::string Format0(std::string format, std::string_view value);

// Culture-invariant, rounding half away from zero: decimals 0, 1 or 2.
std::string FixedText(float value, int decimals);
// A percentage of `value` (0.125 -> "12.5%" with 1 decimal, 0.05 -> "5%" with 0).
std::string PercentText(float value, int decimals);
// The shortest text that reads back as the same float.
std::string PlainText(float value);
// A property value in its display format.
std::string PropText(float value, PropConfig::ShowFormat format);

// The role icon and the role preview model of a role type.
std::string RoleIconPath(RoleType type);

}  // namespace game::screens
