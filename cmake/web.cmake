# The page that converts files in the browser (web/): the engine compiled to WebAssembly by
# emscripten, with the page's files, into the build directory (cmake --preset web: build/web).
option(WENMAP_WEB "Build the page that converts in the browser, with emscripten" OFF)
if(WENMAP_WEB)
  if(NOT EMSCRIPTEN)
    message(FATAL_ERROR "WENMAP_WEB needs emscripten's toolchain: cmake --preset web, or emcmake cmake -DWENMAP_WEB=ON -DWENMAP_TESTS=OFF")
  endif()
  add_subdirectory(web)
endif()
