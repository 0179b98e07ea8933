gooler_module(engine_anim ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_anim PUBLIC engine_core)
