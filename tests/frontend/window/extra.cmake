# The real window, under a virtual X server: the same tests again with a display (without one they
# skip). xvfb-run picks a free display; the test's timeout bounds the whole run.
target_link_libraries(${name} PRIVATE frontend bot)
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME frontend_window_under_xvfb
           COMMAND ${XVFB_RUN} -a -s "-screen 0 800x1000x24" $<TARGET_FILE:${name}>)
  set_tests_properties(frontend_window_under_xvfb PROPERTIES TIMEOUT 240 ENVIRONMENT
                       "SWINGRUN_NEED_DISPLAY=1;LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/frontend/lsan.supp")
endif()
# Third-party leaks only (tests/frontend/lsan.supp).
set(test_properties ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_SOURCE_DIR}/frontend/lsan.supp")
