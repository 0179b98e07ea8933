/*
 * Shows running totals on the top canvas, with the object's name as the key that finds a tip still
 * counting. AddResTip and AddCollectSlime find or create the tip, place it if it is fresh, and let
 * Add raise the total and restart the countdown. Update runs the countdown; on expiry it flags and
 * renames the object, so that later gains start a new tip, then destroys it or sends it to the
 * slime counter. The lookup for that counter is shared through WorldStatics.
 */
#include "game/ui/ResFlyTip.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/data/types/EnumNames.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/TipSink.h"
#include "game/framework/core/WorldStatics.h"
#include "game/ui/CanvasTop.h"

namespace game {

static const bool kResFlyTipReg = engine::RegisterComponent<ResFlyTip>("ResFlyTip");

namespace {
struct SlimeCounter {
  std::function<engine::RectTransform*()> find;
};
constexpr float kRise = 50;
constexpr float kRiseSeconds = 0.5f;
constexpr float kSlimeStartY = 250;
constexpr float kFlySeconds = 0.5f;
}  // namespace

void ResFlyTip::Fields(engine::FieldList<ResFlyTip>& f) {
  f.Field("hideTime", &ResFlyTip::hideTime)
      .Field("hideLeftTime", &ResFlyTip::hideLeftTime)
      .Field("resNumber", &ResFlyTip::resNumber)
      .Field("ResIcon", &ResFlyTip::ResIcon)
      .Field("rectTransform", &ResFlyTip::rectTransform);
}

ResFlyTip::Look ResFlyTip::LookOf(GameConstant::ResType type) {
  using R = GameConstant::ResType;
  switch (type) {
    case R::Coin: return {"UI/Texture/UITexture/card/icon_money", -400, -350};
    case R::Diamond: return {"UI/Texture/UITexture/card/icon_diamond", -350, -300};
    case R::Card: return {"UI/Texture/UITexture/card/icon_card", -300, -250};
    default: return {"UI/Texture/UITexture/newshop/icon_adsmoney", -250, -200};
  }
}

void ResFlyTip::SetSlimeCounter(std::function<engine::RectTransform*()> counter) {
  if (SlimeCounter* s = WorldStatics::Current<SlimeCounter>()) s->find = std::move(counter);
}

// Returns the tip of this name if it is still counting, otherwise a new one with a zero total and
// a full countdown. A prefab without the component is logged and its instance destroyed, so no
// stray object stays on the canvas.
ResFlyTip* ResFlyTip::FindOrCreate(const std::string& name, const char* prefab) {
  engine::SceneObject* canvas = CanvasTop::Find();
  if (!canvas) return nullptr;
  if (engine::SceneObject* existing = QuindleUtils::FindGameObjectByNameInAllChildren(&canvas->transform(), name))
    if (auto* tip = existing->GetComponent<ResFlyTip>(); tip && !tip->isDestory) return tip;
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(prefab, &canvas->transform());
  ResFlyTip* tip = go ? go->GetComponent<ResFlyTip>() : nullptr;
  if (!tip) {
    engine::Log::Error("ResFlyTip: \"{}\" has no ResFlyTip", prefab);
    if (go) go->world().Destroy(go);
    return nullptr;
  }
  go->SetName(name);
  tip->totalNumber = 0;
  tip->hideLeftTime = tip->hideTime;
  if (engine::Text* t = tip->resNumber.Get()) t->SetText("0");
  return tip;
}

ResFlyTip* ResFlyTip::AddResTip(GameConstant::ResType type, int n) {
  if (GameData::Instance().CurrentGameType == GameType::CrazyStage) return nullptr;
  // Comes before the canvas lookup, so the sink receives the gain even when no tip can be shown;
  // in CrazyStage it receives nothing.
  TipSink::AddResTip(type, n);
  const std::string name = "ResFlyTip" + EnumName(type);
  engine::SceneObject* canvas = CanvasTop::Find();
  // Must be looked up before FindOrCreate, which would make the name exist in either case.
  const bool existed = canvas && QuindleUtils::FindGameObjectByNameInAllChildren(&canvas->transform(), name);
  ResFlyTip* tip = FindOrCreate(name, kPrefab);
  if (!tip) return nullptr;
  // Only a fresh tip gets its icon and rise; a running one keeps its place while its number grows.
  if (!existed || tip->totalNumber == 0) {
    Look look = LookOf(type);
    if (engine::Image* icon = tip->ResIcon.Get()) icon->SetSprite(look.icon);
    tip->startY = look.startY;
    tip->endY = look.endY;
    tip->Rise(look.endY);
  }
  tip->Add(n);
  return tip;
}

ResFlyTip* ResFlyTip::AddCollectSlime() {
  const std::string name = "ResFlyTipSlime";
  engine::SceneObject* canvas = CanvasTop::Find();
  const bool existed = canvas && QuindleUtils::FindGameObjectByNameInAllChildren(&canvas->transform(), name);
  ResFlyTip* tip = FindOrCreate(name, kPrefabSlime);
  if (!tip) return nullptr;
  tip->isSlime_ = true;
  if (!existed || tip->totalNumber == 0) {
    tip->startY = kSlimeStartY;
    tip->endY = kSlimeStartY;
    tip->Rise(kSlimeStartY);
  }
  tip->Add(1);
  return tip;
}

// Puts the tip at height y, centred on its anchor, then moves it up 50 units in half a second. A
// coin tip is placed at -350 and ends 50 higher.
void ResFlyTip::Rise(float y) {
  engine::RectTransform* rt = rectTransform.Get();
  if (!rt) rt = object().GetComponent<engine::RectTransform>();
  if (!rt) return;
  rt->SetAnchoredPosition({0, y});
  engine::Tween::LocalMoveY(&transform(), transform().localPosition().y + kRise, kRiseSeconds);
}

// Gains of 10 and then 5 show "+10" and "+15", and each one restarts the full hideTime.
void ResFlyTip::Add(int n) {
  totalNumber += n;
  hideLeftTime = hideTime;
  if (engine::Text* t = resNumber.Get()) t->SetText("+" + std::to_string(totalNumber));
}

void ResFlyTip::Update() {
  if (isDestory) return;
  hideLeftTime -= world().time().deltaTime();
  if (hideLeftTime >= 0) return;
  // Set before anything else so that the countdown cannot expire twice while the slime tip is
  // still flying.
  isDestory = true;
  if (isSlime_) {
    // The next rescue starts a tip of its own.
    object().SetName("_ResFlyTipSlime");
    FlyToSlimeCounter();
  } else {
    object().SetName("_" + object().name());
    world().Destroy(&object());
  }
}

void ResFlyTip::FlyToSlimeCounter() {
  SlimeCounter* s = WorldStatics::Current<SlimeCounter>();
  engine::RectTransform* counter = s && s->find ? s->find() : nullptr;
  auto* self = object().GetComponent<engine::RectTransform>();
  engine::RectTransform* parent = self ? self->parentRect() : nullptr;
  engine::Vec2 screen, local;
  // The counter may sit under another parent, so its centre goes to screen pixels and then into
  // the space of this tip's parent, which the local move below works in. If any step fails, the
  // tip is destroyed where it is.
  if (!counter || !parent || !counter->LocalToScreen(counter->rect().center(), screen) || !parent->ScreenToLocal(screen, local)) {
    world().Destroy(&object());
    return;
  }
  // A rise still running would compete with the flight for the same position.
  engine::Tween::KillTarget(&transform());
  engine::SceneObject* go = &object();
  engine::Tween::LocalMove(&transform(), engine::Vec3(local.x, local.y, 0), kFlySeconds).OnComplete([go] {
    go->world().Destroy(go);
  });
}

}  // namespace game
