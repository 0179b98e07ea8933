/*
 * Fills the table by expanding the entry-point list into one lookup and null check each, in list
 * order, and stops at the first that the caller's lookup cannot supply.
 */
#include "engine/render/GlFunctions.h"

namespace engine::gl {

bool Functions::Load(void* (*getProc)(const char*), const char** missing) {
#define GOOLER_GL_LOAD(type, name)                                  \
  name = reinterpret_cast<type>(getProc("gl" #name));               \
  if (!name) {                                                      \
    if (missing) *missing = "gl" #name;                             \
    return false;                                                   \
  }
  GOOLER_GL_FUNCTIONS(GOOLER_GL_LOAD)
#undef GOOLER_GL_LOAD
  return true;
}

}  // namespace engine::gl
