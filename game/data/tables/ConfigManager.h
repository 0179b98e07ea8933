#pragma once
// Hands every text table its text, once per process, at the first lookup of any table. The
// texts are the assets "Tables/<name>" under content/; the string table is
// "StringTemplate_Chinese" when the language is Chinese, else "StringTemplate".
#include <functional>
#include <string>
#include <string_view>

namespace game {

class ConfigManager {
 public:
  static constexpr std::string_view kTableFolder = "Tables/";

  inline static bool sInitialized = false;
  // Optional: maps the language name before the string table is chosen.
  inline static std::function<std::string(const std::string&)> onLanguageConvert;

  static void Initialize();
  // The text of the table asset `name`; "" (logged) when it is missing.
  static std::string GetConfigText(std::string_view name);
  // The asset name of the string table for a language name.
  static std::string_view StringTableName(std::string_view language);

  // Forgets every table's text and rows, so that the next lookup loads them again (tests,
  // content tools).
  static void Reset();
};

}  // namespace game
