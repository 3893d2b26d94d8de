# The analytics services keep their event queue in SQLite, upload it with libcurl and write JSON.
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(nlohmann_json REQUIRED)
target_link_libraries(engine PRIVATE SQLite::SQLite3 CURL::libcurl nlohmann_json::nlohmann_json)
