#pragma once
// The text-table format: rows separated by "%-%", columns by "%^%", column 0 the row's key,
// no header, no comments, no quoting (a line break is an ordinary character of a value).
// Numbers are read leniently, the way the tables have always been read: surrounding white
// space, a leading or trailing sign, parentheses for negative, thousands separators, a
// decimal point, an exponent and the currency sign "¤" are accepted; an integer must come
// out whole. Anything that does not parse reads as 0 (false for a boolean).
#include <string>
#include <string_view>
#include <vector>

namespace game {

class TableReader {
 public:
  static constexpr std::string_view kRowSeparator = "%-%";
  static constexpr std::string_view kColumnSeparator = "%^%";

  // Every piece between separators, empty pieces kept (a text ending with "%-%" has an
  // empty last row). The views point into `text`.
  static std::vector<std::string_view> SplitRows(std::string_view text);
  static std::vector<std::string_view> SplitColumns(std::string_view row);
  // Comma lists of a value; empty pieces skipped.
  static std::vector<std::string_view> SplitList(std::string_view value);

  static bool TryParseInt(std::string_view text, int& out);
  static bool TryParseFloat(std::string_view text, float& out);
  static bool TryParseBool(std::string_view text, bool& out);
  static int ParseInt(std::string_view text);
  static float ParseFloat(std::string_view text);
  static bool ParseBool(std::string_view text);
};

}  // namespace game
