gooler_module(engine_prefs ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(engine_prefs PUBLIC engine_core PRIVATE SQLite::SQLite3)
