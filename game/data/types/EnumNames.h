#pragma once
// Name tables of the game's enumerations. Member names are their text form in save keys,
// table keys, resource paths and analytics values, so they must never change; a value
// without a member (an old save, a hand-edited table) reads and writes as its decimal text.
//
// Every enumeration declares, next to itself,
//   constexpr std::span<const EnumEntry<E>> EnumEntries(E);
// which these helpers find by argument-dependent lookup.
#include <charconv>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

template <class E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// The member's name, or "" when the value has none.
template <class E>
constexpr std::string_view EnumNameView(E value) {
  for (const auto& e : EnumEntries(E{}))
    if (e.value == value) return e.name;
  return {};
}

template <class E>
constexpr bool EnumIsDefined(E value) {
  for (const auto& e : EnumEntries(E{}))
    if (e.value == value) return true;
  return false;
}

// The member's name, or the value's decimal text when it has none.
template <class E>
std::string EnumName(E value) {
  std::string_view n = EnumNameView(value);
  if (!n.empty()) return std::string(n);
  return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

// Exactly a member's name (case-sensitive); what table and configuration content must use.
template <class E>
constexpr bool EnumFromName(std::string_view name, E& out) {
  for (const auto& e : EnumEntries(E{}))
    if (e.name == name) {
      out = e.value;
      return true;
    }
  return false;
}

// A member's name or a decimal integer (so that an undefined value read back from its text
// keeps its number).
template <class E>
bool EnumTryParse(std::string_view text, E& out) {
  if (EnumFromName(text, out)) return true;
  using U = std::underlying_type_t<E>;
  U v{};
  const char* b = text.data();
  const char* e = b + text.size();
  auto r = std::from_chars(b, e, v);
  if (text.empty() || r.ec != std::errc() || r.ptr != e) return false;
  out = static_cast<E>(v);
  return true;
}

}  // namespace game
