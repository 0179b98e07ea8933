#pragma once
// Content loaded by resource path: "Config/GameConfig" reads content/Config/GameConfig.json
// (or .txt, .bytes, or the exact file). Texts and parsed JSON are cached. A missing resource
// answers none and is logged once. Paths are confined to the content folder.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  explicit Resources(std::string contentDir);

  const std::string& contentDir() const { return dir_; }

  // nullptr when the resource does not exist (logged once per path).
  const std::string* LoadText(std::string_view path);
  // nullptr when missing or not valid JSON (the error names the file and position), which
  // includes a number beyond the range of a double.
  std::shared_ptr<const nlohmann::json> LoadJson(std::string_view path);
  bool Exists(std::string_view path) const;
  // The file behind a resource path, or "" when there is none.
  std::string ResolveFile(std::string_view path) const;

  // Assets held in memory (tests, generated content); they take precedence over files.
  void AddText(std::string path, std::string text);
  void RemoveText(std::string_view path);
  void ClearCache();
  // Drops the cached JSON that nothing outside the cache holds any more (texts stay: their
  // readers may keep pointers to them). Answers how many were dropped.
  int UnloadUnusedAssets();

  // Resource paths (without extension) of the files under `folder` with extension `ext`
  // (e.g. List("Prefabs", ".json")), sorted.
  std::vector<std::string> List(std::string_view folder, std::string_view ext) const;

  // Load errors, each naming the file and field; also logged.
  void ReportError(std::string message);
  const std::vector<std::string>& errors() const { return errors_; }
  void ClearErrors() { errors_.clear(); }

  // A resource path is relative, uses "/" and never climbs out of the content folder.
  static bool IsSafePath(std::string_view path);

 private:
  std::string dir_;
  std::map<std::string, std::string, std::less<>> memory_;
  std::map<std::string, std::unique_ptr<std::string>, std::less<>> texts_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> json_;
  std::map<std::string, bool, std::less<>> missing_;
  // Files found behind resource paths: prefabs resolve theirs each time one is built.
  mutable std::map<std::string, std::string, std::less<>> files_;
  std::vector<std::string> errors_;
};

}  // namespace engine
