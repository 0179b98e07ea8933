/*
 * Turns a JSON document into an immutable AnimatorController and resolves the names in it to
 * indices. Parse works top down: parameters first, then each layer's states, then that layer's
 * transitions, because the later parts look up the earlier ones through the Find functions.
 * Problems are collected in the caller's error list while parsing goes on, so one pass can report
 * many of them. A faulty element is either repaired with a fallback value or dropped, and the
 * pointer can be non-null even when errors were added.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimatorStateBehaviour.h"
#include "engine/core/FieldRegistry.h"

#include <algorithm>

namespace engine {

using Json = nlohmann::json;

// Linear scan where the first match wins. Parse also calls this on a half-built layer, to spot
// duplicate names and to resolve default states and transition ends.
int AnimLayer::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view n) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == n) return static_cast<int>(i);
  return -1;
}

namespace {

// Typed access to optional fields. A getter returns true only when the field was present and
// usable, so callers preset `out` with the default and often ignore the result. An absent key is
// silent unless a string is required, while a wrong type adds an error. Both members are
// references, so a Reader must not outlive the path and list given to it.
struct Reader {
  const std::string& file;
  std::vector<std::string>& errors;
  void Error(const std::string& field, const std::string& message) {
    errors.push_back(file + ": " + field + ": " + message);
  }
  bool Number(const Json& o, const char* key, float& out, const std::string& field) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_number() || !NumberAs(*it, out)) {
      Error(field + "." + key, "expected a number within range, found " + JsonShown(*it));
      return false;
    }
    return true;
  }
  bool Bool(const Json& o, const char* key, bool& out, const std::string& field) {
    auto it = o.find(key);
    if (it == o.end()) return false;
    if (!it->is_boolean()) {
      Error(field + "." + key, "expected a boolean, found " + JsonShown(*it));
      return false;
    }
    out = it->get<bool>();
    return true;
  }
  // `required` only decides whether absence is reported; a value of the wrong type is reported
  // either way. The caller still has to skip the element itself when this returns false.
  bool String(const Json& o, const char* key, std::string& out, const std::string& field, bool required) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string()) {
      if (required || it != o.end()) Error(field + "." + key, "expected a string");
      return false;
    }
    out = it->get<std::string>();
    return true;
  }
  // The returned pointer aims into the parsed document, so it is good only while that document
  // lives unchanged. An empty array gives a non-null pointer.
  const Json* Array(const Json& o, const char* key, const std::string& field) {
    auto it = o.find(key);
    if (it == o.end()) return nullptr;
    if (!it->is_array()) {
      Error(field + "." + key, "expected an array");
      return nullptr;
    }
    return &*it;
  }
};

// Matching is exact and case-sensitive; an unknown word leaves `t` as it was.
bool ParseType(std::string_view s, AnimParamType& t) {
  if (s == "trigger") t = AnimParamType::Trigger;
  else if (s == "bool") t = AnimParamType::Bool;
  else if (s == "int") t = AnimParamType::Int;
  else if (s == "float") t = AnimParamType::Float;
  else return false;
  return true;
}

bool ParseOp(std::string_view s, AnimConditionOp& op) {
  if (s == "if") op = AnimConditionOp::If;
  else if (s == "ifNot") op = AnimConditionOp::IfNot;
  else if (s == "greater") op = AnimConditionOp::Greater;
  else if (s == "less") op = AnimConditionOp::Less;
  else if (s == "equals") op = AnimConditionOp::Equals;
  else if (s == "notEquals") op = AnimConditionOp::NotEquals;
  else return false;
  return true;
}

}  // namespace

// Answers nullptr in three cases: the root is no object, "layers" is missing, empty or no array,
// or every layer was dropped. Callers must read `errors` to learn about lesser problems.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& j, const std::string& path,
                                                                    std::vector<std::string>& errors) {
  Reader r{path, errors};
  if (!j.is_object()) {
    r.Error("(root)", "expected an object");
    return nullptr;
  }
  auto c = std::make_shared<AnimatorController>();
  c->path = path;
  r.Bool(j, "unscaledTime", c->unscaledTime, "(root)");

  if (const Json* params = r.Array(j, "parameters", "(root)")) {
    for (size_t i = 0; i < params->size(); ++i) {
      const Json& p = (*params)[i];
      std::string f = "parameters[" + std::to_string(i) + "]";
      AnimParameter ap;
      std::string type;
      if (!p.is_object() || !r.String(p, "name", ap.name, f, true)) continue;
      if (!r.String(p, "type", type, f, true)) continue;
      if (!ParseType(type, ap.type)) {
        r.Error(f + ".type", "unknown parameter type '" + type + "' (trigger, bool, int, float)");
        continue;
      }
      if (auto it = p.find("default"); it != p.end()) {
        // All parameter kinds share one float as storage, so true becomes 1 and false 0.
        if (it->is_boolean()) ap.defaultValue = it->get<bool>() ? 1.0f : 0.0f;
        else if (!it->is_number() || !NumberAs(*it, ap.defaultValue)) r.Error(f + ".default", "expected a number or boolean");
      }
      // The first definition keeps the name. Since a dropped entry is never pushed, indices count
      // the accepted parameters, not the positions in the file.
      if (c->FindParameter(ap.name) >= 0) {
        r.Error(f + ".name", "duplicate parameter '" + ap.name + "'");
        continue;
      }
      c->parameters.push_back(std::move(ap));
    }
  }

  const Json* layers = r.Array(j, "layers", "(root)");
  if (!layers || layers->empty()) {
    r.Error("layers", "a controller needs at least one layer");
    return nullptr;
  }
  for (size_t li = 0; li < layers->size(); ++li) {
    const Json& lj = (*layers)[li];
    std::string lf = "layers[" + std::to_string(li) + "]";
    if (!lj.is_object()) {
      r.Error(lf, "expected an object");
      continue;
    }
    AnimLayer layer;
    // Weight and fallback name follow the position in the file: the first layer gets weight 1 and
    // "Base", the third weight 0 and "Layer2".
    layer.weight = li == 0 ? 1.0f : 0.0f;
    if (!r.String(lj, "name", layer.name, lf, false)) layer.name = li == 0 ? "Base" : "Layer" + std::to_string(li);
    r.Number(lj, "weight", layer.weight, lf);
    if (const Json* states = r.Array(lj, "states", lf)) {
      for (size_t si = 0; si < states->size(); ++si) {
        const Json& sj = (*states)[si];
        std::string sf = lf + ".states[" + std::to_string(si) + "]";
        AnimState st;
        if (!sj.is_object() || !r.String(sj, "name", st.name, sf, true)) continue;
        // From here on messages carry the name as well, as in "layers[0].states[2](Idle).length".
        sf += "(" + st.name + ")";
        r.Number(sj, "length", st.length, sf);
        if (st.length < 0) {
          r.Error(sf + ".length", "must not be negative");
          st.length = 0;
        }
        r.Bool(sj, "loop", st.loop, sf);
        r.Number(sj, "speed", st.speed, sf);
        std::string sp;
        if (r.String(sj, "speedParameter", sp, sf, false)) {
          st.speedParameter = c->FindParameter(sp);
          // The index test must come first, because -1 would index outside the vector. After an
          // error the state stays, just without a parameter driving its speed.
          if (st.speedParameter < 0 || c->parameters[st.speedParameter].type != AnimParamType::Float) {
            r.Error(sf + ".speedParameter", "no float parameter '" + sp + "'");
            st.speedParameter = -1;
          }
        }
        if (const Json* evs = r.Array(sj, "events", sf)) {
          for (size_t ei = 0; ei < evs->size(); ++ei) {
            const Json& ej = (*evs)[ei];
            std::string ef = sf + ".events[" + std::to_string(ei) + "]";
            AnimEvent ev;
            if (!ej.is_object() || !r.String(ej, "name", ev.name, ef, true)) continue;
            if (!r.Number(ej, "time", ev.time, ef)) {
              r.Error(ef + ".time", "missing");
              continue;
            }
            // An event outside the clip is reported but kept at the nearest end: 1.2 becomes 1,
            // -0.5 becomes 0.
            if (ev.time < 0 || ev.time > 1) {
              r.Error(ef + ".time", "must lie in [0, 1]");
              ev.time = std::clamp(ev.time, 0.0f, 1.0f);
            }
            if (auto it = ej.find("int"); it != ej.end()) {
              if (!it->is_number_integer() || !NumberAs(*it, ev.intValue)) r.Error(ef + ".int", "expected a whole number");
            }
            r.Number(ej, "float", ev.floatValue, ef);
            r.String(ej, "string", ev.stringValue, ef, false);
            st.events.push_back(std::move(ev));
          }
          // AnimState promises events sorted by time. The stable sort keeps events with equal
          // times in file order, so times 0.5 (A), 0.2 (B), 0.5 (C) end as B, A, C.
          std::stable_sort(st.events.begin(), st.events.end(),
                           [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        if (const Json* bs = r.Array(sj, "behaviours", sf)) {
          for (size_t bi = 0; bi < bs->size(); ++bi) {
            std::string bf = sf + ".behaviours[" + std::to_string(bi) + "]";
            if (!(*bs)[bi].is_string()) {
              r.Error(bf, "expected a behaviour name");
              continue;
            }
            std::string name = (*bs)[bi].get<std::string>();
            // Only the name is stored, but it must already be registered when the controller is
            // parsed, or it is dropped here.
            if (!StateBehaviourRegistry::Find(name)) {
              r.Error(bf, "no state behaviour '" + name + "'");
              continue;
            }
            st.behaviours.push_back(std::move(name));
          }
        }
        // The earlier state wins. Checking before the push keeps names unique, so a transition's
        // name leads to exactly one index.
        if (layer.FindState(st.name) >= 0) {
          r.Error(sf + ".name", "duplicate state");
          continue;
        }
        layer.states.push_back(std::move(st));
      }
    }
    if (layer.states.empty()) {
      r.Error(lf + ".states", "a layer needs at least one state");
      continue;
    }
    std::string def;
    if (r.String(lj, "defaultState", def, lf, false)) {
      // A failed lookup writes -1 into the layer, hence the reset to 0 below. Index 0 exists
      // because layers without states were skipped above.
      layer.defaultState = layer.FindState(def);
      if (layer.defaultState < 0) {
        r.Error(lf + ".defaultState", "no state '" + def + "'");
        layer.defaultState = 0;
      }
    }
    // Two lists give "Any" transitions precedence without disturbing the order within each group.
    // File order Idle to Open, Any to Die, Open to Idle becomes Any to Die, Idle to Open, Open to
    // Idle.
    std::vector<AnimTransition> anyFirst, rest;
    if (const Json* trs = r.Array(lj, "transitions", lf)) {
      for (size_t ti = 0; ti < trs->size(); ++ti) {
        const Json& tj = (*trs)[ti];
        std::string tf = lf + ".transitions[" + std::to_string(ti) + "]";
        AnimTransition t;
        std::string from, to;
        if (!tj.is_object() || !r.String(tj, "from", from, tf, true) || !r.String(tj, "to", to, tf, true)) continue;
        // "Any" is a reserved word here, tested before any state lookup. Because -1 means both
        // "any state" and "not found", the check below compares the text again to tell them apart.
        t.from = from == "Any" ? -1 : layer.FindState(from);
        t.to = layer.FindState(to);
        if (from != "Any" && t.from < 0) {
          r.Error(tf + ".from", "no state '" + from + "'");
          continue;
        }
        if (t.to < 0) {
          r.Error(tf + ".to", "no state '" + to + "'");
          continue;
        }
        // An explicit null counts as absent. An unusable value leaves hasExitTime false, so the
        // transition then survives only if it has conditions.
        if (auto it = tj.find("exitTime"); it != tj.end() && !it->is_null()) {
          if (it->is_number() && NumberAs(*it, t.exitTime)) {
            t.hasExitTime = true;
          } else {
            r.Error(tf + ".exitTime", "expected a number");
          }
        }
        r.Number(tj, "duration", t.duration, tf);
        r.Number(tj, "offset", t.offset, tf);
        r.Bool(tj, "canTransitionToSelf", t.canTransitionToSelf, tf);
        // One bad condition rejects the whole transition, since leaving out just that condition
        // would let the transition fire more easily than written. The loop still continues, so
        // later conditions are checked and reported too.
        bool ok = true;
        if (const Json* conds = r.Array(tj, "conditions", tf)) {
          for (size_t ci = 0; ci < conds->size(); ++ci) {
            const Json& cj = (*conds)[ci];
            std::string cf = tf + ".conditions[" + std::to_string(ci) + "]";
            std::string pname, op;
            AnimCondition cond;
            if (!cj.is_object() || !r.String(cj, "param", pname, cf, true)) {
              ok = false;
              continue;
            }
            cond.parameter = c->FindParameter(pname);
            if (cond.parameter < 0) {
              r.Error(cf + ".param", "no parameter '" + pname + "'");
              ok = false;
              continue;
            }
            // Without "op" the condition stays If, which suits triggers and bools; an int or float
            // parameter is then rejected by the kind check below.
            if (r.String(cj, "op", op, cf, false) && !ParseOp(op, cond.op)) {
              r.Error(cf + ".op", "unknown operator '" + op + "'");
              ok = false;
              continue;
            }
            AnimParamType type = c->parameters[cond.parameter].type;
            bool numeric = cond.op != AnimConditionOp::If && cond.op != AnimConditionOp::IfNot;
            if (numeric && (type == AnimParamType::Trigger || type == AnimParamType::Bool)) {
              r.Error(cf + ".op", "'" + op + "' needs an int or float parameter");
              ok = false;
              continue;
            }
            if (!numeric && (type == AnimParamType::Int || type == AnimParamType::Float)) {
              r.Error(cf + ".op", "an int or float parameter needs greater, less, equals or notEquals");
              ok = false;
              continue;
            }
            if (type == AnimParamType::Float && (cond.op == AnimConditionOp::Equals || cond.op == AnimConditionOp::NotEquals)) {
              r.Error(cf + ".op", "a float parameter compares with greater or less");
              ok = false;
              continue;
            }
            // If and IfNot never read "value"; the comparing operators cannot do without it.
            if (numeric && !r.Number(cj, "value", cond.value, cf)) {
              r.Error(cf + ".value", "missing");
              ok = false;
              continue;
            }
            t.conditions.push_back(cond);
          }
        }
        if (!ok) continue;
        // Such a transition would have nothing to hold it back.
        if (t.conditions.empty() && !t.hasExitTime) {
          r.Error(tf, "a transition needs conditions or an exit time");
          continue;
        }
        (t.from < 0 ? anyFirst : rest).push_back(std::move(t));
      }
    }
    // Appending `rest` after the any-state list establishes the order AnimLayer documents.
    layer.transitions = std::move(anyFirst);
    for (auto& t : rest) layer.transitions.push_back(std::move(t));
    c->layers.push_back(std::move(layer));
  }
  if (c->layers.empty()) return nullptr;
  return c;
}

}  // namespace engine
