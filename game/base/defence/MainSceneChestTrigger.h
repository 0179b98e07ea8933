#pragma once
// The chest a city-defence boss drops. Walked into, it opens (animation and sound); at the
// end of the opening it pours its coins and diamonds out as loot over about a second, then
// hides and goes. Its worth is counted as unclaimed loot once, when it opens (or earlier, if
// a newer chest took its place in the store), so the pour only makes pieces: leaving the hub
// mid-pour loses nothing, and whatever has not poured after 1.2 s goes as one pile per kind.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/MulticastCallback.h"

namespace engine {
class Animator;
}

namespace game {

class MainSceneChestTrigger : public engine::Component {
 public:
  static constexpr std::string_view kOpenSound = "Audio/openbox";
  static constexpr float kPourSeconds = 1;
  static constexpr float kHideAfter = 1.2f;  // real seconds after the opening ends

  int Coin = 0;
  int Diamond = 0;
  int batch = -1;  // the batch whose boss dropped it
  engine::Ref<engine::Animator> _animator;
  MulticastCallback<MainSceneChestTrigger*> ED_OnTrigger;
  bool isTriggered = false;
  bool worthCounted = false;
  // Left to pour, per kind.
  int coinLeft = 0;
  int diamondLeft = 0;

  void SetLootObject(int coin, int diamond);
  void Triggered();
  void Open();
  void ChestOpened();
  engine::Co OpenAni(LootObject type, int amount, float time);

  void Awake() override;
  static void Fields(engine::FieldList<MainSceneChestTrigger>& f);

 private:
  engine::Co Finish();
  int& Left(LootObject type) { return type == LootObject::Coin ? coinLeft : diamondLeft; }
  bool opened_ = false;
};

}  // namespace game
