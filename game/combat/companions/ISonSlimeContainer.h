#pragma once
// What a companion slime needs of its container when it joins the player (SonSlimeContainer
// implements it and registers through SeamSlot<ISonSlimeContainer>). Without a container
// the companion only follows.
#include "game/framework/core/SeamSlot.h"

namespace game {

class HostageBase;

class ISonSlimeContainer {
 public:
  virtual ~ISonSlimeContainer() = default;
  virtual void AddWeaponSlime(HostageBase* /*son*/) {}
  // Enemies killed in the main stage since the last small weapon dropped (the pity count
  // of enemy drops); without a container it stays 0.
  virtual int GetCurrentKillNumberBeforeDrop() const { return 0; }
  virtual void SetCurrentKillNumberBeforeDrop(int /*count*/) {}

  static ISonSlimeContainer& Instance() {
    static ISonSlimeContainer none;
    return SeamSlot<ISonSlimeContainer>::GetOr(none);
  }
};

}  // namespace game
