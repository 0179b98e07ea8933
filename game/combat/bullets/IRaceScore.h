#pragma once
// A race object worth points when struck. The component implementing it is removed once it
// has scored (RemoveScore), so an object scores once.
namespace game {

class IRaceScore {
 public:
  virtual ~IRaceScore() = default;
  virtual int Score() const = 0;
  // Takes the marker off its object (it reads as gone at once).
  virtual void RemoveScore() = 0;
};

}  // namespace game
