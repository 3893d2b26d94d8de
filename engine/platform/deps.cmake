# Platform services: the settings store on SQLite and the HTTP probe on libcurl.
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
target_link_libraries(engine PUBLIC SQLite::SQLite3 CURL::libcurl)
