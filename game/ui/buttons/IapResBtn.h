#pragma once
// One pack of the resource shop. The pack's IapResTemplate row says how it is had: "ad" (free
// once per play day, then for a rewarded advertisement with a 300 s wait after each), "exchange"
// (for crystal cards) or "iap" (for watched advertisements). The day's counter and the last
// advertisement stamp are shared by every row and re-read whenever a row refreshes.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"
#include "game/data/tables/IapResTemplate.h"
#include "game/data/types/ResIapType.h"

#include <cstdint>

namespace game {

class IapResBtn : public engine::Component {
 public:
  ResIapType resIapType = ResIapType::card0;
  engine::Ref<engine::Image> resIcon;
  engine::Ref<engine::Text> resNumberText;
  engine::Ref<engine::SceneObject> freeBtnGo, rewardBtnGo, waitGo, exchangeBtnGo, adBtnGo;
  engine::Ref<engine::Text> waitTimeText, exchangePriceText, adPriceText;

  const IapResTemplate* _resTemplate = nullptr;
  GameConstant::ResType _getResType = GameConstant::ResType::Coin;
  int freeResGetCount = 0;
  int64_t lastFinishTime = 0;  // trusted-clock ticks; 0 = never
  int needWaitTime = 300;      // seconds
  double leftWaitTime = 0;
  bool isWaiting = false;
  float tempTime = 0;

  void OnFreeClick();
  void OnRewardClick();
  void OnExchangeClick();
  void OnAdBuyClick();
  void InitRewardBtn();
  void RefreshWaitTime();
  void UpdateWaitTime();

  void Awake() override;
  void Start() override;
  void Update() override { UpdateWaitTime(); }
  static void Fields(engine::FieldList<IapResBtn>& f);

 private:
  void Grant();
  // Every "ad" row of the scene reads the shared counter and stamp again.
  void RefreshAllRows();
  static int CountKeyValue();
  static void StoreCount(int n);
};

}  // namespace game
