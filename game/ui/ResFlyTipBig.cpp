/*
 * Creates a number of icons based on the gain and sends each along a randomly bent path to a point
 * beyond the screen corner. Positions are worked out in screen pixels and converted to canvas
 * units just before use. Each icon destroys itself when its tween completes, so the caller has
 * nothing to clean up.
 */
#include "game/ui/ResFlyTipBig.h"

#include "engine/camera/Screen.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/CanvasTop.h"

namespace game {

namespace {
constexpr float kMaxOffset = 400;  // pixels
}

const char* ResFlyTipBig::TemplateOf(GameConstant::ResType type) {
  using R = GameConstant::ResType;
  switch (type) {
    case R::Coin: return "UI/Prefabs/Success/moneyFly";
    case R::Card: return "UI/Prefabs/Success/cardFly";
    case R::Diamond: return "UI/Prefabs/Success/diamondFly";
    default: return nullptr;
  }
}

// 49 gives 2 icons, 50 and 1000 give 10, and 1001 gives 20.
int ResFlyTipBig::IconCount(int n) {
  if (n < 50) return 2;
  if (n < 1001) return 10;
  return 20;
}

int ResFlyTipBig::AddResTip(GameConstant::ResType type, int n) {
  const char* prefab = TemplateOf(type);
  if (!prefab) return 0;
  engine::SceneObject* canvas = CanvasTop::Find();
  if (!canvas) return 0;
  engine::World& world = canvas->world();
  auto* canvasRect = canvas->GetComponent<engine::RectTransform>();
  const engine::Screen& screen = world.Service<engine::Screen>();
  const int w = screen.width(), h = screen.height();
  // On a 1080 by 1920 screen the start is (540, 480) and the target (1130, 1970), 50 pixels past
  // both edges.
  const engine::Vec2 start(static_cast<float>(w / 2), static_cast<float>(h / 4));
  const engine::Vec2 target(static_cast<float>(w + 50), static_cast<float>(h + 50));
  // Screen pixels to the canvas's own units; a canvas without a rectangle takes pixels.
  auto toLocal = [canvasRect](engine::Vec2 p) {
    engine::Vec2 local = p;
    if (canvasRect) canvasRect->ScreenToLocal(p, local);
    return engine::Vec3(local.x, local.y, 0);
  };
  engine::Random& random = world.random();
  const int count = IconCount(n);
  int made = 0;
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* icon = QuindleUtils::InstantiatePrefab(prefab, &canvas->transform());
    // The same prefab is used for the whole burst, so the loop stops at the first failure and
    // returns the number made so far.
    if (!icon) break;
    ++made;
    engine::Transform& t = icon->transform();
    t.SetLocalPosition(toLocal(start));
    // The halfway point, (835, 1225) in that example, shifted by up to 400 pixels on each axis,
    // gives each icon its own curve.
    engine::Vec2 mid = (start + target) * 0.5f;
    mid.x += random.Range(-kMaxOffset, kMaxOffset);
    mid.y += random.Range(-kMaxOffset, kMaxOffset);
    const float seconds = random.Range(1.0f, 2.0f);
    engine::Tween::LocalPath(&t, {toLocal(mid), toLocal(target)}, seconds).OnComplete([icon] {
      icon->world().Destroy(icon);
    });
  }
  return made;
}

}  // namespace game
