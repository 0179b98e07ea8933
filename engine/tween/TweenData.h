#pragma once
// Internal: the pooled record behind a Tween handle. Only the tween folder includes this.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Kinds of tween record.
namespace tweenkind {
enum TweenKind : int {
  kMove, kLocalMove, kRotate, kLocalRotate, kRotateAdd, kScale, kJump, kLocalJump,
  kPunchPos, kPunchScale, kPunchRot, kShakePos, kShakeRot, kShakeScale, kPath, kLocalPath,
  kFill, kColor, kColorFn, kFade, kFloat, kInt, kDelay, kSequence,
};
}  // namespace tweenkind
using tweenkind::TweenKind;


struct SeqItem {
  double at = 0;
  int child = -1;               // pool index of a child tween, or -1 for a callback
  std::function<void()> call;   // callback items
  bool fired = false;
};

struct TweenData {
  // identity and state
  uint32_t gen = 1;
  bool inUse = false;
  bool killed = false;
  bool playing = true;
  bool started = false;   // start values captured
  bool complete = false;
  bool autoKill = true;
  bool relative = false;
  bool reversed = false;  // this pass plays the loop backwards (yoyo)
  int kind = tweenkind::kDelay;
  int parent = -1;
  TweenClock clock = TweenClock::Scaled;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  int loops = 1;
  int curLoop = 0, seqLoop = 0, completedLoops = 0;
  float delay = 0, duration = 0;
  double elapsed = 0;
  uint64_t frameEpoch = 0, stepEpoch = 0;
  std::string id;

  // target
  const Object* key = nullptr;
  std::shared_ptr<Life> life;
  std::shared_ptr<Life> ownLife;  // what the tween writes to; guards it even when the key is another object
  Transform* tf = nullptr;
  IColorTarget* colorTarget = nullptr;
  IFillTarget* fillTarget = nullptr;

  std::function<void()> onComplete, onUpdate, onKill, onStart, onStepComplete, call;

  // values: `in*` as given, `v0`/`v1` resolved at start
  Vec3 in{0}, v0{0}, v1{0};
  Quat qIn{1, 0, 0, 0}, q0{1, 0, 0, 0}, q1{1, 0, 0, 0};
  bool useQuat = false;
  int axis = 7;
  float height = 0;
  int count = 1;
  int vibrato = 10;
  float elasticity = 1;
  bool fadeOut = true;
  uint32_t seed = 0;
  float lastProgress = 0;
  float f0 = 0, f1 = 0, fIn = 0;
  int lastInt = 0;
  bool hasLastInt = false;
  Color c0, c1, cIn;
  std::vector<Vec3> points;
  std::vector<float> cum;
  std::function<void(float)> onFloat;
  std::function<void(int)> onInt;
  std::function<Color()> getColor;
  std::function<void(const Color&)> setColor;

  // sequences
  std::vector<SeqItem> items;
  double lastAt = 0;

  void Reset() {
    killed = false; playing = true; started = false; complete = false; autoKill = true;
    relative = false; reversed = false; kind = tweenkind::kDelay; parent = -1; clock = TweenClock::Scaled;
    ease = Ease::OutQuad; loopType = LoopType::Restart; loops = 1;
    curLoop = seqLoop = completedLoops = 0; delay = duration = 0; elapsed = 0;
    frameEpoch = stepEpoch = 0; id.clear();
    key = nullptr; life.reset(); ownLife.reset(); tf = nullptr; colorTarget = nullptr; fillTarget = nullptr;
    onComplete = nullptr; onUpdate = nullptr; onKill = nullptr; onStart = nullptr;
    onStepComplete = nullptr; call = nullptr;
    in = v0 = v1 = Vec3(0); qIn = q0 = q1 = Quat(1, 0, 0, 0); useQuat = false; axis = 7;
    height = 0; count = 1; vibrato = 10; elasticity = 1; fadeOut = true; seed = 0;
    lastProgress = 0; f0 = f1 = fIn = 0; lastInt = 0; hasLastInt = false;
    c0 = c1 = cIn = Color();
    points.clear(); cum.clear();
    onFloat = nullptr; onInt = nullptr; getColor = nullptr; setColor = nullptr;
    items.clear(); lastAt = 0;
  }
};

}  // namespace engine
