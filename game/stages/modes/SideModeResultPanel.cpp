/*
 * Runs the result panel of a side mode from the filling bar to the payout. OnEnable reads the run,
 * parses its reward rows and starts the bar; each bar step goes through OnBarValue to OpenChest,
 * which adds that chest's rewards to tempCoin, tempDiamond and tempCard. These sums are the
 * reward: the double button doubles them, and no balance changes until Credit. The buttons work
 * only after isAniEnd is set, so the sums are complete by then. The home button leads through
 * Collect, which plays the payout, to Credit, which saves and changes the scene.
 */
#include "game/stages/modes/SideModeResultPanel.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2D.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

namespace game {

namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& s) {
  if (engine::Text* t = text.Get()) t->SetText(s);
}

void Show(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

// A list that is empty or too short counts as 0 for that chest. `k` must not be negative.
int At(const std::vector<int>& list, int k) { return k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : 0; }

}  // namespace

void SideModeResultPanel::Awake() {
  RegisterMessage("OnDoubleRewardClick", [this](const engine::MessageArg&) { OnDoubleRewardClick(); });
  RegisterMessage("OnHomeClick", [this](const engine::MessageArg&) { OnHomeClick(); });
}

void SideModeResultPanel::OnGameStateChange(GameState state) {
  if (state == GameState::Success || state == GameState::Fail) object().SetActive(true);
}

// Turns a comma list into one number per chest, by position. A bad item becomes 0 instead of being
// dropped, so later numbers stay with their chests: "5, x, 20" gives 5, 0, 20 and an error.
void SideModeResultPanel::ParseList(const std::string& text, std::vector<int>& out, const std::string& rowKey,
                                    std::string_view column) {
  out.clear();
  bool bad = false;
  size_t from = 0;
  // The test includes the end of the text, so empty text yields one empty item and "5,10," yields
  // a third one; both count as bad zeros.
  while (from <= text.size()) {
    size_t to = text.find(',', from);
    if (to == std::string::npos) to = text.size();
    std::string_view item(text.data() + from, to - from);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    int v = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    // from_chars stops at the first character it cannot use, so "12x" reads 12 without an error
    // code. Comparing the end catches this, and the value is set back to 0. It does not skip
    // spaces either, hence the trimming above.
    if (ec != std::errc() || end != item.data() + item.size()) {
      v = 0;
      bad = true;
    }
    out.push_back(v);
    from = to + 1;
  }
  if (out.size() < kChests) bad = true;
  if (bad)
    engine::Log::ErrorOnce(fmt::format("SideModeResultPanel.{}.{}", rowKey, column),
                           fmt::format("reward row {}: {} '{}' needs {} integers; the others count 0", rowKey, column, text, kChests));
}

// Resets all state of an earlier showing before the bar starts. The reward lists must be filled
// before StartBar, because OpenChest reads them while the bar runs.
void SideModeResultPanel::OnEnable() {
  collected_ = false;
  isDouble = false;
  isGoHome = true;
  isAniStart = isAniEnd = false;
  openedChestList.clear();
  CheckCanClose();
  Run run;
  const bool hasRun = ReadRun(run);
  coinBonus.clear();
  diamondBonus.clear();
  cardBonus.clear();
  // Without a run the lists stay empty and chests open with no reward. Diamonds are read for any
  // run, coins only if it pays them, and cards only if it also has them.
  if (hasRun) {
    if (run.paysCoinAndCard) ParseList(run.coin, coinBonus, run.rowKey, "coin");
    ParseList(run.diamond, diamondBonus, run.rowKey, "diamond");
    if (run.paysCoinAndCard && run.hasCards) ParseList(run.card, cardBonus, run.rowKey, "card");
  }
  stageCount = run.score;
  stageMaxCount = run.maxScore;
  ShowRun();
  tempCoin = tempDiamond = tempCard = 0;
  for (auto* text : {&mCoinText, &mDiamondText, &mCardText}) SetText(*text, fmt::format("+{0}", 0));
  if (engine::Image* fill = fillImage.Get()) fill->SetFillAmount(0);
  GameData& data = GameData::Instance();
  SetText(ResCoinText, fmt::format("{0}", data.GetResourceByType(GameConstant::ResType::Coin)));
  SetText(ResDiamondText, fmt::format("{0}", data.GetResourceByType(GameConstant::ResType::Diamond)));
  SetText(ResCardText, fmt::format("{0}", data.GetResourceByType(GameConstant::ResType::Card)));
  BeforeBar();
  StartBar();
  Sound2D::PlayEffect("Audio/victory_pop");
  Show(doubleRewardBtnGo, true);
  Show(homeBtnGo, true);
}

void SideModeResultPanel::ShowRun() { SetText(mTimeText, fmt::format("{}/{}", stageCount, stageMaxCount)); }

// The ratio is not capped: 30 of 40 gives 0.75, but 50 of 40 gives 1.25.
float SideModeResultPanel::BarRatio() const {
  // A maximum of 0 or less would divide by zero: the score is then measured against 1.
  return static_cast<float>(stageCount) / static_cast<float>(std::max(1, stageMaxCount));
}

// The bar takes one second for a full length, so 0.75 takes 0.75 seconds; anything above 1 still
// takes one second.
float SideModeResultPanel::BarSeconds(float ratio) const { return std::min(ratio, 1.f); }

float SideModeResultPanel::LabelScale(const engine::Image& icon) const {
  // Undoes the icon's own scale; an icon scaled to nothing leaves the label as it is.
  const float iconScale = icon.transform().localScale().x;
  // An icon at 0.5 gives 2. The 0 for a vanished icon tells ShowLabel to start no scale tween.
  return iconScale != 0 ? 1 / iconScale : 0;
}

// Chest 0 opens at 0.25, chest 1 at 0.5 and chest 2 at 0.75, so a ratio of 0.6 opens the first
// two.
bool SideModeResultPanel::ChestReached(int k, float fill) const { return fill >= 0.25f * static_cast<float>(k + 1); }

// Buttons are held back for the delay, the run of the bar and another 0.1 seconds. The callbacks
// keep a handle to the panel, as it may be gone when they fire.
void SideModeResultPanel::StartBar() {
  isAniStart = true;
  const float ratio = BarRatio();
  const float from = fillImage ? fillImage->fillAmount : 0;
  const engine::Ref<SideModeResultPanel> self(this);
  engine::Tween::Float(from, ratio, BarSeconds(ratio), [self](float v) {
    if (SideModeResultPanel* p = self.Get()) p->OnBarValue(v);
  })
      .SetClock(engine::TweenClock::Scaled)
      .SetDelay(kBarDelay)
      .SetTarget(this)
      .OnComplete([self] {
        engine::Tween::DelayedCall(0.1f, [self] {
          if (SideModeResultPanel* p = self.Get()) p->isAniEnd = true;
        }, engine::TweenClock::Scaled).SetTarget(self.Get());
      });
}

void SideModeResultPanel::OnBarValue(float v) {
  if (engine::Image* fill = fillImage.Get()) fill->SetFillAmount(v);
  // All chests are tested on each step, so a long step from 0.2 to 0.55 still opens chests 0 and
  // 1, in order. OpenChest ignores those already open.
  for (int k = 0; k < kChests; ++k)
    if (ChestReached(k, v)) OpenChest(k);
}

engine::Image* SideModeResultPanel::ChestImage(int k) const {
  return k >= 0 && k < static_cast<int>(chestImageList.size()) ? chestImageList[static_cast<size_t>(k)].icon.Get() : nullptr;
}

void SideModeResultPanel::MarkChestOpened(int k) {
  openedChestList.push_back(k);
  // The index needs no test of its own: ChestImage gives an icon only for an index within the
  // list.
  if (engine::Image* icon = ChestImage(k)) icon->SetSprite(chestImageList[static_cast<size_t>(k)].icon_Open);
}

// The sums grow at once while the texts count up over 0.3 seconds, so the next chest starts from
// the true sum even if a count is still running. With 10 coins and a chest of 5, the text runs
// from 10 to 15 and tempCoin is 15 immediately.
void SideModeResultPanel::OpenChest(int k) {
  if (std::find(openedChestList.begin(), openedChestList.end(), k) != openedChestList.end()) return;
  MarkChestOpened(k);
  engine::Image* icon = ChestImage(k);
  const int a = At(coinBonus, k), b = At(diamondBonus, k), c = At(cardBonus, k);
  auto count = [this](const engine::Ref<engine::Text>& text, int from, int to) {
    if (!text) return;
    engine::Tween::Int(from, to, 0.3f, [text](int v) { SetText(text, fmt::format("{0}", v)); }).SetClock(engine::TweenClock::Scaled).SetTarget(this);
  };
  if (a != 0) {
    ShowLabel(moneyFlyGo.Get(), icon, a, 120);
    count(mCoinText, tempCoin, tempCoin + a);
    tempCoin += a;
  }
  // Labels stack without gaps: coins, diamonds and cards rise to 120, 240 and 360, coins and cards
  // alone to 120 and 240, and cards alone to 120.
  float next = a != 0 ? 240.f : 120.f;
  if (b != 0) {
    ShowLabel(diamondFlyGo.Get(), icon, b, next);
    count(mDiamondText, tempDiamond, tempDiamond + b);
    tempDiamond += b;
    // The card label rises above the diamond one rather than over it.
    next += 120;
  }
  if (c != 0) {
    ShowLabel(cardFlyGo.Get(), icon, c, next);
    count(mCardText, tempCard, tempCard + c);
    tempCard += c;
  }
}

// The label is a copy placed under the icon, so it starts at the icon and inherits its scale,
// which the last tween evens out.
void SideModeResultPanel::ShowLabel(engine::SceneObject* label, engine::Image* icon, int amount, float height) {
  if (!label || !icon) return;
  engine::SceneObject* go = world().Instantiate(*label, &icon->transform());
  if (!go) return;
  if (engine::Text* t = go->GetComponentInChildren<engine::Text>(true)) t->SetText(fmt::format("+{}", amount));
  go->SetActive(true);
  go->transform().SetLocalPosition(engine::Vec3(0));
  go->transform().SetLocalScale(engine::Vec3(1));
  auto* rect = go->GetComponent<engine::RectTransform>();
  if (rect) rect->SetAnchoredPosition({0, 0});
  const engine::Ref<engine::RectTransform> r(rect);
  engine::Tween::Float(0, height, 0.5f, [r](float y) {
    if (engine::RectTransform* rt = r.Get()) rt->SetAnchoredPosition({0, y});
  }).SetClock(engine::TweenClock::Scaled).SetTarget(go);
  const float scale = LabelScale(*icon);
  if (scale > 0) engine::Tween::Scale(&go->transform(), scale, 0.5f).SetClock(engine::TweenClock::Scaled);
}

void SideModeResultPanel::OnDoubleRewardClick() {
  if (!isAniStart) {
    canClose = false;
    return;
  }
  // canClose follows the bar, so it turns true only on a click made after the animation has ended.
  canClose = isAniEnd;
  // CanClick comes last, so clicks refused for another reason never reach it.
  if (!isAniEnd || collected_ || isDouble || !QuindleUtils::CanClick("Reward", 2)) return;
  isDouble = true;
  auto twice = [this](const engine::Ref<engine::Text>& text, int amount) {
    if (!text) return;
    engine::Tween::Int(amount, amount * 2, 1, [text](int v) { SetText(text, fmt::format("+{0}", v)); }).SetClock(engine::TweenClock::Scaled).SetTarget(this);
  };
  // The amounts are passed before the sums are doubled: with 40 coins the text runs from 40 to 80,
  // and tempCoin becomes 80 right after.
  twice(mCoinText, tempCoin);
  twice(mDiamondText, tempDiamond);
  twice(mCardText, tempCard);
  tempCoin *= 2;
  tempDiamond *= 2;
  tempCard *= 2;
  Show(doubleRewardBtnGo, false);
}

void SideModeResultPanel::OnHomeClick() {
  if (!isAniStart) {
    canClose = false;
    return;
  }
  canClose = isAniEnd;
  if (!isAniEnd || collected_ || !QuindleUtils::CanClick("Continue", 10)) return;
  // Set before Collect, so neither button can act again while the payout runs.
  collected_ = true;
  Show(doubleRewardBtnGo, false);
  Show(homeBtnGo, false);
  isGoHome = true;
  Collect();
}

// Either credits straight away or plays icons and counting texts first and credits after
// kCreditDelay. The show changes texts only; the balance is changed by Credit alone.
void SideModeResultPanel::Collect() {
  if (LeavesAtOnce()) {
    Credit();
    return;
  }
  engine::Random& r = world().random();
  // The numbers of flying icons are for show and do not depend on the reward.
  const int coins = r.Range(5, 20), diamonds = r.Range(2, 10), cards = r.Range(2, 10);
  Sound2D::PlayEffect("Audio/order");
  auto flyMany = [this](std::string_view prefab, const engine::Ref<engine::Transform>& from, const engine::Ref<engine::Transform>& to, int n) {
    engine::Transform* start = from.Get();
    engine::Transform* end = to.Get();
    // If either end is missing, no icons of that kind fly; the rest of the payout goes on.
    if (!start || !end) return;
    for (int i = 0; i < n; ++i) Fly(QuindleUtils::InstantiatePrefab(prefab, start), end->position());
  };
  flyMany(kMoneyFly, moneyIcoTrans, resMoneyTrans, coins);
  flyMany(kDiamondFly, diamondIconTrans, resDiamondTrans, diamonds);
  flyMany(kCardFly, cardIconTrans, resCardTrans, cards);

  auto countDown = [this](const engine::Ref<engine::Text>& text, int amount) {
    if (!text) return;
    engine::Tween::Int(amount, 0, 1, [text](int v) { SetText(text, fmt::format("+{0}", v)); }).SetClock(engine::TweenClock::Scaled).SetTarget(this);
  };
  auto countUp = [this](const engine::Ref<engine::Text>& text, GameConstant::ResType type, int amount) {
    if (!text) return;
    // Read before the credit, so it is still the old balance: 100 with a reward of 40 counts up to
    // 140, the value Credit will store. The one-second delay lets the count down finish first.
    const int balance = GameData::Instance().GetResourceByType(type);
    engine::Tween::Int(balance, balance + amount, 0.5f, [text](int v) { SetText(text, fmt::format("{0}", v)); })
        .SetClock(engine::TweenClock::Scaled)
        .SetDelay(1)
        .SetTarget(this);
  };
  countDown(mCoinText, tempCoin);
  countDown(mDiamondText, tempDiamond);
  countDown(mCardText, tempCard);
  countUp(ResCoinText, GameConstant::ResType::Coin, tempCoin);
  countUp(ResDiamondText, GameConstant::ResType::Diamond, tempDiamond);
  countUp(ResCardText, GameConstant::ResType::Card, tempCard);

  // Real time: a paused game still pays out; the call dies with the panel.
  const engine::Ref<SideModeResultPanel> self(this);
  engine::Tween::DelayedCall(kCreditDelay, [self] {
    if (SideModeResultPanel* p = self.Get()) p->Credit();
  }).SetTarget(this);
}

// Sends an icon along a path bent at a random point near the middle, so icons with the same ends
// spread out.
void SideModeResultPanel::Fly(engine::SceneObject* go, const engine::Vec3& to) {
  if (!go) return;
  engine::Random& r = world().random();
  const engine::Vec3 from = go->transform().position();
  engine::Vec3 mid = (from + to) * 0.5f;
  // A random point inside a sphere of radius 400, in x and y only.
  engine::Vec3 off;
  do {
    // Points outside the unit sphere are drawn again; about half of the draws pass. z counts in
    // this test but is not used afterwards: an x of 0.5 and a y of -0.2 shift the middle by 200
    // and -80.
    off = {r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f)};
  } while (glm::dot(off, off) > 1);
  mid.x += off.x * 400;
  mid.y += off.y * 400;
  // A random time between 1 and 2 seconds spreads out the arrivals.
  engine::Tween::Path(&go->transform(), {from, mid, to}, r.Range(1.f, 2.f)).SetClock(engine::TweenClock::Scaled);
}

// The sums already hold the doubled amounts, so isDouble is only passed on to Book and must not
// multiply them again.
void SideModeResultPanel::Credit() {
  {
    // The reward and the booking are saved together or not at all.
    engine::PrefsStore::WriteGroup group(engine::Prefs::Store());
    GameData& data = GameData::Instance();
    data.AddResourceByType(GameConstant::ResType::Coin, tempCoin);
    data.AddResourceByType(GameConstant::ResType::Diamond, tempDiamond);
    data.AddResourceByType(GameConstant::ResType::Card, tempCard);
    Book(isDouble);
  }
  // The write group ends with the block above, before the state change and the scene switch begin.
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("Mainbase", "LoadingScene");
}

}  // namespace game
