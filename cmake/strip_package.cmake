# Run by CPack on the staged package files: strips the program, the libraries and the Python
# module as Debian's own packages are stripped, without symbols, and without the compiler's
# .comment and .note sections.
# A static library keeps its symbols, losing its debugging information and the link-time IR of
# its objects, whose machine code any compiler's programs link.
set(strip "${CPACK_WENMAP_STRIP}" --remove-section=.comment --remove-section=.note)
file(GLOB_RECURSE files "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
set(programs ${files})
list(FILTER programs INCLUDE REGEX "/bin/wenmap$")
set(shared ${files})
list(FILTER shared INCLUDE REGEX "/lib[^/]*\\.so\\.[0-9.]+$|/_wenmap[^/]*\\.so$")  # and the Python module
set(static ${files})
list(FILTER static INCLUDE REGEX "/lib[^/]*\\.a$")
if(NOT programs)
  message(FATAL_ERROR "no program to strip under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(file IN LISTS programs shared)
  if(NOT IS_SYMLINK "${file}")
    execute_process(COMMAND ${strip} --strip-unneeded "${file}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "cannot strip ${file}")
    endif()
  endif()
endforeach()
foreach(file IN LISTS static)
  execute_process(COMMAND ${strip} --strip-debug --enable-deterministic-archives --remove-section=.gnu.lto_*
                          --remove-section=.gnu.debuglto_* "${file}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "cannot strip ${file}")
  endif()
endforeach()
