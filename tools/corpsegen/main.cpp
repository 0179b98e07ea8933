// gooler_corpsegen: builds the enemy corpses ("Prefabs/AllItem/DeadEnemy/Dead_<role>.json")
// from one readable table (content/Prefabs/Source/DeadEnemy.tsv) and the role classes
// ("Config/RoleClass/RoleClassConfig.json", for the colours).
//
// Each corpse is a root with DeadRagdoll and HurtEffect over loose limbs (a box or capsule,
// a rigid body held kinematic until the death) on the "Corpse" layer, and the carried weapon
// as one more loose body. The body plans below say which limbs a kind of body falls into.
//
//   gooler_corpsegen TABLE ROLE_CLASSES OUT_DIR          writes the corpses that changed
//   gooler_corpsegen --check TABLE ROLE_CLASSES OUT_DIR  fails when one is missing or stale
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Counts each problem Error reports. Bad rows are skipped rather than ending the run, so one pass
// can list several of them, and main turns a count above zero into exit code 1.
int errors = 0;

void Error(const fs::path& file, int line, const std::string& message) {
  std::fprintf(stderr, "%s:%d: %s\n", file.string().c_str(), line, message.c_str());
  ++errors;
}

// Reads in binary mode so the bytes can be compared exactly with freshly generated text. Returns
// false, leaving `out` untouched, when the file cannot be opened; an empty file succeeds with an
// empty string.
bool ReadFile(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Picks a limb's colour from the single colour of its row: Body takes it as is, Head a lighter
// shade, Dark a darker one.
enum class Tone { Body, Head, Dark };

// The name is written both as the child's name and as its "ref" in the ragdoll's body list, so it
// must be unique within a plan and must not be "Weapon", which Corpse uses for the carried item.
struct Limb {
  const char* name;
  bool capsule;     // else a box
  float pos[3];     // local position at size 1
  float size[3];    // box: extents; capsule: diameter, length, diameter
  float rot[3];     // Euler degrees (capsules lie along local Y)
  Tone tone;
};

// The limbs of each body plan, at size 1 (about a man's height for "human").
const std::map<std::string, std::vector<Limb>>& Plans() {
  // Built on the first call and never changed, so main can hold iterators into it. The keys are
  // the values the table's plan column may use. Rotations lay capsules down: 90 about Z puts an
  // axle across the vehicle, 90 about X points the cannon's barrel along Z.
  static const std::map<std::string, std::vector<Limb>> plans = {
      {"human",
       {{"Head", false, {0, 1.55f, 0}, {0.32f, 0.32f, 0.32f}, {0, 0, 0}, Tone::Head},
        {"Torso", false, {0, 1.05f, 0}, {0.5f, 0.6f, 0.3f}, {0, 0, 0}, Tone::Body},
        {"ArmL", true, {-0.36f, 1.05f, 0}, {0.16f, 0.62f, 0.16f}, {0, 0, 0}, Tone::Body},
        {"ArmR", true, {0.36f, 1.05f, 0}, {0.16f, 0.62f, 0.16f}, {0, 0, 0}, Tone::Body},
        {"LegL", true, {-0.13f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {0, 0, 0}, Tone::Dark},
        {"LegR", true, {0.13f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {0, 0, 0}, Tone::Dark}}},
      {"vehicle",
       {{"Chassis", false, {0, 0.5f, 0}, {1.6f, 0.5f, 3.2f}, {0, 0, 0}, Tone::Body},
        {"Cabin", false, {0, 1.05f, -0.2f}, {1.4f, 0.6f, 1.6f}, {0, 0, 0}, Tone::Head},
        {"AxleFront", true, {0, 0.3f, 1.0f}, {0.6f, 1.8f, 0.6f}, {0, 0, 90}, Tone::Dark},
        {"AxleBack", true, {0, 0.3f, -1.0f}, {0.6f, 1.8f, 0.6f}, {0, 0, 90}, Tone::Dark}}},
      {"cannon",
       {{"Hull", false, {0, 0.4f, 0}, {2.0f, 0.7f, 3.0f}, {0, 0, 0}, Tone::Body},
        {"Turret", false, {0, 1.0f, 0}, {1.2f, 0.5f, 1.4f}, {0, 0, 0}, Tone::Head},
        {"Barrel", true, {0, 1.0f, 1.4f}, {0.24f, 1.8f, 0.24f}, {90, 0, 0}, Tone::Dark}}},
      {"machine",
       {{"Body", false, {0, 0.7f, 0}, {1.0f, 1.4f, 0.8f}, {0, 0, 0}, Tone::Body},
        {"Top", false, {0, 1.55f, 0}, {1.1f, 0.3f, 0.9f}, {0, 0, 0}, Tone::Head},
        {"Arm", true, {0.65f, 0.9f, 0}, {0.24f, 0.8f, 0.24f}, {0, 0, 0}, Tone::Dark}}},
      {"prop",
       {{"Body", true, {0, 0.5f, 0}, {0.7f, 1.0f, 0.7f}, {0, 0, 0}, Tone::Body},
        {"Lid", false, {0, 1.05f, 0}, {0.75f, 0.12f, 0.75f}, {0, 0, 0}, Tone::Head},
        {"Piece", false, {0.3f, 0.2f, 0.3f}, {0.25f, 0.25f, 0.25f}, {0, 0, 0}, Tone::Dark}}},
      {"house",
       {{"Walls", false, {0, 1.0f, 0}, {2.2f, 2.0f, 2.2f}, {0, 0, 0}, Tone::Body},
        {"Roof", false, {0, 2.3f, 0}, {2.5f, 0.6f, 2.5f}, {0, 45, 0}, Tone::Dark},
        {"Door", false, {0, 0.6f, 1.15f}, {0.7f, 1.2f, 0.1f}, {0, 0, 0}, Tone::Head},
        {"Chimney", true, {0.7f, 2.7f, 0.4f}, {0.3f, 0.7f, 0.3f}, {0, 0, 0}, Tone::Dark}}},
      {"blob",
       {{"Body", true, {0, 0.6f, 0}, {1.1f, 1.2f, 1.1f}, {0, 0, 0}, Tone::Body},
        {"Head", false, {0, 1.35f, 0}, {0.6f, 0.4f, 0.6f}, {0, 0, 0}, Tone::Head},
        {"Stalk", true, {0, 1.75f, 0}, {0.14f, 0.45f, 0.14f}, {0, 0, 0}, Tone::Dark}}},
  };
  return plans;
}

// Carried weapons are plain unrotated boxes, so a long one gets its length from the Z extent.
struct Weapon {
  float size[3];
  float pos[3];  // by the right hand at size 1
};

const std::map<std::string, Weapon>& Weapons() {
  // Keys are the weapon names a row may use; "-" for no weapon is handled in main and must not
  // become a key. Entries stay put for the whole run, so main can keep a pointer to one.
  static const std::map<std::string, Weapon> weapons = {
      {"gun", {{0.1f, 0.16f, 0.45f}, {0.45f, 1.0f, 0.25f}}},
      {"long", {{0.08f, 0.1f, 0.95f}, {0.45f, 1.0f, 0.4f}}},
      {"club", {{0.12f, 0.12f, 0.75f}, {0.45f, 1.0f, 0.3f}}},
      {"bottle", {{0.12f, 0.3f, 0.12f}, {0.45f, 1.05f, 0.15f}}},
      {"nozzle", {{0.14f, 0.14f, 0.6f}, {0.45f, 1.0f, 0.3f}}},
  };
  return weapons;
}

const std::map<std::string, std::string>& ClassColours() {
  // Fallback colours by role class, used when a row has no colour column of its own.
  static const std::map<std::string, std::string> c = {
      {"Melee", "#B03A2E"},   {"Range", "#2471A3"},   {"Spout", "#138D75"},   {"Tools", "#CA6F1E"},
      {"Vehicle", "#6C3483"}, {"Machine", "#717D7E"}, {"Cannon", "#556B2F"}, {"Master", "#58D68D"},
  };
  return c;
}

// "#RRGGBB" scaled towards black (f < 1) or white (f > 1).
std::string Shade(const std::string& hex, float f) {
  // Expects seven characters, "#" and six hex digits; main checks this before any corpse is built.
  unsigned v = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
  char out[8];
  int rgb[3] = {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
  for (int& c : rgb) {
    // Above 1, the part of f over 1 is the share of the remaining distance to 255 that is covered.
    // For "#B03A2E", 1.35 turns red 176 into 176 + 79 * 0.35 = 203.65, so 204, giving "#CC7F77";
    // 0.6 gives "#6A231C".
    float x = f <= 1 ? c * f : c + (255 - c) * (f - 1);
    // The clamp keeps each channel to two hex digits, so the text and its terminator fill the 8
    // bytes of `out` exactly.
    c = static_cast<int>(std::lround(x < 0 ? 0 : x > 255 ? 255 : x));
  }
  std::snprintf(out, sizeof(out), "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
  return out;
}

Json Vec(const float* v, float k = 1) {
  // Rounds to three decimals in double. Without it 0.32f would be written as 0.3199999928...,
  // because the JSON value stores a double.
  auto r = [](float x) { return std::round(static_cast<double>(x) * 1000.0) / 1000.0; };
  return Json::array({r(v[0] * k), r(v[1] * k), r(v[2] * k)});
}

Json Part(const std::string& name, bool capsule, const Json& pos, const Json& scale, const Json& rot,
          const std::string& colour, double mass) {
  // Collider dimensions are those of the unscaled primitive; the part's scale sizes mesh and
  // collider together.
  Json collider = capsule ? Json{{"type", "CapsuleCollider"}, {"radius", 0.5}, {"height", 2}}
                          : Json{{"type", "BoxCollider"}, {"size", Json::array({1, 1, 1})}};
  // The JSON type keeps keys in insertion order, so reordering these entries changes the text of
  // every corpse and makes existing files stale.
  return Json{{"name", name},
              {"layer", "Corpse"},
              {"position", pos},
              {"rotation", rot},
              {"scale", scale},
              {"components", Json::array({Json{{"type", "MeshFilter"}, {"mesh", capsule ? "Capsule" : "Box"}},
                                          Json{{"type", "MeshRenderer"}, {"material", {{"color", colour}}}},
                                          collider,
                                          Json{{"type", "Rigidbody"}, {"mass", mass}, {"isKinematic", true}}})}};
}

// Returns the complete file text. The same inputs must give the same bytes, since main compares
// the result with the file on disk.
std::string Corpse(const std::string& role, const std::vector<Limb>& limbs, float size, const Weapon* weapon,
                   const std::string& colour) {
  Json children = Json::array();
  Json bodies = Json::array();
  for (const Limb& l : limbs) {
    // A capsule primitive is 1 across and 2 long, so it is scaled by half its length.
    float scale[3] = {l.size[0], l.capsule ? l.size[1] / 2 : l.size[1], l.size[2]};
    std::string c = l.tone == Tone::Body ? colour : l.tone == Tone::Head ? Shade(colour, 1.35f) : Shade(colour, 0.6f);
    // Mass is the limb's bounding volume times 60, growing with the cube of size, and at least
    // 0.2. A human torso is 0.5 * 0.6 * 0.3 * 60 = 5.4 at size 1 and 43.2 at size 2. It uses the
    // limb's extents, not `scale`, whose capsule length is halved.
    float mass = std::max(0.2f, l.size[0] * l.size[1] * l.size[2] * size * size * size * 60.0f);
    // Position and scale follow the corpse's size; rotation is in degrees and must not.
    children.push_back(Part(l.name, l.capsule, Vec(l.pos, size), Vec(scale, size), Vec(l.rot), c,
                            std::round(static_cast<double>(mass) * 100.0) / 100.0));
    bodies.push_back(Json{{"ref", l.name}});
  }
  Json ragdoll = {{"type", "DeadRagdoll"}, {"bodyRbs", bodies}, {"testForce", Json::array({0, 3, -6})}};
  if (weapon) {
    const float none[3] = {0, 0, 0};
    // The weapon's mass is fixed whatever the size, and its body goes in mWeaponRb instead of
    // bodyRbs.
    children.push_back(Part("Weapon", false, Vec(weapon->pos, size), Vec(weapon->size, size), Vec(none), "#2B2B2B", 0.5f));
    ragdoll["mWeaponRb"] = Json{{"ref", "Weapon"}};
  }
  Json root = {{"name", "Dead_" + role},
               {"layer", "Corpse"},
               {"components", Json::array({ragdoll, Json{{"type", "HurtEffect"}}})},
               {"children", children}};
  return root.dump(1) + "\n";
}

// Keeps empty columns, so "a\t\tb" gives three. A tab after the weapon therefore makes an empty
// fifth column, which main rejects as a colour instead of falling back on the role class.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> cols;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    cols.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cols;
    start = tab + 1;
  }
}

}  // namespace

// Exit codes: 2 for wrong arguments, 1 for errors or stale corpses, 0 otherwise.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool check = !args.empty() && args[0] == "--check";
  if (check) args.erase(args.begin());
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: gooler_corpsegen [--check] TABLE ROLE_CLASSES OUT_DIR\n");
    return 2;
  }
  const fs::path table = args[0], classesFile = args[1], dst = args[2];

  // Maps each role to its class. A role listed under several classes keeps the last one read.
  std::map<std::string, std::string> roleClass;
  std::string text;
  if (!ReadFile(classesFile, text)) {
    Error(classesFile, 0, "cannot read");
    return 1;
  }
  // Catches malformed JSON as well as missing keys and wrong types, which at() and get() throw on.
  try {
    const Json classes = Json::parse(text);
    for (const auto& c : classes.at("roleList"))
      for (const auto& r : c.at("RoleTypes")) roleClass[r.get<std::string>()] = c.at("RoleClass").get<std::string>();
  } catch (const std::exception& e) {
    Error(classesFile, 0, e.what());
    return 1;
  }

  if (!ReadFile(table, text)) {
    Error(table, 0, "cannot read");
    return 1;
  }
  int lineNo = 0, stale = 0, written = 0;
  std::istringstream lines(text);
  std::string line;
  std::map<std::string, int> seen;
  while (std::getline(lines, line)) {
    ++lineNo;
    // A carriage return would otherwise stick to the row's last column and spoil a weapon name or
    // colour.
    if (!line.empty() && line.back() == '\r') {
      Error(table, lineNo, "carriage return (save the file with Unix line ends)");
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    auto cols = Split(line);
    if (cols.size() < 4 || cols.size() > 5) {
      Error(table, lineNo, "expected role, plan, size, weapon and an optional colour");
      continue;
    }
    const std::string& role = cols[0];
    if (seen.count(role)) {
      Error(table, lineNo, role + " already has a corpse on line " + std::to_string(seen[role]));
      continue;
    }
    // Recorded before the other columns are checked, so a second row for the role is reported even
    // when the first one is faulty.
    seen[role] = lineNo;
    auto plan = Plans().find(cols[1]);
    if (plan == Plans().end()) {
      Error(table, lineNo, "unknown body plan '" + cols[1] + "'");
      continue;
    }
    // Stays 0 when stof throws, so text that is no number gets the same message as zero or a
    // negative size. The negated test below also catches NaN.
    float size = 0;
    try {
      size = std::stof(cols[2]);
    } catch (...) {
    }
    if (!(size > 0)) {
      Error(table, lineNo, "size must be a number above 0");
      continue;
    }
    const Weapon* weapon = nullptr;
    if (cols[3] != "-") {
      auto w = Weapons().find(cols[3]);
      if (w == Weapons().end()) {
        Error(table, lineNo, "unknown weapon '" + cols[3] + "'");
        continue;
      }
      weapon = &w->second;
    }
    // The row's own colour wins over its class colour. A role with neither leaves this empty and
    // fails the format check.
    std::string colour;
    if (cols.size() == 5) {
      colour = cols[4];
    } else if (auto rc = roleClass.find(role); rc != roleClass.end()) {
      colour = ClassColours().at(rc->second);
    }
    if (colour.size() != 7 || colour[0] != '#' || colour.find_first_not_of("0123456789ABCDEFabcdef", 1) != std::string::npos) {
      Error(table, lineNo, role + " needs a colour: it is in no role class, or its colour is not #RRGGBB");
      continue;
    }
    std::string json = Corpse(role, plan->second, size, weapon, colour);
    fs::path out = dst / ("Dead_" + role + ".json");
    std::string current;
    // An identical file is left alone, keeping its modification time; a missing one counts as
    // different.
    if (ReadFile(out, current) && current == json) continue;
    if (check) {
      std::fprintf(stderr, "%s is not up to date with %s\n", out.string().c_str(), table.string().c_str());
      ++stale;
      continue;
    }
    std::error_code ec;
    // The error code is not examined here: if the folder could not be made, the stream fails to
    // open and the test after writing reports it.
    fs::create_directories(dst, ec);
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o << json;
    if (!o) {
      Error(out, 0, "cannot write");
      continue;
    }
    ++written;
  }
  // Errors in some rows do not undo the others: valid corpses have already been written by now,
  // though the run still fails.
  if (errors || stale) return 1;
  if (written) std::printf("gooler_corpsegen: wrote %d corpse(s) to %s\n", written, dst.string().c_str());
  return 0;
}
