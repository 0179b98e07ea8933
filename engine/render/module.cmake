gooler_module(engine_render ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_render PUBLIC engine_core engine_camera engine_input engine_ui engine_fx
                      PRIVATE SDL2::SDL2 PkgConfig::STB)
# The developer overlay is part of debug builds only.
if(IMGUI_FOUND)
  target_link_libraries(engine_render PRIVATE $<$<CONFIG:Debug>:PkgConfig::IMGUI>)
  target_compile_definitions(engine_render PRIVATE $<$<CONFIG:Debug>:GOOLER_DEBUG_OVERLAY=1>)
endif()
