/*
 * Turns tab-separated and JSON sources into generated files: the readers split and check text,
 * small builders assemble ordered JSON nodes, and Emit compares the finished bytes with the disk
 * before it writes. A problem does not end the run; Error prints it and adds to a shared counter,
 * and the caller decides whether to go on. contentDir and checkOnly have to be set before the
 * first Emit, since they decide where it looks and whether it may write.
 */
#include "tools/contentgen/ContentGen.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace contentgen {

int errors = 0;
int stale = 0;
int written = 0;
bool checkOnly = false;
fs::path contentDir;

void Error(const std::string& where, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", where.c_str(), message.c_str());
  ++errors;
}

bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

void Emit(const std::string& rel, const std::string& bytes) {
  fs::path out = contentDir / rel;
  std::string current;
  // A file that already matches is left untouched, so its modification time stays. A missing file
  // falls through and counts as out of date.
  if (ReadFile(out, current) && current == bytes) return;
  if (checkOnly) {
    std::fprintf(stderr, "%s is not up to date (run the build)\n", out.string().c_str());
    ++stale;
    return;
  }
  // With ec a failed directory creation does not throw; the open below then fails as well and is
  // reported there.
  std::error_code ec;
  fs::create_directories(out.parent_path(), ec);
  std::ofstream o(out, std::ios::binary | std::ios::trunc);
  o << bytes;
  if (!o) Error(out.string(), "cannot write");
  else ++written;
}

std::vector<Row> ReadRows(const fs::path& file) {
  std::vector<Row> rows;
  std::string text;
  if (!ReadFile(file, text)) {
    Error(file.string(), "cannot read");
    return rows;
  }
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // A carriage return would otherwise end up inside the last column, so the row is reported and
    // dropped.
    if (!line.empty() && line.back() == '\r') {
      Error(file.string() + ":" + std::to_string(n), "carriage return (save the file with Unix line ends)");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    Row r;
    r.line = n;
    size_t start = 0;
    // Empty cells are kept so that column positions stay fixed: a trailing tab yields an empty
    // last column.
    for (;;) {
      size_t tab = line.find('\t', start);
      r.cols.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(std::move(r));
  }
  return rows;
}

// Takes exactly seven characters, so a colour with alpha digits is refused. On failure the
// components before the bad one are already stored in rgb.
bool ParseColor(const std::string& s, float rgb[3]) {
  if (s.size() != 7 || s[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    std::string part = s.substr(1 + 2 * i, 2);
    long v = std::strtol(part.c_str(), &end, 16);
    if (*end) return false;
    rgb[i] = static_cast<float>(v) / 255.f;
  }
  return true;
}

std::string Hex(const float rgb[3]) {
  char buf[8];
  // Clamping keeps each component at two digits, so the text fits the buffer with its terminator.
  // 0.5 gives 127.5, rounds to 128 and prints as 80.
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", static_cast<int>(std::lround(std::clamp(rgb[0], 0.f, 1.f) * 255)),
                static_cast<int>(std::lround(std::clamp(rgb[1], 0.f, 1.f) * 255)),
                static_cast<int>(std::lround(std::clamp(rgb[2], 0.f, 1.f) * 255)));
  return buf;
}

double Round2(double v) { return std::round(v * 100.0) / 100.0; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// True only if the whole text is a number. out is written either way: "1.5x" leaves 1.5 and "abc"
// leaves 0.
bool Number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && *end == '\0';
}

Json Ref(const std::string& path) { return Json{{"ref", path}}; }

Json Shape(const std::string& mesh, const std::string& color) {
  return Json::array({Json{{"type", "MeshFilter"}, {"mesh", mesh}},
                      Json{{"type", "MeshRenderer"}, {"material", Json{{"color", color}}}}});
}

Json Node(const std::string& name, Json position, Json components, Json children, Json scale) {
  Json n;
  n["name"] = name;
  n["position"] = std::move(position);
  if (!scale.is_null()) n["scale"] = std::move(scale);
  if (!components.empty()) n["components"] = std::move(components);
  if (!children.empty()) n["children"] = std::move(children);
  return n;
}

std::string Shade(const float rgb[3], float f) {
  float out[3];
  // A component of 0.4 becomes 0.2 at f = 0.5 and 0.7 at f = 1.5; f = 2 reaches white.
  for (int i = 0; i < 3; ++i) out[i] = f <= 1 ? rgb[i] * f : rgb[i] + (1 - rgb[i]) * (f - 1);
  return Hex(out);
}

Json Vec3At(const float* v, float k) {
  // Rounding happens in double, so that 0.1f is written as 0.1 and not with the float's trailing
  // digits.
  auto r = [](float x) { return std::round(static_cast<double>(x) * 1000.0) / 1000.0; };
  return Json::array({r(v[0] * k), r(v[1] * k), r(v[2] * k)});
}

Json At(double x, double y, double z) { return Json::array({x, y, z}); }

Json Inactive(Json node) {
  node["active"] = false;
  return node;
}

Json Prop(const std::string& type, double base, double add) {
  return Json{{"propType", type}, {"baseValue", base}, {"addValue", add}, {"maxLevel", 999}, {"IsNormalSumFormula", true}};
}

Json Material(const std::string& colour, const std::string& emission) {
  Json m = {{"color", colour}};
  if (!emission.empty()) m["emissionColor"] = emission;
  return m;
}

Json Mesh(const std::string& mesh, const Json& material) {
  return Json::array({Json{{"type", "MeshFilter"}, {"mesh", mesh}}, Json{{"type", "MeshRenderer"}, {"material", material}}});
}

Json PlayerCamera() {
  return Node("Camera", At(0, 12, -9),
              Json::array({Json{{"type", "VirtualCamera"}, {"followOffset", At(0, 12, -9)}, {"damping", At(0.3, 0.3, 0.3)}}}));
}

bool ReadRoleClasses(const fs::path& file, RoleClasses& out) {
  std::string text;
  if (!ReadFile(file, text)) {
    Error(file.string(), "cannot read");
    return false;
  }
  // at() throws on a missing key and get on a wrong type; both end in the catch, and out keeps the
  // classes read until then.
  try {
    const Json classes = Json::parse(text);
    for (const auto& c : classes.at("roleList")) {
      out.emplace_back(c.at("RoleClass").get<std::string>(), std::vector<std::string>{});
      for (const auto& r : c.at("RoleTypes")) out.back().second.push_back(r.get<std::string>());
    }
  } catch (const std::exception& e) {
    Error(file.string(), e.what());
    return false;
  }
  return true;
}

}  // namespace contentgen
