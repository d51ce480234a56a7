#!/bin/sh
# The Windows installer under Wine, as a user runs it: a silent install puts
# the program, its faces and licences in Program Files, a Start menu
# shortcut and an entry in Apps & features; the program starts from the
# install folder; a silent uninstall leaves nothing behind.
# Usage: installer_test.sh <calcform-VERSION-setup.exe>
set -eu
setup="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/../e2e/xsession.sh"

# A prefix of the test's own: nothing of a user's Wine is touched.
WINEPREFIX="$XS_DIR/wine"
WINEDEBUG=-all
# No Mono or Gecko: nothing here needs them, and their installers ask.
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEDEBUG WINEDLLOVERRIDES
start_x_session
wineboot -i >"$XS_DIR/wineboot.log" 2>&1 || fail "wineboot failed: $(cat "$XS_DIR/wineboot.log")"
wineserver -w

folder="$WINEPREFIX/drive_c/Program Files/Calcform"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Calcform.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Calcform'

wine "$setup" /S || fail "the silent install failed with $?"
wineserver -w
for f in calcform.exe uninstall.exe fonts/DSEG7Classic-Regular.ttf fonts/DSEG7Classic-Bold.ttf \
    fonts/OpenSans-ExtraBold.ttf fonts/DejaVuSansCondensed.ttf fonts/DejaVuSansCondensed-Bold.ttf \
    licences/LICENSE.txt licences/DSEG.txt licences/OpenSans.txt licences/DejaVu.txt; do
    [ -f "$folder/$f" ] || fail "the install left no $f: $(find "$folder" 2>/dev/null)"
done
[ -f "$shortcut" ] || fail "no Start menu shortcut"
entry="$(wine reg query "$key" 2>/dev/null | tr -d '\r')"
printf "%s\n" "$entry" | grep -q 'DisplayName *REG_SZ *Calcform$' || fail "Apps & features lists no Calcform: $entry"
printf "%s\n" "$entry" | grep -q 'QuietUninstallString *REG_SZ *"C:\\Program Files\\Calcform\\uninstall.exe" /S$' ||
    fail "no silent uninstall command: $entry"

# From the install folder, as the shortcut starts it.
(cd "$folder" && wine ./calcform.exe >"$XS_DIR/calcform.log" 2>&1) &
program=$!
track_pid $program
# A new prefix's first program start does Wine's own first-run work: on a
# loaded machine that takes longer than a window usually does.
wait_until 300 'xdotool search --onlyvisible --name "^Form1\$" >/dev/null 2>&1' ||
    fail "the installed program showed no window in 30 s: $(cat "$XS_DIR/calcform.log")"
main=$(xdotool search --onlyvisible --name '^Form1$' | head -n 1)
xdotool windowactivate --sync "$main" >/dev/null 2>&1 || true
xdotool key --clearmodifiers alt+F4
ends_within 300 $program
[ "$XS_STATUS" -eq 0 ] || fail "the installed program ended with $XS_STATUS"

wine "$folder/uninstall.exe" /S || fail "the silent uninstall failed with $?"
# The uninstaller runs on from a copy of itself: wait for every process.
wineserver -w
[ ! -e "$folder" ] || fail "the uninstall left $(find "$folder")"
[ ! -e "$shortcut" ] || fail "the uninstall left the shortcut"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall left the Apps & features entry"; fi
echo "windows installer: all checks passed"
