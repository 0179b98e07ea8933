#pragma once
// An animator controller as data: parameters, layers of states and transitions. Loaded
// from content/Animators/<Name>.json by resource path ("Animators/Door"):
//
// {
//   "unscaledTime": false,            // optional: run on real time (screens that animate
//                                     // while the game is paused)
//   "parameters": [
//     {"name": "Open",  "type": "trigger"},
//     {"name": "Run",   "type": "bool",  "default": false},
//     {"name": "Kind",  "type": "int",   "default": 0},
//     {"name": "Speed", "type": "float", "default": 1.0}
//   ],
//   "layers": [                       // at least one; the first is the base layer
//     {
//       "name": "Base",
//       "weight": 1.0,                // optional, 1 for the base layer, 0 for the others
//       "defaultState": "Idle",       // optional: the first state
//       "states": [
//         {"name": "Idle", "length": 1.0, "loop": true,
//          "speed": 1.0,               // optional multiplier
//          "speedParameter": "Speed",  // optional float parameter multiplying the speed
//          "events": [                 // at normalised times in [0, 1] of the clip
//            {"time": 0.5, "name": "OnStep", "int": 1, "float": 0.5, "string": "left"}
//          ],
//          "behaviours": ["Footsteps"]}  // optional: registered state callbacks
//                                        // (AnimatorStateBehaviour.h)
//       ],
//       "transitions": [              // checked in order, "Any" transitions first
//         {"from": "Idle", "to": "Open",
//          "conditions": [            // all must hold
//            {"param": "Open"},                               // trigger set (consumed)
//            {"param": "Run", "op": "if"},                    // bool true ("ifNot": false)
//            {"param": "Kind", "op": "equals", "value": 2},   // int: equals, notEquals,
//            {"param": "Speed", "op": "greater", "value": 0.5}//   greater, less; float:
//          ],                                                 //   greater, less
//          "exitTime": 0.9,           // optional: only once the state's normalised time
//                                     // passes this (each loop for looping states)
//          "duration": 0.1,           // optional cross-fade seconds (IsInTransition)
//          "offset": 0.0},            // optional normalised start time in the new state
//         {"from": "Any", "to": "Die", "conditions": [{"param": "Die"}],
//          "canTransitionToSelf": false}
//       ]
//     }
//   ]
// }
//
// A transition without conditions needs an exit time (else it is an error). A state
// change raises the old state's exit callbacks, then the new state's enter callbacks.
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimParamType { Trigger, Bool, Int, Float };

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0;  // bools and triggers: 0 or 1
};

struct AnimEvent {
  float time = 0;  // normalised
  std::string name;
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct AnimState {
  std::string name;
  float length = 1;  // seconds of the clip at speed 1
  bool loop = false;
  float speed = 1;
  int speedParameter = -1;   // index of a float parameter, or -1
  std::vector<AnimEvent> events;  // sorted by time
  std::vector<std::string> behaviours;  // registered AnimatorStateBehaviour names
};

enum class AnimConditionOp { If, IfNot, Greater, Less, Equals, NotEquals };

struct AnimCondition {
  int parameter = -1;
  AnimConditionOp op = AnimConditionOp::If;
  float value = 0;
};

struct AnimTransition {
  int from = -1;  // state index, or -1 for any state
  int to = -1;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  float offset = 0;
  bool canTransitionToSelf = false;
};

struct AnimLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;  // any-state transitions first, then in file order

  int FindState(std::string_view name) const;
};

struct AnimatorController {
  std::string path;
  bool unscaledTime = false;
  std::vector<AnimParameter> parameters;
  std::vector<AnimLayer> layers;

  int FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;

  // Parses a controller; every problem is appended to `errors` as "file: field: message".
  // Answers nullptr when the controller cannot be used at all.
  static std::shared_ptr<const AnimatorController> Parse(const nlohmann::json& j, const std::string& path,
                                                         std::vector<std::string>& errors);
};

}  // namespace engine
