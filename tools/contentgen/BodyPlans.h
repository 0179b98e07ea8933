#pragma once
// The look of every role's body, shared by the corpses and the playable bodies: a body plan
// names the boxes and capsules a kind of body is made of (at size 1), a carried weapon is one
// more box by the right hand, and a role class gives the body its colour.
//
// Plans: human (head, torso, two arms, two legs), vehicle (chassis, cabin, two axles), cannon
// (hull, turret, barrel), machine (body, top, arm), prop (body, lid, piece), house (walls,
// roof, door, chimney), blob (body, head, stalk). Weapons: gun, long (rifle or blade), club,
// bottle, nozzle.
#include "tools/contentgen/ContentGen.h"

#include <map>
#include <string>
#include <vector>

namespace contentgen {

enum class Tone { Body, Light, Dark };

struct Limb {
  const char* name;
  bool capsule;   // else a box
  float pos[3];   // local position at size 1
  float size[3];  // box: extents; capsule: diameter, length, diameter
  float rot[3];   // Euler degrees (capsules lie along their local y)
  Tone tone;
};

struct CarriedWeapon {
  float size[3];
  float pos[3];  // by the right hand at size 1
};

const std::map<std::string, std::vector<Limb>>& BodyPlans();
const std::map<std::string, CarriedWeapon>& CarriedWeapons();
// Role class name -> "#RRGGBB".
const std::map<std::string, std::string>& ClassColours();
// A limb's colour: the body colour, lighter or darker by its tone.
std::string LimbColour(const Limb& limb, const float rgb[3]);
// A capsule primitive is 1 across and 2 long: its scale is half its length.
void LimbScale(const Limb& limb, float out[3]);
// The plan's limbs as mesh nodes at size k; with skipTurret the turret and barrel are left
// for the turret to bring.
Json BodyLimbs(const std::vector<Limb>& limbs, const float rgb[3], double k, bool skipTurret);
// The solid collider around a plan's limbs, standing on the ground: a capsule for people and
// creatures, a box for machines.
Json BodyCollider(const std::vector<Limb>& limbs, const std::string& plan, double size);
double Round3(double v);

}  // namespace contentgen
