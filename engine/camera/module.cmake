gooler_module(engine_camera ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_camera PUBLIC engine_core)
