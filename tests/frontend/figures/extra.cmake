# The renderer's own tests draw offscreen (SDL's offscreen driver where there is no display).
target_link_libraries(${name} PRIVATE frontend)
# Third-party leaks only (tests/frontend/lsan.supp).
set(test_properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/frontend/lsan.supp")
