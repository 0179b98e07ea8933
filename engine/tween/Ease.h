#pragma once
// Easing curves for tweens. Evaluate maps normalised time [0, 1] to progress; every curve
// answers exactly 0 at t <= 0 and exactly 1 at t >= 1 (back and elastic overshoot between).
#include <string_view>

namespace engine {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

float EvaluateEase(Ease ease, float t);
// "OutQuad", "InOutBack", ...; false when the name is unknown.
bool ParseEase(std::string_view name, Ease& out);
std::string_view EaseName(Ease ease);

}  // namespace engine
