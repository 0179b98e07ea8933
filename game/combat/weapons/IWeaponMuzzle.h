#pragma once
// What a player body asks of the first weapon among its children when it is created: the
// muzzle it aims from (Weapon implements it). A weapon without a muzzle answers nullptr.
namespace engine {
class Transform;
}

namespace game {

class IWeaponMuzzle {
 public:
  virtual ~IWeaponMuzzle() = default;
  virtual engine::Transform* MuzzleTrans() const { return nullptr; }
};

}  // namespace game
