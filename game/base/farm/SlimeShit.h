#pragma once
// One dropping lying on the farm ("Prefabs/AllItem/MergeGame/SlimeShit{level}", layer
// "Collect", under "MergeControl/ShitRoot"), worth `Price` of `ResType`. A finger resting on
// it or the sweeper driving into it collects it: it becomes farm loot flying to the display
// slime, credited at once.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/ColliderPointer.h"
#include "game/data/types/GameConstant.h"

#include <vector>

namespace game {

class MergeControl;
class MergeSlime;

class SlimeShit : public engine::Component, public engine::IColliderPointerHandler {
 public:
  static constexpr std::string_view kPrefix = "Prefabs/AllItem/MergeGame/SlimeShit";
  static constexpr std::string_view kBoomEffect = "Effect/Prefabs/SlimeShitBoom";

  engine::Ref<MergeControl> mergeControl;
  int Price = 0;
  GameConstant::ResType ResType = GameConstant::ResType::Coin;
  int Level = 0;

  // The level's model under "MergeControl/ShitRoot" at (x, 0, z) with a random whole-degree
  // yaw; none when the farm or the model is missing.
  static SlimeShit* Create(int level, GameConstant::ResType resType, int resNumber, const engine::Vec3& position);
  // A dropping of the level's configuration row; none (logged) without a row.
  static SlimeShit* CreateShit(int level, const engine::Vec3& position);
  // A merge's dropping: as CreateShit, with its sound.
  static SlimeShit* CreateShitBySlime(MergeSlime* slime);
  // One offline attempt over the farm's slimes (the weighted draw): none when it yields none.
  static SlimeShit* CreateRandomShit(const std::vector<int>& levels, const engine::Vec3& position);

  void Init(GameConstant::ResType resType, int resNumber, int level);
  void PlaySound();
  // Collects it, once.
  void Collect();
  bool collected() const { return collected_; }

  void OnColliderPointerOver(const engine::ColliderPointerEvent& e) override;

  void Awake() override;

  static void Fields(engine::FieldList<SlimeShit>& f);

 private:
  bool collected_ = false;
};

}  // namespace game
