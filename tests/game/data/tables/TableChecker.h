#pragma once
// Checks a table's text the way content must be written: every row with exactly its
// columns, unique keys, no white space around keys or values, numbers and booleans that
// really parse, list keys that exist in the string table, plus per-column rules. Each
// error names the file, the row (1-based), the column (0 = key) and its name.
#include "game/data/tables/TableReader.h"
#include "game/data/tables/TemplateBase.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TableChecker {
 public:
  // Answers an error message for a bad value, or nothing.
  using Rule = std::function<std::optional<std::string>(std::string_view value, const std::vector<std::string_view>& row)>;
  using Rules = std::map<size_t, std::vector<Rule>>;  // by column number

  // Keys that list columns may name.
  std::set<std::string> stringKeys;
  std::vector<std::string> errors;

  template <class T>
  void Check(std::string_view file, std::string_view text, const Rules& rules = {}) {
    if (text.empty()) return;
    const auto& columns = T::Columns();
    std::set<std::string_view> keys;
    int rowNo = 0;
    for (std::string_view row : game::TableReader::SplitRows(text)) {
      ++rowNo;
      auto cols = game::TableReader::SplitColumns(row);
      auto where = [&](size_t c) {
        std::string_view name = c == 0 ? std::string_view("key") : c <= columns.size() ? columns[c - 1].name : "extra";
        return fmt::format("{}: row {} (key \"{}\"), column {} ({})", file, rowNo, cols[0], c, name);
      };
      if (cols.size() != columns.size() + 1) {
        errors.push_back(fmt::format("{}: row {} (key \"{}\"): {} columns, the table has {}", file, rowNo, cols[0],
                                     cols.size(), columns.size() + 1));
        if (cols.size() < columns.size() + 1) continue;
      }
      if (cols[0].empty()) errors.push_back(where(0) + ": empty key");
      if (!keys.insert(cols[0]).second) errors.push_back(where(0) + ": repeated key");
      for (size_t c = 0; c < cols.size() && c <= columns.size(); ++c) {
        std::string_view v = cols[c];
        if (!v.empty() && (IsSpace(v.front()) || IsSpace(v.back())))
          errors.push_back(where(c) + ": white space around \"" + std::string(v) + "\"");
        if (c > 0) CheckKind(columns[c - 1].kind, v, where(c));
        if (auto it = rules.find(c); it != rules.end())
          for (const Rule& rule : it->second)
            if (auto message = rule(v, cols)) errors.push_back(where(c) + ": " + *message);
      }
    }
  }

  // Keys of a table's text, in row order.
  static std::vector<std::string> Keys(std::string_view text);

 private:
  static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
  void CheckKind(game::ColumnKind kind, std::string_view v, const std::string& where);
};

}  // namespace testing_support
