# Install rules and the Debian packages: the program, its manual page and its documentation.
include(GNUInstallDirs)

# The manual page names the directory of the documentation relative to the install prefix,
# which `cmake --install --prefix` may change after the build. It is installed compressed; -n
# leaves out name and time stamp so that the package is the same on every build.
configure_file(doc/wenmap.1.in ${CMAKE_CURRENT_BINARY_DIR}/wenmap.1 @ONLY)
find_program(WENMAP_GZIP gzip REQUIRED)
set(WENMAP_MANPAGE ${CMAKE_CURRENT_BINARY_DIR}/wenmap.1.gz)
add_custom_command(
  OUTPUT ${WENMAP_MANPAGE}
  COMMAND ${WENMAP_GZIP} -9nkf ${CMAKE_CURRENT_BINARY_DIR}/wenmap.1
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/wenmap.1
  VERBATIM)
add_custom_target(wenmap_manpage ALL DEPENDS ${WENMAP_MANPAGE})

install(TARGETS wenmap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT wenmap)
install(FILES ${WENMAP_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT wenmap)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT wenmap)
# The sample files; not the script, which builds from the source tree.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT wenmap PATTERN "*.sh" EXCLUDE)

# The Debian packages, one per install component: the program, the run-time library and what
# programs are built with (cmake/library.cmake installs the last two). A package is a component
# named as the package, a line in WENMAP_PACKAGES and its fields below.
set(WENMAP_PACKAGES wenmap libwenmap1 libwenmap-dev)
# The Python module (python/CMakeLists.txt installs it), when it is built.
if(WENMAP_PYTHON)
  list(APPEND WENMAP_PACKAGES python3-wenmap)
endif()

# Files that only the Debian packages carry: each package's copyright notice and changelog, and
# the program's lintian overrides. They are left out of a plain `cmake --install`. The packages
# are their own upstream (version 1.02, no Debian revision), so the changelog is changelog.gz.
set(WENMAP_DEB_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(
  OUTPUT ${WENMAP_DEB_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/debian
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/changelog
          ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
  COMMAND ${WENMAP_GZIP} -9nf ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/changelog
  VERBATIM)
add_custom_target(wenmap_deb_changelog ALL DEPENDS ${WENMAP_DEB_CHANGELOG})
foreach(package ${WENMAP_PACKAGES})
  install(FILES cmake/debian/copyright ${WENMAP_DEB_CHANGELOG}
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${package} EXCLUDE_FROM_ALL)
endforeach()
install(FILES cmake/debian/lintian-overrides RENAME wenmap
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT wenmap EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${WENMAP_PACKAGES})
set(CPACK_PACKAGE_NAME wenmap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Wenmap developers <wenmap@example.org>")
set(CPACK_DEBIAN_PACKAGE_SOURCE wenmap)
set(WENMAP_DEB_ABOUT
    "Wenmap converts text between eight traditional Chinese double-byte\n"
    "character codes: BIG5, IBM 5550, NSC internal code, EUC (EUC-TW), TCA,\n"
    "telegraph code, IBM host mixed code with SO/SI, and NSC with the shifts of\n"
    "ISO 2022, and UTF-8.")
string(CONCAT CPACK_COMPONENT_WENMAP_DESCRIPTION
    "converter between Chinese double-byte character codes\n" ${WENMAP_DEB_ABOUT} "\n"
    "The program converts one line at a time and can re-lay out every line\n"
    "into fixed-width columns.")
string(CONCAT CPACK_COMPONENT_LIBWENMAP1_DESCRIPTION
    "Chinese double-byte character code conversion library\n" ${WENMAP_DEB_ABOUT} "\n"
    "This package holds the shared library, for programs that convert text\n"
    "through its C and C++ interfaces.")
string(CONCAT CPACK_COMPONENT_LIBWENMAP-DEV_DESCRIPTION
    "Chinese double-byte character code conversion library - development files\n"
    ${WENMAP_DEB_ABOUT} "\n"
    "This package holds the headers of the C and C++ interfaces, the static\n"
    "library, the CMake package and the pkg-config file.")
string(CONCAT CPACK_COMPONENT_PYTHON3-WENMAP_DESCRIPTION
    "Chinese double-byte character code conversion for Python 3\n" ${WENMAP_DEB_ABOUT} "\n"
    "This package holds the Python module wenmap, and the Python codecs it\n"
    "registers: wenmap-big5, wenmap-ibm5550, wenmap-nsc, wenmap-euc, wenmap-tca,\n"
    "wenmap-telegraph, wenmap-ibmhost and wenmap-nscp.")
# The packages install under the prefix the tree was configured with (configure with
# -DCMAKE_INSTALL_PREFIX=/usr for a Debian package).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_WENMAP_PACKAGE_NAME wenmap)
set(CPACK_DEBIAN_WENMAP_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_LIBWENMAP1_PACKAGE_NAME libwenmap1)
set(CPACK_DEBIAN_LIBWENMAP1_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBWENMAP1_PACKAGE_MULTIARCH same)
# The shlibs file names the library's package for the programs built with it, and a trigger runs
# ldconfig when it is installed, instead of the scripts CPack writes for it (which
# cmake/ldconfig_trigger.cmake takes out).
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_LIBWENMAP1_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/triggers)
configure_file(cmake/debian/libwenmap1.triggers ${CMAKE_CURRENT_BINARY_DIR}/debian/triggers COPYONLY)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/ldconfig_trigger.cmake)
set(CPACK_DEBIAN_LIBWENMAP-DEV_PACKAGE_NAME libwenmap-dev)
set(CPACK_DEBIAN_LIBWENMAP-DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_LIBWENMAP-DEV_PACKAGE_MULTIARCH same)
set(CPACK_DEBIAN_LIBWENMAP-DEV_PACKAGE_DEPENDS "libwenmap1 (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PYTHON3-WENMAP_PACKAGE_NAME python3-wenmap)
set(CPACK_DEBIAN_PYTHON3-WENMAP_PACKAGE_SECTION python)
# The module is built for one version of Debian's python3 (and holds the library).
set(CPACK_DEBIAN_PYTHON3-WENMAP_PACKAGE_DEPENDS
    "python3 (>= ${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}~), python3 (<< ${Python3_VERSION_MAJOR}.${WENMAP_PYTHON_NEXT_MINOR})")
# Strip the packaged program, libraries and Python module with the options of Debian's own packages.
set(CPACK_WENMAP_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/strip_package.cmake)
include(CPack)
