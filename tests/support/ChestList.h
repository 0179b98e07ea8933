#pragma once
// Side-mode rows write their four chests' amounts as one "a,b,c,d" text.
#include <charconv>
#include <string>

namespace testing_support {

// True when `list` is exactly four comma-separated integers.
inline bool FourIntegers(const std::string& list) {
  int n = 0;
  size_t from = 0;
  while (from <= list.size()) {
    size_t to = list.find(',', from);
    if (to == std::string::npos) to = list.size();
    int v = 0;
    const auto [end, ec] = std::from_chars(list.data() + from, list.data() + to, v);
    if (ec != std::errc() || end != list.data() + to) return false;
    ++n;
    from = to + 1;
  }
  return n == 4;
}

}  // namespace testing_support
