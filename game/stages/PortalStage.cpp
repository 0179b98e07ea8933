/*
 * Runs the hub's launch from two messages: GoToMainStage starts the show and ChangeScene loads the
 * stage scene. In between, the hero is taken out of the player's control, shrunk and pulled into
 * the rocket while the followers and the arrow tip are hidden. Effects, sound and companions are
 * each optional and skipped when absent. CanLaunch guards both the sign's effect and the launch
 * itself.
 */
#include "game/stages/PortalStage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/ImpulseSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/PlayerFollowGroup.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Haptics.h"
#include "game/stages/MainStageManager.h"
#include "game/ui/hud/hub/MainBaseArrowTip.h"

namespace game {

static const bool kPortalStageReg = engine::RegisterComponent<PortalStage>("PortalStage");

void PortalStage::Fields(engine::FieldList<PortalStage>& f) {
  f.Field("animator", &PortalStage::animator)
      .Field("fireGo", &PortalStage::fireGo)
      .Field("smokeGo", &PortalStage::smokeGo)
      .Field("impulseSource", &PortalStage::impulseSource)
      .Field("chapterNameTMP", &PortalStage::chapterNameTMP)
      .Field("triggerEffectGo", &PortalStage::triggerEffectGo);
}

bool PortalStage::CanLaunch() {
  MainStageManager* m = MainStageManager::Instance();
  // Only level 2 with the lesson unfinished refuses: levels 1 and 3 launch either way, and so does
  // a hub without a stage manager.
  return !(m && m->GetCurrentStageLevel() == 2 && !GameData::Instance().IsGameProcessFinish(PrefsKeys::Process_FinishLearnMerge));
}

void PortalStage::Awake() {
  // The strings are the names callers send, so renaming one here breaks the animation or zone
  // bound to it.
  RegisterMessage("ChangeScene", [this](const engine::MessageArg&) { ChangeScene(); });
  // The gate's floor ring calls it.
  RegisterMessage("GoToMainStage", [this](const engine::MessageArg&) { GoToMainStage(); });
  if (MainStageManager* m = MainStageManager::Instance())
    if (engine::Text* t = chapterNameTMP.Get()) t->SetText(m->GetCurrentStageShowName());
  if (!CanLaunch())
    if (engine::SceneObject* fx = triggerEffectGo.Get()) fx->SetActive(false);
}

void PortalStage::GoToMainStage() {
  // Checked again because hiding the effect in Awake does not stop the message from arriving.
  if (!CanLaunch()) return;
  if (engine::Animator* a = animator.Get()) a->SetTrigger("rocketlaunch");
  if (engine::ImpulseSource* shake = impulseSource.Get()) shake->GenerateImpulse();
  Haptics::Haptic(HapticTypes::HeavyImpact);
  if (engine::SceneObject* go = fireGo.Get()) go->SetActive(true);
  if (engine::SceneObject* go = smokeGo.Get()) go->SetActive(true);
  if (JoystickControl* js = JoystickControl::Instance()) {
    // The current touch is dropped before dragging is disabled, so that steering does not work
    // against the tween below.
    js->CancelTouch();
    js->DisableDrag();
  }
  PlayerContainer* pc = PlayerContainer::Instance();
  if (PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr) {
    hero->HideScale(true);
    if (auto* slime = dynamic_cast<GloobPlayer*>(hero))
      if (engine::AudioSource* sound = slime->swallowAudioSource.Get()) sound->Play();
    // The target is two units above the gate, reached in 0.3 seconds: a gate at (5, 0, 3) draws
    // the hero to (5, 2, 3).
    engine::Tween::Move(&hero->transform(), transform().position() + engine::Vec3(0, 2, 0), 0.3f);
  }
  if (SonSlimeContainer* sons = SonSlimeContainer::Instance())
    if (PlayerFollowGroup* group = sons->FollowGroup.Get()) group->HideWeaponSlime();
  if (MainBaseArrowTip* tip = world().FindObjectOfType<MainBaseArrowTip>()) tip->HideTip();
  // Without a launch animation the scene changes at once.
  if (!animator) ChangeScene();
}

void PortalStage::ChangeScene() { LoadingScene::GotoScene("MainStage", "LoadingSceneRocket"); }

}  // namespace game
