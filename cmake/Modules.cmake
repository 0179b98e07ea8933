# Every folder of engine/ is one OBJECT library built from the .cpp files it holds, so a new
# source file needs no edit here. Executables link every module directly (gooler_link_modules):
# object files are never dropped, so components that register themselves at static-init
# time are always present.
function(gooler_module target dir)
  file(GLOB _srcs CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT _srcs)
    set(_srcs "${CMAKE_SOURCE_DIR}/cmake/empty.cpp")
  endif()
  add_library(${target} OBJECT ${_srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY GOOLER_MODULES ${target})
endfunction()

function(gooler_link_modules target)
  get_property(_mods GLOBAL PROPERTY GOOLER_MODULES)
  target_link_libraries(${target} PRIVATE ${_mods})
endfunction()
