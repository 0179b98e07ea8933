/*
 * Decides which of two looks the farm gate shows and sends the player's followers to the farm when
 * its message arrives. Start runs ShowLook as a sequence, which waits out the first frame and then
 * asks CheckCanDoSomething once.
 */
#include "game/base/MergeModeTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/HostageBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/save/MergeGameData.h"
#include "game/data/save/PrefsKeys.h"

namespace game {

static const bool kMergeModeTriggerReg = engine::RegisterComponent<MergeModeTrigger>("MergeModeTrigger");

void MergeModeTrigger::Awake() {
  RegisterMessage("Triggered", [this](const engine::MessageArg&) { Triggered(); });
}

void MergeModeTrigger::Start() { StartSequence(ShowLook()); }

engine::Co MergeModeTrigger::ShowLook() {
  // The followers are loaded during the first frame.
  co_await engine::Wait::EndOfFrame();
  const bool play = CheckCanDoSomething();
  if (engine::SceneObject* go = playGo.Get()) go->SetActive(play);
  if (engine::SceneObject* go = waitGo.Get()) go->SetActive(!play);
}

// The answer is yes at the first reason found, and the stored farm is parsed only when the cheaper
// checks have failed.
bool MergeModeTrigger::CheckCanDoSomething() {
  GameData& data = GameData::Instance();
  if (PlayerContainer* pc = PlayerContainer::Instance())
    for (const auto& f : pc->m_followItems)
      if (HostageBase* h = f.Get(); h && h->hostageType == HostageType::normal) return true;
  if (!data.GetMergeInPocketData().slimeLevelList.empty()) return true;
  if (data.GetResourceByType(ResType::Diamond) >= GameConfig::Instance().mergeAddSlimePrice) return true;
  // The farm is read from the store into a local object, so asking changes no live farm data.
  MergeGameData farm;
  farm.FromJson(engine::Prefs::GetString(PrefsKeys::MergeGameData, ""), JsonFlavour::Plain);
  return farm.CanPair();
}

void MergeModeTrigger::Triggered() {
  PlayerContainer* pc = PlayerContainer::Instance();
  PatrolPath* path = movePath.Get();
  if (pc && path) pc->SendFollowerToMerge(path->GetPathList());
}

}  // namespace game
