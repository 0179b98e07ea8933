/*
 * Turns an Ease value into progress along its curve and converts between Ease values and names.
 * EvaluateEase settles the ends itself and hands what lies between to tweeny's equations through
 * Run. ParseEase and EaseName share one table indexed by the enum's numeric value.
 */
#include "engine/tween/Ease.h"

#include <tweeny/easing.h>

#include <array>

namespace engine {
namespace {

using E = tweeny::easing;

// Runs a tweeny curve from 0 to 1, so that the result is the progress itself.
template <class Curve>
float Run(float t) {
  return Curve::template run<float>(t, 0.0f, 1.0f);
}

// The order must match the Ease enum entry for entry, since position is the only link between
// them. A new curve needs the same place in both.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

}  // namespace

// A NaN time answers 0: the first test asks for "not greater than 0", which NaN meets.
float EvaluateEase(Ease ease, float t) {
  // The exponential and elastic equations miss the ends by a hair; pin them so that a
  // finished tween lands exactly on its target.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return Run<E::sinusoidalInEasing>(t);
    case Ease::OutSine: return Run<E::sinusoidalOutEasing>(t);
    case Ease::InOutSine: return Run<E::sinusoidalInOutEasing>(t);
    case Ease::InQuad: return Run<E::quadraticInEasing>(t);
    case Ease::OutQuad: return Run<E::quadraticOutEasing>(t);
    case Ease::InOutQuad: return Run<E::quadraticInOutEasing>(t);
    case Ease::InCubic: return Run<E::cubicInEasing>(t);
    case Ease::OutCubic: return Run<E::cubicOutEasing>(t);
    case Ease::InOutCubic: return Run<E::cubicInOutEasing>(t);
    case Ease::InQuart: return Run<E::quarticInEasing>(t);
    case Ease::OutQuart: return Run<E::quarticOutEasing>(t);
    case Ease::InOutQuart: return Run<E::quarticInOutEasing>(t);
    case Ease::InQuint: return Run<E::quinticInEasing>(t);
    case Ease::OutQuint: return Run<E::quinticOutEasing>(t);
    case Ease::InOutQuint: return Run<E::quinticInOutEasing>(t);
    case Ease::InExpo: return Run<E::exponentialInEasing>(t);
    case Ease::OutExpo: return Run<E::exponentialOutEasing>(t);
    case Ease::InOutExpo: return Run<E::exponentialInOutEasing>(t);
    case Ease::InCirc: return Run<E::circularInEasing>(t);
    case Ease::OutCirc: return Run<E::circularOutEasing>(t);
    case Ease::InOutCirc: return Run<E::circularInOutEasing>(t);
    case Ease::InBack: return Run<E::backInEasing>(t);
    case Ease::OutBack: return Run<E::backOutEasing>(t);
    case Ease::InOutBack: return Run<E::backInOutEasing>(t);
    case Ease::InElastic: return Run<E::elasticInEasing>(t);
    case Ease::OutElastic: return Run<E::elasticOutEasing>(t);
    case Ease::InOutElastic: return Run<E::elasticInOutEasing>(t);
    case Ease::InBounce: return Run<E::bounceInEasing>(t);
    case Ease::OutBounce: return Run<E::bounceOutEasing>(t);
    case Ease::InOutBounce: return Run<E::bounceInOutEasing>(t);
  }
  // Reached only by a number outside the enum, which then behaves as Linear.
  return t;
}

// The match is exact, including case. OutQuad sits at index 5 and gives enum value 5; an unknown
// name leaves out untouched.
bool ParseEase(std::string_view name, Ease& out) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  return false;
}

// A negative value becomes a huge size_t, so the one range check covers both sides.
std::string_view EaseName(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace engine
