#!/bin/sh
# The Windows program imports only DLLs every Windows has: none of the
# compiler's (libstdc++, libgcc, libwinpthread), which no user has.
# Usage: system_dlls_only.sh <objdump> <program.exe>
set -eu
imports="$("$1" -p "$2" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u)"
[ -n "$imports" ] || { echo "FAIL: no imports read from $2" >&2; exit 1; }
bad=""
for dll in $imports; do
  case "$dll" in
  kernel32.dll | user32.dll | gdi32.dll | advapi32.dll | shcore.dll | msvcrt.dll | ole32.dll | oleaut32.dll | \
  oleacc.dll | shell32.dll | comctl32.dll | api-ms-win-*.dll) ;;
  *) bad="$bad $dll" ;;
  esac
done
[ -z "$bad" ] || { echo "FAIL: $2 needs DLLs Windows does not have:$bad" >&2; exit 1; }
echo "system DLLs only: $(echo $imports)"
