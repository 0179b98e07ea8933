#pragma once
// The hub's one building popup, opened while the player stands in a building's ring: buy a
// locked mode for diamonds, or enter an open one (fight, the farm, the shop), or upgrade the
// farm building. Found at kPath by every building.
//
//   TriggerUI::Find(world)->Show(GameType::Race, GameStatus::Locked, 40);
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/data/types/GameConstant.h"
#include "game/data/types/GameStatus.h"

#include <string_view>

namespace engine {
class Animator;
class Button;
class SceneObject;
class Text;
class World;
}  // namespace engine

namespace game {

class TriggerUI : public engine::Component {
 public:
  static constexpr std::string_view kPath = "MainBase/MainBaseUI/TriggerCanvas/TriggerUI";
  static constexpr float kSoundGap = 0.2f;     // real seconds between two building sounds
  static constexpr float kClickGap = 0.5f;     // real seconds between two accepted clicks

  engine::Ref<engine::Animator> animator;  // bool "Show"
  engine::Ref<engine::Button> fightBtn, buyBtn, trainBtn, shopBtn, upgradeBtn;
  engine::Ref<engine::Text> diamondNumberText, upgradePriceText;
  engine::Ref<engine::SceneObject> diamondIconGo, freeUnlockTextGo, unlockTextGo, shopUIGO;
  bool isShow = false;
  GameType gameType = GameType::None;
  int diamondNumber = 0;
  GameStatus gameStatus = GameStatus::None;
  float soundTriggerTime = -1;  // real seconds since start-up of the last building sound
  int needCardNumber = 0;

  static TriggerUI* Find(engine::World& world);

  void Show(GameType gameType, GameStatus gameStatus, int diamondNumber);
  void Hide();
  void CheckUpgradeStatus(GameType gameType);

  void OnFightClick();
  void OnBuyClick();
  void OnTrainClick();
  void OnShopClick();
  void OnUpgradeClick();

  void Awake() override;

  static void Fields(engine::FieldList<TriggerUI>& f);

 private:
  void SetButton(const engine::Ref<engine::Button>& b, bool on);
};

}  // namespace game
