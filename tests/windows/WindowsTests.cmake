# The unit tests built for Windows and run under Wine (the toolchain file
# names it as the emulator, which ctest puts before each program).  Each test
# program is one ctest test: a Wine start costs more than most programs' run.

# GoogleTest from Debian's sources, built with the same compiler.
set(CALC_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for the target")
if(NOT EXISTS ${CALC_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources at ${CALC_GTEST_SOURCE} (Debian: apt-get install googletest)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# Its sources are not ours to hold to our warnings.  It names its targets
# GTest::gtest and GTest::gtest_main itself.
set_property(DIRECTORY PROPERTY COMPILE_OPTIONS "")
add_subdirectory(${CALC_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_property(DIRECTORY PROPERTY COMPILE_OPTIONS -Wall -Wextra -Werror)

# Wine's prefix, made once by the first test of a run: the first start of
# Wine in a new prefix takes many seconds, which no test's time should
# include.  No browser or .NET runtime is offered for download.
set(CALC_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(CALC_WINE ${CMAKE_CROSSCOMPILING_EMULATOR})
set(CALC_WINE_ENVIRONMENT WINEPREFIX=${CALC_WINE_PREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=)
add_test(NAME wine_prefix COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.sh ${CMAKE_CROSSCOMPILING_EMULATOR})
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS "unit;e2e" TIMEOUT 180
                                            ENVIRONMENT "${CALC_WINE_ENVIRONMENT}")

# Every test program through wine_run.sh, which takes the emulator first.
set(CMAKE_CROSSCOMPILING_EMULATOR sh ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${CMAKE_CROSSCOMPILING_EMULATOR})

# add_unit_test(name [TIMEOUT seconds] LIBS libs... SOURCES files...): as on
# Linux, but one ctest test for the whole program.
function(add_unit_test name)
  cmake_parse_arguments(UT "" "TIMEOUT" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${UT_SOURCES})
  target_link_libraries(${name} PRIVATE ${UT_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE CALC_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set(timeout 120)
  if(UT_TIMEOUT)
    set(timeout ${UT_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS unit TIMEOUT ${timeout} FIXTURES_REQUIRED wine_prefix
                                          RESOURCE_LOCK wine_prefix ENVIRONMENT "${CALC_WINE_ENVIRONMENT}")
endfunction()

# What the end-to-end tests ask Windows about the program's windows.
add_executable(win_probe ${CMAKE_CURRENT_LIST_DIR}/win_probe.cpp)
target_link_options(win_probe PRIVATE -municode)
target_link_libraries(win_probe PRIVATE user32 shcore)

# The Windows host's own pieces.
# The host's own test makes windows: on a display of its own.
add_executable(win32_host_test ${CMAKE_CURRENT_LIST_DIR}/win32_host_test.cpp)
target_link_libraries(win32_host_test PRIVATE platform_host_win32 GTest::gtest GTest::gtest_main)
add_test(NAME win32_host_test
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/with_display.sh ${CALC_WINE} $<TARGET_FILE:win32_host_test> --gtest_brief=1)
set_tests_properties(win32_host_test PROPERTIES LABELS unit TIMEOUT 60 FIXTURES_REQUIRED wine_prefix
                                                RESOURCE_LOCK wine_prefix ENVIRONMENT "${CALC_WINE_ENVIRONMENT}")
add_unit_test(win32_window_styles_test LIBS platform_host_win32 SOURCES ${CMAKE_CURRENT_LIST_DIR}/window_styles_test.cpp)
add_unit_test(win32_gdi_font_engine_test LIBS platform_fonts SOURCES ${CMAKE_CURRENT_LIST_DIR}/gdi_font_engine_test.cpp)
add_unit_test(win32_user_number_symbols_test LIBS platform_windows
              SOURCES ${CMAKE_CURRENT_LIST_DIR}/user_number_symbols_test.cpp)

foreach(dir base numbers calc platform program msaa)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/${dir} ${CMAKE_BINARY_DIR}/tests/${dir})
endforeach()

# The program needs nothing but the system's own DLLs: the compiler's
# runtime is linked in.
add_test(NAME windows_system_dlls_only
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/system_dlls_only.sh ${CMAKE_OBJDUMP} $<TARGET_FILE:calcform>)
set_tests_properties(windows_system_dlls_only PROPERTIES LABELS unit TIMEOUT 30)

# The program itself in a virtual X session.  The prefix's server and the
# processes Wine starts belong to one display: the test ends those of the
# unit tests before it and its own after, and runs alone in the prefix.
add_test(NAME e2e.calcform_wine
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/calcform_wine_test.sh $<TARGET_FILE:calcform> $<TARGET_FILE:win_probe>
          ${CALC_WINE})
set_tests_properties(e2e.calcform_wine PROPERTIES LABELS e2e TIMEOUT 180 FIXTURES_REQUIRED wine_prefix
                                                  RESOURCE_LOCK wine_prefix ENVIRONMENT "${CALC_WINE_ENVIRONMENT}")

# The program's windows read through Active Accessibility by a client of
# its own, as a screen reader reads them.
add_executable(msaa_probe ${CMAKE_CURRENT_LIST_DIR}/msaa_probe.cpp)
target_link_libraries(msaa_probe PRIVATE oleacc oleaut32 ole32 uuid)
add_test(NAME e2e.calcform_wine_msaa
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/calcform_wine_msaa_test.sh $<TARGET_FILE:calcform> $<TARGET_FILE:msaa_probe>
          ${CALC_WINE})
set_tests_properties(e2e.calcform_wine_msaa PROPERTIES LABELS e2e TIMEOUT 180 FIXTURES_REQUIRED wine_prefix
                                                       RESOURCE_LOCK wine_prefix ENVIRONMENT "${CALC_WINE_ENVIRONMENT}")

# The installer and the portable zip made from this build's program, then
# installed, started and uninstalled in a Wine prefix of the test's own.
add_test(NAME e2e.windows_installer
  COMMAND sh -c "CALCFORM_EXE='$<TARGET_FILE:calcform>' OUT='${CMAKE_BINARY_DIR}/package' sh '${PROJECT_SOURCE_DIR}/scripts/package-windows.sh' && sh '${CMAKE_CURRENT_LIST_DIR}/installer_test.sh' '${CMAKE_BINARY_DIR}/package/calcform-${PROJECT_VERSION}-setup.exe'")
set_tests_properties(e2e.windows_installer PROPERTIES LABELS e2e TIMEOUT 180 ENVIRONMENT "WINEDEBUG=-all")
