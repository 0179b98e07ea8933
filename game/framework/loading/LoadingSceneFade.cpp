/*
 * Shows and hides the screen with one tween that starts from the image's current colour and hands
 * the screen's callback to its completion.
 */
#include "game/framework/loading/LoadingSceneFade.h"

#include "engine/tween/Tween.h"
#include "game/framework/core/ZPUtils.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<LoadingSceneFade>("LoadingSceneFade");
}

void LoadingSceneFade::Init() {
  image = ZPUtils::FindComponent<engine::Image>(&object(), "Image");
  // Starts clear, so Enter's fade to alpha 1 begins from nothing.
  if (engine::Image* i = image.Get()) i->color = engine::Color(1, 1, 1, 0);
}

void LoadingSceneFade::Enter(ScreenCallback callback) { FadeTo(1, std::move(callback)); }

void LoadingSceneFade::Exit(ScreenCallback callback) { FadeTo(0, std::move(callback)); }

// Runs on the real clock, so a changed time scale does not stretch the fade. If the image is
// missing, the tween changes nothing but still reaches its callback.
void LoadingSceneFade::FadeTo(float alpha, ScreenCallback callback) {
  engine::Ref<engine::Image> target = image;
  engine::Tween::ColorTo([target] { return target ? target->color : engine::Color(1, 1, 1, 0); },
                         [target](const engine::Color& c) {
                           if (target) target->color = c;
                         },
                         engine::Color(1, 1, 1, alpha), kFadeSeconds)
      .SetClock(engine::TweenClock::Real)
      .SetTarget(this)
      .OnComplete(std::move(callback));
}

}  // namespace game
