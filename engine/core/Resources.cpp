/*
 * Finds content by name and caches it in layers: resolved file names, raw texts and parsed JSON.
 * Texts registered through AddText take precedence over files. LoadJson builds on LoadText, which
 * builds on ResolveFile, and each remembers only its successes, so a file that was missing can be
 * found on a later call.
 */
#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace engine {

Resources::Resources(std::string contentDir) : dir_(std::move(contentDir)) {}

// Accepts relative paths with forward slashes. Only a whole part equal to ".." is refused:
// "a/../b" fails, while "a..b" passes.
bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
  if (path.find('\0') != std::string_view::npos || path.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string Resources::ResolveFile(std::string_view path) const {
  if (auto it = files_.find(path); it != files_.end()) return it->second;
  if (!IsSafePath(path)) return {};
  fs::path base = fs::path(dir_) / std::string(path);
  // The order decides when several files share a name: "Data/x" finds x.json before x.txt. The
  // empty entry comes last, for paths that already carry their extension.
  static const char* kExts[] = {".json", ".txt", ".bytes", ".tsv", ""};
  for (const char* e : kExts) {
    fs::path p = base;
    // Appends to the file name instead of replacing an extension, so "a.b" becomes "a.b.json".
    p += e;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return files_.emplace(std::string(path), p.string()).first->second;
  }
  return {};
}

bool Resources::Exists(std::string_view path) const {
  if (memory_.find(path) != memory_.end() || files_.find(path) != files_.end()) return true;
  return !ResolveFile(path).empty();
}

const std::string* Resources::LoadText(std::string_view path) {
  // Checked before the path rules, so registered texts may have names that no file could.
  if (auto it = memory_.find(path); it != memory_.end()) return &it->second;
  if (auto it = texts_.find(path); it != texts_.end()) return it->second.get();
  if (!IsSafePath(path)) {
    Log::ErrorOnce(std::string("res-unsafe:") + std::string(path), fmt::format("resource path '{}' is not a content path", path));
    return nullptr;
  }
  std::string file = ResolveFile(path);
  if (file.empty()) {
    Log::ErrorOnce(std::string("res-missing:") + std::string(path), fmt::format("resource '{}' not found", path));
    return nullptr;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  auto text = std::make_unique<std::string>(ss.str());
  // The string is heap-allocated, so its address survives changes to the map. The pointer is good
  // until ClearCache, or AddText for the same path, frees the text.
  const std::string* raw = text.get();
  texts_.emplace(std::string(path), std::move(text));
  return raw;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
  // Registered texts bypass the JSON cache and are parsed on each call; documents from files are
  // shared between callers.
  if (memory_.find(path) == memory_.end())
    if (auto it = json_.find(path); it != json_.end()) return it->second;
  const std::string* text = LoadText(path);
  if (!text) return nullptr;
  try {
    auto j = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
    if (memory_.find(path) == memory_.end()) json_.emplace(std::string(path), j);
    return j;
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors, and numbers too large for a double ("1e999").
    std::string file = ResolveFile(path);
    // Failures are not cached, so each further load of a broken file parses and reports it again.
    ReportError(fmt::format("{}: invalid JSON: {}", file.empty() ? std::string(path) : file, e.what()));
    return nullptr;
  }
}

void Resources::AddText(std::string path, std::string text) {
  // The cached copies go first, because path is moved from in the last line. Dropping them also
  // means that the file is read anew after RemoveText.
  json_.erase(path);
  texts_.erase(path);
  memory_[std::move(path)] = std::move(text);
}

void Resources::RemoveText(std::string_view path) {
  if (auto it = memory_.find(path); it != memory_.end()) memory_.erase(it);
  if (auto it = json_.find(path); it != json_.end()) json_.erase(it);
}

// Registered texts stay. Pointers from LoadText into cached texts become invalid, while JSON
// documents live on with their holders.
void Resources::ClearCache() {
  texts_.clear();
  json_.clear();
  files_.clear();
}

int Resources::UnloadUnusedAssets() {
  // A count of 1 means that only the cache holds the document. Its text stays cached, so loading
  // it again parses without reading the file.
  return static_cast<int>(std::erase_if(json_, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

std::vector<std::string> Resources::List(std::string_view folder, std::string_view ext) const {
  std::vector<std::string> out;
  if (!folder.empty() && !IsSafePath(folder)) return out;
  fs::path root = fs::path(dir_);
  fs::path base = root / std::string(folder);
  std::error_code ec;
  if (!fs::is_directory(base, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(base, ec); it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file()) continue;
    const fs::path& p = it->path();
    if (!ext.empty() && p.extension() != ext) continue;
    fs::path rel = fs::relative(p, root, ec);
    std::string s = rel.generic_string();
    // With an extension given, results are names that LoadText accepts: "Data/a.json" is listed as
    // "Data/a". The extension includes its dot, as p.extension() does.
    if (!ext.empty()) s.resize(s.size() - ext.size());
    out.push_back(s);
  }
  for (auto& [k, v] : memory_)
    if (k.rfind(std::string(folder), 0) == 0) out.push_back(k);
  // Directory order is unspecified, so sorting makes the result stable. It also puts equal names
  // side by side for unique, such as a file and the registered text that replaces it.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void Resources::ReportError(std::string message) {
  // Passed as an argument, so braces in the message are not read as placeholders, and logged
  // before the move empties it.
  Log::Error("{}", message);
  errors_.push_back(std::move(message));
}

}  // namespace engine
