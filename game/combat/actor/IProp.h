#pragma once
// The levels at which a weapon reads its holder's levelled properties.
namespace game {

class IProp {
 public:
  virtual ~IProp() = default;
  virtual int CurrentLevel() const = 0;
  virtual int AtkLevel() const = 0;
};

}  // namespace game
