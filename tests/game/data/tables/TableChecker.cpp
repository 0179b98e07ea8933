/*
 * Collects the row keys of a table's text and checks single values against the kind of their
 * column. Parsing goes through the game's own TableReader, so a value passes exactly when the game
 * can read it. Problems are appended to errors and the check goes on; stringKeys has to be filled
 * before list columns are checked.
 */
#include "tests/game/data/tables/TableChecker.h"

namespace testing_support {

std::vector<std::string> TableChecker::Keys(std::string_view text) {
  std::vector<std::string> keys;
  if (text.empty()) return keys;
  for (std::string_view row : game::TableReader::SplitRows(text))
    keys.emplace_back(game::TableReader::SplitColumns(row)[0]);
  return keys;
}

void TableChecker::CheckKind(game::ColumnKind kind, std::string_view v, const std::string& where) {
  switch (kind) {
    case game::ColumnKind::Text:
      break;
    case game::ColumnKind::Int: {
      int i;
      if (!game::TableReader::TryParseInt(v, i)) errors.push_back(where + ": \"" + std::string(v) + "\" is not an integer");
      break;
    }
    case game::ColumnKind::Float: {
      float f;
      if (!game::TableReader::TryParseFloat(v, f)) errors.push_back(where + ": \"" + std::string(v) + "\" is not a number");
      break;
    }
    case game::ColumnKind::Bool: {
      bool b;
      if (!game::TableReader::TryParseBool(v, b)) errors.push_back(where + ": \"" + std::string(v) + "\" is not True or False");
      break;
    }
    case game::ColumnKind::List:
      // SplitList drops empty pieces, so "a,,b," looks up just a and b, and an empty list passes.
      for (std::string_view k : game::TableReader::SplitList(v))
        if (!stringKeys.count(std::string(k))) errors.push_back(where + ": no string \"" + std::string(k) + "\"");
      break;
  }
}

}  // namespace testing_support
