#pragma once
// Number helpers shared by the game's formulas.
//
//   int dmg = GameMath::RoundToInt(base + base * bonus);  // 2.5 -> 2, 3.5 -> 4, -2.5 -> -2
namespace game {

class GameMath {
 public:
  // The nearest whole number, halves to the even neighbour (never away from zero). Values
  // beyond the int range stop at its ends; NaN is 0.
  static int RoundToInt(double value);
};

}  // namespace game
