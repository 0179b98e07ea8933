/*
 * Picks the language name from an override or, failing that, from the device.
 */
#include "game/data/tables/TemplateLanguage.h"

#include "engine/platform/Device.h"

namespace game {
namespace {
std::string& Override() {
  static std::string s;
  return s;
}
}  // namespace

std::string TemplateLanguage::Get() {
  // The device is asked on each call while no override is set.
  return Override().empty() ? FromSystemLanguage(engine::Device::Current().SystemLanguage()) : Override();
}

// Stored as given, so callers must pass lower case.
void TemplateLanguage::Set(std::string language) { Override() = std::move(language); }

std::string TemplateLanguage::FromSystemLanguage(std::string_view systemLanguage) {
  std::string s(systemLanguage);
  // Lowers ASCII letters only, independent of locale.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (s == "chinesesimplified") return "chinese";
  return s;
}

}  // namespace game
