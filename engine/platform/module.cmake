gooler_module(engine_platform ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_platform PUBLIC engine_core)
