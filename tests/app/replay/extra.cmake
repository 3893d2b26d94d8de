# These tests make records with the swingrun executable and replay them, as child processes.
add_dependencies(${name} swingrun)
target_sources(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/cli/ChildProcess.cpp)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
# The window's bug reporter, built in from the executable's sources.
target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/app/BugFolder.cpp ${PROJECT_SOURCE_DIR}/app/BugReporter.cpp)
target_link_libraries(${name} PRIVATE frontend report bot)
