gooler_module(engine_physics ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_physics PUBLIC engine_core PRIVATE PkgConfig::BULLET)
