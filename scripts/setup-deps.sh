#!/bin/sh
# Installs the Debian packages the build, the program and the tests need.
# Quick when everything is already there: it only asks apt when something is missing.
set -eu

# The build configures the tests and the benchmarks too, so their libraries
# are needed to build at all.  libdbus-1-dev: the accessibility bridge's
# headers only; the library itself is loaded at run time when a screen reader
# is found.  The Wayland host's protocol code is made at build time from
# wayland-protocols; it reads keys with libxkbcommon (and the key maps of
# xkb-data) and needs libdecor's plugin for its title bars where the
# compositor draws none; and the fonts.
PACKAGES="cmake g++ pkg-config make
libfreetype-dev libfontconfig-dev libtomlplusplus-dev libpng-dev libx11-dev libxcb1-dev libxtst-dev libwayland-dev
wayland-protocols libxkbcommon-dev libdecor-0-dev libdecor-0-plugin-1-cairo xkb-data
libgtest-dev googletest libbenchmark-dev libmpfr-dev libdbus-1-dev
fonts-dseg fonts-open-sans fonts-dejavu-core fonts-dejavu-extra"

# The end-to-end tests: a virtual X server, two window managers of different
# kinds, a Wayland compositor nested in the X server and a headless one
# (sway, with wtype for keys and grim for pictures), a clipboard client for
# each (xclip, wl-clipboard), a settings manager and
# xrdb for the desktop's scale; the session bus, the accessibility bus and
# the client library a screen reader reads with; the screen reader itself
# with its speech server (whose audio goes to ALSA's null device, so no sound
# card is needed).
if [ "${1:-}" = "--test" ]; then
  PACKAGES="$PACKAGES clang libclang-rt-14-dev
xvfb xdotool openbox metacity icewm x11-utils x11-xkb-utils x11-xserver-utils xsettingsd weston sway wtype grim imagemagick xclip wl-clipboard ibus
locales
dbus at-spi2-core python3-pyatspi python3-gi gir1.2-atspi-2.0 libdbus-1-3
orca speech-dispatcher speech-dispatcher-audio-plugins libasound2 python3-speechd procps"
fi
# The Windows build and its tests under Wine: the cross compiler (posix
# threads, for std::thread), Wine's 64-bit loader and its commands (wine,
# wineserver, wineboot), GoogleTest's sources.
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--windows" ]; then
  PACKAGES="$PACKAGES g++-mingw-w64-x86-64-posix wine64 wine googletest"
fi
# The Debian package and its checks (scripts/package.sh; the install tests).
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--package" ]; then
  PACKAGES="$PACKAGES dpkg-dev file fakeroot lintian desktop-file-utils appstream man-db groff-base python3
librsvg2-bin"
fi
# The Windows installer and the portable zip (scripts/package-windows.sh).
if [ "${1:-}" = "--test" ] || [ "${1:-}" = "--windows" ]; then
  PACKAGES="$PACKAGES nsis zip"
fi
# bench/compare.sh: the peers it measures against (xcalc, a bare SDL
# window), and the outside watcher's libraries, on top of the virtual X session the end-to-end tests use;
# bench/wayland_compare.sh: the peer on weston, and the keys typed through
# the X server it is nested in.
if [ "${1:-}" = "--bench" ]; then
  PACKAGES="$PACKAGES xvfb openbox x11-utils x11-apps libsdl2-dev libxdamage-dev libxtst-dev libxext-dev weston xdotool galculator"
fi

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
$SUDO apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
