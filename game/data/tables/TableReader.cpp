/*
 * Cuts table text into views and turns cells into numbers and booleans. Integers and floats share
 * one scanner, which reduces the text to digits, a decimal exponent and a sign; each parser then
 * applies its own range rules. The Try forms leave the output untouched on failure, and the plain
 * forms turn failure into zero or false.
 */
#include "game/data/tables/TableReader.h"

#include <charconv>
#include <cstdint>

namespace game {
namespace {

// The separator must not be empty, or the search would match at the same place forever. Empty text
// gives one empty piece, so a row has a cell 0 even when blank.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(sep, start);
    if (at == std::string_view::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + sep.size();
  }
}

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view kCurrency = "\xC2\xA4";  // "¤", the invariant currency sign

// A number taken apart: its significant digits, where the decimal exponent puts the point,
// and the sign. value = (negative ? -1 : 1) * digits * 10^exponent.
struct Number {
  // Leading zeros are never stored, so an empty string here means the value is zero.
  std::string digits;
  long exponent = 0;
  bool negative = false;
};

// Expects a fresh Number and reads prefix, digits, fraction, exponent and suffix in that order.
// For example "(1,234.50)" gives digits 123450, exponent -2 and negative set. On failure the
// Number may be partly filled.
bool Scan(std::string_view s, Number& n) {
  size_t i = 0, e = s.size();
  while (i < e && IsWhite(s[i])) ++i;
  while (e > i && IsWhite(s[e - 1])) --e;
  // One flag covers both ends and the opening parenthesis, so "-5-" and "(-5)" are rejected; the
  // currency sign is likewise taken once.
  bool sign = false, paren = false, currency = false;
  auto takeCurrency = [&] {
    if (!currency && s.substr(i, kCurrency.size()) == kCurrency) {
      currency = true;
      i += kCurrency.size();
      return true;
    }
    return false;
  };
  for (bool more = true; more && i < e;) {
    more = false;
    if (!sign && (s[i] == '+' || s[i] == '-' || s[i] == '(')) {
      sign = true;
      n.negative = s[i] != '+';
      paren = s[i] == '(';
      ++i;
      more = true;
    } else if (takeCurrency()) {
      more = true;
    }
  }
  bool anyDigit = false;
  long fraction = 0;
  for (; i < e; ++i) {
    char c = s[i];
    if (IsDigit(c)) {
      anyDigit = true;
      // Skips a zero while no significant digit is stored, yet still counts it as a digit seen, so
      // "0" is valid.
      if (!(n.digits.empty() && c == '0')) n.digits.push_back(c);
    } else if (c == ',' && anyDigit) {
      // thousands separator: digits before it, anywhere in the whole part
    } else {
      break;
    }
  }
  if (i < e && s[i] == '.') {
    ++i;
    for (; i < e && IsDigit(s[i]); ++i) {
      anyDigit = true;
      if (!(n.digits.empty() && s[i] == '0')) n.digits.push_back(s[i]);
      ++fraction;  // counts leading zeros of the fraction too: they place the point
    }
  }
  // Rejects empty text, a lone sign and a lone point.
  if (!anyDigit) return false;
  long exp = 0;
  if (i < e && (s[i] == 'e' || s[i] == 'E')) {
    // Looks ahead with a second index: in "5e" no digit follows, so the e stays unread and the
    // final check rejects the text.
    size_t j = i + 1;
    bool expNeg = false;
    if (j < e && (s[j] == '+' || s[j] == '-')) expNeg = s[j++] == '-';
    if (j < e && IsDigit(s[j])) {
      // The cap keeps a very long exponent from overflowing while its remaining digits are still
      // consumed.
      for (; j < e && IsDigit(s[j]); ++j)
        if (exp < 100000) exp = exp * 10 + (s[j] - '0');
      if (expNeg) exp = -exp;
      i = j;
    }
  }
  for (bool more = true; more && i < e;) {
    more = false;
    if (!sign && (s[i] == '+' || s[i] == '-')) {
      sign = true;
      n.negative = s[i] == '-';
      ++i;
      more = true;
    } else if (paren && s[i] == ')') {
      paren = false;
      ++i;
      more = true;
    } else if (takeCurrency()) {
      more = true;
    }
  }
  // Leftover characters or an unclosed parenthesis make the whole text invalid.
  if (i != e || paren) return false;
  // Zeros that were dropped as leading zeros of the fraction must still move the point.
  n.exponent = exp - fraction;
  return true;
}

}  // namespace

std::vector<std::string_view> TableReader::SplitRows(std::string_view text) { return Split(text, kRowSeparator); }

std::vector<std::string_view> TableReader::SplitColumns(std::string_view row) { return Split(row, kColumnSeparator); }

std::vector<std::string_view> TableReader::SplitList(std::string_view value) {
  std::vector<std::string_view> out;
  for (std::string_view p : Split(value, ","))
    if (!p.empty()) out.push_back(p);
  return out;
}

// Works on the digit string rather than a float, so no precision is lost. "12.00" arrives as 1200
// with exponent -2 and becomes 12; "12.50" fails on its 5.
bool TableReader::TryParseInt(std::string_view text, int& out) {
  Number n;
  if (!Scan(text, n)) return false;
  std::string& d = n.digits;
  if (d.empty()) {
    out = 0;
    return true;
  }
  if (n.exponent < 0) {
    // Only zeros may stand behind the point.
    if (static_cast<long>(d.size()) < -n.exponent) return false;
    size_t keep = d.size() + n.exponent;
    for (size_t k = keep; k < d.size(); ++k)
      if (d[k] != '0') return false;
    d.resize(keep);
    if (d.empty()) {
      out = 0;
      return true;
    }
  } else {
    // The first digit is not zero, so a larger exponent cannot fit an int; this also bounds the
    // zeros appended next.
    if (n.exponent > 10) return false;
    d.append(static_cast<size_t>(n.exponent), '0');
  }
  // Ten digits fit easily in 64 bits, so the loop cannot overflow before the range check.
  if (d.size() > 10) return false;
  int64_t v = 0;
  for (char c : d) v = v * 10 + (c - '0');
  if (n.negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool TableReader::TryParseFloat(std::string_view text, float& out) {
  Number n;
  if (!Scan(text, n)) return false;
  if (n.digits.empty()) {
    out = n.negative ? -0.0f : 0.0f;
    return true;
  }
  // Rebuilds a plain form such as 123450e-2, because from_chars takes no separators, currency sign
  // or parentheses.
  std::string t = n.digits + "e" + std::to_string(n.exponent);
  float v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Too small to hold reads as zero; too large does not parse.
    if (n.exponent + static_cast<long>(n.digits.size()) < 0) {
      out = n.negative ? -0.0f : 0.0f;
      return true;
    }
    return false;
  }
  if (r.ec != std::errc()) return false;
  out = n.negative ? -v : v;
  return true;
}

bool TableReader::TryParseBool(std::string_view text, bool& out) {
  size_t i = 0, e = text.size();
  while (i < e && IsWhite(text[i])) ++i;
  while (e > i && IsWhite(text[e - 1])) --e;
  std::string_view t = text.substr(i, e - i);
  auto eq = [&](std::string_view w) {
    if (t.size() != w.size()) return false;
    // Setting bit 0x20 lowers ASCII letters, so the words compared must be lower case.
    for (size_t k = 0; k < t.size(); ++k)
      if ((t[k] | 0x20) != w[k]) return false;
    return true;
  };
  if (eq("true")) return out = true, true;
  if (eq("false")) return out = false, true;
  return false;
}

int TableReader::ParseInt(std::string_view text) {
  int v = 0;
  return TryParseInt(text, v) ? v : 0;
}

float TableReader::ParseFloat(std::string_view text) {
  float v = 0;
  return TryParseFloat(text, v) ? v : 0.0f;
}

bool TableReader::ParseBool(std::string_view text) {
  bool v = false;
  return TryParseBool(text, v) && v;
}

}  // namespace game
