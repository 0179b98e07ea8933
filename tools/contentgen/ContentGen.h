#pragma once
// What every generator of gooler_contentgen shares: reading the tab-separated sources,
// writing outputs only when they change (or, with --check, counting stale ones), colours and
// the JSON nodes of prefabs.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace contentgen {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

extern int errors;
extern int stale;
extern int written;
extern bool checkOnly;
extern fs::path contentDir;

void Error(const std::string& where, const std::string& message);
bool ReadFile(const fs::path& p, std::string& out);
// Writes `bytes` to content/`rel` unless it already holds them.
void Emit(const std::string& rel, const std::string& bytes);

struct Row {
  int line = 0;
  std::vector<std::string> cols;
};
// The rows of a source ("#" lines and empty lines skipped).
std::vector<Row> ReadRows(const fs::path& file);

// "#RRGGBB" into 0..1 components.
bool ParseColor(const std::string& s, float rgb[3]);
std::string Hex(const float rgb[3]);
// Towards black (f < 1) or white (f > 1).
std::string Shade(const float rgb[3], float f);
double Round2(double v);
std::string Lower(std::string s);
bool Number(const std::string& s, double& out);

// Each role class of the role-class configuration with its roles, in file order.
using RoleClasses = std::vector<std::pair<std::string, std::vector<std::string>>>;
bool ReadRoleClasses(const fs::path& file, RoleClasses& out);

Json Ref(const std::string& path);
// A primitive mesh and its renderer.
Json Shape(const std::string& mesh, const std::string& color);
Json Node(const std::string& name, Json position, Json components = Json::array(), Json children = Json::array(),
          Json scale = nullptr);
// A 3-vector scaled by k, rounded to thousandths.
Json Vec3At(const float* v, float k = 1);
Json At(double x, double y, double z);
Json Inactive(Json node);
// A material with an optional emission ("" for none).
Json Material(const std::string& colour, const std::string& emission);
// A primitive mesh and its renderer, with a material.
Json Mesh(const std::string& mesh, const Json& material);
// A levelled property: base value at level 1, plus `add` per level.
Json Prop(const std::string& type, double base, double add);

// What every playable root holds beside its body: the health bar and the body's camera.
inline constexpr const char* kPlayerBar = "UI/Prefabs/Hud/HudUI_Player";
inline constexpr int kFreezeRotation = (1 << 4) | (1 << 5) | (1 << 6);
Json PlayerCamera();

}  // namespace contentgen
