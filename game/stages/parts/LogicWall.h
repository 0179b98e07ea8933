#pragma once
// A start or end wall of a level part: a barrier object (its "Wall" child blocks) that shows
// and hides. Showing a start wall by its trigger activates the part; showing an end wall by
// its trigger closes the part; hiding runs the wall's bound calls (an end wall's lock sign
// unlocks).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace game {

class LevelPart;
class LogicWallControl;

class LogicWall : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> wallGo;
  engine::Ref<LogicWallControl> logicWallControl;
  engine::Ref<LevelPart> levelPart;
  std::vector<engine::UiCall> HideEvent;  // bound in data

  bool IsStartWall() const;
  void Show(bool isByTrigger, bool isPass);
  void Hide();

  void Awake() override;

  static void Fields(engine::FieldList<LogicWall>& f);
};

}  // namespace game
