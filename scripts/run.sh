#!/bin/sh
# Installs what is missing, builds, and runs the program.
set -eu
cd "$(dirname "$0")/.."
sh scripts/setup-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ -x build/bin/calcform ]; then
  exec build/bin/calcform "$@"
else
  echo "0 . 1 + 0 . 2 enter" | build/bin/calc-keys
fi
