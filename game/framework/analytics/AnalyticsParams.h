#pragma once
// The parameters of an analytics event: keys with values, in the order they were added.
//
//   AnalyticsParams p{{"adKey", adKey}, {"adCount", count}};
//   p.Add("stageNo", 3);
//
// A key can be added once: adding it again is a programming error (std::logic_error).
#include "game/framework/analytics/AnalyticsValue.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

class AnalyticsParams {
 public:
  using Entry = std::pair<std::string, AnalyticsValue>;

  AnalyticsParams() = default;
  AnalyticsParams(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Add(e.first, e.second);
  }

  void Add(std::string_view key, AnalyticsValue value);
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }
  const AnalyticsValue* Find(std::string_view key) const;

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  const Entry& operator[](size_t i) const { return entries_[i]; }

  bool operator==(const AnalyticsParams& o) const { return entries_ == o.entries_; }

 private:
  std::vector<Entry> entries_;
};

}  // namespace game
