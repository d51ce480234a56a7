# Every folder of the program is a layer, and includes point down only.  All
# targets include from the project root, so a header above a file is always
# reachable by its text; this check reads every source file's
# #include "..." lines and refuses one that points up or sideways.
#
#   cmake -DROOT=<project root> -P cmake/CheckIncludeLayers.cmake
#
# A folder's own headers are always allowed; the table lists what else each
# folder may include.  Folders not in the table (tests, docs, bench) may
# include anything.

# base/ is below everything: it includes nothing of the project, and every
# other layer may include it (added to each row after the table).
set(allowed_base "")
set(allowed_numbers numbers/detail)
# The steps behind numbers/ public calls: only numbers/ itself (and the tests) include them.
set(allowed_numbers/detail numbers)
set(allowed_calc numbers)
# platform/ itself holds only rooms: a file put at its top belongs in one.
set(allowed_platform "")
set(allowed_platform/gfx numbers)
set(allowed_platform/layout platform/gfx numbers)
# What a host may see of the program above it: the contract and the messages.
set(allowed_platform/hostapi platform/gfx)
set(allowed_platform/posix "")
# Windows' own services, beside posix/ (built on Windows only).
set(allowed_platform/windows "")
# The GDI engine speaks UTF-16.
set(allowed_platform/fonts platform/gfx platform/windows)
set(allowed_platform/forms platform/hostapi platform/posix platform/windows platform/layout platform/gfx numbers)
# Messages in words, for tests and probes: no production folder lists it.
set(allowed_platform/debug platform/forms platform/hostapi platform/gfx numbers)
# A host sees the contract, the pixels, the fonts and the operating system,
# never the forms: hosts never call into the application, they post messages.
set(host_may platform/hostapi platform/gfx platform/fonts platform/posix)
# What the windowing hosts share.
set(allowed_platform/host/shared ${host_may})
list(APPEND host_may platform/host/shared)
set(allowed_platform/host/headless ${host_may})
set(allowed_platform/host/x11 ${host_may})
set(allowed_platform/host/win32 ${host_may} platform/windows)
# The Wayland host names keys with the X11 host's key map (xkbcommon's keysyms are X's).
set(allowed_platform/host/wayland ${host_may} platform/host/x11)
# The choice of host.
set(allowed_platform/host ${host_may} platform/host/headless platform/host/x11 platform/host/wayland platform/host/win32)
set(allowed_a11y platform/forms platform/hostapi platform/layout platform/gfx numbers)
set(allowed_atspi a11y platform/hostapi platform/gfx)
# The Windows bridge: the tree, and the host's contract for the window system's requests.
set(allowed_msaa a11y platform/hostapi platform/gfx)
set(allowed_calcwindow calc numbers platform/forms platform/hostapi platform/layout platform/gfx)
set(allowed_main calcwindow calc numbers platform/forms platform/hostapi platform/layout platform/gfx)
set(allowed_app main calcwindow calc numbers platform/forms platform/hostapi platform/layout platform/gfx platform/host
    platform/host/headless platform/posix platform/windows atspi msaa a11y)
set(allowed_tools calcwindow calc numbers platform/forms platform/hostapi platform/layout platform/gfx platform/host
    platform/host/headless platform/posix)
set(layers base numbers numbers/detail calc platform platform/gfx platform/layout platform/hostapi platform/fonts platform/posix
    platform/windows platform/forms platform/debug platform/host/shared platform/host/headless platform/host/x11
    platform/host/wayland platform/host/win32 platform/host a11y atspi msaa calcwindow main app tools)
foreach(layer ${layers})
  if(NOT layer STREQUAL "base")
    list(APPEND allowed_${layer} base)
  endif()
endforeach()

if(NOT ROOT)
  message(FATAL_ERROR "give the project root as -DROOT=...")
endif()

set(failures 0)
set(files_read 0)
foreach(layer ${layers})
  file(GLOB sources LIST_DIRECTORIES false ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cpp ${ROOT}/${layer}/*.c)
  foreach(source ${sources})
    math(EXPR files_read "${files_read} + 1")
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    file(RELATIVE_PATH shown ${ROOT} ${source})
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" target "${line}")
      get_filename_component(folder "${target}" DIRECTORY)
      if(folder STREQUAL "" OR folder STREQUAL layer)
        continue()
      endif()
      list(FIND allowed_${layer} "${folder}" found)
      if(found EQUAL -1)
        if(allowed_${layer})
          string(REPLACE ";" ", " may "${allowed_${layer}}")
        else()
          set(may "nothing but itself")
        endif()
        message(SEND_ERROR "${shown}: #include \"${target}\": ${layer}/ may include ${may}")
        math(EXPR failures "${failures} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(files_read EQUAL 0)
  message(FATAL_ERROR "no source files under ${ROOT}: is it the project root?")
endif()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) point up or sideways")
endif()
message(STATUS "${files_read} files, every include points down")
