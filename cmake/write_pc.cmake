# Run at install time: writes the pkg-config file for the prefix being installed into, from
# WENMAP_PC_IN to WENMAP_PC_FILE, with the directories WENMAP_LIBDIR and WENMAP_INCLUDEDIR under
# ${prefix} where they are relative.
foreach(dir LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${WENMAP_${dir}}")
    set(WENMAP_PC_${dir} "${WENMAP_${dir}}")
  else()
    set(WENMAP_PC_${dir} "\${prefix}/${WENMAP_${dir}}")
  endif()
endforeach()
configure_file("${WENMAP_PC_IN}" "${WENMAP_PC_FILE}" @ONLY)
