/*
 * Looks keys up by a linear scan, which Add runs before storing; a pointer from Find is good only
 * until the next Add, which can reallocate the vector.
 */
#include "game/framework/analytics/AnalyticsParams.h"

#include <stdexcept>

namespace game {

void AnalyticsParams::Add(std::string_view key, AnalyticsValue value) {
  if (ContainsKey(key)) throw std::logic_error("analytics parameter \"" + std::string(key) + "\" added twice");
  entries_.emplace_back(std::string(key), std::move(value));
}

const AnalyticsValue* AnalyticsParams::Find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return &e.second;
  return nullptr;
}

}  // namespace game
