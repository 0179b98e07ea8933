#pragma once
// The build's platform implementation: the phone side through the bridge backend (the
// desktop backend stands in for it off the phone).
#include "game/framework/bridge/ZPApplicationAndroidImp.h"

namespace game {

class ZPApplicationImp : public ZPApplicationAndroidImp {};

}  // namespace game
