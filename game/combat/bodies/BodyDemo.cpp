/*
 * Builds a showroom grid of player bodies, one for each RoleType value from VendMachine to
 * RaceCoffin. Start puts the game into the Playing state, then instantiates each prefab inactive,
 * strips and labels it, and activates it. Only the body whose role equals `steered` keeps its
 * health bar and is given control.
 */
#include "game/combat/bodies/BodyDemo.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/types/EnumNames.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/framework/app/GameManager.h"

#include <string>

namespace game {

static const bool kBodyDemoReg = engine::RegisterComponent<BodyDemo>("BodyDemo");

namespace {

// The role's name on the ground in front of its body, read from the scene's camera above.
void AddLabel(engine::World& world, engine::SceneObject& root, const std::string& text) {
  engine::SceneObject* label = world.CreateObject("Label", &root.transform());
  label->transform().SetLocalPosition({0, 0.05f, -1.6f});
  // Tipped 90 degrees about x so that the text lies flat and can be read from above.
  label->transform().SetLocalRotation(engine::math::Euler(90, 0, 0));
  // Shrinks the 170 by 40 canvas to about 4.6 by 1.1 world units, roughly one default column wide.
  label->transform().SetLocalScale(engine::Vec3(0.027f));
  label->AddComponent<engine::RectTransform>()->SetSizeDelta({170, 40});
  label->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
  engine::SceneObject* line = world.CreateObject("Text", &label->transform());
  auto* rect = line->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  // With the anchors at opposite corners, a zero size delta makes the text fill its parent canvas.
  rect->SetSizeDelta({0, 0});
  auto* t = line->AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = 18;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  t->raycastTarget = false;
}

}  // namespace

void BodyDemo::Start() {
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
  constexpr int kFirst = static_cast<int>(RoleType::VendMachine), kLast = static_cast<int>(RoleType::RaceCoffin);
  // A columns value of zero or less falls back to one column, which also avoids dividing by zero
  // below.
  const int cols = columns > 0 ? columns : 1;
  const int rows = (kLast - kFirst) / cols + 1;
  for (int r = kFirst; r <= kLast; ++r) {
    const auto role = static_cast<RoleType>(r);
    const int i = r - kFirst;
    // Centres the grid on this object. With 9 columns at 4.5 spacing, x runs from (0 - 4) * 4.5 =
    // -18 to 18; with 3 rows, z runs from 4.5 for the first row down to -4.5. The division i /
    // cols is deliberately whole-number.
    const engine::Vec3 at((static_cast<float>(i % cols) - static_cast<float>(cols - 1) / 2) * spacing, 0,
                          (static_cast<float>(rows - 1) / 2 - static_cast<float>(i / cols)) * rowSpacing);
    engine::World::InstantiateOptions options;
    options.position = &at;
    options.parent = &transform();
    options.active = false;
    engine::SceneObject* root = world().Instantiate("Prefabs/AllItem/Player/Player_" + EnumName(role), options);
    // The position comes from the role number, so a prefab that fails to load leaves its cell
    // empty and the others do not shift.
    if (!root) continue;
    // The scene's camera frames them all; health bars would hide the rows behind, so only the
    // steered body keeps its own.
    if (engine::SceneObject* cam = root->FindChild("Camera")) world().DestroyImmediate(cam);
    if (role != steered)
      if (engine::SceneObject* bar = root->FindChild("HudUI_Player")) world().DestroyImmediate(bar);
    AddLabel(world(), *root, std::to_string(r) + " " + EnumName(role));
    root->SetActive(true);
    if (role != steered) continue;
    if (PlayerBase* body = root->GetComponentInChildren<PlayerBase>(true)) {
      body->IsControl = true;
      body->NeedUpdateAttachDuration = false;
    }
  }
}

}  // namespace game
