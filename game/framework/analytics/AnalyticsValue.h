#pragma once
// One parameter value of an analytics event: a whole number, a truth value, a text, an
// enumeration member (kept by its name) or another number. Text() is the value's wire form.
#include "game/data/types/EnumNames.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace game {

class AnalyticsValue {
 public:
  enum class Kind { Int, Bool, Text, Enum, Number };

  AnalyticsValue() : kind_(Kind::Int), value_(int64_t{0}) {}
  AnalyticsValue(bool v) : kind_(Kind::Bool), value_(v) {}
  AnalyticsValue(const char* v) : kind_(Kind::Text), value_(std::string(v)) {}
  AnalyticsValue(std::string v) : kind_(Kind::Text), value_(std::move(v)) {}
  AnalyticsValue(std::string_view v) : kind_(Kind::Text), value_(std::string(v)) {}
  AnalyticsValue(float v) : kind_(Kind::Number), value_(static_cast<double>(v)) {}
  AnalyticsValue(double v) : kind_(Kind::Number), value_(v) {}
  template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
  AnalyticsValue(I v) : kind_(Kind::Int), value_(static_cast<int64_t>(v)) {}
  template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
  AnalyticsValue(E v) : kind_(Kind::Enum), value_(EnumName(v)) {}

  Kind kind() const { return kind_; }
  // Decimal whole numbers, "True"/"False", texts and member names as they are, other numbers
  // in their shortest round-trip form.
  std::string Text() const;

  bool operator==(const AnalyticsValue& o) const { return kind_ == o.kind_ && value_ == o.value_; }

 private:
  Kind kind_;
  std::variant<int64_t, bool, std::string, double> value_;
};

}  // namespace game
