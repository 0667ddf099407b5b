# Run by CPack on the staged package files: strips the program as Debian's own packages
# are stripped, without symbols and without the compiler's .comment and .note sections.
set(program "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_WENMAP_BINDIR}/wenmap")
execute_process(
  COMMAND "${CPACK_WENMAP_STRIP}" --remove-section=.comment --remove-section=.note --strip-unneeded "${program}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot strip ${program}")
endif()
