#pragma once
// The end of a main stage, inside its boss part: the key reveals the stage's reward (the
// builder's cage or one of three chests, by the stage row's "reward"); once the reward has
// been thrown the portal and the exit door show.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>

namespace game {

class MainStageFinishLogic : public engine::Component {
 public:
  static constexpr std::string_view kRevealEffect = "Effect/Prefabs/cagebroke_none";

  engine::Ref<engine::SceneObject> doorTriggerGo;
  engine::Ref<engine::SceneObject> cageGo;
  engine::Ref<engine::SceneObject> chestGo;
  engine::Ref<engine::SceneObject> chest1Go;
  engine::Ref<engine::SceneObject> chest2Go;
  engine::Ref<engine::SceneObject> chest3Go;
  engine::Ref<engine::SceneObject> portalGo;

  void GameFinish();
  void ShowCage();
  void ShowChest();
  void ShowPortal();
  void ShowDoorTrigger();

  void Awake() override;

  static void Fields(engine::FieldList<MainStageFinishLogic>& f);

 private:
  void Reveal(engine::SceneObject* group);
  void ShowOnlyChest(engine::SceneObject* chest);
};

}  // namespace game
