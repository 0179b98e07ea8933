/*
 * Keeps one program-wide table from behaviour name to factory; registering a name again replaces
 * its factory.
 */
#include "engine/anim/AnimatorStateBehaviour.h"

#include <map>

namespace engine {

namespace {
// The function-local static is built on first use, so registrations running during static
// initialisation in other source files find a constructed map.
std::map<std::string, StateBehaviourRegistry::Factory, std::less<>>& Reg() {
  static std::map<std::string, StateBehaviourRegistry::Factory, std::less<>> r;
  return r;
}
}  // namespace

void StateBehaviourRegistry::Add(std::string name, Factory factory) { Reg()[std::move(name)] = std::move(factory); }

const StateBehaviourRegistry::Factory* StateBehaviourRegistry::Find(std::string_view name) {
  auto& r = Reg();
  auto it = r.find(name);
  return it == r.end() ? nullptr : &it->second;
}

std::vector<std::string> StateBehaviourRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Reg()) out.push_back(k);
  return out;
}

}  // namespace engine
