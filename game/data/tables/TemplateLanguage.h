#pragma once
// The language that picks the string table, as a lower-case name ("chinese", "english",
// ...). It follows the device's system language unless set; the framework's language query
// is the one place that should set it.
#include <string>
#include <string_view>

namespace game {

class TemplateLanguage {
 public:
  static std::string Get();
  // "" goes back to the device's language.
  static void Set(std::string language);
  // A device language name in lower case, with "ChineseSimplified" read as "chinese".
  static std::string FromSystemLanguage(std::string_view systemLanguage);
};

}  // namespace game
