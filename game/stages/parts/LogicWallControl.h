#pragma once
// The two walls of a level part and the point where the player stands when the part opens the
// stage. 0.2 s into the stage it sets the walls by where the controlled body stands: behind a
// start wall the wall closes (a rest part activates at once), ahead of it the wall stays open;
// a battle part's end wall closes, showing its kill count unless the body is already past it.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class LevelPart;
class LogicWall;
class PlayerContainer;

class LogicWallControl : public engine::Component {
 public:
  bool IsRestPart = false;
  engine::Ref<LogicWall> StartWall;
  engine::Ref<LogicWall> EndWall;
  engine::Ref<engine::Transform> standPointTrans;
  engine::Ref<LevelPart> levelPart;
  engine::Ref<PlayerContainer> playerContainer;

  void ActiveLevelPart();

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<LogicWallControl>& f);

 private:
  engine::Co PlaceWalls();
};

}  // namespace game
