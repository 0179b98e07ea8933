#pragma once
// The language that picks the string table: a lower-case language name ("chinese",
// "english", ...). It follows the environment's language unless set; the framework's
// language query sets it at start-up.
#include <string>
#include <string_view>

namespace game {

class TemplateLanguage {
 public:
  static std::string Get();
  // "" goes back to the environment's language.
  static void Set(std::string language);
  // From LANGUAGE, LC_ALL, LC_MESSAGES or LANG: "zh", "zh_CN", "zh_SG" give "chinese",
  // the other Chinese locales "chinesetraditional"; everything else "english".
  static std::string FromLocale(std::string_view locale);
  static std::string FromEnvironment();
};

}  // namespace game
