# The library: the engine behind the public C++ and C interfaces (include/wenmap/), as a shared
# library with a versioned soname and as a static one, both from the same position-independent
# objects; its install rules, CMake package and pkg-config file.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# The version header: the project version, its minor number without the leading zero (1.02 is 1, 2).
set(WENMAP_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
string(REGEX REPLACE "^0+([0-9])" "\\1" WENMAP_VERSION_MINOR "${PROJECT_VERSION_MINOR}")
set(WENMAP_GENERATED_INCLUDE ${CMAKE_CURRENT_BINARY_DIR}/include)
configure_file(include/wenmap/version.h.in ${WENMAP_GENERATED_INCLUDE}/wenmap/version.h @ONLY)

add_library(wenmap_objects OBJECT ${WENMAP_ENGINE_SOURCES} engine/converter.cpp engine/c_api.cpp
  engine/detect.cpp engine/c_detect.cpp)
set_target_properties(wenmap_objects PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(wenmap_objects PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/include
                           ${WENMAP_GENERATED_INCLUDE})
if(WENMAP_IPO_SUPPORTED AND NOT WENMAP_SANITIZE)
  # The static library's objects carry machine code beside the link-time IR, so that programs
  # linked without link-time optimisation (or by another compiler) can use them.
  set_property(TARGET wenmap_objects PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(wenmap_objects PRIVATE -ffat-lto-objects)
  endif()
endif()

add_library(wenmap_shared SHARED $<TARGET_OBJECTS:wenmap_objects>)
set_target_properties(wenmap_shared PROPERTIES
  OUTPUT_NAME wenmap
  EXPORT_NAME wenmap
  VERSION ${PROJECT_VERSION}
  SOVERSION ${PROJECT_VERSION_MAJOR}
  LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/wenmap.map)
target_link_options(wenmap_shared PRIVATE -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/cmake/wenmap.map
                    -Wl,--no-undefined)
if(WENMAP_IPO_SUPPORTED AND NOT WENMAP_SANITIZE)
  set_property(TARGET wenmap_shared PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
endif()

add_library(wenmap_static STATIC $<TARGET_OBJECTS:wenmap_objects>)
set_target_properties(wenmap_static PROPERTIES OUTPUT_NAME wenmap EXPORT_NAME wenmap_static)

foreach(target wenmap_shared wenmap_static)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
    $<BUILD_INTERFACE:${WENMAP_GENERATED_INCLUDE}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_compile_features(${target} INTERFACE cxx_std_20)
endforeach()
add_library(wenmap::wenmap ALIAS wenmap_shared)
add_library(wenmap::wenmap_static ALIAS wenmap_static)

# Installed in two parts, as the Debian packages hold them: the run-time library, and what
# programs are built with.
install(TARGETS wenmap_shared EXPORT wenmapTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libwenmap1 NAMELINK_COMPONENT libwenmap-dev)
install(TARGETS wenmap_static EXPORT wenmapTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libwenmap-dev)
install(FILES include/wenmap/wenmap.hpp include/wenmap/framing.hpp include/wenmap/policy.hpp include/wenmap/detect.hpp include/wenmap/wenmap.h ${WENMAP_GENERATED_INCLUDE}/wenmap/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/wenmap COMPONENT libwenmap-dev)

set(WENMAP_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/wenmap)
install(EXPORT wenmapTargets NAMESPACE wenmap:: DESTINATION ${WENMAP_CMAKE_DIR} COMPONENT libwenmap-dev)
configure_package_config_file(cmake/wenmapConfig.cmake.in ${CMAKE_CURRENT_BINARY_DIR}/wenmapConfig.cmake
  INSTALL_DESTINATION ${WENMAP_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/wenmapConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/wenmapConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/wenmapConfigVersion.cmake
  DESTINATION ${WENMAP_CMAKE_DIR} COMPONENT libwenmap-dev)

# The pkg-config file names the prefix given at install time (cmake --install --prefix, or the
# package's).
set(WENMAP_PC_FILE ${CMAKE_CURRENT_BINARY_DIR}/wenmap.pc)
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(WENMAP_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
  set(WENMAP_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
  set(WENMAP_PC_IN \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/wenmap.pc.in\")
  set(WENMAP_PC_FILE \"${WENMAP_PC_FILE}\")
  include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/write_pc.cmake\")
" COMPONENT libwenmap-dev)
install(FILES ${WENMAP_PC_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT libwenmap-dev)
