# These tests run the swingrun executable as a child process, and its installed copy.
add_dependencies(${name} swingrun)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
target_compile_definitions(${name} PRIVATE SWINGRUN_CMAKE="${CMAKE_COMMAND}")
add_dependencies(${name} swingrun-docs)
