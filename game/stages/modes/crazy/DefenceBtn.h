#pragma once
// The city's hit points in the hub: one pip per point, hidden while the mode is not bought,
// while the city is broken and at 0 points. Its press (bound in the scene) shows the day's
// windows.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/GameConstant.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class DefenceBtn : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> mHpFullList;  // pip i shows hit point i + 1

  void RefreshState();
  void CityStatusCheck();
  void OnGameTypeUnlockEvent(GameType type);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<DefenceBtn>& f);
};

}  // namespace game
