/*
 * Settles which folder holds the run's files and keeps it in one static string that stays empty
 * until a folder is set, so the first read falls back to the default.
 */
#include "engine/core/AppPaths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace engine {
namespace {
std::string& Dir() {
  static std::string d;
  return d;
}
}  // namespace

std::string AppPaths::DefaultDataDirectory() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/gooler";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/gooler";
  return "gooler-data";
}

bool AppPaths::IsSet() { return !Dir().empty(); }

const std::string& AppPaths::DataDirectory() {
  if (Dir().empty()) SetDataDirectory(DefaultDataDirectory());
  return Dir();
}

void AppPaths::SetDataDirectory(std::string dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // A failure is only logged; the path is still stored and returned from then on.
  if (ec) Log::Error("cannot create the data folder '{}': {}", dir, ec.message());
  Dir() = std::move(dir);
}

}  // namespace engine
