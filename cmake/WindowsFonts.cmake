# The program's faces, copied from Debian's font packages beside the
# program in the build tree (bin/fonts), as the installer puts them beside
# the installed one, with their licences (bin/licences).
set(CALC_FONT_FILES
  /usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf
  /usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf
  /usr/share/fonts/truetype/open-sans/OpenSans-ExtraBold.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf
  /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf)
foreach(font ${CALC_FONT_FILES})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "no ${font}: install fonts-dseg, fonts-open-sans and fonts-dejavu (scripts/setup-deps.sh)")
  endif()
endforeach()
file(COPY ${CALC_FONT_FILES} DESTINATION ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts)
file(MAKE_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/licences)
configure_file(/usr/share/doc/fonts-dseg/copyright ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/licences/DSEG.txt COPYONLY)
configure_file(/usr/share/doc/fonts-open-sans/copyright ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/licences/OpenSans.txt COPYONLY)
configure_file(/usr/share/doc/fonts-dejavu-core/copyright ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/licences/DejaVu.txt COPYONLY)
