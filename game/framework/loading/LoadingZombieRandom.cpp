/*
 * Slides the object sideways in an endless loop: Awake keeps its position, and Start draws one
 * random end and duration that each pass reuses.
 */
#include "game/framework/loading/LoadingZombieRandom.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<LoadingZombieRandom>("LoadingZombieRandom");
}

void LoadingZombieRandom::Awake() {
  if (auto* rect = GetComponent<engine::RectTransform>()) savePos = rect->anchoredPosition();
}

void LoadingZombieRandom::Start() {
  engine::Ref<engine::RectTransform> rect(GetComponent<engine::RectTransform>());
  if (!rect) return;
  const float toX = static_cast<float>(QuindleUtils::RandomInt(-1500, -1000));
  const float duration = world().random().Range(3.0f, 8.0f);
  // Copied into the tween's callback, which holds y fixed and changes x alone; the Ref beside it
  // turns the callback idle once the rectangle is gone.
  const engine::Vec2 start = savePos;
  engine::Tween::Float(start.x, toX, duration, [rect, start](float x) {
    if (rect) rect->SetAnchoredPosition({x, start.y});
  })
      .SetClock(engine::TweenClock::Scaled)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetTarget(this);
}

}  // namespace game
