gooler_module(engine_tween ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_tween PUBLIC engine_core)
