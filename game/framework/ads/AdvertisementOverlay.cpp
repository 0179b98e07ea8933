/*
 * Shows a simulated advertisement as a card with a countdown and mirrors it in the log. Show
 * clears any earlier card, builds a new one if there is a world, and sets the first number through
 * SetSecondsLeft. The object references may be null at any time, so without a card the countdown
 * goes on in the log alone.
 */
#include "game/framework/ads/AdvertisementOverlay.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace game {

namespace {
// A child filling the part of its parent between the anchors.
engine::SceneObject* Child(engine::World& world, engine::SceneObject* parent, const char* name, engine::Vec2 anchorMin,
                           engine::Vec2 anchorMax) {
  engine::SceneObject* o = world.CreateObject(name, &parent->transform());
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  // With zero size and offset the rectangle is exactly its anchor span: in a parent 1000 high,
  // anchors 0.55 to 0.7 cover 550 to 700.
  rt->SetSizeDelta({0, 0});
  rt->SetAnchoredPosition({0, 0});
  return o;
}

engine::Text* Label(engine::SceneObject* o, const std::string& text, int size) {
  auto* t = o->AddComponent<engine::Text>();
  t->SetText(text);
  t->fontSize = size;
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->color = engine::Color::White();
  // Keeps the texts out of pointer hits, leaving those to the card behind them.
  t->raycastTarget = false;
  return t;
}
}  // namespace

void AdvertisementOverlay::Build(engine::World& world, const std::string& kind) {
  engine::SceneObject* root = world.CreateObject(kObjectName);
  world.DontDestroyOnLoad(root);
  root->AddComponent<engine::RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = 30000;
  engine::SceneObject* card = Child(world, root, "Card", {0, 0}, {1, 1});
  auto* shade = card->AddComponent<engine::Image>();
  shade->color = engine::Color(0.08f, 0.08f, 0.12f, 0.94f);
  Label(Child(world, card, "Title", {0, 0.55f}, {1, 0.7f}), title_, 64);
  Label(Child(world, card, "Kind", {0, 0.48f}, {1, 0.55f}), kind, 28);
  count_ = Label(Child(world, card, "Count", {0, 0.3f}, {1, 0.46f}), "", 96);
  root_ = root;
}

void AdvertisementOverlay::Show(engine::World* world, const std::string& kind, const std::string& tag, double seconds) {
  Hide();
  visible_ = true;
  // SetSecondsLeft never computes a negative number, so -1 makes sure the first value is written
  // and logged.
  shown_ = -1;
  engine::Log::Info("{} ({} \"{}\")", title_, kind, tag);
  if (world) Build(*world, kind);
  SetSecondsLeft(seconds);
}

void AdvertisementOverlay::SetSecondsLeft(double seconds) {
  if (!visible_) return;
  // Rounds up, so 4.2 shows 5 and 0 appears only when the time is over; negative input counts as
  // 0. The check below then limits text and log updates to changes of the whole number.
  int whole = static_cast<int>(std::ceil(seconds < 0 ? 0 : seconds));
  if (whole == shown_) return;
  shown_ = whole;
  if (engine::Text* t = count_.Get()) t->SetText(std::to_string(whole));
  engine::Log::Info("{}: {} s", title_, whole);
}

void AdvertisementOverlay::Hide() {
  // All parts hang under the root, so this one object is all there is to destroy. It comes before
  // the visibility check, which only decides whether the closing is logged.
  if (engine::SceneObject* root = root_.Get()) root->world().Destroy(root);
  root_ = nullptr;
  count_ = nullptr;
  if (!visible_) return;
  visible_ = false;
  engine::Log::Info("{}: closed", title_);
}

}  // namespace game
