# Recast/Detour ship no CMake config or .pc in Debian: find them by hand.
find_path(RECAST_INCLUDE_DIR recastnavigation/DetourNavMesh.h REQUIRED)
find_library(RECAST_LIBRARY Recast REQUIRED)
find_library(DETOUR_LIBRARY Detour REQUIRED)
find_library(DETOUR_CROWD_LIBRARY DetourCrowd REQUIRED)
if(NOT TARGET gooler_recast)
  add_library(gooler_recast INTERFACE)
  target_include_directories(gooler_recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR}/recastnavigation)
  target_link_libraries(gooler_recast INTERFACE ${DETOUR_CROWD_LIBRARY} ${DETOUR_LIBRARY} ${RECAST_LIBRARY})
endif()

gooler_module(engine_nav ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_nav PUBLIC engine_core PRIVATE gooler_recast)
