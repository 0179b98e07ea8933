#pragma once
// Scatters coin and diamond pickups around a point and pulls those near the controlled body
// to it. Any scene with one can bind buttons to DebugThrow and CollectAll.
//   CollectControl::Instance()->Throw(ResType::Coin, pos, 7);  // 1 to 4 pickups worth 7
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/data/types/GameConstant.h"

#include <vector>

namespace game {

class CollectBase;
class PlayerContainer;

class CollectControl : public engine::Component {
 public:
  static constexpr const char* kMoneyPrefab = "Entities/Prefabs/CollectRes/money";
  static constexpr const char* kDiamondPrefab = "Entities/Prefabs/CollectRes/diamond";
  static constexpr float kMinCollectDistance = 5;

  std::vector<engine::Ref<CollectBase>> mUnCollectItems;
  std::vector<engine::Ref<CollectBase>> tempCollectItems;
  float collectDistance = 5;
  engine::Ref<PlayerContainer> _playerContainer;
  bool canThrow = true;

  // The scene's one, found on first use; nullptr when the scene has none.
  static CollectControl* Instance();

  void Awake() override;
  void Update() override;

  void Throw(GameConstant::ResType resType, const engine::Vec3& pos, int number);
  void DebugThrow();
  void CollectAll();

  static void Fields(engine::FieldList<CollectControl>&) {}

 private:
  engine::Co CoCollectAll();
  engine::Transform* ControlledTrans();
  float SwallowRange();
};

}  // namespace game
