/*
 * Writes the digit only when its animation sends the message, so the number changes at the moment
 * the animation picks and not when the second passes.
 */
#include "game/stages/panels/FailCountDown.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/stages/panels/FailPanel.h"

#include <string>

namespace game {

static const bool kFailCountDownReg = engine::RegisterComponent<FailCountDown>("FailCountDown");

void FailCountDown::Awake() {
  failPanel_ = GetComponentInParent<FailPanel>(true);
  RegisterMessage("OnTimeChange", [this](const engine::MessageArg&) { OnTimeChange(); });
}

void FailCountDown::OnTimeChange() {
  FailPanel* panel = failPanel_.Get();
  engine::Text* text = timeText.Get();
  // The count is shown rounded up: when 8.99 s are left LastIntTime is 8 and the text reads 9.
  if (panel && text) text->SetText(std::to_string(panel->LastIntTime + 1));
}

}  // namespace game
