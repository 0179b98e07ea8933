/*
 * Holds the fixed tables that describe bodies and turns a plan from them into mesh nodes and one
 * collider. BodyLimbs and BodyCollider take the same limb list and size, so the visible boxes and
 * capsules and the solid shape agree as long as a caller passes both the same plan. Limb sizes are
 * stored unrotated at size 1; BodyLimbs hands the rotation on to the node, while BodyCollider has
 * to work out its effect on the extents itself. The tables are built on first use and handed out
 * by reference, never changed.
 */
#include "tools/contentgen/BodyPlans.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace contentgen {

const std::map<std::string, std::vector<Limb>>& BodyPlans() {
  // Limb names end up as node names and so as parts of reference paths; "Turret" and "Barrel" are
  // also matched by name in BodyLimbs. Each plan has at least one limb of Tone::Body, which the
  // boss generator relies on to pick the mesh for its hurt effect.
  static const std::map<std::string, std::vector<Limb>> plans = {
      {"human",
       {{"Head", false, {0, 1.55f, 0}, {0.32f, 0.32f, 0.32f}, {0, 0, 0}, Tone::Light},
        {"Torso", false, {0, 1.05f, 0}, {0.5f, 0.6f, 0.3f}, {0, 0, 0}, Tone::Body},
        {"ArmL", true, {-0.36f, 1.05f, 0}, {0.16f, 0.62f, 0.16f}, {0, 0, 0}, Tone::Body},
        {"ArmR", true, {0.36f, 1.05f, 0}, {0.16f, 0.62f, 0.16f}, {0, 0, 0}, Tone::Body},
        {"LegL", true, {-0.13f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {0, 0, 0}, Tone::Dark},
        {"LegR", true, {0.13f, 0.4f, 0}, {0.2f, 0.8f, 0.2f}, {0, 0, 0}, Tone::Dark}}},
      {"vehicle",
       {{"Chassis", false, {0, 0.5f, 0}, {1.6f, 0.5f, 3.2f}, {0, 0, 0}, Tone::Body},
        {"Cabin", false, {0, 1.05f, -0.2f}, {1.4f, 0.6f, 1.6f}, {0, 0, 0}, Tone::Light},
        {"AxleFront", true, {0, 0.3f, 1.0f}, {0.6f, 1.8f, 0.6f}, {0, 0, 90}, Tone::Dark},
        {"AxleBack", true, {0, 0.3f, -1.0f}, {0.6f, 1.8f, 0.6f}, {0, 0, 90}, Tone::Dark}}},
      {"cannon",
       {{"Hull", false, {0, 0.4f, 0}, {2.0f, 0.7f, 3.0f}, {0, 0, 0}, Tone::Body},
        {"Turret", false, {0, 1.0f, 0}, {1.2f, 0.5f, 1.4f}, {0, 0, 0}, Tone::Light},
        {"Barrel", true, {0, 1.0f, 1.4f}, {0.24f, 1.8f, 0.24f}, {90, 0, 0}, Tone::Dark}}},
      {"machine",
       {{"Body", false, {0, 0.7f, 0}, {1.0f, 1.4f, 0.8f}, {0, 0, 0}, Tone::Body},
        {"Top", false, {0, 1.55f, 0}, {1.1f, 0.3f, 0.9f}, {0, 0, 0}, Tone::Light},
        {"Arm", true, {0.65f, 0.9f, 0}, {0.24f, 0.8f, 0.24f}, {0, 0, 0}, Tone::Dark}}},
      {"prop",
       {{"Body", true, {0, 0.5f, 0}, {0.7f, 1.0f, 0.7f}, {0, 0, 0}, Tone::Body},
        {"Lid", false, {0, 1.05f, 0}, {0.75f, 0.12f, 0.75f}, {0, 0, 0}, Tone::Light},
        {"Piece", false, {0.3f, 0.2f, 0.3f}, {0.25f, 0.25f, 0.25f}, {0, 0, 0}, Tone::Dark}}},
      {"house",
       {{"Walls", false, {0, 1.0f, 0}, {2.2f, 2.0f, 2.2f}, {0, 0, 0}, Tone::Body},
        {"Roof", false, {0, 2.3f, 0}, {2.5f, 0.6f, 2.5f}, {0, 45, 0}, Tone::Dark},
        {"Door", false, {0, 0.6f, 1.15f}, {0.7f, 1.2f, 0.1f}, {0, 0, 0}, Tone::Light},
        {"Chimney", true, {0.7f, 2.7f, 0.4f}, {0.3f, 0.7f, 0.3f}, {0, 0, 0}, Tone::Dark}}},
      {"blob",
       {{"Body", true, {0, 0.6f, 0}, {1.1f, 1.2f, 1.1f}, {0, 0, 0}, Tone::Body},
        {"Head", false, {0, 1.35f, 0}, {0.6f, 0.4f, 0.6f}, {0, 0, 0}, Tone::Light},
        {"Stalk", true, {0, 1.75f, 0}, {0.14f, 0.45f, 0.14f}, {0, 0, 0}, Tone::Dark}}},
  };
  return plans;
}


const std::map<std::string, CarriedWeapon>& CarriedWeapons() {
  // The boxes sit at x 0.45, just outside the human right arm, whose outer side is at 0.36 + 0.08
  // = 0.44.
  static const std::map<std::string, CarriedWeapon> weapons = {
      {"gun", {{0.1f, 0.16f, 0.45f}, {0.45f, 1.0f, 0.25f}}},   {"long", {{0.08f, 0.1f, 0.95f}, {0.45f, 1.0f, 0.4f}}},
      {"club", {{0.12f, 0.12f, 0.75f}, {0.45f, 1.0f, 0.3f}}},  {"bottle", {{0.12f, 0.3f, 0.12f}, {0.45f, 1.05f, 0.15f}}},
      {"nozzle", {{0.14f, 0.14f, 0.6f}, {0.45f, 1.0f, 0.3f}}},
  };
  return weapons;
}

const std::map<std::string, std::string>& ClassColours() {
  static const std::map<std::string, std::string> c = {
      {"Melee", "#B03A2E"},   {"Range", "#2471A3"},   {"Spout", "#138D75"},  {"Tools", "#CA6F1E"},
      {"Vehicle", "#6C3483"}, {"Machine", "#717D7E"}, {"Cannon", "#556B2F"}, {"Master", "#58D68D"},
  };
  return c;
}

std::string LimbColour(const Limb& l, const float rgb[3]) {
  return l.tone == Tone::Body ? Hex(rgb) : Shade(rgb, l.tone == Tone::Light ? 1.35f : 0.6f);
}

// Halves only the length: the human arm, 0.16 across and 0.62 long, gets the scale 0.16, 0.31,
// 0.16. A box takes its extents unchanged.
void LimbScale(const Limb& l, float out[3]) {
  out[0] = l.size[0];
  out[1] = l.capsule ? l.size[1] / 2 : l.size[1];
  out[2] = l.size[2];
}

// Positions and scales are both multiplied by k, so the limbs keep touching at any size: at k = 2
// the human head moves from 1.55 to 3.1 and widens from 0.32 to 0.64.
Json BodyLimbs(const std::vector<Limb>& limbs, const float rgb[3], double k, bool turret) {
  Json out = Json::array();
  for (const Limb& l : limbs) {
    if (turret && (std::string(l.name) == "Turret" || std::string(l.name) == "Barrel")) continue;
    float scale[3];
    LimbScale(l, scale);
    Json limb = Node(l.name, Vec3At(l.pos, static_cast<float>(k)), Mesh(l.capsule ? "Capsule" : "Box", Material(LimbColour(l, rgb), "")),
                     Json::array(), Vec3At(scale, static_cast<float>(k)));
    // Angles do not depend on the size, so k is left out here.
    limb["rotation"] = Vec3At(l.rot);
    out.push_back(limb);
  }
  return out;
}

// Keeps tails of binary arithmetic out of the generated JSON: 1.1 * 1.1 gives 1.2100000000000002
// and is written as 1.21.
double Round3(double v) { return std::round(v * 1000) / 1000; }

// Grows a box over the limbs' extents at size 1 and applies the size at the end. The limb list
// must not be empty, or the huge starting values would become the result.
Json BodyCollider(const std::vector<Limb>& limbs, const std::string& plan, double size) {
  float lo[3] = {1e9f, 0, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
  for (const Limb& l : limbs) {
    float e[3] = {l.size[0], l.size[1], l.size[2]};
    // Plans turn limbs by quarter turns about x or z (and by 45 degrees about y).
    if (std::fabs(std::fabs(l.rot[0]) - 90) < 1) std::swap(e[1], e[2]);
    // A vehicle axle is stored as 0.6 by 1.8 by 0.6; turned 90 degrees about z it is 1.8 wide and
    // 0.6 high, which makes the box 1.8 wide instead of the chassis's 1.6.
    if (std::fabs(std::fabs(l.rot[2]) - 90) < 1) std::swap(e[0], e[1]);
    // A square turned by 45 degrees is as wide as its diagonal, about 1.415 times its side: the
    // house roof goes from 2.5 to about 3.54 in x and z.
    if (std::fabs(l.rot[1]) > 1) e[0] = e[2] = std::max(e[0], e[2]) * 1.415f;
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], l.pos[i] - e[i] * 0.5f);
      hi[i] = std::max(hi[i], l.pos[i] + e[i] * 0.5f);
    }
  }
  // Height is measured from the ground whatever the lowest limb, so half of it is the collider's
  // centre.
  lo[1] = 0;
  const float c[3] = {(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
  const float e[3] = {hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
  const float k = static_cast<float>(size);
  if (plan == "human" || plan == "blob") {
    const double height = e[1] * size;
    // The human plan is 0.88 wide over the arms and 1.71 high, giving a radius of 0.44. The cap at
    // half the height keeps the capsule from being wider than it is tall.
    const double radius = std::min(std::max(e[0], e[2]) * 0.5 * size, height / 2);
    return Json{{"type", "CapsuleCollider"}, {"center", At(0, Round3(height / 2), 0)}, {"radius", Round3(radius)}, {"height", Round3(height)}};
  }
  // The box keeps its own centre because a plan may be lopsided: the cannon's barrel reaches z 2.3
  // and its hull -1.5, so the centre lies at z 0.4.
  return Json{{"type", "BoxCollider"}, {"center", Vec3At(c, k)}, {"size", Vec3At(e, k)}};
}

}  // namespace contentgen
