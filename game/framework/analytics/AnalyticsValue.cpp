/*
 * Turns a value into text by switching on its kind, which the constructors set to match the stored
 * variant alternative, so std::get finds its type.
 */
#include "game/framework/analytics/AnalyticsValue.h"

#include <fmt/format.h>

namespace game {

std::string AnalyticsValue::Text() const {
  switch (kind_) {
    case Kind::Int: return std::to_string(std::get<int64_t>(value_));
    case Kind::Bool: return std::get<bool>(value_) ? "True" : "False";
    case Kind::Text:
    case Kind::Enum: return std::get<std::string>(value_);
    case Kind::Number: return fmt::format("{}", std::get<double>(value_));
  }
  return {};
}

}  // namespace game
