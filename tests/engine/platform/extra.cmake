# The HTTP tests run a local cpp-httplib server; the prefs tests run the swingrun executable.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${name} PRIVATE PkgConfig::CPP_HTTPLIB Threads::Threads)
add_dependencies(${name} swingrun)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
