/*
 * Takes a dropped chest from being walked into to its removal. Triggered latches and starts the
 * opening; ChestOpened then settles the worth in the store and starts one pour sequence for each
 * kind that has something to give, with Finish running beside them. The pours and Finish share
 * coinLeft and diamondLeft, so what a pour has taken is not thrown again at the end.
 */
#include "game/base/defence/MainSceneChestTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/finish/MainStageFinishLogic.h"
#include "game/stages/finish/RewardThrow.h"

#include <algorithm>

namespace game {

static const bool kMainSceneChestTriggerReg = engine::RegisterComponent<MainSceneChestTrigger>("MainSceneChestTrigger");

void MainSceneChestTrigger::Fields(engine::FieldList<MainSceneChestTrigger>& f) {
  f.Field("Coin", &MainSceneChestTrigger::Coin).Field("Diamond", &MainSceneChestTrigger::Diamond);
}

void MainSceneChestTrigger::Awake() {
  _animator = GetComponent<engine::Animator>();
  RegisterMessage("Triggered", [this](const engine::MessageArg&) { Triggered(); });
  RegisterMessage("ChestOpened", [this](const engine::MessageArg&) { ChestOpened(); });
}

void MainSceneChestTrigger::SetLootObject(int coin, int diamond) {
  Coin = coin;
  Diamond = diamond;
}

void MainSceneChestTrigger::Triggered() {
  if (isTriggered) return;
  isTriggered = true;
  Open();
}

void MainSceneChestTrigger::Open() {
  Sound2D::PlayEffect(kOpenSound);
  // Once Play succeeds, the pour waits for the ChestOpened message; with no animator or a refused
  // clip it starts at once, so the chest still pays out.
  if (engine::Animator* a = _animator.Get(); a && a->Play("Open")) return;
  ChestOpened();
}

void MainSceneChestTrigger::ChestOpened() {
  if (!isTriggered || opened_) return;
  opened_ = true;
  {
    // The listeners run inside the group too, so what they write to the store is committed
    // together with the counted worth.
    engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
    if (MainEnemyContainer* c = MainEnemyContainer::Instance()) c->CountChest(*this);
    ED_OnTrigger.Invoke(this);
  }
  coinLeft = std::max(Coin, 0);
  diamondLeft = std::max(Diamond, 0);
  if (coinLeft > 0) StartSequence(OpenAni(LootObject::Coin, coinLeft, kPourSeconds));
  if (diamondLeft > 0) StartSequence(OpenAni(LootObject::Diamond, diamondLeft, kPourSeconds));
  StartSequence(Finish());
}

engine::Co MainSceneChestTrigger::OpenAni(LootObject type, int amount, float time) {
  const int a = RewardThrow::BatchSize(amount, time, world().time().deltaTime());
  while (Left(type) > 0) {
    co_await engine::Wait::EndOfFrame();
    // The last piece takes the remainder: batches of 7 from 20 left give 7, 7 and 6.
    const int n = std::min(a, Left(type));
    Left(type) -= n;
    if (MainEnemyContainer* c = MainEnemyContainer::Instance()) c->ThrowCountedPiece(type, transform().position(), n);
  }
}

engine::Co MainSceneChestTrigger::Finish() {
  co_await engine::Wait::RealSeconds(kHideAfter);
  // A slow frame rate or a stopped clock must not keep the rest in the chest.
  if (MainEnemyContainer* c = MainEnemyContainer::Instance()) {
    c->ThrowCountedPiece(LootObject::Coin, transform().position(), coinLeft);
    c->ThrowCountedPiece(LootObject::Diamond, transform().position(), diamondLeft);
  }
  coinLeft = diamondLeft = 0;
  if (engine::Animator* a = _animator.Get()) a->Play("Hide");
  // Looked up through the parents while the chest still hangs there, hence before Destroy.
  if (MainStageFinishLogic* logic = GetComponentInParent<MainStageFinishLogic>(true)) logic->ShowDoorTrigger();
  world().Destroy(&object());
}

}  // namespace game
