# The page that converts files in the browser (web/): the engine compiled to WebAssembly by
# emscripten, with the page's files, into the build directory (cmake --preset web: build/web).
option(WENMAP_WEB "Build the page that converts in the browser, with emscripten" OFF)
if(WENMAP_WEB)
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "WENMAP_WEB needs emscripten's toolchain: cmake --preset web, or emcmake cmake -DWENMAP_WEB=ON -DWENMAP_TESTS=OFF")
  endif()
  add_subdirectory(web)
endif()

# The page's sessions tested natively, so that the normal and the sanitizer builds of the tests
# run them.
if(WENMAP_TESTS AND NOT EMSCRIPTEN)
  find_package(GTest REQUIRED)
  include(GoogleTest)
  add_executable(web_session_test web/test/session_test.cpp web/wenmap_web.cpp)
  target_link_libraries(web_session_test PRIVATE wenmap_cli GTest::gtest_main)
  gtest_discover_tests(web_session_test DISCOVERY_TIMEOUT 60)
endif()
