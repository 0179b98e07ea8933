#pragma once
// The main stage's fail panel: on Fail it offers a revive into a body picked by a pointer
// sweeping over four cards (free the first time in a scene, then for an advertisement), a
// restart and giving up; both of the latter go home without raising the level.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelBase.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class FailPanelNew : public PanelBase {
 public:
  static constexpr std::string_view kCardIconPrefix = "UI/Texture/UITexture/card/icon_in/";
  static constexpr std::string_view kBodyPrefix = "Prefabs/AllItem/Enemy/Enemy_";
  static constexpr int kCards = 4;

  engine::Ref<engine::RectTransform> pointRectTrans;
  engine::Ref<engine::Image> chooseIconImage;
  engine::Ref<engine::Image> freeChooseIconImage;
  std::vector<engine::Ref<engine::Image>> iconImages;           // kCards of each
  std::vector<engine::Ref<engine::SceneObject>> selectedGoList;
  std::vector<engine::Ref<engine::RectTransform>> chooseGoList;
  float pointMoveWidth = 580;
  float oneImageWidth = 145;
  engine::Vec2 pointPos{0};
  float moveSpeed = 300;  // per second
  bool isReverseMove = false;
  engine::Ref<engine::SceneObject> rebornBtnGo;
  engine::Ref<engine::SceneObject> freeRebornBtnGo;
  std::vector<std::string> rebornEnemys;
  bool isFreeRebornShowed = false;
  int chooseIndex = 0;
  int lastChooseIndex = 0;

  void OnGameStateChange(GameState state) override;
  void OnRebornClick();
  void OnFreeRebornClick();
  void OnRestartClick();
  void OnHomeClick();
  // Moves the pointer by `dt` scaled seconds and follows it with the choice.
  void MovePointer(float dt);

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void Fields(engine::FieldList<FailPanelNew>& f);

 private:
  // The body template of the card under the pointer, or nullptr (logged) when there is none.
  bool HasChosenBody() const;
  void Revive();
  void Choose(int index);
  float PointerLimit() const;
  bool waitingForAd_ = false;
};

}  // namespace game
