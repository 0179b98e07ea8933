/*
 * Names the data fields of the widget value types, sends lists of calls bound in data, and turns
 * TextAnchor into text and back.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void RectOffset::Fields(FieldList<RectOffset>& f) {
  f.Field("left", &RectOffset::left).Field("right", &RectOffset::right).Field("top", &RectOffset::top).Field("bottom", &RectOffset::bottom);
}

void UiCall::Fields(FieldList<UiCall>& f) {
  f.Field("target", &UiCall::target).Field("message", &UiCall::message).Field("argument", &UiCall::argument);
}

void InvokeCalls(const std::vector<UiCall>& calls, const MessageArg& arg) {
  for (auto& c : calls) {
    SceneObject* o = c.target.Get();
    if (!o) continue;  // bound to an object that has gone
    // An argument of 0 counts as unset, so the caller's arg goes out; a bound 3 would replace it.
    // The error key holds the message alone, so two targets lacking the same handler share one
    // key.
    if (!o->SendMessage(c.message, c.argument ? MessageArg(c.argument) : arg)) Log::ErrorOnce("uicall:" + c.message, "no handler '" + c.message + "' on '" + o->name() + "'");
  }
}

namespace {
// Must keep the enum's order, since both conversions use the position here as the enum value.
constexpr const char* kAnchorNames[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
}
// The match is exact; an unknown name leaves v as it was.
bool EnumText<TextAnchor>::Parse(std::string_view s, TextAnchor& v) {
  for (int i = 0; i < 9; ++i)
    if (s == kAnchorNames[i]) {
      v = static_cast<TextAnchor>(i);
      return true;
    }
  return false;
}
std::string EnumText<TextAnchor>::Name(TextAnchor v) { return kAnchorNames[static_cast<int>(v) % 9]; }

}  // namespace engine
