#pragma once
// What the player side asks of the slime hero (GloobPlayer implements it, next to
// PlayerBase): a body that implements it is the master; when a taken-over body gives up
// control, the hero takes over again through ReturnControl.
namespace game {

class IGloobPlayer {
 public:
  virtual ~IGloobPlayer() = default;
  // The hero comes back out where the body stood; dead: it dies after landing.
  virtual void ReturnControl(bool /*isDeadEnd*/) {}
  // The hero's damage bonus that player-side weapons add to their damage.
  virtual float GetDamageBonus() const { return 0; }
};

}  // namespace game
