gooler_module(engine_input ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_input PUBLIC engine_core)
