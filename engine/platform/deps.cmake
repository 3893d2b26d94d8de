# Platform services: the settings store on SQLite and the HTTP client on libcurl, both private to the
# engine.
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
target_link_libraries(engine PRIVATE SQLite::SQLite3 CURL::libcurl)
