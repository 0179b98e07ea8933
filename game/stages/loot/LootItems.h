#pragma once
// The small loot items: a heart heals, a magnet pulls the part's resources, a clock lengthens
// the control of a taken-over body, a weapon box opens the card choice, and a small weapon
// joins the companion slimes (or stays and flashes when none can take it).
#include "engine/core/Ref.h"
#include "game/stages/loot/LootBase.h"

namespace engine {
class Animator;
class SceneObject;
}

namespace game {

class LootHeart : public LootBase {
 public:
  float restoreRatio = 0.2f;
  void LootItem() override;
  static void Fields(engine::FieldList<LootHeart>& f);
};

class LootMagnet : public LootBase {
 public:
  void LootItem() override;
  static void Fields(engine::FieldList<LootMagnet>& f) { BaseFields(f); }
};

class LootClock : public LootBase {
 public:
  static constexpr const char* kTimeTip = "UI/Prefabs/ResTip/ResFlyTipTime";
  float addTime = 10;  // seconds
  void LootItem() override;
  // The tip that flies from the middle of the screen into the quit button's control time;
  // nullptr without a control panel.
  static engine::SceneObject* ShowTimeTip();
  static void Fields(engine::FieldList<LootClock>& f);
};

class LootWeaponBox : public LootBase {
 public:
  void LootItem() override;
  static void Fields(engine::FieldList<LootWeaponBox>& f) { BaseFields(f); }
};

class LootSmallItem : public LootBase {
 public:
  static constexpr std::string_view kAnimatedChild = "Model";
  engine::Ref<engine::Animator> itemAnimator;
  void Awake() override;
  void LootItem() override;
  static void Fields(engine::FieldList<LootSmallItem>& f) { BaseFields(f); }
};

}  // namespace game
