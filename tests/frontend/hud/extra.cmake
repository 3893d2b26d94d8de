# The HUD drawn offscreen (SDL's offscreen driver where there is no display).
target_link_libraries(${name} PRIVATE frontend bot)
# Third-party leaks only (tests/frontend/lsan.supp).
set(test_properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/frontend/lsan.supp")
