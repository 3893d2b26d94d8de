# Pictures made by the game's own shot command; the executable must be built first.
add_dependencies(${name} swingrun)
target_link_libraries(${name} PRIVATE frontend)
# Third-party leaks only (tests/frontend/lsan.supp).
set(test_properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/frontend/lsan.supp")
