# Run by CPack after it has installed the files into its staging folder:
# what Debian's policy wants of a package beyond what `cmake --install` puts
# in place.  The program loses the compiler's notes as well as its symbols
# (as dh_strip does), the manual page is compressed, and the copyright and
# the changelog go to /usr/share/doc/calcform.  gzip -n leaves out the file's
# name and time, so the package is the same each time it is made.
set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${root}/bin/calcform")
  message(FATAL_ERROR "DebianStaging: no program under ${root}; CPack's staging folder has moved")
endif()

execute_process(COMMAND strip --remove-section=.comment --remove-section=.note "${root}/bin/calcform"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "DebianStaging: strip failed")
endif()

function(gzip_file file)
  execute_process(COMMAND gzip -9nf "${file}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "DebianStaging: gzip ${file} failed")
  endif()
endfunction()

gzip_file("${root}/share/man/man1/calcform.1")

set(doc "${root}/share/doc/${CPACK_PACKAGE_NAME}")
file(MAKE_DIRECTORY "${doc}")
file(COPY_FILE "${CPACK_CALCFORM_DEBIAN_DOCS}/copyright" "${doc}/copyright")
file(COPY_FILE "${CPACK_CALCFORM_DEBIAN_DOCS}/changelog" "${doc}/changelog")
gzip_file("${doc}/changelog")
