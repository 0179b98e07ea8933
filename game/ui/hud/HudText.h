#pragma once
// Number texts of the heads-up displays, formatted without the heap and written only when
// the shown text changes (an unchanged text keeps its layout).
#include "engine/ui/Text.h"

namespace game {

// "n"
void SetTextNumber(engine::Text* text, int n);
// "a/b"
void SetTextFraction(engine::Text* text, int a, int b);

// CurrentHp / MaxHp in floating point, clamped to [0, 1]; 0 when maxHp <= 0.
float HealthRatio(float hp, float maxHp);

}  // namespace game
