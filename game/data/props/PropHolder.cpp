/*
 * Answers property values for one actor by finding the curve of a type and evaluating it at the
 * actor's level. Awake readies the curves, so it must run before the first value is asked for.
 */
#include "game/data/props/PropHolder.h"

#include <cmath>

namespace game {

static const bool kPropHolderReg = engine::RegisterComponent<PropHolder>("PropHolder");

void PropHolder::Fields(engine::FieldList<PropHolder>& f) { f.Field("PropList", &PropHolder::PropList); }

void PropHolder::Awake() {
  for (PropBase& p : PropList) p.OnEnable();
}

// The pointer leads into PropList and is invalid once that vector reallocates.
const PropBase* PropHolder::Find(PropType type) const {
  for (const PropBase& p : PropList)
    if (p.propType == type) return &p;
  return nullptr;
}

float PropHolder::GetPropValueF(PropType type, int actorLevel, float defaultValue) const {
  const PropBase* p = Find(type);
  return p ? p->GetValue(actorLevel) : defaultValue;
}

// A value of 2.5 gives 2 and 3.5 gives 4.
int PropHolder::GetPropValueInt(PropType type, int actorLevel, int defaultValue) const {
  const PropBase* p = Find(type);
  if (!p) return defaultValue;
  // The default rounding mode: to nearest, ties to even.
  return static_cast<int>(std::nearbyint(p->GetValue(actorLevel)));
}

}  // namespace game
