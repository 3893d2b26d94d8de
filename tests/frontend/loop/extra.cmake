# The window loop in a window of SDL's offscreen driver: no display needed.
target_link_libraries(${name} PRIVATE frontend bot)
# Third-party leaks only (tests/frontend/lsan.supp).
set(test_properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/frontend/lsan.supp")
