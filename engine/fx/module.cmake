gooler_module(engine_fx ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_fx PUBLIC engine_core)
