#pragma once
// What the holders of offered enemy bodies share: one idle enemy at each stand point and,
// beside it, a trigger that hands it to the player once. Taking one makes the hero swallow
// it, or moves control straight to it from a body already steered.
//   holder->GetAdEnemy(2);  // the second stand point's enemy (bound to its trigger)
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace game {

class EnemyBase;

class OfferedEnemyHolder : public engine::Component {
 public:
  static constexpr int kOfferedLevel = 20;

  std::vector<engine::Ref<engine::SceneObject>> standPoints;
  std::vector<engine::Ref<engine::SceneObject>> triggers;
  std::vector<engine::Ref<EnemyBase>> spawnEnemys;

  // Places `enemy` (a template path) at `parent` as its child, idle and offered.
  EnemyBase* SpawnAdEnemy(std::string_view enemy, engine::SceneObject* parent);
  // The kind names of a row's "Soldier, Zombie" list, trimmed, empty ones left out.
  static std::vector<std::string> SplitKinds(const std::string& text);

  template <class T>
  static void HolderFields(engine::FieldList<T>& f) {
    f.Field("standPoints", &T::standPoints).Field("triggers", &T::triggers);
  }

 protected:
  // Gives the enemy of stand point `no` (from 1) to the player, once.
  void TakeEnemy(int no, const std::string& eventName, int stageNo);
  void HideTriggerTips();
};

}  // namespace game
