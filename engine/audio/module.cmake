gooler_module(engine_audio ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_audio PUBLIC engine_core PRIVATE SDL2::SDL2)
