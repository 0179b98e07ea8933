/*
 * Chooses the string table's language name, from the value set or else from the environment's
 * locale variables.
 */
#include "game/data/TemplateLanguage.h"

#include <cstdlib>

namespace game {
namespace {
std::string& Override() {
  static std::string s;
  return s;
}
}  // namespace

std::string TemplateLanguage::Get() { return Override().empty() ? FromEnvironment() : Override(); }

void TemplateLanguage::Set(std::string language) { Override() = std::move(language); }

std::string TemplateLanguage::FromLocale(std::string_view locale) {
  // LANGUAGE may hold a list ("zh_CN:en"); the first entry is the preferred one.
  locale = locale.substr(0, locale.find(':'));
  // The third character must be a separator, so "zho" is not taken for "zh".
  if (locale.substr(0, 2) != "zh" || (locale.size() > 2 && locale[2] != '_' && locale[2] != '-' && locale[2] != '.'))
    return "english";
  std::string_view region = locale.size() > 3 ? locale.substr(3, 2) : std::string_view{};
  // "zh_TW.UTF-8" yields "TW" here, as only two characters after the separator are read.
  if (region == "TW" || region == "HK" || region == "MO") return "chinesetraditional";
  return "chinese";
}

std::string TemplateLanguage::FromEnvironment() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // A variable that is set but empty is passed over like an unset one.
    if (v && *v) return FromLocale(v);
  }
  return "english";
}

}  // namespace game
