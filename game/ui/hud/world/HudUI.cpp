/*
 * Runs a health bar beside an actor: Awake binds it to a health and a transform to follow,
 * LateUpdate moves it and counts a shown enemy bar down to its fade. UpdateHealth takes no
 * numbers; it reads the bound health anew and brings an enemy bar back. Show, Hide and LateUpdate
 * share isShow and tempHideTime. The countdown text has its own state, IsTimeShow and
 * shownSeconds_, and must be opened by ShowTime before UpdateTime has an effect.
 */
#include "game/ui/hud/world/HudUI.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/ActorBase.h"
#include "game/combat/actor/IEnemy.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/props/PropHolder.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/StringTemplate.h"
#include "game/ui/hud/HudText.h"
#include "game/ui/hud/world/HudFade.h"
#include "game/ui/hud/world/HudUIMainEnemy.h"

#include <charconv>
#include <cmath>

namespace game {

static const bool kHudUIReg = engine::RegisterComponent<HudUI>("HudUI");

void HudUI::Fields(engine::FieldList<HudUI>& f) {
  f.Field("mLevelNumberText", &HudUI::mLevelNumberText)
      .Field("mHpFillImage", &HudUI::mHpFillImage)
      .Field("mHpSubFillImage", &HudUI::mHpSubFillImage)
      .Field("hpRootGo", &HudUI::hpRootGo)
      .Field("hpCanvasGroup", &HudUI::hpCanvasGroup)
      .Field("hideTime", &HudUI::hideTime)
      .Field("timeRootGo", &HudUI::timeRootGo)
      .Field("mTimeText", &HudUI::mTimeText)
      .Field("isEnemyAlwaysShow", &HudUI::isEnemyAlwaysShow);
}

namespace {
// The first component of type T among `parent`'s children, depth-first in child order.
template <class T>
T* FirstAmongChildren(const engine::Transform* parent) {
  if (!parent) return nullptr;
  // Starts at the children, so a component on the parent itself is not found.
  for (engine::Transform* c : parent->children())
    if (T* t = c->object().GetComponentInChildren<T>(true)) return t;
  return nullptr;
}
}  // namespace

void HudUI::Awake() {
  // The starting local height becomes the offset above the actor; it must be read before
  // LateUpdate first overwrites the position.
  savePosY = transform().localPosition().y;
  // Only fills the camera cache ahead of the first LateUpdate; the result is not needed here.
  mainCamera_.Get(world());
  engine::Transform* parent = transform().parent();
  _iHealth = FirstAmongChildren<IHealth>(parent);
  PropHolder* holder = FirstAmongChildren<PropHolder>(parent);
  if (holder) followTrans = &holder->transform();
  if (!_iHealth || !holder) {
    engine::Log::Error("HudUI \"{}\": no {} beside it; the bar removes itself", transform().Path(), !_iHealth ? "health" : "property holder");
    world().Destroy(&object());
    return;
  }
  _userType = holder->GetComponent<IEnemy>() ? UserType::Enemy : UserType::Player;
  // Outside the Race mode both combo handles stay empty here, which turns ShowCombo and HideCombo
  // into no-ops.
  if (GameData::Instance().CurrentGameType == GameType::Race)
    if (engine::SceneObject* combo = object().FindChild("tx_combo")) {
      tx_combo = combo->GetComponent<engine::Text>();
      an_combo = combo->GetComponent<engine::Animator>();
    }
}

void HudUI::Start() {
  // Awake may already have asked for this object's destruction.
  if (object().destroyed()) return;
  // Sets both fills at once, so the bar does not begin with a drain.
  SetFills(false);
  // Enemy bars show only after a change.
  if (_userType == UserType::Enemy && !isEnemyAlwaysShow) Hide(false);
}

void HudUI::LateUpdate() {
  engine::Transform* follow = followTrans.Get();
  if (!follow) {
    world().Destroy(&object());
    return;
  }
  FaceAndFollow(transform(), mainCamera_.Get(world()), follow, savePosY);
  // Hide clears isShow, so the countdown runs out once and then rests until the next Show.
  if (_userType == UserType::Enemy && isShow && !isEnemyAlwaysShow) {
    tempHideTime -= world().time().deltaTime();
    if (tempHideTime < 0) Hide(true);
  }
}

void HudUI::SetFills(bool withAni) {
  IHealth* h = _iHealth.Get();
  if (!h) return;
  const float r = HealthRatio(static_cast<float>(h->CurrentHp()), static_cast<float>(h->MaxHp()));
  if (engine::Image* f = mHpFillImage.Get()) f->SetFillAmount(r);
  DrainFill(mHpSubFillImage.Get(), r, withAni ? kSubFillSeconds : 0);
}

void HudUI::Show() {
  // Set before the early return: a change while the bar is already up restarts the full wait. With
  // hideTime 3, a second hit after 2 s keeps the bar for 5 s in all.
  tempHideTime = hideTime;
  if (isShow || object().destroyed()) return;
  isShow = true;
  HudFade::Show(hpRootGo.Get(), hpCanvasGroup.Get());
  // The level is written on the first showing that succeeds; a player bar gets it only through
  // UpdateLevel.
  if (_userType == UserType::Enemy && !isInitLevel) WriteLevel();
}

void HudUI::Hide(bool withAni) {
  // isShow starts true, which is what lets the Hide in Start take effect on a bar that was never
  // shown.
  if (!isShow || object().destroyed()) return;
  isShow = false;
  HudFade::Hide(hpRootGo.Get(), hpCanvasGroup.Get(), withAni);
}

void HudUI::UpdateHealth(bool withAni) {
  if (!object().activeInHierarchy()) return;
  SetFills(withAni);
  if (_userType == UserType::Enemy) Show();
}

void HudUI::AlwaysShow() {
  // The flag goes first, so that LateUpdate no longer counts this bar down.
  isEnemyAlwaysShow = true;
  object().SetActive(true);
  Show();
}

void HudUI::WriteLevel() {
  engine::Text* t = mLevelNumberText.Get();
  engine::Transform* follow = followTrans.Get();
  const ActorBase* actor = follow ? follow->object().GetComponent<ActorBase>() : nullptr;
  if (!t || !actor) return;
  // Set only once both the text and the actor were found, so a failed attempt is tried again when
  // the bar next comes out of hiding.
  isInitLevel = true;
  SetTextNumber(t, actor->CurrentLevel());
}

void HudUI::UpdateLevel() { WriteLevel(); }

void HudUI::ShowTime(float ratio, float leftTime) {
  if (!IsTimeShow) {
    IsTimeShow = true;
    if (engine::SceneObject* r = timeRootGo.Get()) r->SetActive(true);
  }
  UpdateTime(ratio, leftTime);
}

void HudUI::UpdateTime(float, float leftTime) {
  if (!IsTimeShow) return;
  if (leftTime <= 0) {
    HideTime();
    return;
  }
  // Rounded up: the last fraction of a second still reads "1s".
  const int seconds = static_cast<int>(std::ceil(leftTime));
  // Called with a falling time, this touches the text once per second: 2.9 and 2.3 both round up
  // to 3, and the second call ends here.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (engine::Text* t = mTimeText.Get()) {
    char buf[16];
    // The end is held back from the buffer's full 16 characters to leave room for the "s".
    char* p = std::to_chars(buf, buf + 14, seconds).ptr;
    *p++ = 's';
    t->SetText(std::string_view(buf, static_cast<size_t>(p - buf)));
  }
}

void HudUI::HideTime() {
  if (!IsTimeShow) return;
  IsTimeShow = false;
  // No shown time rounds up to -1, so the next ShowTime writes its text even if the seconds are
  // the same as before.
  shownSeconds_ = -1;
  if (engine::SceneObject* r = timeRootGo.Get()) r->SetActive(false);
}

void HudUI::ShowCombo(int count) {
  engine::Text* t = tx_combo.Get();
  if (!t) return;
  t->object().SetActive(true);
  if (engine::Animator* a = an_combo.Get()) a->SetTrigger("t_show");
  const StringTemplate* row = StringTemplate::Tem(std::string_view("Race:Combo"));
  // Without a table row the bare number is shown. A text such as "x{0}" with count 5 becomes "x5";
  // only the first placeholder is replaced.
  std::string text = row ? row->text : "{0}";
  if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(count));
  t->SetText(std::move(text));
}

void HudUI::HideCombo() {
  engine::Text* t = tx_combo.Get();
  if (!t) return;
  if (engine::Animator* a = an_combo.Get()) a->SetTrigger("t_hide");
  // The callback runs later, when the text's object may be gone, so it holds a handle and not a
  // pointer.
  engine::Ref<engine::SceneObject> go(&t->object());
  engine::Tween::DelayedCall(kComboOffSeconds, [go] {
    if (engine::SceneObject* o = go.Get()) o->SetActive(false);
  }, engine::TweenClock::Real).SetTarget(this);
}

}  // namespace game
