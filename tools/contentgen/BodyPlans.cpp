#include "tools/contentgen/BodyPlans.h"

namespace contentgen {

const std::map<std::string, std::vector<Limb>>& BodyPlans() {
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

void LimbScale(const Limb& l, float out[3]) {
  out[0] = l.size[0];
  out[1] = l.capsule ? l.size[1] / 2 : l.size[1];
  out[2] = l.size[2];
}

}  // namespace contentgen
