#pragma once
// The tip that counts up a resource gain: one tip per resource kind on the top canvas, so
// gains of one kind within its life (1.5 s, restarted by each gain) add up as "+total".
// The rescued-slime tip works alike and, when its life ends, flies to the stage's rescued-
// slime counter. Nothing shows in the Crazy mode.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

#include <functional>

namespace game {

class ResFlyTip : public engine::Component {
 public:
  static constexpr const char* kPrefab = "UI/Prefabs/ResTip/ResFlyTip";
  static constexpr const char* kPrefabSlime = "UI/Prefabs/ResTip/ResFlyTipSlime";

  int totalNumber = 0;
  float hideTime = 1.5f;      // seconds of scaled time
  float hideLeftTime = 2.0f;
  engine::Ref<engine::Text> resNumber;
  engine::Ref<engine::Image> ResIcon;
  engine::Ref<engine::RectTransform> rectTransform;
  float startY = 0, endY = 0;
  bool isDestory = false;

  // nullptr when nothing is shown (Crazy mode, no top canvas, no template).
  static ResFlyTip* AddResTip(GameConstant::ResType type, int n);
  static ResFlyTip* AddCollectSlime();

  // The rescued-slime counter the slime tip flies to (the stage's counter installs it);
  // without one the tip just goes.
  static void SetSlimeCounter(std::function<engine::RectTransform*()> counter);

  // Icon and heights of a kind: the fourth row serves every other kind.
  struct Look {
    const char* icon;
    float startY, endY;
  };
  static Look LookOf(GameConstant::ResType type);

  void Add(int n);
  void Update() override;
  static void Fields(engine::FieldList<ResFlyTip>& f);

 private:
  static ResFlyTip* FindOrCreate(const std::string& name, const char* prefab);
  void Rise(float y);
  void FlyToSlimeCounter();
  bool isSlime_ = false;
};

}  // namespace game
