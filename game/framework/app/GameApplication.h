#pragma once
// The application object of the boot scene "Application": the end of the platform chain
// (ZPApplication -> ZPApplicationAndroidImp -> ZPApplicationImp -> GameApplication). Its
// creation step runs the whole start-up before the first frame (bridge, 60 frames a
// second, sound hooks, vibration, log off, login, multi-touch, the game manager); its start
// step opens the first real scene through the loading screen.
#include "engine/core/Sequence.h"
#include "game/framework/bridge/ZPApplicationImp.h"

namespace game {

class GameApplication : public ZPApplicationImp {
 public:
  // The application object; when there is none yet, one is made on a new object (the
  // start-up then runs at once, but no scene is loaded outside the boot scene). Once the
  // application object has been destroyed the answer is nullptr.
  static GameApplication* Instance();

  // The start-up switches the engine's log off for the whole run; a developer who asked
  // for it (gooler --log, tests) keeps it. Process-wide.
  static void KeepEngineLog(bool keep);

  void Awake() override;
  void Start() override;

  // Waits until the bridge is initialised, then, in the boot scene only, changes to
  // "Mainbase" (tutorial finished) or "LearningScene" through "LoadingScene".
  engine::Co DelayStartGame();
};

}  // namespace game
