# The uploader tests run a loopback cpp-httplib server and read JSON bodies; the queue tests make a
# foreign SQLite file.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SERVICES_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
target_link_libraries(${name} PRIVATE PkgConfig::SERVICES_HTTPLIB nlohmann_json::nlohmann_json SQLite::SQLite3
                                      Threads::Threads)
