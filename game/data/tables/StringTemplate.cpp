/*
 * Lays out the string table and offers the lookup that other tables' list columns use.
 */
#include "game/data/tables/StringTemplate.h"

namespace game {

const std::vector<TemplateColumn<StringTemplate>>& StringTemplate::Columns() {
  using C = TemplateColumn<StringTemplate>;
  static const std::vector<C> columns = {
      C::Text("text", &StringTemplate::text),
  };
  return columns;
}

// Defined here because the template base has just a forward declaration of the class.
const StringTemplate* LookupStringRow(std::string_view key) { return StringTemplate::Tem(key); }

}  // namespace game
