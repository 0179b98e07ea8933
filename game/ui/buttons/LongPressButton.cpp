/*
 * Checks a debounce on each frame while the pointer is down and, when it passes, runs the code
 * listeners first and then the calls bound in data; release or disabling stops it.
 */
#include "game/ui/buttons/LongPressButton.h"

#include "game/framework/core/QuindleUtils.h"

namespace game {

static const bool kLongPressButtonReg = engine::RegisterComponent<LongPressButton>("LongPressButton");

void LongPressButton::Fields(engine::FieldList<LongPressButton>& f) {
  f.Field("onLongPress", &LongPressButton::onLongPressCalls).Field("triggerDelay", &LongPressButton::triggerDelay);
}

void LongPressButton::Update() {
  if (!isPointerDown || !QuindleUtils::CanClick(kDebounceKey, triggerDelay)) return;
  onLongPress.Invoke();
  engine::InvokeCalls(onLongPressCalls);
}

}  // namespace game
