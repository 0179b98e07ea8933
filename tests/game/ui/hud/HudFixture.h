/*
 * Builds the small scenes that the heads-up widget tests run in: bare texts, fill images and
 * world-space bars made in code, actors with a bar prefab beside them, and fakes for the
 * interfaces the widgets read. The fakes answer straight from public fields, so a test changes a
 * field and the next read sees it. Objects whose components need wiring are created inactive and
 * switched on last, which lets the fields be filled before the components start. The stage fake
 * reaches the widgets through the seam slots, not through a pointer handed to them.
 */
#pragma once
// Builds heads-up widgets in code over the interface fixture, and fakes the stage side and
// hub buildings that the widgets read.
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"
#include "game/data/props/PropHolder.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/IStageManager.h"
#include "game/ui/hud/hub/ArrowTipTarget.h"
#include "tests/support/UiFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace ui_test {

// All three part queries derive from the one `type` field, so a fake can never claim to be a rest
// part and a boss part at once.
class FakeLevelPart : public engine::Component, public game::ILevelPart {
 public:
  game::PartType type = game::PartType::BattlePart;
  engine::Ref<game::EnemyContainer> container;
  bool IsRestPart() const override { return type == game::PartType::RestPart; }
  bool IsBossPart() const override { return type == game::PartType::BossPart; }
  game::PartType partType() const override { return type; }
  game::EnemyContainer* GetEnemyContainer() const override { return container.Get(); }
};

// The stage registry and the stage manager in one.
class FakeStage : public engine::Component, public game::IStageControl, public game::IStageManager {
 public:
  engine::Ref<FakeLevelPart> part;
  bool hasStage = true;
  int progress = -1;
  std::string showName = "Stage 7";
  game::ILevelPart* CurrentLevelPart() override { return part.Get(); }
  bool HasCurrentStageConfig() const override { return hasStage; }
  int GetStageProgress() const override { return progress; }
  std::string GetCurrentStageShowName() const override { return showName; }
  // Fixed at 7 to agree with the default show name; changing `showName` or `progress` leaves it as
  // it is.
  int GetCurrentStageLevel() const override { return 7; }
};

class FakeBuilding : public engine::Component, public game::IArrowTipTarget {
 public:
  bool needTip = false;
  engine::Ref<engine::Transform> point;
  bool NeedShowTip() const override { return needTip; }
  engine::Transform* tipArrowPoint() const override { return point.Get(); }
};

// An actor stand-in: health, levels and a property holder, as the bars find them.
class FakeActor : public game::ActorBase {
 public:
  SearchStyle TheSearchStyle() const override { return SearchStyle::RangeSearch; }
};
class FakeEnemy : public FakeActor, public game::IEnemy {
 public:
  bool boss = false;
  bool IsBoss() const override { return boss; }
};

class HudFixture : public UiFixture {
 protected:
  engine::Transform* canvas() { return &world().Find("Common/CanvasTop")->transform(); }

  engine::Text* TextAt(engine::Transform* parent, const std::string& name) {
    engine::SceneObject* o = world().CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({120, 40});
    return o->AddComponent<engine::Text>();
  }
  engine::Image* FillAt(engine::Transform* parent, const std::string& name) {
    engine::SceneObject* o = world().CreateObject(name, parent);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({120, 16});
    auto* img = o->AddComponent<engine::Image>();
    // The tests read `fillAmount` off this image, so it is set up as a horizontally filled one.
    img->type = engine::ImageType::Filled;
    img->fillMethod = engine::FillMethod::Horizontal;
    return img;
  }
  // A world canvas with a bar root (fade group) under `parent`, at `height` above it.
  engine::SceneObject* WorldBar(engine::Transform* parent, const std::string& name, float height) {
    // Returned still inactive: the caller adds the bar component, fills in its references and only
    // then activates the object.
    engine::SceneObject* o = world().CreateObjectInactive(name, parent);
    o->AddComponent<engine::RectTransform>()->SetSizeDelta({1.2f, 0.3f});
    o->AddComponent<engine::Canvas>()->renderMode = engine::CanvasRenderMode::WorldSpace;
    // The height is a local offset; with a null parent it is also the world height.
    o->transform().SetLocalPosition({0, height, 0});
    // Must stay the first child, because callers fetch it with GetChild(0) and take its
    // CanvasGroup for fading.
    engine::SceneObject* root = world().CreateObject("HpRoot", &o->transform());
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::CanvasGroup>();
    return o;
  }
  // An actor root holding the actor (health `hp` of `maxHp`) and the bar prefab beside it.
  template <class A = FakeActor>
  A* ActorWithBar(const std::string& name, const char* barPrefab, int hp, int maxHp, engine::Vec3 at = {0, 0, 0}) {
    // Inactive until health and bar are in place, so that the bar first wakes beside an actor with
    // its final numbers.
    engine::SceneObject* root = world().CreateObjectInactive(name + "Root");
    root->transform().SetPosition(at);
    engine::SceneObject* body = world().CreateObject(name, &root->transform());
    body->AddComponent<game::PropHolder>();
    A* actor = body->AddComponent<A>();
    actor->SetMaxHp(maxHp);
    actor->SetCurrentHp(hp);
    // A null prefab name gives an actor without a bar.
    if (barPrefab) world().Instantiate(barPrefab, &root->transform());
    root->SetActive(true);
    return actor;
  }
  FakeStage* Stage() {
    engine::SceneObject* o = world().CreateObject("Stage");
    auto* s = o->AddComponent<FakeStage>();
    // One object fills both slots, so a widget gets consistent answers whichever interface it
    // asks.
    game::SeamSlot<game::IStageControl>::Register(s);
    game::SeamSlot<game::IStageManager>::Register(s);
    return s;
  }
  // Null counts as off, and so does an object whose own flag is on under an inactive parent.
  static bool On(const engine::SceneObject* o) { return o && o->activeInHierarchy(); }
  // A quaternion and its negation are the same rotation, hence the absolute value. For unit
  // quaternions the tolerance lets through a difference of about half a degree.
  static bool SameRotation(const engine::Quat& a, const engine::Quat& b) { return std::abs(glm::dot(a, b)) > 1 - 1e-5f; }
};

}  // namespace ui_test
