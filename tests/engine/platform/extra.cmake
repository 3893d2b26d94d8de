# The HTTP tests run a local cpp-httplib server; the prefs tests run the swingrun executable; the store
# tests open the database files themselves.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(SQLite3 REQUIRED)
target_link_libraries(${name} PRIVATE PkgConfig::CPP_HTTPLIB SQLite::SQLite3 Threads::Threads)
add_dependencies(${name} swingrun)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
