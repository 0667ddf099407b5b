# Install rules and the Debian package: the program, its manual page and its documentation.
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

install(TARGETS wenmap RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${WENMAP_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sample files; not the script, which builds from the source tree.
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples PATTERN "*.sh" EXCLUDE)

# Files that only the Debian package carries: its copyright notice, its changelog and lintian overrides.
# They are a component of their own, left out of a plain `cmake --install`. The package
# is its own upstream (version 1.02, no Debian revision), so the changelog is changelog.gz.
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
install(FILES cmake/debian/copyright ${WENMAP_DEB_CHANGELOG}
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES cmake/debian/lintian-overrides RENAME wenmap
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wenmap)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Wenmap developers <wenmap@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "converter between Chinese double-byte character codes")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Wenmap converts text files between eight traditional Chinese double-byte\n"
    "character codes: BIG5, IBM 5550, NSC internal code, EUC (EUC-TW), TCA,\n"
    "telegraph code, IBM host mixed code with SO/SI, and NSC with the shifts of\n"
    "ISO 2022. It converts one line at a time and can re-lay out every line\n"
    "into fixed-width columns.")
# The package installs under the prefix the manual page names (configure with
# -DCMAKE_INSTALL_PREFIX=/usr for a Debian package).
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Strip the packaged program with the options of Debian's own packages.
set(CPACK_WENMAP_STRIP "${CMAKE_STRIP}")
set(CPACK_WENMAP_BINDIR "${CMAKE_INSTALL_BINDIR}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/strip_package.cmake)
# The default files and the package's own files, in one package.
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_CURRENT_BINARY_DIR};wenmap;ALL;/"
    "${CMAKE_CURRENT_BINARY_DIR};wenmap;debian;/")
include(CPack)
