# Tests of the browser build (label web), run from the native build beside it: the program for
# Node against the native program, and the page in headless Chromium (the learner's phone; the
# files it exchanges: packs in, downloads out). Skipped when the browser
# build is missing (`./dev web` makes it; `./dev test` does so first).
set(SURVEXA_WEB_BUILD ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "The browser build the web tests use")
find_program(SURVEXA_NODE node)
if(SURVEXA_NODE)
  add_test(NAME web_node_walkthroughs
    COMMAND ${SURVEXA_NODE} ${CMAKE_SOURCE_DIR}/tests/web/node_walkthroughs.mjs $<TARGET_FILE:survexa> ${SURVEXA_WEB_BUILD})
  set_tests_properties(web_node_walkthroughs PROPERTIES LABELS web SKIP_RETURN_CODE 77)
endif()
if(SURVEXA_NODE)
  add_test(NAME web_browser
    COMMAND ${SURVEXA_NODE} ${CMAKE_SOURCE_DIR}/tests/web/browser_test.mjs $<TARGET_FILE:survexa> ${SURVEXA_WEB_BUILD}
            ${CMAKE_BINARY_DIR}/web-shots)
  # One Chromium at a time: it takes both cores of a small machine while it draws.
  set_tests_properties(web_browser PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 300 RESOURCE_LOCK chromium)
endif()
if(SURVEXA_NODE)
  add_test(NAME web_files
    COMMAND ${SURVEXA_NODE} ${CMAKE_SOURCE_DIR}/tests/web/files_test.mjs ${SURVEXA_WEB_BUILD} ${CMAKE_BINARY_DIR}/web-shots)
  set_tests_properties(web_files PROPERTIES LABELS web SKIP_RETURN_CODE 77 TIMEOUT 180 RESOURCE_LOCK chromium)
endif()
