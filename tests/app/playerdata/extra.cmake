# These tests run the swingrun executable as child processes (killing some of them), boot the bot in
# the test itself, and open the profile's database files themselves.
find_package(SQLite3 REQUIRED)
target_sources(${name} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/app/cli/ChildProcess.cpp")
target_link_libraries(${name} PRIVATE bot SQLite::SQLite3)
add_dependencies(${name} swingrun)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
# The crash loop boots and kills the bot thirty times at moments scaled to how long a level takes in
# this build: under the address sanitizer it takes several minutes, so these tests get a longer bound.
set(test_properties TIMEOUT 900)
