# The Debian package: `cpack -G DEB` in the build folder (scripts/package.sh)
# packs what `cmake --install` installs, under /usr, plus the copyright and
# changelog a Debian package carries (added by DebianStaging.cmake).
set(CPACK_PACKAGE_NAME calcform)
set(CPACK_PACKAGE_VENDOR "calcform developers")
set(CPACK_PACKAGE_CONTACT "calcform developers <calcform@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pocket-calculator windows opened from a main window")
set(CPACK_PACKAGE_HOMEPAGE_URL ${CALCFORM_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the font table (platform/fonts/FontLocator.cpp) maps the layouts'
# fonts to; without them the windows fall back to faces their text does not fit.
# libdecor's plugin draws the title bars where a Wayland compositor draws
# none (libdecor loads it at run time: no library dependency finds it).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-dseg, fonts-open-sans, fonts-dejavu-core, fonts-dejavu-extra, libdecor-0-plugin-1-cairo")
# The D-Bus library the accessibility bridge opens only when a screen reader
# runs (atspi/DBusLibrary.cpp): the program works without it, so it is no
# dependency, but a screen reader's user needs it, and apt installs what is
# recommended unless told not to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdbus-1-3")
# CPack puts the summary first and indents these lines; an empty line becomes
# the " ." that separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Calcform is a classic four-function pocket calculator for the desktop. Its
main window opens calculator windows, which are worked with the mouse or the
keyboard, and shows the result a calculator hands back.

The calculator has a ten-character display, evaluates strictly from left to
right, and reads and shows numbers with the decimal symbol of the user's
locale.")

set(CALCFORM_CHANGELOG_DATE "Tue, 22 Dec 2026 00:00:00 +0000")
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/changelog @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${CMAKE_CURRENT_BINARY_DIR}/copyright @ONLY)
set(CPACK_CALCFORM_DEBIAN_DOCS ${CMAKE_CURRENT_BINARY_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)

include(CPack)
