/*
 * Puts debug actions behind a counted tap: the button's click and three messages lead to handlers
 * that do nothing until Tap returns true. The handlers share one count per component, so taps on
 * different actions add up. With NDEBUG defined, Awake switches the object off before it
 * subscribes to anything.
 */
#include "game/framework/dev/DebugBtn.h"

#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

static const bool kDebugBtnReg = engine::RegisterComponent<DebugBtn>("DebugBtn");

namespace {
struct Console {
  bool isDebugConsoleShow = false;
  engine::Ref<engine::SceneObject> instance;
};
}  // namespace

bool DebugBtn::Available() {
#ifndef NDEBUG
  return true;
#else
  return false;
#endif
}

bool DebugBtn::IsDebugConsoleShow() {
  Console* c = WorldStatics::Current<Console>();
  return c && c->isDebugConsoleShow;
}

void DebugBtn::Awake() {
  if (!Available()) {
    object().SetActive(false);
    return;
  }
  if (auto* b = object().GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnDebugButtonClick(); });
  RegisterMessage("ShowDebugConsole", [this](const engine::MessageArg&) { ShowDebugConsole(); });
  RegisterMessage("AddDebugRes", [this](const engine::MessageArg&) { AddDebugRes(); });
  RegisterMessage("AddMainStageLevel", [this](const engine::MessageArg&) { AddMainStageLevel(); });
}

bool DebugBtn::Tap() {
  const float now = static_cast<float>(world().time().realtimeSinceStartup());
  // The first tap after a pause only resets the count to 0, so taps two to six count 1 to 5 and
  // the sixth passes the test below.
  if (now - lastClickTime > 1) {
    clickTime = 0;
    lastClickTime = now;
    return false;
  }
  ++clickTime;
  lastClickTime = now;
  if (clickTime > 4) {
    lastClickTime = 0;
    clickTime = 0;
    return true;
  }
  return false;
}

void DebugBtn::OnDebugButtonClick() {
  if (!Tap()) return;
  GameData& data = GameData::Instance();
  for (GameType t : {GameType::Clean, GameType::Merge, GameType::Shop, GameType::Race, GameType::SurviveStage, GameType::Sweeping})
    data.UnlockGame(t);
  if (GameManager* gm = GameManager::Instance()) gm->AddTestRes();
}

void DebugBtn::ShowDebugConsole() {
  if (!Tap()) return;
  Console& c = WorldStatics::For<Console>(world());
  // The stored flag alone decides between closing and opening, so a console object that is already
  // gone still counts as shown until this branch clears it.
  if (c.isDebugConsoleShow) {
    c.isDebugConsoleShow = false;
    if (engine::SceneObject* o = c.instance.Get()) world().Destroy(o);
    c.instance = nullptr;
    return;
  }
  engine::SceneObject* o = debugConsole.empty() ? world().CreateObject("DebugConsole") : world().Instantiate(debugConsole.path);
  // Lets the console outlive the scene it was opened in; the slot, not this component, holds the
  // reference needed to close it later.
  if (o) world().DontDestroyOnLoad(o);
  c.instance = o;
  c.isDebugConsoleShow = true;
}

void DebugBtn::AddDebugRes() {
  if (!Tap()) return;
  if (GameManager* gm = GameManager::Instance()) gm->AddTestRes();
}

void DebugBtn::AddMainStageLevel() {
  // A missing entry reads as 1, so the first use stores 11.
  if (Tap()) engine::Prefs::SetInt(PrefsKeys::StageLevel, engine::Prefs::GetInt(PrefsKeys::StageLevel, 1) + 10);
}

}  // namespace game
