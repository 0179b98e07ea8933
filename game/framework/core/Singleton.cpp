/*
 * Turns a std::type_info into a readable name with dots between scopes, starting from the raw type
 * name when demangling fails.
 */
#include "game/framework/core/Singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game::singleton_detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it must be released with std::free.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
  if (name.rfind("game::", 0) == 0) name.erase(0, 6);
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
  return name;
}

}  // namespace game::singleton_detail
