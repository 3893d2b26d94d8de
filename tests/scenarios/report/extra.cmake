# The report tests read level layouts and make reports in process, and run the swingrun executable,
# whose workers play the levels.
target_link_libraries(${name} PRIVATE report)
add_dependencies(${name} swingrun)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
