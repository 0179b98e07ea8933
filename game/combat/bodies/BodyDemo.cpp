#include "game/combat/bodies/BodyDemo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/types/EnumNames.h"
#include "game/framework/app/GameManager.h"

#include <string>

namespace game {

static const bool kBodyDemoReg = engine::RegisterComponent<BodyDemo>("BodyDemo");

void BodyDemo::Start() {
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
  constexpr int kFirst = static_cast<int>(RoleType::VendMachine), kLast = static_cast<int>(RoleType::RaceCoffin);
  const int cols = columns > 0 ? columns : 1;
  const int rows = (kLast - kFirst) / cols + 1;
  for (int r = kFirst; r <= kLast; ++r) {
    const auto role = static_cast<RoleType>(r);
    const int i = r - kFirst;
    const engine::Vec3 at((static_cast<float>(i % cols) - static_cast<float>(cols - 1) / 2) * spacing, 0,
                          (static_cast<float>(rows - 1) / 2 - static_cast<float>(i / cols)) * spacing);
    engine::World::InstantiateOptions options;
    options.position = &at;
    options.parent = &transform();
    options.active = false;
    engine::SceneObject* root = world().Instantiate("Prefabs/AllItem/Player/Player_" + EnumName(role), options);
    if (!root) continue;
    // The scene's camera frames them all.
    if (engine::SceneObject* cam = root->FindChild("Camera")) world().DestroyImmediate(cam);
    root->SetActive(true);
    if (role != steered) continue;
    if (PlayerBase* body = root->GetComponentInChildren<PlayerBase>(true)) {
      body->IsControl = true;
      body->NeedUpdateAttachDuration = false;
    }
  }
}

}  // namespace game
