# embed_resources(TARGET target FILES f1 f2 ...)
# Turns each file into a byte array compiled into TARGET, reachable at run time
# through platform::FindResource("file-name").  The files are read at build time,
# so a program never depends on its source tree being present.
function(embed_resources)
  cmake_parse_arguments(ER "" "TARGET" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ER_TARGET}_resources.cpp)
  set(inputs)
  foreach(f ${ER_FILES})
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND inputs ${abs})
  endforeach()
  # A list in a custom command's argument would be split into several
  # arguments; $<SEMICOLON> keeps it one -D value for the script.
  string(REPLACE ";" "$<SEMICOLON>" input_arg "${inputs}")
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} "-DINPUTS=${input_arg}" -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake
    COMMENT "Embedding resources for ${ER_TARGET}"
    VERBATIM)
  target_sources(${ER_TARGET} PRIVATE ${out})
endfunction()
