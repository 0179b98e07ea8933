#pragma once
// One slot of the card choice: an ally face or a weapon face, whichever card it shows. A
// weapon card shows whether it brings a new kind or levels one up, and with stars the level
// the weapon will have. Pressing the face's button takes the card and closes the choice.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/stages/modes/crazy/CrazyStageSO.h"

#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class CardChoosePanel;

class Card : public engine::Component {
 public:
  static constexpr std::string_view kWeaponIcon = "UI/Texture/UITexture/hud/Weaponicon/icon_Loot";
  static constexpr std::string_view kActorIcon = "UI/Texture/UITexture/card/icon_in/";

  engine::Ref<engine::SceneObject> actorGo, weaponGo;
  engine::Ref<engine::Image> actorIcon, weaponIcon;
  engine::Ref<engine::Text> actorName, weaponName;
  engine::Ref<engine::SceneObject> newWeaponGo, upgradeWeaponGo;
  std::vector<engine::Ref<engine::SceneObject>> fullStarList;  // five
  engine::Ref<engine::Button> actorBtn, weaponBtn;
  engine::Ref<CardChoosePanel> cardChoosePanel;
  CrazyStageSO::CardInfo theCardInfo;

  void InitCardByCardInfo(const CrazyStageSO::CardInfo& card);
  // Takes the card shown: arms a companion, or hands the player the ally's body.
  void GetCard();
  void OnWeaponChoose();
  void OnActorChoose();

  void Awake() override;
  static void Fields(engine::FieldList<Card>& f);
};

}  // namespace game
