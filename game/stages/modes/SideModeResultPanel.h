#pragma once
// What the side modes' result panels (Race, Survive, Clean) share. Shown at the end of a run,
// the panel fills a bar with the run's score against its maximum two seconds after opening;
// as the bar passes 25, 50, 75 and 100 % it opens the four chests, each adding the coins,
// diamonds and cards its mode's row lists for it. Once the bar is done the player may double
// the whole reward once, and home flies the rewards into the counters and, 2.5 s of real time
// later, credits them, books the run (the mode's own step) and returns to the home base.
//
// One showing collects once: after the first accepted home press no button acts. Each
// opening reads the row afresh. A list item that is missing or no integer counts 0 (logged
// once per row).
//
//   class RacingPanel : public SideModeResultPanel { ... ReadRun, Book ... };
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/stages/modes/ChestsData.h"
#include "game/ui/PanelBase.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class SideModeResultPanel : public PanelBase {
 public:
  static constexpr int kChests = 4;
  static constexpr float kBarDelay = 2;        // scaled seconds before the bar fills
  static constexpr float kCreditDelay = 2.5f;  // real seconds from home to the credit
  static constexpr std::string_view kMoneyFly = "UI/Prefabs/Success/moneyFly";
  static constexpr std::string_view kDiamondFly = "UI/Prefabs/Success/diamondFly";
  static constexpr std::string_view kCardFly = "UI/Prefabs/Success/cardFly";

  // What a run hands the panel when it opens.
  struct Run {
    std::string rowKey;                     // for the log
    std::string coin, diamond, card;        // the row's per-chest lists, "a,b,c,d"
    bool paysCoinAndCard = true;            // false: only the diamond list is read
    bool hasCards = true;                   // false: coins and diamonds only (no card list)
    int score = 0, maxScore = 0;
  };

  int mGetGold = 0;
  engine::Ref<engine::Text> mTimeText;  // "score/max"
  engine::Ref<engine::Text> mCoinText, mDiamondText, mCardText;
  int tempCoin = 0, tempDiamond = 0, tempCard = 0;
  engine::Ref<engine::SceneObject> homeBtnGo, doubleRewardBtnGo;
  bool isDouble = false;
  bool isGoHome = true;
  int stageCount = 0, stageMaxCount = 0;
  std::vector<ChestsData> chestImageList;
  std::vector<int> openedChestList;
  engine::Ref<engine::Image> fillImage;
  std::vector<int> coinBonus, diamondBonus, cardBonus;
  engine::Ref<engine::SceneObject> diamondFlyGo, moneyFlyGo, cardFlyGo;
  bool canClose = false, isAniStart = false, isAniEnd = false;
  engine::Ref<engine::Transform> moneyIcoTrans, diamondIconTrans, cardIconTrans;
  engine::Ref<engine::Transform> resMoneyTrans, resDiamondTrans, resCardTrans;
  engine::Ref<engine::Text> ResCoinText, ResDiamondText, ResCardText;

  void OnDoubleRewardClick();
  void OnHomeClick();
  void CheckCanClose() { canClose = isAniStart && isAniEnd; }
  // True once home was accepted (the showing has collected).
  bool Collected() const { return collected_; }

  void Awake() override;
  void OnEnable() override;
  void OnGameStateChange(GameState state) override;

  template <class T>
  static void PanelFields(engine::FieldList<T>& f) {
    f.Field("mTimeText", &T::mTimeText)
        .Field("mCoinText", &T::mCoinText)
        .Field("mDiamondText", &T::mDiamondText)
        .Field("mCardText", &T::mCardText)
        .Field("homeBtnGo", &T::homeBtnGo)
        .Field("doubleRewardBtnGo", &T::doubleRewardBtnGo)
        .Field("chestImageList", &T::chestImageList)
        .Field("fillImage", &T::fillImage)
        .Field("diamondFlyGo", &T::diamondFlyGo)
        .Field("moneyFlyGo", &T::moneyFlyGo)
        .Field("cardFlyGo", &T::cardFlyGo)
        .Field("moneyIcoTrans", &T::moneyIcoTrans)
        .Field("diamondIconTrans", &T::diamondIconTrans)
        .Field("cardIconTrans", &T::cardIconTrans)
        .Field("resMoneyTrans", &T::resMoneyTrans)
        .Field("resDiamondTrans", &T::resDiamondTrans)
        .Field("resCardTrans", &T::resCardTrans)
        .Field("ResCoinText", &T::ResCoinText)
        .Field("ResDiamondText", &T::ResDiamondText)
        .Field("ResCardText", &T::ResCardText);
  }

 protected:
  // The run's row and score; false when there is none (the panel then pays nothing).
  virtual bool ReadRun(Run& out) = 0;
  // Books the collected run (the mode's manager), after the credit.
  virtual void Book(bool useDouble) = 0;

  // What a mode may tell apart from the Race panel's way:
  // the run's text (default "score/max");
  virtual void ShowRun();
  // called after the counters are reset and before the bar starts;
  virtual void BeforeBar() {}
  // the bar's end value (default score / max(1, max)) and how long it takes to get there;
  virtual float BarRatio() const;
  virtual float BarSeconds(float ratio) const;
  // whether chest k opens at bar value `fill` (default: at each quarter);
  virtual bool ChestReached(int k, float fill) const;
  // the scale a chest's "+amount" label grows to over `icon` (default: the icon's own scale
  // undone; 0 or less: none);
  virtual float LabelScale(const engine::Image& icon) const;
  // whether collecting books and leaves at once, without the flight and the wait.
  virtual bool LeavesAtOnce() const { return false; }

  // Marks chest k opened (its picture, the opened list) without paying it.
  void MarkChestOpened(int k);
  // The chest's image, or none.
  engine::Image* ChestImage(int k) const;

 private:
  void StartBar();
  void OnBarValue(float v);
  void OpenChest(int k);
  // Clones `label` under `icon` showing "+amount", rising to anchored y `height`.
  void ShowLabel(engine::SceneObject* label, engine::Image* icon, int amount, float height);
  void Collect();
  void Fly(engine::SceneObject* go, const engine::Vec3& to);
  void Credit();
  static void ParseList(const std::string& text, std::vector<int>& out, const std::string& rowKey, std::string_view column);

  bool collected_ = false;
};

}  // namespace game
