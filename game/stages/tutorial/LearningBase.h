#pragma once
// One lesson of the tutorial, as a scene component: it wakes when the controller announces
// its own lesson (tip shown after a short real-time delay, then the kind's StartLearning
// hook), watches for the lesson's goal, reports it to the controller, and on the lesson's end
// hides the tip, moves the next part into place and opens its level part's end wall.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/data/types/LearningType.h"
#include "game/stages/parts/LevelPart.h"

#include <vector>

namespace game {

class LearningBase : public engine::Component {
 public:
  static constexpr const char* kTipHide = "Hide";

  LearningType learningType = LearningType::None;  // the lesson this component teaches
  engine::Ref<engine::SceneObject> mTipGo;
  float showTipDelay = 0.5f;  // real seconds
  engine::Ref<engine::SceneObject> mNextPartGo;
  engine::Vec3 nextPartSavePos{0};  // world position
  engine::Ref<LevelPart> levelPart;
  bool IsLearning = false;

  void Awake() override;
  void OnDestroy() override;

  // The bus listeners: they act only on this component's own lesson.
  void OnStartLearning(LearningType type);
  void OnEndLearning(LearningType type);

  template <class T>
  static void BaseFields(engine::FieldList<T>& f) {
    f.Field("LearningType", &LearningBase::learningType)
        .Field("mTipGo", &LearningBase::mTipGo)
        .Field("showTipDelay", &LearningBase::showTipDelay)
        .Field("mNextPartGo", &LearningBase::mNextPartGo)
        .Field("nextPartSavePos", &LearningBase::nextPartSavePos)
        .Field("levelPart", &LearningBase::levelPart);
  }

 protected:
  virtual void StartLearning() {}
  virtual void EndLearning() {}
  // Reports this lesson's goal as met.
  void Finish();
  static void SetFill(const engine::Ref<engine::Image>& fill, float amount);
  static void ShowAll(const std::vector<engine::Ref<engine::SceneObject>>& list, bool show);

 private:
  bool listening_ = false;
};

}  // namespace game
