#pragma once
// The hub defence's ammunition, generated into Prefabs/MainBase/MainEnemyContainer beside the
// rest of the defence: the depot (its zone with one AmmoTrigger for the hero's layer and one
// for the robot's, two box points, the robot's standing point), the flying box template, and
// the reload robot parked beyond the upgrade ring (agent, kinematic body on its own layer, its
// counter, marks, remaining time and restart spheres).
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kReloadBotLayer = 21;

// Objects under the defence's root, and the root's depot fields.
Json AmmoDepot();
Json AmmoBoxTemplate();
Json ReloadRobot();
void AddDepotFields(Json& defenceComponent);
// A tower's feeding: the AmmoTrigger of one zone calling the tower at `towerPath`, and the
// tower's own feeding fields.
Json FeedZone(int layer, const std::string& towerPath, const std::string& on, const std::string& off);
void AddFeedingFields(Json& towerComponent);
// A small world-space label (a canvas facing the camera) with a back plate and a text.
Json WorldLabel(const std::string& name, Json at, const std::string& text, const std::string& back, const std::string& colour,
                double width);

}  // namespace contentgen
