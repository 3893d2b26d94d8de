# The report tests read level layouts and make reports in process, and run the swingrun executable,
# whose workers play the levels.
target_link_libraries(${name} PRIVATE report)
add_dependencies(${name} swingrun)
target_compile_definitions(${name} PRIVATE SWINGRUN_EXE="$<TARGET_FILE:swingrun>")
# The shipped content's report plays every level once: its bound grows with the level set (a minute a
# level, for a sanitizer build with the workers sharing few cores), on top of the usual five minutes.
file(GLOB report_levels CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/levels/Level_*.txt")
list(LENGTH report_levels report_level_count)
math(EXPR report_timeout "300 + 60 * ${report_level_count}")
set(test_properties TIMEOUT ${report_timeout})
