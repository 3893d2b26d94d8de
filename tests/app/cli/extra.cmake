# These tests run the swingrun executable as a child process, and its installed copy.
add_dependencies(${name} swingrun)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
target_compile_definitions(${name} PRIVATE SWINGRUN_CMAKE="${CMAKE_COMMAND}")
add_dependencies(${name} swingrun-docs)
# The serve tests fetch from the executable's server with cpp-httplib's client.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CLI_TEST_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(${name} PRIVATE PkgConfig::CLI_TEST_HTTPLIB)
