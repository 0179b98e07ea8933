gooler_module(engine_ui ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_ui PUBLIC engine_core engine_camera engine_input engine_physics PRIVATE PkgConfig::STB)
